// SPDX-License-Identifier: MIT
//
// What the Windows tests of the registry and of starting programs stand on: a scratch key that
// HKEY_CLASSES_ROOT points to for the process, and the record the stand-in browser
// (fake_browser_windows.cpp) writes of its arguments.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace halorin::test_support {

// A volatile key below HKEY_CURRENT_USER, named NAME, and HKEY_CLASSES_ROOT redirected to it
// for this process; keys written below HKEY_CURRENT_USER\Software\Classes would not show through
// HKEY_CLASSES_ROOT everywhere (Wine 8 does not merge them), and nothing is left behind in the
// real one.
class ScratchClassesRoot
{
public:
    explicit ScratchClassesRoot(std::wstring name) : m_name(std::move(name))
    {
        m_status = ::RegCreateKeyExW(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr,
                                     REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
        if (m_status == ERROR_SUCCESS)
            m_status = ::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_key);
    }
    ScratchClassesRoot(const ScratchClassesRoot &) = delete;
    ScratchClassesRoot &operator=(const ScratchClassesRoot &) = delete;
    ~ScratchClassesRoot() { remove(); }

    // ERROR_SUCCESS once the key is made and HKEY_CLASSES_ROOT points to it.
    LSTATUS status() const { return m_status; }
    HKEY key() const { return m_key; }

    // Ends the redirection and deletes the key with all below it; the deletion's status.
    LSTATUS remove()
    {
        if (!m_key)
            return ERROR_SUCCESS;
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        ::RegDeleteTreeW(m_key, nullptr);
        ::RegCloseKey(m_key);
        m_key = nullptr;
        return ::RegDeleteKeyW(HKEY_CURRENT_USER, m_name.c_str());
    }

private:
    std::wstring m_name;
    HKEY m_key = nullptr;
    LSTATUS m_status = ERROR_SUCCESS;
};

// A folder of this process's own, holding the file the stand-in browser writes its arguments
// to; the variable naming the file is in the environment the shell hands on to what it starts.
class FakeBrowserRecord
{
public:
    explicit FakeBrowserRecord(const std::string &name)
        : m_directory(std::filesystem::temp_directory_path()
                      / (name + "-" + std::to_string(::GetCurrentProcessId())))
    {
        std::filesystem::create_directories(m_directory);
        m_ready = ::SetEnvironmentVariableW(variable, file().c_str()) != 0;
    }
    FakeBrowserRecord(const FakeBrowserRecord &) = delete;
    FakeBrowserRecord &operator=(const FakeBrowserRecord &) = delete;
    ~FakeBrowserRecord()
    {
        ::SetEnvironmentVariableW(variable, nullptr);
        // A browser still starting may hold its record open for a moment.
        std::error_code error;
        for (int attempt = 0; attempt < 50
             && std::filesystem::remove_all(m_directory, error) == static_cast<std::uintmax_t>(-1);
             ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // True once the variable is set.
    bool ready() const { return m_ready; }
    const std::filesystem::path &directory() const { return m_directory; }
    std::filesystem::path file() const { return m_directory / "record.txt"; }

    // The started browser's arguments; none when it has written none within 10 s (the shell
    // starts it after ShellExecuteW has returned). Waited for until it opens: a record seen but
    // not yet openable, as its rename settles, is not an empty one.
    std::optional<std::vector<std::string>> arguments() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::ifstream in;
        for (;;) {
            in.open(file(), std::ios::binary);
            if (in)
                break;
            in.clear();
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::vector<std::string> arguments;
        for (std::string line; std::getline(in, line);)
            arguments.push_back(line);
        return arguments;
    }

private:
    static constexpr const wchar_t *variable = L"HALORIN_FAKE_BROWSER_RECORD";
    std::filesystem::path m_directory;
    bool m_ready = false;
};

} // namespace halorin::test_support
