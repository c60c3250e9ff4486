// SPDX-License-Identifier: MIT
//
// rootFixedInfo(): the checks of a VS_VERSION_INFO block's root node, the same on every platform.
// Linux and the browser take the file version from the checked root; Windows checks the block
// that version.dll read before VerQueryValueW walks it.
#include "platform/file_version.h"

#include <cstdint>
#include <new>
#include <string_view>

namespace halorin::platform {

namespace {

std::uint16_t wordAt(std::span<const std::byte> block, std::size_t offset)
{
    return std::to_integer<std::uint16_t>(block[offset])
        | std::to_integer<std::uint16_t>(block[offset + 1]) << 8;
}

} // namespace

const VsFixedFileInfo *rootFixedInfo(std::span<const std::byte> block)
{
    constexpr std::u16string_view key = u"VS_VERSION_INFO";
    // wLength, wValueLength, wType, the key with its terminator, padding to 32 bits.
    constexpr std::size_t valueOffset = (3 * 2 + (key.size() + 1) * 2 + 3) / 4 * 4;
    constexpr std::size_t valueEnd = valueOffset + sizeof(VsFixedFileInfo);

    if (block.size() < valueEnd)
        return nullptr;
    const std::size_t length = wordAt(block, 0);
    // The root's value is binary (wType 0) and is exactly the fixed information.
    if (length < valueEnd || length > block.size() || wordAt(block, 2) != sizeof(VsFixedFileInfo)
        || wordAt(block, 4) != 0)
        return nullptr;
    for (std::size_t i = 0; i <= key.size(); ++i) {
        if (wordAt(block, 6 + 2 * i) != (i < key.size() ? key[i] : 0))
            return nullptr;
    }
    const std::byte *value = block.data() + valueOffset;
    if (reinterpret_cast<std::uintptr_t>(value) % alignof(VsFixedFileInfo) != 0)
        return nullptr;
    // The buffer's storage gives the structure its lifetime (C++20 implicit object creation).
    const auto *fixed = std::launder(reinterpret_cast<const VsFixedFileInfo *>(value));
    return fixed->dwSignature == vsFixedFileInfoSignature ? fixed : nullptr;
}

} // namespace halorin::platform
