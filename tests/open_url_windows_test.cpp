// SPDX-License-Identifier: MIT
//
// Opening a web page the whole way on Windows: the command registered for htmlfile read from
// HKEY_CLASSES_ROOT (redirected to a scratch key of this process), and the executable it names,
// the stand-in browser, started through the shell with the url alone.
#include "information/open_url.h"

#include "platform/file_version.h"
#include "program_start_cases.h"
#include "windows_test_scaffolds.h"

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
        m_record.emplace("open_url_test");
        ASSERT_TRUE(m_record->ready());
        m_classesRoot.emplace(L"Software\\Halorin open_url_test-"
                              + std::to_wstring(::GetCurrentProcessId()));
        ASSERT_EQ(m_classesRoot->status(), ERROR_SUCCESS);
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp. Resetting an empty optional does nothing, so this
        // also works after a SetUp that stopped at its first assertion.
        m_classesRoot.reset();
        m_record.reset();
    }

    void registerCommand(const std::wstring &command)
    {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(m_classesRoot->key(), LR"(htmlfile\shell\open\command)", 0,
                                    nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                    nullptr),
                  ERROR_SUCCESS);
        // The registry wants the size in bytes with the terminating NUL included: a command of 10
        // characters gives (10 + 1) * 2 = 22.
        const auto size = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(::RegSetValueExW(key, nullptr, 0, REG_SZ,
                                   reinterpret_cast<const BYTE *>(command.c_str()), size),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }

    fs::path record() const { return m_record->file(); }
    std::optional<std::vector<std::string>> recordedArguments() const
    {
        return m_record->arguments();
    }

    // Optional so that SetUp can build each member and assert on its state, and TearDown can
    // destroy them in a chosen order.
    std::optional<halorin::test_support::FakeBrowserRecord> m_record;
    std::optional<halorin::test_support::ScratchClassesRoot> m_classesRoot;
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
        // A record left by the previous url could otherwise be taken for this one's.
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
    // The shell may start a program after the call has returned, so a missing record means
    // something only after a wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(fs::exists(record()));
}

} // namespace
