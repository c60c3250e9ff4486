// SPDX-License-Identifier: MIT
//
// The version information on Linux: the ELF section, found in files built to show each way of
// getting it wrong.
#include "version_block_check.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using halorin::platform::fileVersion;
using halorin::platform::FileVersion;
using halorin::platform::runningExecutablePath;
using halorin::platform::versionInformation;
using namespace halorin::version_test;

namespace fs = std::filesystem;

namespace {

// --- Files ------------------------------------------------------------------------------------

class FileVersionFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; afterwards it holds the name of the new directory.
        std::string pattern = (fs::temp_directory_path() / "file_version_test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_directory = pattern;
    }

    // GoogleTest also runs this after a failed assertion, so the files go either way. The
    // error_code overload reports a failed removal without throwing, and the result is ignored.
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_directory, error);
    }

    // Gives each call a new file name from the counter, so that files of one test stay side by
    // side. The stream is flushed and closed when it goes out of scope on return, before the
    // caller can open the path.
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
    // The offsets that section headers use as names: 1 for .shstrtab, 11 for .text, 17 for
    // .halorin.version. With the terminator that the compiler appends at offset 33, the table
    // takes 34 bytes.
    static constexpr char kNames[] = "\0.shstrtab\0.text\0.halorin.version";
    // The names fill bytes 64 to 97, clear of the filler at 112, whose 16 bytes end where the
    // payload starts. Changing one of these offsets or kNames means checking that the pieces still
    // don't overlap.
    static constexpr std::size_t kNamesOffset = sizeof(Elf64_Ehdr);
    static constexpr std::size_t kTextOffset = 112;
    static constexpr std::size_t kPayloadOffset = 128;
    static constexpr std::size_t kOurIndex = 3;

    explicit SyntheticElf(std::span<const std::byte> payload)
    {
        const std::size_t headersOffset = aligned(kPayloadOffset + payload.size() + 4);
        // The four section headers are the last thing in the file, which the truncation test
        // depends on. Section 0 is not written below: the zeros from resize are its null header.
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
        // The header has to be in place before the setSection calls, because they find the section
        // headers through the e_shoff stored in the bytes.
        std::memcpy(bytes.data(), &header, sizeof(header));
        std::memcpy(bytes.data() + kNamesOffset, kNames, sizeof(kNames));
        std::fill_n(bytes.begin() + kTextOffset, 16, std::byte {0x90});
        std::copy(payload.begin(), payload.end(), bytes.begin() + kPayloadOffset);
        // Each initializer follows the field order of Elf64_Shdr: name, type, flags, address,
        // offset, size, link, info, alignment, entry size.
        setSection(1, {1, SHT_STRTAB, 0, 0, kNamesOffset, sizeof(kNames), 0, 0, 1, 0});
        setSection(2,
                   {11, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, 0, kTextOffset, 16, 0, 0, 16, 0});
        setSection(kOurIndex,
                   {17, SHT_PROGBITS, SHF_ALLOC, 0, kPayloadOffset, payload.size(), 0, 0, 4, 0});
    }

    // Copies the header out with memcpy, since a byte buffer holds no Elf64_Ehdr object to refer
    // to. Changes to the result reach the file only through setHeader.
    Elf64_Ehdr header() const
    {
        Elf64_Ehdr h;
        std::memcpy(&h, bytes.data(), sizeof(h));
        return h;
    }
    void setHeader(const Elf64_Ehdr &h) { std::memcpy(bytes.data(), &h, sizeof(h)); }

    // Locates the section through the current e_shoff and checks no bounds: the index must be
    // below 4, and e_shoff must still point at the real headers. A case that damages e_shoff
    // therefore has to edit its sections first.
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

    // Reads the header, lets the callback change the copy and writes it back, so a case names just
    // the fields it damages and the rest stays valid.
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

    // Open to the tests, which write it to disk or damage single bytes at offsets known from the
    // constants above.
    Bytes bytes;
};

// kBlock's fixed file version; its fixed product version and its version strings differ.
constexpr FileVersion kBlockVersion {0x000A0000, 0x00010064};

