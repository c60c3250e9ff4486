// SPDX-License-Identifier: MIT
//
// The start of a program through ShellExecuteW, watched through the stand-in browser.
#include "platform/file_version.h"
#include "platform/program_start.h"

#include "program_start_cases.h"
#include "windows_test_scaffolds.h"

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
    // Copied byte by byte out of char8_t text, so the result stays UTF-8 whatever the system's
    // code page; path::string() may convert to that code page and lose a character such as U+6D77.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

class ProgramStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_record.emplace("program_start_test");
        // A fatal failure here keeps the test body from running, so the tests use m_record without
        // checking it.
        ASSERT_TRUE(m_record->ready());
    }

    void TearDown() override { m_record.reset(); }

    fs::path record() const { return m_record->file(); }
    std::optional<std::vector<std::string>> recordedArguments() const
    {
        return m_record->arguments();
    }

    // The stand-in browser, copied to path.
    fs::path installBrowser(const fs::path &path) const
    {
        fs::create_directories(path.parent_path());
        // Without copy options this throws if path already exists, so each test installs to a
        // given path once. The build has to leave fake_browser.exe beside the test program.
        fs::copy_file(halorin::platform::runningExecutablePath().parent_path() / "fake_browser.exe",
                      path);
        return path;
    }

    std::optional<halorin::test_support::FakeBrowserRecord> m_record;
};

TEST_F(ProgramStartTest, PassesTheUrlAsOneUnchangedArgument)
{
    // Browsers live in folders with blanks in their names, and not only ASCII ones.
    const fs::path browsers[] = {
        installBrowser(m_record->directory() / "browser.exe"),
        installBrowser(m_record->directory() / L"Program Files" / L"Br\u00E4user \u6D77"
                       / L"browser.exe"),
    };
    for (const fs::path &browser : browsers) {
        for (const std::string &url : halorin::start_test::kUrls) {
            SCOPED_TRACE(utf8(browser) + " " + url);
            // Otherwise the previous round's arguments could pass for this one's. In the first
            // round there is nothing to remove, which is no error.
            fs::remove(record());

            halorin::platform::startProgram(utf8(browser), url);

            const auto arguments = recordedArguments();
            ASSERT_TRUE(arguments) << "the program did not start within 10 s";
            // Compared as a whole list, so a URL cut in two at a blank or "&" fails as surely as
            // an altered one.
            EXPECT_EQ(*arguments, std::vector<std::string> {url});
        }
    }
}

TEST_F(ProgramStartTest, AnEmptyParameterPassesNoArgument)
{
    const fs::path browser = installBrowser(m_record->directory() / "browser.exe");

    halorin::platform::startProgram(utf8(browser), "");

    const auto arguments = recordedArguments();
    ASSERT_TRUE(arguments) << "the program did not start within 10 s";
    // An empty list inside a filled optional: the program ran and got nothing. No list at all
    // would mean that it never reported.
    EXPECT_TRUE(arguments->empty());
}

} // namespace
