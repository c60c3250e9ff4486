// SPDX-License-Identifier: MIT
//
// The start of a program through ShellExecuteW, watched through the stand-in browser.
#include "platform/file_version.h"
#include "platform/program_start.h"

#include "program_start_cases.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The platform layers take paths in UTF-8.
std::string utf8(const fs::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

class ProgramStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_directory = fs::temp_directory_path()
            / ("program_start_test-" + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(m_directory);
        // Inherited by what the shell starts.
        ASSERT_TRUE(::SetEnvironmentVariableW(L"HALORIN_FAKE_BROWSER_RECORD", record().c_str()));
    }

    void TearDown() override
    {
        ::SetEnvironmentVariableW(L"HALORIN_FAKE_BROWSER_RECORD", nullptr);
        // A browser still starting may hold its record open for a moment.
        std::error_code error;
        for (int attempt = 0;
             attempt < 50 && fs::remove_all(m_directory, error) == static_cast<std::uintmax_t>(-1);
             ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    fs::path record() const { return m_directory / "record.txt"; }

    // The stand-in browser, copied to path.
    fs::path installBrowser(const fs::path &path) const
    {
        fs::create_directories(path.parent_path());
        fs::copy_file(halorin::platform::runningExecutablePath().parent_path() / "fake_browser.exe",
                      path);
        return path;
    }

    // The started program's arguments, or none when it has not written them within 10 s. The
    // shell starts the program after ShellExecuteW has returned.
    std::optional<std::vector<std::string>> recordedArguments() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(record())) {
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ifstream in(record(), std::ios::binary);
        std::vector<std::string> arguments;
        for (std::string line; std::getline(in, line);)
            arguments.push_back(line);
        return arguments;
    }

    fs::path m_directory;
};

TEST_F(ProgramStartTest, PassesTheUrlAsOneUnchangedArgument)
{
    // Browsers live in folders with blanks in their names, and not only ASCII ones.
    const fs::path browsers[] = {
        installBrowser(m_directory / "browser.exe"),
        installBrowser(m_directory / L"Program Files" / L"Br\u00E4user \u6D77" / L"browser.exe"),
    };
    for (const fs::path &browser : browsers) {
        for (const std::string &url : halorin::start_test::kUrls) {
            SCOPED_TRACE(utf8(browser) + " " + url);
            fs::remove(record());

            halorin::platform::startProgram(utf8(browser), url);

            const auto arguments = recordedArguments();
            ASSERT_TRUE(arguments) << "the program did not start within 10 s";
            EXPECT_EQ(*arguments, std::vector<std::string> {url});
        }
    }
}

TEST_F(ProgramStartTest, AnEmptyParameterPassesNoArgument)
{
    const fs::path browser = installBrowser(m_directory / "browser.exe");

    halorin::platform::startProgram(utf8(browser), "");

    const auto arguments = recordedArguments();
    ASSERT_TRUE(arguments) << "the program did not start within 10 s";
    EXPECT_TRUE(arguments->empty());
}

} // namespace
