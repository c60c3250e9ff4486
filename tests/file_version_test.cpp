// SPDX-License-Identifier: MIT
#include "platform/file_version.h"
#include "platform/version_block.h"
#include "ui/information/file_version.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using halorin::fileVersionString;
using halorin::formatFileVersion;
using halorin::platform::fileVersionInfoSize;
using halorin::platform::kVsFixedFileInfoSignature;
using halorin::platform::packVersion;
using halorin::platform::queryRootBlock;
using halorin::platform::readFileVersionInfo;
using halorin::platform::runningExecutablePath;
using halorin::platform::versionBlock;
using halorin::platform::versionBlockSize;
using halorin::platform::VersionResource;
using halorin::platform::VersionString;
using halorin::platform::VsFixedFileInfo;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::byte>;

// --- Formatting and packing ------------------------------------------------------------------

TEST(FormatFileVersion, WritesTheFourHalvesInDecimal)
{
    const struct
    {
        std::uint32_t ms;
        std::uint32_t ls;
        const char *text;
    } cases[] = {
        {0x00000001, 0x0000003F, "0.1.0.63"}, {0xFFFFFFFF, 0xFFFFFFFF, "65535.65535.65535.65535"},
        {0x00000000, 0x00000000, "0.0.0.0"},  {0x000A0000, 0x00010064, "10.0.1.100"},
        {0x00010000, 0x00000000, "1.0.0.0"},  {0x12345678, 0x9ABCDEF0, "4660.22136.39612.57072"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatFileVersion(c.ms, c.ls), c.text) << std::hex << c.ms << ' ' << c.ls;
}

TEST(PackVersion, PacksCMakeVersions)
{
    static_assert(packVersion(u"0.1.0.63").ms == 0x00000001);
    static_assert(packVersion(u"0.1.0.63").ls == 0x0000003F);
    const struct
    {
        std::u16string_view text;
        std::uint32_t ms;
        std::uint32_t ls;
    } cases[] = {
        {u"0.1.0.63", 0x00000001, 0x0000003F},
        {u"65535.65535.65535.65535", 0xFFFFFFFF, 0xFFFFFFFF},
        {u"10.0.1.100", 0x000A0000, 0x00010064},
        {u"007.08", 0x00070008, 0},
        {u"3", 0x00030000, 0},
        {u"1.2.3", 0x00010002, 0x00030000},
    };
    for (const auto &c : cases) {
        const auto packed = packVersion(c.text);
        EXPECT_EQ(packed.ms, c.ms) << c.text.size();
        EXPECT_EQ(packed.ls, c.ls) << c.text.size();
    }
}

TEST(PackVersion, RefusesWhatIsNotAVersion)
{
    for (const std::u16string_view text : {u"", u".", u"1.", u".1", u"1..2", u"1.2.3.4.5", u"65536",
                                           u"1.2.3.65536", u"1.a", u"-1", u"1 .2"}) {
        EXPECT_THROW(packVersion(text), std::invalid_argument)
            << std::string(text.begin(), text.end());
    }
}

// --- A version block of its own, whose versions and strings all differ -------------------------

constexpr VersionString kStrings[] = {
    {u"FileVersion", u"9.9.9.9"},
    {u"ProductVersion", u"1.0.0.0"},
    {u"Comments", u""},
};

constexpr VersionResource kResource {
    .fixed = {kVsFixedFileInfoSignature, 0x00010000, 0x000A0000, 0x00010064, 0x00010002, 0x00030004,
              0x3F, 0x2, 0x40004, 0x1, 0, 0x01D9E2F3, 0x12345678},
    .stringTable = u"040904B0",
    .strings = kStrings,
    .language = 0x0409,
    .codePage = 0x04B0,
};

// Built at compile time, as the executable's block is.
constexpr auto kBlock = versionBlock<versionBlockSize(kResource)>(kResource);

Bytes bytesOf(std::span<const std::uint8_t> data)
{
    Bytes bytes(data.size());
    std::transform(data.begin(), data.end(), bytes.begin(), [](auto b) { return std::byte {b}; });
    return bytes;
}

std::uint16_t wordAt(std::span<const std::byte> bytes, std::size_t offset)
{
    return std::to_integer<std::uint16_t>(bytes[offset])
        | std::to_integer<std::uint16_t>(bytes[offset + 1]) << 8;
}

void setWord(Bytes &bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = std::byte(value & 0xFF);
    bytes[offset + 1] = std::byte(value >> 8);
}

bool sameFixedInfo(const VsFixedFileInfo &a, const VsFixedFileInfo &b)
{
    return std::memcmp(&a, &b, sizeof(VsFixedFileInfo)) == 0;
}

TEST(QueryRootBlock, FindsTheFixedInformationInsideTheBlock)
{
    const Bytes block = bytesOf(kBlock);
    const VsFixedFileInfo *fixed = queryRootBlock(block);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(reinterpret_cast<const std::byte *>(fixed), block.data() + 40);
    EXPECT_TRUE(sameFixedInfo(*fixed, kResource.fixed));

    // The buffer may be longer than the block, as when the file's section is padded.
    Bytes padded = block;
    padded.resize(block.size() + 64);
    fixed = queryRootBlock(padded);
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(sameFixedInfo(*fixed, kResource.fixed));
}

TEST(QueryRootBlock, FindsNothingInADamagedBlock)
{
    const Bytes block = bytesOf(kBlock);
    const std::uint16_t length = wordAt(block, 0);
    ASSERT_EQ(length, block.size());
    const struct
    {
        const char *what;
        std::function<void(Bytes &)> damage;
    } cases[] = {
        {"signature", [](Bytes &b) { b[40] ^= std::byte {1}; }},
        {"last signature byte", [](Bytes &b) { b[43] = std::byte {0}; }},
        {"key", [](Bytes &b) { b[6] = std::byte {'W'}; }},
        {"key terminator", [](Bytes &b) { b[36] = std::byte {'X'}; }},
        {"value length 0", [](Bytes &b) { setWord(b, 2, 0); }},
        {"value length 48", [](Bytes &b) { setWord(b, 2, 48); }},
        {"length ends inside the fixed information", [](Bytes &b) { setWord(b, 0, 91); }},
        {"length 0", [](Bytes &b) { setWord(b, 0, 0); }},
        {"length beyond the buffer", [=](Bytes &b) { setWord(b, 0, length + 1); }},
        {"truncated by one byte", [](Bytes &b) { b.pop_back(); }},
        {"truncated inside the fixed information", [](Bytes &b) { b.resize(91); }},
        {"truncated inside the header", [](Bytes &b) { b.resize(5); }},
        {"empty", [](Bytes &b) { b.clear(); }},
    };
    for (const auto &c : cases) {
        Bytes damaged = block;
        c.damage(damaged);
        EXPECT_EQ(queryRootBlock(damaged), nullptr) << c.what;
    }

    // A block that does not start on a 32-bit boundary cannot give an aligned structure.
    Bytes shifted(block.size() + 1);
    std::copy(block.begin(), block.end(), shifted.begin() + 1);
    EXPECT_EQ(queryRootBlock(std::span(shifted).subspan(1)), nullptr);
}

// --- An independent reader of the whole block, strict on every length ---------------------------

struct Node
{
    std::u16string key;
    std::uint16_t type = 0;
    Bytes value;
    std::vector<Node> children;
};

std::size_t aligned(std::size_t offset)
{
    return (offset + 3) / 4 * 4;
}

// Reads the node at the start of bytes; children must follow each other on 32-bit boundaries and
// end exactly where wLength says.
Node parseNode(std::span<const std::byte> bytes, std::size_t &length)
{
    if (bytes.size() < 6)
        throw std::runtime_error("node header beyond its parent");
    length = wordAt(bytes, 0);
    const std::uint16_t valueLength = wordAt(bytes, 2);
    Node node;
    node.type = wordAt(bytes, 4);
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
    at = aligned(at + 2);
    const std::size_t valueBytes = node.type == 1 ? valueLength * 2u : valueLength;
    if (at + valueBytes > length)
        throw std::runtime_error("value beyond the node");
    const auto value = all.subspan(at, valueBytes);
    node.value.assign(value.begin(), value.end());
    at += valueBytes;
    while (at < length) {
        at = aligned(at);
        std::size_t childLength = 0;
        node.children.push_back(
            parseNode(all.subspan(std::min<std::size_t>(at, length)), childLength));
        at += childLength;
    }
    if (at != length)
        throw std::runtime_error("children do not end at the node's end");
    return node;
}

Node parseBlock(std::span<const std::byte> bytes)
{
    std::size_t length = 0;
    return parseNode(bytes, length);
}

// A text value: UTF-16 units with their terminator.
std::u16string textValue(const Node &node)
{
    EXPECT_EQ(node.type, 1) << std::string(node.key.begin(), node.key.end());
    std::u16string text;
    for (std::size_t at = 0; at + 1 < node.value.size(); at += 2)
        text += static_cast<char16_t>(wordAt(node.value, at));
    EXPECT_TRUE(!text.empty() && text.back() == 0);
    if (!text.empty())
        text.pop_back();
    return text;
}

VsFixedFileInfo fixedValue(const Node &root)
{
    VsFixedFileInfo fixed {};
    EXPECT_EQ(root.value.size(), sizeof(fixed));
    std::memcpy(&fixed, root.value.data(), std::min(sizeof(fixed), root.value.size()));
    return fixed;
}

struct Expected
{
    VsFixedFileInfo fixed;
    std::u16string_view table;
    std::vector<VersionString> strings;
    std::uint8_t translation[4];
};

void expectBlock(std::span<const std::byte> bytes, const Expected &expected)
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

TEST(VersionBlock, HasTheLayoutOfAWindowsVersionResource)
{
    expectBlock(bytesOf(kBlock),
                {kResource.fixed,
                 u"040904B0",
                 {std::begin(kStrings), std::end(kStrings)},
                 {0x09, 0x04, 0xB0, 0x04}});
}

// --- Files
// ----------------------------------------------------------------------------------------

class FileVersionFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "file_version_test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_directory = pattern;
    }

    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_directory, error);
    }

    fs::path write(std::span<const std::byte> bytes)
    {
        const fs::path path = m_directory / ("file" + std::to_string(m_count++));
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good());
        return path;
    }

    fs::path m_directory;
    int m_count = 0;
};

