// SPDX-License-Identifier: MIT
//
// The version information on Windows: the VERSIONINFO resource, read through version.dll.
#include "version_block_check.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

using halorin::platform::fileVersionInfoSize;
using halorin::platform::queryRootBlock;
using halorin::platform::readFileVersionInfo;
using halorin::platform::runningExecutablePath;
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
        EXPECT_EQ(fileVersionInfoSize(path), 0u) << path;
        Bytes buffer(256);
        EXPECT_FALSE(readFileVersionInfo(path, buffer)) << path;
    }
}

TEST_F(FileVersionFiles, ReadsTheResourceOfAnotherFile)
{
    // A copy of this program in a folder whose name needs more than ASCII.
    const fs::path folder = m_directory / L"Gr\u00FC\u00DFe \u6D77";
    fs::create_directories(folder);
    const fs::path copy = folder / L"Kopie.exe";
    fs::copy_file(runningExecutablePath(), copy);

    const Bytes information = versionInformationOf(copy);
    expectProjectBlock(information);
    const VsFixedFileInfo *fixed = queryRootBlock(information);
    ASSERT_NE(fixed, nullptr);
    const auto packed = halorin::platform::packVersion(kProjectVersion);
    EXPECT_EQ(fixed->dwFileVersionMS, packed.ms);
    EXPECT_EQ(fixed->dwFileVersionLS, packed.ls);
}

TEST_F(FileVersionFiles, AShortBufferGetsTheStartOfTheInformation)
{
    const fs::path self = runningExecutablePath();
    const Bytes whole = versionInformationOf(self);
    ASSERT_GT(whole.size(), 100u);
    Bytes start(100, std::byte {0xAA});
    ASSERT_TRUE(readFileVersionInfo(self, start));
    EXPECT_TRUE(std::equal(start.begin(), start.end(), whole.begin()));
    // Shorter than the root block says it is: its fixed information is not given out.
    EXPECT_EQ(queryRootBlock(start), nullptr);
}

} // namespace