TEST_F(FileVersionFiles, ReadsTheSectionOfAnElfFile)
{
    const Bytes payload = bytesOf(kBlock);
    // The temporary SyntheticElf lives until write returns, so the span over its bytes stays valid
    // for the whole call.
    const fs::path path = write(SyntheticElf(payload).bytes);
    EXPECT_EQ(versionInformation(path), payload);
    EXPECT_EQ(fileVersion(path), kBlockVersion);

    // A section padded past the block still gives it; one cut short inside it does not.
    Bytes padded = payload;
    padded.resize(payload.size() + 9);
    EXPECT_EQ(fileVersion(write(SyntheticElf(padded).bytes)), kBlockVersion);
    // The section is seven bytes short of the length the block states. Its bytes are still handed
    // out as they are, and it is fileVersion that turns them down.
    const fs::path cut = write(SyntheticElf(std::span(payload).first(payload.size() - 7)).bytes);
    EXPECT_EQ(versionInformation(cut).size(), payload.size() - 7);
    EXPECT_EQ(fileVersion(cut), std::nullopt);
}

TEST_F(FileVersionFiles, FollowsExtendedSectionNumbering)
{
    // Files with 0xFF00 sections or more keep the count and the names' index in section 0.
    const Bytes payload = bytesOf(kBlock);
    SyntheticElf elf(payload);
    // A count of 0 sends the reader to sh_size of section 0, and SHN_XINDEX sends it to sh_link.
    // Those get the ordinary values 4 and 1 below, so four sections are enough to exercise the
    // large-file path.
    elf.editHeader([](Elf64_Ehdr &h) {
        h.e_shnum = 0;
        h.e_shstrndx = SHN_XINDEX;
    });
    elf.editSection(0, [](Elf64_Shdr &s) {
        s.sh_size = 4;
        s.sh_link = 1;
    });
    EXPECT_EQ(versionInformation(write(elf.bytes)), payload);
}

TEST_F(FileVersionFiles, FindsNothingInFilesWithoutTheSection)
{
    const Bytes payload = bytesOf(kBlock);
    // Starts each case from a fresh intact file and applies its damage to that alone, so that no
    // case inherits the fault of another.
    const auto damaged = [&](const std::function<void(SyntheticElf &)> &damage) {
        SyntheticElf elf(payload);
        damage(elf);
        return elf.bytes;
    };
    // Far past the end of these small files, yet small enough that adding a size to it does not
    // overflow. The wrap-around cases use values close to 2^64 instead.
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
             // This offset is 2^64 - 9. Adding the 256 bytes of four headers wraps to 247, so a
             // bounds check that adds offset and size first could take the table for one inside
             // the file.
             e.editHeader([](auto &h) { h.e_shoff = ~std::uint64_t(0) - 8; });
         })},
        {"too many sections",
         damaged([](auto &e) { e.editHeader([](auto &h) { h.e_shnum = 0xFEFF; }); })},
        {"too many sections in section 0", damaged([](auto &e) {
             e.editHeader([](auto &h) { h.e_shnum = 0; });
             // Multiplying this count by the 64 bytes of a header overflows 64 bits, so the
             // table's size cannot be had by a plain multiplication.
             e.editSection(0, [](auto &s) { s.sh_size = ~std::uint64_t(0); });
         })},
        {"names' index out of range",
         damaged([](auto &e) { e.editHeader([](auto &h) { h.e_shstrndx = 4; }); })},
        {"names' index out of range in section 0", damaged([](auto &e) {
             // Only the names' index moves to section 0 here; e_shnum keeps its 4, so the count is
             // valid and the index alone is at fault.
             e.editHeader([](auto &h) { h.e_shstrndx = SHN_XINDEX; });
             e.editSection(0, [](auto &s) { s.sh_link = 0x7FFFFFFF; });
         })},
        {"names beyond the file",
         damaged([=](auto &e) { e.editSection(1, [=](auto &s) { s.sh_offset = beyond; }); })},
        {"names larger than the file",
         damaged([](auto &e) { e.editSection(1, [](auto &s) { s.sh_size = 1 << 20; }); })},
        {"names wrap around", damaged([](auto &e) {
             e.editSection(1, [](auto &s) {
                 // 2^64 - 9 plus 64 wraps to 55, an end that looks as if it lay inside the file.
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
             // Offset 11 is .text, a valid name of another section. No header then carries the
             // wanted name, though the string itself is still in the table.
             e.editSection(SyntheticElf::kOurIndex, [](auto &s) { s.sh_name = 11; });
         })},
        {"name's prefix",
         damaged([](auto &e) { e.bytes[SyntheticElf::kNamesOffset + 17 + 15] = std::byte {0}; })},
        {"longer name", damaged([](auto &e) {
             // Offset 33 is the name's terminator. With '2' there and the table one byte longer,
             // the zero that follows in the gap before the filler ends the name, which now reads
             // .halorin.version2. A comparison of only the first 16 characters would accept it.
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
             // The section would end exactly one byte after the file, the smallest overrun there
             // is.
             e.editSection(SyntheticElf::kOurIndex,
                           [&](auto &s) { s.sh_size = e.bytes.size() - s.sh_offset + 1; });
         })},
        {"section wraps around", damaged([](auto &e) {
             e.editSection(SyntheticElf::kOurIndex,
                           [](auto &s) { s.sh_offset = ~std::uint64_t(0) - 8; });
         })},
        {"section size wraps around", damaged([](auto &e) {
             // The payload's offset of 128 plus 2^64 - 1 wraps to 127, so the sum of offset and
             // size passes for an end inside the file.
             e.editSection(SyntheticElf::kOurIndex, [](auto &s) { s.sh_size = ~std::uint64_t(0); });
         })},
    };
    for (const auto &c : cases) {
        const fs::path path = write(c.bytes);
        EXPECT_TRUE(versionInformation(path).empty()) << c.what;
        EXPECT_EQ(fileVersion(path), std::nullopt) << c.what;
    }
}

