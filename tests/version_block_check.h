// SPDX-License-Identifier: MIT
//
// What the version information tests share: a version block of the tests' own, an independent
// reader of whole blocks, and the block every executable of the project carries.
#pragma once

#include "platform/file_version.h"
#include "platform/version_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace halorin::version_test {

using platform::versionBlock;
using platform::versionBlockSize;
using platform::VersionResource;
using platform::VersionString;
using platform::VsFixedFileInfo;
using platform::vsFixedFileInfoSignature;

using Bytes = std::vector<std::byte>;

// --- A version block of its own, whose versions and strings all differ -------------------------

inline constexpr VersionString kStrings[] = {
    {u"FileVersion", u"9.9.9.9"},
    {u"ProductVersion", u"1.0.0.0"},
    {u"Comments", u""},
};

inline constexpr VersionResource kResource {
    .fixed = {vsFixedFileInfoSignature, 0x00010000, 0x000A0000, 0x00010064, 0x00010002, 0x00030004,
              0x3F, 0x2, 0x40004, 0x1, 0, 0x01D9E2F3, 0x12345678},
    .stringTable = u"040904B0",
    .strings = kStrings,
    .language = 0x0409,
    .codePage = 0x04B0,
};

// Built at compile time, as the executable's block is.
inline constexpr auto kBlock = versionBlock<versionBlockSize(kResource)>(kResource);

inline Bytes bytesOf(std::span<const std::uint8_t> data)
{
    Bytes bytes(data.size());
    std::transform(data.begin(), data.end(), bytes.begin(), [](auto b) { return std::byte {b}; });
    return bytes;
}

inline std::uint16_t wordAt(std::span<const std::byte> bytes, std::size_t offset)
{
    // Low byte first: the bytes 09 04 give 0x0409. The shift binds tighter than the |, so it moves
    // only the second byte. Callers make sure that offset + 1 is inside the span.
    return std::to_integer<std::uint16_t>(bytes[offset])
        | std::to_integer<std::uint16_t>(bytes[offset + 1]) << 8;
}

// The inverse of wordAt, overwriting in place; both bytes must already exist, as the vector is not
// grown.
inline void setWord(Bytes &bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = std::byte(value & 0xFF);
    bytes[offset + 1] = std::byte(value >> 8);
}

inline bool sameFixedInfo(const VsFixedFileInfo &a, const VsFixedFileInfo &b)
{
    // Comparing raw bytes equals comparing the fields only as long as the struct has no padding.
    return std::memcmp(&a, &b, sizeof(VsFixedFileInfo)) == 0;
}

// --- An independent reader of the whole block, strict on every length ---------------------------

struct Node
{
    // Kept without its terminating zero.
    std::u16string key;
    std::uint16_t type = 0;
    Bytes value;
    std::vector<Node> children;
};

inline std::size_t aligned(std::size_t offset)
{
    // Rounds up to a multiple of four: 6 becomes 8, and 8 stays 8. Offsets count from the node's
    // own start, which works at every depth because each child starts on such a boundary of its
    // parent.
    return (offset + 3) / 4 * 4;
}

// Reads the node at the start of bytes; children must follow each other on 32-bit boundaries and
// end exactly where wLength says.
inline Node parseNode(std::span<const std::byte> bytes, std::size_t &length)
{
    // The header is three words: length, value length and type. An empty span, left when a
    // parent's length runs on past its last child, also ends here.
    if (bytes.size() < 6)
        throw std::runtime_error("node header beyond its parent");
    length = wordAt(bytes, 0);
    const std::uint16_t valueLength = wordAt(bytes, 2);
    Node node;
    node.type = wordAt(bytes, 4);
    // The lower bound also guarantees that the parent's loop over its children advances; a length
    // of 0 would otherwise hold it in place.
    if (length < 6 || length > bytes.size())
        throw std::runtime_error("node length beyond its parent");
    if (node.type > 1)
        throw std::runtime_error("node type neither binary nor text");
    const std::span<const std::byte> all = bytes.first(length);
    std::size_t at = 6;
    for (;; at += 2) {
        if (at + 2 > length)
            throw std::runtime_error("key without terminator");
        if (const char16_t c = wordAt(all, at))
            node.key += c;
        else
            break;
    }
    // The loop stopped on the terminator, so 2 steps over it. For "Translation", 11 units from
    // offset 6, the terminator is at 28 and the value starts at aligned(30) = 32.
    at = aligned(at + 2);
    const std::size_t valueBytes = node.type == 1 ? valueLength * 2u : valueLength;
    if (at + valueBytes > length)
        throw std::runtime_error("value beyond the node");
    const auto value = all.subspan(at, valueBytes);
    node.value.assign(value.begin(), value.end());
    at += valueBytes;
    while (at < length) {
        // Padding between siblings belongs to the parent's length, not to the child's, so it is
        // skipped before each child. Padding after the last child is rejected: the next read finds
        // too few bytes for a header.
        at = aligned(at);
        std::size_t childLength = 0;
        // Aligning can step past the end, where subspan would be undefined; the min turns that
        // into an empty span, which parseNode refuses with an exception.
        node.children.push_back(
            parseNode(all.subspan(std::min<std::size_t>(at, length)), childLength));
        at += childLength;
    }
    if (at != length)
        throw std::runtime_error("children do not end at the node's end");
    return node;
}

