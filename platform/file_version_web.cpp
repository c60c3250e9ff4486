// SPDX-License-Identifier: MIT
//
// In the browser the program is no file to open: its version information is the block the build
// compiled into it, and the program's own "path" is a name that stands for it.
#include "platform/file_version.h"

#include "platform/version_block.h"

namespace halorin::platform {

std::filesystem::path runningExecutablePath()
{
    // No file in the browser's file system: the module's name as the build ships it, which
    // versionInformation() below knows as the program's own.
    return "/Halorin.wasm";
}

std::vector<std::byte> versionInformation(const std::filesystem::path &file)
{
    if (file != runningExecutablePath())
        return {};
    const std::span<const std::byte> block = std::as_bytes(builtInVersionBlock());
    return {block.begin(), block.end()};
}

} // namespace halorin::platform