// A small ELF64 file: header, section names, a filler section, the payload, the section headers
// (null, .shstrtab, .text, .halorin.version).
struct SyntheticElf
{
    static constexpr char kNames[] = "\0.shstrtab\0.text\0.halorin.version";
    static constexpr std::size_t kNamesOffset = sizeof(Elf64_Ehdr);
    static constexpr std::size_t kTextOffset = 112;
    static constexpr std::size_t kPayloadOffset = 128;
    static constexpr std::size_t kOurIndex = 3;

    explicit SyntheticElf(std::span<const std::byte> payload)
    {
        const std::size_t headersOffset = aligned(kPayloadOffset + payload.size() + 4);
        bytes.resize(headersOffset + 4 * sizeof(Elf64_Shdr));
        Elf64_Ehdr header {};
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        header.e_type = ET_EXEC;
        header.e_machine = EM_X86_64;
        header.e_version = EV_CURRENT;
        header.e_ehsize = sizeof(Elf64_Ehdr);
        header.e_shoff = headersOffset;
        header.e_shentsize = sizeof(Elf64_Shdr);
        header.e_shnum = 4;
        header.e_shstrndx = 1;
        std::memcpy(bytes.data(), &header, sizeof(header));
        std::memcpy(bytes.data() + kNamesOffset, kNames, sizeof(kNames));
        std::fill_n(bytes.begin() + kTextOffset, 16, std::byte {0x90});
        std::copy(payload.begin(), payload.end(), bytes.begin() + kPayloadOffset);
        setSection(1, {1, SHT_STRTAB, 0, 0, kNamesOffset, sizeof(kNames), 0, 0, 1, 0});
        setSection(2,
                   {11, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, 0, kTextOffset, 16, 0, 0, 16, 0});
        setSection(kOurIndex,
                   {17, SHT_PROGBITS, SHF_ALLOC, 0, kPayloadOffset, payload.size(), 0, 0, 4, 0});
    }

