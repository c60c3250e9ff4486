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

std::vector<std::byte> versionInformation(const std::filesystem::path &file)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<std::byte> buffer(size);
    if (!::GetFileVersionInfoW(file.c_str(), 0, size, buffer.data()))
        return {};
    return buffer;
}

std::optional<FileVersion> fileVersion(const std::filesystem::path &file)
{
    static_assert(sizeof(VsFixedFileInfo) == sizeof(VS_FIXEDFILEINFO));
    const std::vector<std::byte> block = versionInformation(file);
    // VerQueryValueW trusts the lengths and the key's terminator it finds: a damaged block would
    // take it past the buffer. The root node is checked first.
    const VsFixedFileInfo *fixed = rootFixedInfo(block);
    if (!fixed)
        return std::nullopt;
    void *value = nullptr;
    UINT valueLength = 0;
    if (!::VerQueryValueW(block.data(), L"\\", &value, &valueLength)
        || valueLength != sizeof(VsFixedFileInfo) || value != fixed)
        return std::nullopt;
    return FileVersion {fixed->dwFileVersionMS, fixed->dwFileVersionLS};
}

} // namespace halorin::platform
