// SPDX-License-Identifier: MIT
//
// The version information cases that hold on every platform.
#include "version_block_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

using halorin::platform::fileVersion;
using halorin::platform::FileVersion;
using halorin::platform::packVersion;
using halorin::platform::rootFixedInfo;
using halorin::platform::runningExecutablePath;
using namespace halorin::version_test;

namespace fs = std::filesystem;

namespace {

// --- Packing ------------------------------------------------------------------------------------

TEST(PackVersion, PacksCMakeVersions)
{
    // The static assertions make sure that packVersion works in constant expressions. Each half
    // holds two 16-bit parts, the earlier one on top: 0.1 gives 0x00000001 and 0.63 gives
    // 0x0000003F.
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
        // The message gives the text's length because a UTF-16 view can't be streamed as text; the
        // lengths all differ, so it still tells the cases apart.
        EXPECT_EQ(packed.ms, c.ms) << c.text.size();
        EXPECT_EQ(packed.ls, c.ls) << c.text.size();
    }
}

TEST(PackVersion, RefusesWhatIsNotAVersion)
{
    // Empty parts, a fifth part, signs, spaces and letters are refused, and so is 65536, the first
    // value that does not fit in 16 bits, whether it comes first or last.
    for (const std::u16string_view text : {u"", u".", u"1.", u".1", u"1..2", u"1.2.3.4.5", u"65536",
                                           u"1.2.3.65536", u"1.a", u"-1", u"1 .2"}) {
        EXPECT_THROW(packVersion(text), std::invalid_argument)
            << std::string(text.begin(), text.end());
    }
}

// --- A version block of its own, whose versions and strings all differ -------------------------

TEST(RootFixedInfo, FindsTheFixedInformationInsideTheBlock)
{
    const Bytes block = bytesOf(kBlock);
    const VsFixedFileInfo *fixed = rootFixedInfo(block);
    ASSERT_NE(fixed, nullptr);
    // The result points into the caller's buffer, which must outlive it. Offset 40 is the 6-byte
    // header, the 30 bytes of the key and its 2-byte terminator, rounded up from 38 to a multiple
    // of 4.
    EXPECT_EQ(reinterpret_cast<const std::byte *>(fixed), block.data() + 40);
    EXPECT_TRUE(sameFixedInfo(*fixed, kResource.fixed));

    // The buffer may be longer than the block, as when the file's section is padded.
    Bytes padded = block;
    padded.resize(block.size() + 64);
    fixed = rootFixedInfo(padded);
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(sameFixedInfo(*fixed, kResource.fixed));
}

TEST(RootFixedInfo, FindsNothingInADamagedBlock)
{
    const Bytes block = bytesOf(kBlock);
    const std::uint16_t length = wordAt(block, 0);
    // The stated length has to match the buffer exactly, or neither removing one byte nor adding
    // one to the length would make the block overrun its buffer.
    ASSERT_EQ(length, block.size());
    // The offsets follow the block's layout: words for length, value length and type at 0, 2 and
    // 4, the key from 6, its terminator at 36, the signature at 40 to 43. The fixed information is
    // 52 bytes long and ends at 92, so 91 cuts off its last byte.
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
        {"value of type text", [](Bytes &b) { setWord(b, 4, 1); }},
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
        EXPECT_EQ(rootFixedInfo(damaged), nullptr) << c.what;
    }

    // A block that does not start on a 32-bit boundary cannot give an aligned structure.
    Bytes shifted(block.size() + 1);
    // The contents stay intact and only the start moves, by one byte from the allocation's aligned
    // beginning, so alignment is the sole reason for the refusal.
    std::copy(block.begin(), block.end(), shifted.begin() + 1);
    EXPECT_EQ(rootFixedInfo(std::span(shifted).subspan(1)), nullptr);
}

TEST(VersionBlock, HasTheLayoutOfAWindowsVersionResource)
{
    // The last four bytes are the little-endian words 0x0409 and 0x04B0, the same pair that the
    // string table's key spells as 040904B0.
    expectBlock(bytesOf(kBlock),
                {kResource.fixed,
                 u"040904B0",
                 {std::begin(kStrings), std::end(kStrings)},
                 {0x09, 0x04, 0xB0, 0x04}});
}

// --- This test program, which carries the project's version information ---------------------
// (file_version_file_test.cpp: on the desktop, the program is the file it runs from.)

TEST(RunningExecutable, CarriesTheProjectsVersionInformation)
{
    expectProjectBlock(versionInformationOf(runningExecutablePath()));
}

TEST(RunningExecutable, FixedFileVersionIsTheProjectVersion)
{
    const std::optional<FileVersion> version = fileVersion(runningExecutablePath());
    // An empty optional equals no version, so a missing version fails here; the inequality below
    // would let it pass.
    EXPECT_EQ(version, packVersion(kProjectVersion));
    // Not the ProductVersion string's 1.0.0.0.
    EXPECT_NE(version, (FileVersion {0x00010000, 0}));

    // Taken from the root block in place, right after its key.
    const Bytes information = versionInformationOf(runningExecutablePath());
    const VsFixedFileInfo *fixed = rootFixedInfo(information);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(reinterpret_cast<const std::byte *>(fixed), information.data() + 40);
}

} // namespace