    Elf64_Ehdr header() const
    {
        Elf64_Ehdr h;
        std::memcpy(&h, bytes.data(), sizeof(h));
        return h;
    }
    void setHeader(const Elf64_Ehdr &h) { std::memcpy(bytes.data(), &h, sizeof(h)); }

    Elf64_Shdr section(std::size_t index) const
    {
        Elf64_Shdr s;
        std::memcpy(&s, bytes.data() + header().e_shoff + index * sizeof(s), sizeof(s));
        return s;
    }
    void setSection(std::size_t index, const Elf64_Shdr &s)
    {
        std::memcpy(bytes.data() + header().e_shoff + index * sizeof(s), &s, sizeof(s));
    }

    void editHeader(const std::function<void(Elf64_Ehdr &)> &edit)
    {
        Elf64_Ehdr h = header();
        edit(h);
        setHeader(h);
    }
    void editSection(std::size_t index, const std::function<void(Elf64_Shdr &)> &edit)
    {
        Elf64_Shdr s = section(index);
        edit(s);
        setSection(index, s);
    }

    Bytes bytes;
};

TEST_F(FileVersionFiles, ReadsTheSectionOfAnElfFile)
{
    const Bytes payload = bytesOf(kBlock);
    const fs::path path = write(SyntheticElf(payload).bytes);
    ASSERT_EQ(fileVersionInfoSize(path), payload.size());

    Bytes exact(payload.size(), std::byte {0xAA});
    ASSERT_TRUE(readFileVersionInfo(path, exact));
    EXPECT_EQ(exact, payload);

    // As GetFileVersionInfoW: a short buffer gets the start, a long one zeros after the block.
    Bytes shorter(payload.size() - 7, std::byte {0xAA});
    ASSERT_TRUE(readFileVersionInfo(path, shorter));
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), payload.begin()));
    Bytes longer(payload.size() + 9, std::byte {0xAA});
    ASSERT_TRUE(readFileVersionInfo(path, longer));
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), longer.begin()));
    EXPECT_TRUE(std::all_of(longer.begin() + payload.size(), longer.end(),
                            [](std::byte b) { return b == std::byte {0}; }));
    EXPECT_FALSE(readFileVersionInfo(path, {}));
}

