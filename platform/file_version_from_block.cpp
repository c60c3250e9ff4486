// SPDX-License-Identifier: MIT
//
// fileVersion() where no system call reads the fixed information (Linux, the browser): the file's
// whole block through versionInformation(), then the fixed information of its root node once
// rootFixedInfo() has checked it. Windows asks version.dll instead (file_version_win.cpp).
#include "platform/file_version.h"

namespace halorin::platform {

std::optional<FileVersion> fileVersion(const std::filesystem::path &file)
{
    const std::vector<std::byte> block = versionInformation(file);
    if (const VsFixedFileInfo *fixed = rootFixedInfo(block))
        return FileVersion {fixed->dwFileVersionMS, fixed->dwFileVersionLS};
    return std::nullopt;
}

} // namespace halorin::platform
