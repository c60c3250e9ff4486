// SPDX-License-Identifier: MIT
//
// Opening a web page the whole way on Windows: the command registered for htmlfile read from
// HKEY_CLASSES_ROOT (redirected to a scratch key of this process), and the executable it names,
// the stand-in browser, started through the shell with the url alone.
#include "information/open_url.h"

#include "platform/file_version.h"
#include "program_start_cases.h"

#include <gtest/gtest.h>

#include <QString>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class OpenUrlOnWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_directory = fs::temp_directory_path()
            / ("open_url_test-" + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(m_directory);
        ASSERT_TRUE(::SetEnvironmentVariableW(L"HALORIN_FAKE_BROWSER_RECORD", record().c_str()));
        m_key = L"Software\\Halorin open_url_test-" + std::to_wstring(::GetCurrentProcessId());
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr,
                                    REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_scratch,
                                    nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_scratch), ERROR_SUCCESS);
    }

    void TearDown() override
    {
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        if (m_scratch) {
            ::RegDeleteTreeW(m_scratch, nullptr);
            ::RegCloseKey(m_scratch);
            ::RegDeleteKeyW(HKEY_CURRENT_USER, m_key.c_str());
        }
        ::SetEnvironmentVariableW(L"HALORIN_FAKE_BROWSER_RECORD", nullptr);
        // A browser still starting may hold its record open for a moment.
        std::error_code error;
        for (int attempt = 0;
             attempt < 50 && fs::remove_all(m_directory, error) == static_cast<std::uintmax_t>(-1);
             ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    void registerCommand(const std::wstring &command)
    {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(m_scratch, LR"(htmlfile\shell\open\command)", 0, nullptr,
                                    REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const auto size = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(::RegSetValueExW(key, nullptr, 0, REG_SZ,
                                   reinterpret_cast<const BYTE *>(command.c_str()), size),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }

    fs::path record() const { return m_directory / "record.txt"; }

    // The started browser's arguments; none when it has written none within 10 s (the shell
    // starts it after ShellExecuteW has returned).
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
    std::wstring m_key;
    HKEY m_scratch = nullptr;
};

TEST_F(OpenUrlOnWindowsTest, StartsTheRegisteredBrowserWithTheUrlAlone)
{
    const fs::path browser
        = halorin::platform::runningExecutablePath().parent_path() / "fake_browser.exe";
    ASSERT_TRUE(fs::exists(browser));
    // The command's own arguments, the placeholder among them, are not passed on.
    registerCommand(L"\"" + browser.wstring() + L"\" -osint -url \"%1\"");

    for (const std::string &url : halorin::start_test::kUrls) {
        SCOPED_TRACE(url);
        fs::remove(record());

        EXPECT_TRUE(halorin::openUrlInBrowser(QString::fromStdString(url)));

        const auto arguments = recordedArguments();
        ASSERT_TRUE(arguments) << "the browser did not start within 10 s";
        EXPECT_EQ(*arguments, std::vector<std::string> {url});
    }
}

TEST_F(OpenUrlOnWindowsTest, WithoutARegisteredCommandStartsNothing)
{
    EXPECT_FALSE(halorin::openUrlInBrowser(QStringLiteral("https://example.org/")));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(fs::exists(record()));
}

} // namespace