TEST_F(FileVersionFiles, FollowsExtendedSectionNumbering)
{
    // Files with 0xFF00 sections or more keep the count and the names' index in section 0.
    const Bytes payload = bytesOf(kBlock);
    SyntheticElf elf(payload);
    elf.editHeader([](Elf64_Ehdr &h) {
        h.e_shnum = 0;
        h.e_shstrndx = SHN_XINDEX;
    });
    elf.editSection(0, [](Elf64_Shdr &s) {
        s.sh_size = 4;
        s.sh_link = 1;
    });
    EXPECT_EQ(fileVersionInfoSize(write(elf.bytes)), payload.size());
}

TEST_F(FileVersionFiles, FindsNothingInFilesWithoutTheSection)
{
    const Bytes payload = bytesOf(kBlock);
    const auto damaged = [&](const std::function<void(SyntheticElf &)> &damage) {
        SyntheticElf elf(payload);
        damage(elf);
        return elf.bytes;
    };
    constexpr std::uint64_t beyond = std::uint64_t(1) << 40;
    const struct
    {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"text",
         bytesOf(std::span(reinterpret_cast<const std::uint8_t *>("not an executable\n"), 18))},
        {"no ELF magic", damaged([](auto &e) { e.bytes[1] = std::byte {'X'}; })},
        {"32-bit class", damaged([](auto &e) { e.bytes[EI_CLASS] = std::byte {ELFCLASS32}; })},
        {"big-endian", damaged([](auto &e) { e.bytes[EI_DATA] = std::byte {ELFDATA2MSB}; })},
        {"section header size 40",
         damaged([](auto &e) { e.editHeader([](auto &h) { h.e_shentsize = 40; }); })},
        {"no section headers",
         damaged([](auto &e) { e.editHeader([](auto &h) { h.e_shoff = 0; }); })},
        {"section headers beyond the file",
         damaged([=](auto &e) { e.editHeader([=](auto &h) { h.e_shoff = beyond; }); })},
        {"section headers past the end",
         damaged([](auto &e) { e.editHeader([](auto &h) { h.e_shoff += 8; }); })},
        {"section headers wrap around", damaged([](auto &e) {
             e.editHeader([](auto &h) { h.e_shoff = ~std::uint64_t(0) - 8; });
         })},
        {"too many sections",
         damaged([](auto &e) { e.editHeader([](auto &h) { h.e_shnum = 0xFEFF; }); })},
        {"too many sections in section 0", damaged([](auto &e) {
             e.editHeader([](auto &h) { h.e_shnum = 0; });
             e.editSection(0, [](auto &s) { s.sh_size = ~std::uint64_t(0); });
         })},
        {"names' index out of range",
         damaged([](auto &e) { e.editHeader([](auto &h) { h.e_shstrndx = 4; }); })},
        {"names' index out of range in section 0", damaged([](auto &e) {
             e.editHeader([](auto &h) { h.e_shstrndx = SHN_XINDEX; });
             e.editSection(0, [](auto &s) { s.sh_link = 0x7FFFFFFF; });
         })},
        {"names beyond the file",
         damaged([=](auto &e) { e.editSection(1, [=](auto &s) { s.sh_offset = beyond; }); })},
        {"names larger than the file",
         damaged([](auto &e) { e.editSection(1, [](auto &s) { s.sh_size = 1 << 20; }); })},
        {"names wrap around", damaged([](auto &e) {
             e.editSection(1, [](auto &s) {
                 s.sh_offset = ~std::uint64_t(0) - 8;
                 s.sh_size = 64;
             });
         })},
        {"names without data",
         damaged([](auto &e) { e.editSection(1, [](auto &s) { s.sh_type = SHT_NOBITS; }); })},
        {"name's terminator beyond the names",
         damaged([](auto &e) { e.editSection(1, [](auto &s) { s.sh_size -= 1; }); })},
        {"name beyond the names", damaged([](auto &e) {
             e.editSection(SyntheticElf::kOurIndex, [](auto &s) { s.sh_name = 0xFFFFFFFF; });
         })},
        {"other name", damaged([](auto &e) {
             e.editSection(SyntheticElf::kOurIndex, [](auto &s) { s.sh_name = 11; });
         })},
        {"name's prefix",
         damaged([](auto &e) { e.bytes[SyntheticElf::kNamesOffset + 17 + 15] = std::byte {0}; })},
        {"longer name", damaged([](auto &e) {
             e.bytes[SyntheticElf::kNamesOffset + 33] = std::byte {'2'};
             e.editSection(1, [](auto &s) { s.sh_size += 1; });
         })},
        {"section without data", damaged([](auto &e) {
             e.editSection(SyntheticElf::kOurIndex, [](auto &s) { s.sh_type = SHT_NOBITS; });
         })},
        {"empty section", damaged([](auto &e) {
             e.editSection(SyntheticElf::kOurIndex, [](auto &s) { s.sh_size = 0; });
         })},
        {"section beyond the file", damaged([=](auto &e) {
             e.editSection(SyntheticElf::kOurIndex, [=](auto &s) { s.sh_offset = beyond; });
         })},
        {"section past the end", damaged([](auto &e) {
             e.editSection(SyntheticElf::kOurIndex,
                           [&](auto &s) { s.sh_size = e.bytes.size() - s.sh_offset + 1; });
         })},
        {"section wraps around", damaged([](auto &e) {
             e.editSection(SyntheticElf::kOurIndex,
                           [](auto &s) { s.sh_offset = ~std::uint64_t(0) - 8; });
         })},
        {"section size wraps around", damaged([](auto &e) {
             e.editSection(SyntheticElf::kOurIndex, [](auto &s) { s.sh_size = ~std::uint64_t(0); });
         })},
    };
    for (const auto &c : cases) {
        const fs::path path = write(c.bytes);
        EXPECT_EQ(fileVersionInfoSize(path), 0u) << c.what;
        Bytes buffer(payload.size());
        EXPECT_FALSE(readFileVersionInfo(path, buffer)) << c.what;
        EXPECT_EQ(fileVersionString(path).toStdString(), "?") << c.what;
    }
}

