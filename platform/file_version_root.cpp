// SPDX-License-Identifier: MIT
//
// Where no system call reads the fixed information (Linux, the browser), it is the checked
// root's own.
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
