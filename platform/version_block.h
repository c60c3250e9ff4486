// SPDX-License-Identifier: MIT
//
// Builds a version information block at compile time in the binary layout of Windows'
// VS_VERSION_INFO resource, for the platforms whose executables carry no resources: the block is
// placed in a section of its own and read back by file_version_<platform>.cpp.
//
// Every node is wLength, wValueLength, wType (16-bit little-endian), the UTF-16 key with its
// terminator, zero padding to 32 bits, the value, then the children, each on a 32-bit boundary.
// wLength spans the node up to the end of its last child, without trailing padding.
#pragma once

#include "platform/file_version.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace halorin::platform {

struct VersionString
{
    std::u16string_view key;
    std::u16string_view value;
};

struct VersionResource
{
    VsFixedFileInfo fixed;
    // StringFileInfo's one table, named by language and code page in eight hex digits.
    std::u16string_view stringTable;
    std::span<const VersionString> strings;
    // VarFileInfo\Translation.
    std::uint16_t language;
    std::uint16_t codePage;
};

// "major[.minor[.patch[.tweak]]]" as CMake writes a project version, missing parts 0. Throws
// std::invalid_argument for anything else or a part above 65535, which fails a compile-time use.
constexpr FileVersion packVersion(std::u16string_view text)
{
    std::array<std::uint32_t, 4> parts {};
    std::size_t part = 0;
    bool digits = false;
    for (const char16_t c : text) {
        if (c == u'.') {
            if (!digits || ++part == parts.size())
                throw std::invalid_argument("malformed version");
            digits = false;
        } else if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + (c - u'0');
            if (parts[part] > 0xFFFF)
                throw std::invalid_argument("version part above 65535");
            digits = true;
        } else {
            throw std::invalid_argument("malformed version");
        }
    }
    if (!digits)
        throw std::invalid_argument("malformed version");
    return {parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]};
}

namespace detail {

// Writes the block, or only counts its bytes when given no storage, so that one walk gives both
// the size of the array and its contents.
class VersionBlockWriter
{
public:
    constexpr explicit VersionBlockWriter(std::uint8_t *out) : m_out(out) { }

    constexpr std::size_t size() const { return m_size; }

    constexpr void word(std::uint16_t value)
    {
        byte(value & 0xFF);
        byte(value >> 8);
    }

    constexpr void dword(std::uint32_t value)
    {
        word(value & 0xFFFF);
        word(value >> 16);
    }

    constexpr void text(std::u16string_view value)
    {
        for (const char16_t c : value)
            word(c);
        word(0);
    }

    constexpr void align()
    {
        while (m_size % 4 != 0)
            byte(0);
    }

    // Starts a node with its length still open; returns where it starts, for close().
    constexpr std::size_t open(std::u16string_view key, std::uint16_t valueLength,
                               std::uint16_t type)
    {
        align();
        const std::size_t start = m_size;
        word(0);
        word(valueLength);
        word(type);
        text(key);
        align();
        return start;
    }

    constexpr void close(std::size_t start)
    {
        const std::size_t length = m_size - start;
        if (length > 0xFFFF)
            throw std::length_error("version information node above 65535 bytes");
        if (m_out) {
            m_out[start] = length & 0xFF;
            m_out[start + 1] = length >> 8;
        }
    }

private:
    constexpr void byte(std::uint8_t value)
    {
        if (m_out)
            m_out[m_size] = value;
        ++m_size;
    }

    std::uint8_t *m_out;
    std::size_t m_size = 0;
};

constexpr void writeVersionBlock(VersionBlockWriter &out, const VersionResource &resource)
{
    constexpr std::uint16_t binary = 0;
    constexpr std::uint16_t textual = 1;

    const std::size_t root = out.open(u"VS_VERSION_INFO", sizeof(VsFixedFileInfo), binary);
    const VsFixedFileInfo &fixed = resource.fixed;
    for (const std::uint32_t field :
         {fixed.dwSignature, fixed.dwStrucVersion, fixed.dwFileVersionMS, fixed.dwFileVersionLS,
          fixed.dwProductVersionMS, fixed.dwProductVersionLS, fixed.dwFileFlagsMask,
          fixed.dwFileFlags, fixed.dwFileOS, fixed.dwFileType, fixed.dwFileSubtype,
          fixed.dwFileDateMS, fixed.dwFileDateLS})
        out.dword(field);

    const std::size_t stringFileInfo = out.open(u"StringFileInfo", 0, textual);
    const std::size_t table = out.open(resource.stringTable, 0, textual);
    for (const VersionString &string : resource.strings) {
        // A text value's length counts UTF-16 units, its terminator included.
        if (string.value.size() >= 0xFFFF)
            throw std::length_error("version string too long");
        const std::size_t node = out.open(string.key, string.value.size() + 1, textual);
        out.text(string.value);
        out.close(node);
    }
    out.close(table);
    out.close(stringFileInfo);

    const std::size_t varFileInfo = out.open(u"VarFileInfo", 0, textual);
    const std::size_t translation = out.open(u"Translation", 4, binary);
    out.word(resource.language);
    out.word(resource.codePage);
    out.close(translation);
    out.close(varFileInfo);

    out.close(root);
}

} // namespace detail

constexpr std::size_t versionBlockSize(const VersionResource &resource)
{
    detail::VersionBlockWriter counter(nullptr);
    detail::writeVersionBlock(counter, resource);
    return counter.size();
}

// The version information the build placed in this program (the generated version_info.cpp).
std::span<const std::uint8_t> builtInVersionBlock();

// The block as bytes; Size must be versionBlockSize(resource).
template<std::size_t Size>
constexpr std::array<std::uint8_t, Size> versionBlock(const VersionResource &resource)
{
    std::array<std::uint8_t, Size> block {};
    if (versionBlockSize(resource) != Size)
        throw std::length_error("wrong version information size");
    detail::VersionBlockWriter writer(block.data());
    detail::writeVersionBlock(writer, resource);
    return block;
}

} // namespace halorin::platform