TEST_F(FileVersionFiles, FindsNothingInATruncatedElfFile)
{
    // The section headers come last, so no shorter prefix holds the section.
    const Bytes whole = SyntheticElf(bytesOf(kBlock)).bytes;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const fs::path path = write(std::span(whole).first(size));
        EXPECT_EQ(fileVersionInfoSize(path), 0u) << size;
        fs::remove(path);
    }
}

TEST_F(FileVersionFiles, FindsNothingWhereThereIsNoFile)
{
    for (const fs::path &path : {m_directory / "missing", m_directory, fs::path()}) {
        EXPECT_EQ(fileVersionInfoSize(path), 0u) << path;
        Bytes buffer(16);
        EXPECT_FALSE(readFileVersionInfo(path, buffer)) << path;
        EXPECT_EQ(fileVersionString(path).toStdString(), "?") << path;
    }
}

TEST_F(FileVersionFiles, ShowsTheFixedFileVersionOnly)
{
    // The fixed product version, the FileVersion and the ProductVersion strings all differ.
    EXPECT_EQ(fileVersionString(write(SyntheticElf(bytesOf(kBlock)).bytes)).toStdString(),
              "10.0.1.100");

    Bytes withoutSignature = bytesOf(kBlock);
    withoutSignature[40] = std::byte {0};
    EXPECT_EQ(fileVersionString(write(SyntheticElf(withoutSignature).bytes)).toStdString(), "?");
}