inline Node parseBlock(std::span<const std::byte> bytes)
{
    std::size_t length = 0;
    // The root's length is dropped here, so bytes after the root node are left unread.
    return parseNode(bytes, length);
}

// A text value: UTF-16 units with their terminator.
inline std::u16string textValue(const Node &node)
{
    EXPECT_EQ(node.type, 1) << std::string(node.key.begin(), node.key.end());
    std::u16string text;
    for (std::size_t at = 0; at + 1 < node.value.size(); at += 2)
        text += static_cast<char16_t>(wordAt(node.value, at));
    // An empty string still needs its terminator, so a value of no bytes at all fails. The
    // expectation does not stop the function, hence the separate check before pop_back.
    EXPECT_TRUE(!text.empty() && text.back() == 0);
    if (!text.empty())
        text.pop_back();
    return text;
}

inline VsFixedFileInfo fixedValue(const Node &root)
{
    VsFixedFileInfo fixed {};
    EXPECT_EQ(root.value.size(), sizeof(fixed));
    // Copied because a byte vector holds no VsFixedFileInfo object to refer to. The min keeps a
    // short value from being read past its end; the fields it lacks stay zero.
    std::memcpy(&fixed, root.value.data(), std::min(sizeof(fixed), root.value.size()));
    return fixed;
}

struct Expected
{
    VsFixedFileInfo fixed;
    std::u16string_view table;
    std::vector<VersionString> strings;
    // Language, then code page, each low byte first: 0x0407 and 0x04E4 are 07 04 E4 04.
    std::uint8_t translation[4];
};

// FAIL and ASSERT return from this function alone, which is why it returns void; the calling test
// carries on afterwards.
inline void expectBlock(std::span<const std::byte> bytes, const Expected &expected)
{
    Node root;
    try {
        root = parseBlock(bytes);
    } catch (const std::runtime_error &error) {
        FAIL() << error.what();
    }
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    EXPECT_EQ(root.type, 0);
    EXPECT_TRUE(sameFixedInfo(fixedValue(root), expected.fixed));
    // Counts are asserted, not just expected, wherever children are indexed next.
    ASSERT_EQ(root.children.size(), 2u);

    const Node &stringFileInfo = root.children[0];
    EXPECT_EQ(stringFileInfo.key, u"StringFileInfo");
    EXPECT_TRUE(stringFileInfo.value.empty());
    ASSERT_EQ(stringFileInfo.children.size(), 1u);
    const Node &table = stringFileInfo.children[0];
    EXPECT_EQ(table.key, expected.table);
    EXPECT_TRUE(table.value.empty());
    ASSERT_EQ(table.children.size(), expected.strings.size());
    for (std::size_t i = 0; i < expected.strings.size(); ++i) {
        // Strings are compared by position, so their order in the block matters as well.
        EXPECT_EQ(table.children[i].key, expected.strings[i].key) << i;
        EXPECT_EQ(textValue(table.children[i]), expected.strings[i].value) << i;
        EXPECT_TRUE(table.children[i].children.empty()) << i;
    }

    const Node &varFileInfo = root.children[1];
    EXPECT_EQ(varFileInfo.key, u"VarFileInfo");
    ASSERT_EQ(varFileInfo.children.size(), 1u);
    const Node &translation = varFileInfo.children[0];
    EXPECT_EQ(translation.key, u"Translation");
    EXPECT_EQ(translation.type, 0);
    EXPECT_EQ(translation.value, bytesOf(expected.translation));
}

// The version information the build gives each executable of the project.
inline const std::u16string kProjectVersion = u"" HALORIN_PROJECT_VERSION;

inline void expectProjectBlock(std::span<const std::byte> bytes)
{
    // The same packed number is expected as file and as product version, although the
    // ProductVersion string stays 1.0.0.0.
    const auto packed = platform::packVersion(kProjectVersion);
    expectBlock(bytes,
                {{vsFixedFileInfoSignature, 0x00010000, packed.ms, packed.ls, packed.ms, packed.ls,
                  0x3F, 0, 0x4, 0x1, 0, 0, 0},
                 u"040704E4",
                 {{u"CompanyName", u"Halorin"},
                  {u"FileDescription", u"Calculation of fundamental properties of seawater"},
                  {u"FileVersion", kProjectVersion},
                  {u"ProductVersion", u"1.0.0.0"},
                  {u"InternalName", u""},
                  {u"LegalTrademarks", u""},
                  {u"OriginalFilename", u""},
                  {u"ProductName", u""},
                  {u"Comments", u""}},
                 {0x07, 0x04, 0xE4, 0x04}});
}

// The file's version information as read through the platform layer.
inline Bytes versionInformationOf(const std::filesystem::path &file)
{
    Bytes information = platform::versionInformation(file);
    // Empty bytes are still returned after this failure; expectBlock then reports them as a
    // missing node header.
    EXPECT_FALSE(information.empty()) << file;
    return information;
}

} // namespace halorin::version_test

namespace halorin::platform {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileVersion. Without it, a failed comparison would not show the two halves in this form.
inline void PrintTo(const FileVersion &version, std::ostream *out)
{
    *out << std::hex << "{ms 0x" << version.ms << ", ls 0x" << version.ls << '}' << std::dec;
}

} // namespace halorin::platform
