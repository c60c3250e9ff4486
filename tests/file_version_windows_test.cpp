// SPDX-License-Identifier: MIT
//
// The version information on Windows: the VERSIONINFO resource, read through version.dll.
#include "version_block_check.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <optional>
#include <span>
#include <string>

using halorin::platform::fileVersion;
using halorin::platform::rootFixedInfo;
using halorin::platform::runningExecutablePath;
using halorin::platform::versionInformation;
using namespace halorin::version_test;

namespace fs = std::filesystem;

namespace {

class FileVersionFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_directory = fs::temp_directory_path()
            / ("file_version_test-" + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(m_directory);
    }

    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_directory, error);
    }

    fs::path m_directory;
};

TEST_F(FileVersionFiles, FindsNothingInFilesWithoutVersionInformation)
{
    std::ofstream(m_directory / "text.exe") << "not an executable\n";
    std::ofstream(m_directory / "empty.exe");
    // A real executable file, cut short: no resources left to find.
    {
        std::ifstream in(runningExecutablePath(), std::ios::binary);
        std::string head(4096, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(m_directory / "head.exe", std::ios::binary) << head;
    }
    for (const fs::path &path :
         {m_directory / "text.exe", m_directory / "empty.exe", m_directory / "head.exe",
          m_directory / "missing.exe", m_directory, fs::path()}) {
        EXPECT_TRUE(versionInformation(path).empty()) << path;
        EXPECT_EQ(fileVersion(path), std::nullopt) << path;
    }
}

TEST_F(FileVersionFiles, ReadsTheResourceOfAnotherFile)
{
    // A copy of this program in a folder whose name needs more than ASCII.
    const fs::path folder = m_directory / L"Gr\u00FC\u00DFe \u6D77";
    fs::create_directories(folder);
    const fs::path copy = folder / L"Kopie.exe";
    fs::copy_file(runningExecutablePath(), copy);

    expectProjectBlock(versionInformationOf(copy));
    EXPECT_EQ(fileVersion(copy), halorin::platform::packVersion(kProjectVersion));
}

TEST_F(FileVersionFiles, TheResourceCutShortGivesNoFixedInformation)
{
    const Bytes whole = versionInformationOf(runningExecutablePath());
    ASSERT_NE(rootFixedInfo(whole), nullptr);
    // Shorter than the root block says it is: its fixed information is not given out.
    ASSERT_GT(whole.size(), 100u);
    EXPECT_EQ(rootFixedInfo(std::span(whole).first(100)), nullptr);
}

// The running program is a file, the one its version information is read from.
TEST(RunningExecutable, IsThisTestProgram)
{
    const fs::path path = runningExecutablePath();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(path.filename(), fs::path(HALORIN_TEST_EXECUTABLE).filename()) << path;
}

} // namespace
