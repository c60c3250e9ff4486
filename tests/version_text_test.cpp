// SPDX-License-Identifier: MIT
//
// The information window's version text: its formatting, the built Halorin and this program,
// which carries the same generated version information.
#include "information/version_text.h"

#include "version_block_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using halorin::fileVersionString;
using halorin::formatFileVersion;
using namespace halorin::version_test;

namespace fs = std::filesystem;

namespace {

// A new, empty directory in the temporary folder (mkdtemp is POSIX only); empty on failure.
fs::path scratchDirectory()
{
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = fs::temp_directory_path()
            / ("version_text_test-" + std::to_string(stamp) + "-" + std::to_string(attempt));
        std::error_code error;
        if (fs::create_directory(path, error))
            return path;
    }
    return {};
}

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

TEST(FileVersionString, IsAQuestionMarkWithoutVersionInformation)
{
    const fs::path directory = scratchDirectory();
    ASSERT_FALSE(directory.empty());
    std::ofstream(directory / "text") << "not an executable\n";

    for (const fs::path &path : {directory / "text", directory / "missing", directory, fs::path()})
        EXPECT_EQ(fileVersionString(path).toStdString(), "?") << path;
    fs::remove_all(directory);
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
    expectProjectBlock(versionInformationOf(HALORIN_EXECUTABLE));
}

TEST(RunningExecutable, ShowsItsOwnFileVersion)
{
    // This program links the same generated block as Halorin.
    EXPECT_EQ(fileVersionString().toStdString(), HALORIN_PROJECT_VERSION);
}

} // namespace