// --- The built executables --------------------------------------------------------------------

const std::u16string kProjectVersion = u"" HALORIN_PROJECT_VERSION;

Bytes versionInformationOf(const fs::path &file)
{
    const std::uint32_t size = fileVersionInfoSize(file);
    Bytes buffer(size);
    EXPECT_GT(size, 0u);
    EXPECT_TRUE(readFileVersionInfo(file, buffer));
    return buffer;
}

TEST(HalorinExecutable, ShowsTheFileVersionOfTheProject)
{
    const std::string version = fileVersionString(HALORIN_EXECUTABLE).toStdString();
    EXPECT_EQ(version, HALORIN_PROJECT_VERSION);
    // The ProductVersion string is not what the window shows.
    EXPECT_NE(version, "1.0.0.0");
}

TEST(HalorinExecutable, CarriesItsWholeVersionInformation)
{
    const auto packed = packVersion(kProjectVersion);
    expectBlock(versionInformationOf(HALORIN_EXECUTABLE),
                {{kVsFixedFileInfoSignature, 0x00010000, packed.ms, packed.ls, packed.ms, packed.ls,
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

TEST(RunningExecutable, IsThisTestProgram)
{
    const fs::path path = runningExecutablePath();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_TRUE(fs::equivalent(path, HALORIN_TEST_EXECUTABLE)) << path;
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe")) << path;
}

TEST(RunningExecutable, ShowsItsOwnFileVersion)
{
    // This program links the same generated block as Halorin.
    EXPECT_EQ(fileVersionString().toStdString(), HALORIN_PROJECT_VERSION);
}

} // namespace