TEST_F(FileVersionFiles, FindsNothingInATruncatedElfFile)
{
    // The section headers come last, so no shorter prefix holds the section.
    const Bytes whole = SyntheticElf(bytesOf(kBlock)).bytes;
    // Covers each cut from the empty file to one byte short of whole, so cuts inside the ELF
    // header, the names and the section headers all occur. Each file is removed again so that they
    // don't pile up in the directory.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const fs::path path = write(std::span(whole).first(size));
        EXPECT_TRUE(versionInformation(path).empty()) << size;
        fs::remove(path);
    }
}

TEST_F(FileVersionFiles, FindsNothingWhereThereIsNoFile)
{
    // The three paths are a missing name, a directory, which exists but has no file contents, and
    // an empty path.
    for (const fs::path &path : {m_directory / "missing", m_directory, fs::path()}) {
        EXPECT_TRUE(versionInformation(path).empty()) << path;
        EXPECT_EQ(fileVersion(path), std::nullopt) << path;
    }
}

TEST_F(FileVersionFiles, GivesTheFixedFileVersionOfAnIntactRootOnly)
{
    Bytes withoutSignature = bytesOf(kBlock);
    // Byte 40 is the first of the fixed information's signature. The section is still found and
    // returned unchanged; only the version read from it is refused.
    withoutSignature[40] = std::byte {0};
    const fs::path path = write(SyntheticElf(withoutSignature).bytes);
    EXPECT_EQ(versionInformation(path), withoutSignature);
    EXPECT_EQ(fileVersion(path), std::nullopt);
}

// --- This test program ------------------------------------------------------------------------

// Whether PATH names the file the kernel opens for /proc/self/exe. Opened, not looked up: under
// qemu's user mode the link itself leads to the emulator, and only opening it gives the program.
bool isTheOpenedExecutable(const fs::path &path)
{
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened = {};
    const bool statted = ::fstat(fd, &opened) == 0;
    ::close(fd);
    struct stat named = {};
    // Device and inode together identify a file, whatever path leads to it. Any failed call gives
    // false, so an error shows up as a failed expectation and not as a match.
    return statted && ::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino;
}

TEST(RunningExecutable, IsThisTestProgramsFile)
{
    const fs::path path = runningExecutablePath();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_TRUE(fs::equivalent(path, HALORIN_TEST_EXECUTABLE)) << path;
    EXPECT_TRUE(isTheOpenedExecutable(path)) << path;
    // The working directory is a directory and can't be the executable, so this guards against a
    // check that returns true for everything.
    EXPECT_FALSE(isTheOpenedExecutable("/proc/self/cwd")) << "the check tells files apart";
}

} // namespace
