// SPDX-License-Identifier: MIT
//
// The version information through version.dll: the VS_VERSION_INFO resource of the file.
#include "platform/file_version.h"

#include <windows.h>

#include <string>

namespace halorin::platform {

std::filesystem::path runningExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length
            = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        // Cut short: a long path. No path is longer than 32767 characters.
        if (path.size() > 32767)
            return {};
        path.resize(path.size() * 2);
    }
}

std::uint32_t fileVersionInfoSize(const std::filesystem::path &file)
{
    DWORD ignored = 0;
    return ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
}

bool readFileVersionInfo(const std::filesystem::path &file, std::span<std::byte> buffer)
{
    if (buffer.empty() || buffer.size() > MAXDWORD)
        return false;
    return ::GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(buffer.size()), buffer.data())
        != FALSE;
}

const VsFixedFileInfo *queryRootBlock(std::span<const std::byte> block)
{
    static_assert(sizeof(VsFixedFileInfo) == sizeof(VS_FIXEDFILEINFO));
    // VerQueryValueW trusts the lengths and the key's terminator it finds: a damaged block would
    // take it past the span. The root node is checked first.
    const VsFixedFileInfo *fixed = rootFixedInfo(block);
    if (!fixed)
        return nullptr;
    void *value = nullptr;
    UINT valueLength = 0;
    if (!::VerQueryValueW(block.data(), L"\\", &value, &valueLength)
        || valueLength != sizeof(VsFixedFileInfo) || value != fixed)
        return nullptr;
    return fixed;
}

} // namespace halorin::platform
