// SPDX-License-Identifier: MIT
//
// The version information through version.dll: the VS_VERSION_INFO resource of the file.
#include "platform/file_version.h"

#include <windows.h>

#include <new>
#include <string>
#include <string_view>

namespace halorin::platform {

namespace {

std::uint16_t wordAt(std::span<const std::byte> block, std::size_t offset)
{
    return std::to_integer<std::uint16_t>(block[offset])
        | std::to_integer<std::uint16_t>(block[offset + 1]) << 8;
}

} // namespace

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
    constexpr std::u16string_view key = u"VS_VERSION_INFO";
    // wLength, wValueLength, wType, the key with its terminator, padding to 32 bits.
    constexpr std::size_t valueOffset = (3 * 2 + (key.size() + 1) * 2 + 3) / 4 * 4;
    constexpr std::size_t valueEnd = valueOffset + sizeof(VsFixedFileInfo);

    // VerQueryValueW trusts the lengths and the key's terminator it finds: a damaged block would
    // take it past the span. The root node's header is checked first.
    if (block.size() < valueEnd)
        return nullptr;
    const std::size_t length = wordAt(block, 0);
    if (length < valueEnd || length > block.size() || wordAt(block, 4) != 0)
        return nullptr;
    for (std::size_t i = 0; i <= key.size(); ++i) {
        if (wordAt(block, 6 + 2 * i) != (i < key.size() ? key[i] : 0))
            return nullptr;
    }

    void *value = nullptr;
    UINT valueLength = 0;
    if (!::VerQueryValueW(block.data(), L"\\", &value, &valueLength)
        || valueLength != sizeof(VsFixedFileInfo)
        || static_cast<const std::byte *>(value) != block.data() + valueOffset
        || reinterpret_cast<std::uintptr_t>(value) % alignof(VsFixedFileInfo) != 0)
        return nullptr;
    // The buffer's storage gives the structure its lifetime (C++20 implicit object creation).
    const auto *fixed = std::launder(reinterpret_cast<const VsFixedFileInfo *>(value));
    return fixed->dwSignature == kVsFixedFileInfoSignature ? fixed : nullptr;
}

} // namespace halorin::platform
