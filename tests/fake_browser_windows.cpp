// SPDX-License-Identifier: MIT
//
// A stand-in browser for the start tests: writes the arguments it was started with, as Windows
// splits its command line, in UTF-8, one per line, into the file that the environment variable
// HALORIN_FAKE_BROWSER_RECORD names. The record is written beside it and renamed into place, so
// that a reader never sees half of it.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string toUtf8(const wchar_t *text)
{
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

} // namespace

int main()
{
    wchar_t record[MAX_PATH];
    const DWORD length
        = ::GetEnvironmentVariableW(L"HALORIN_FAKE_BROWSER_RECORD", record, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;
    int count = 0;
    wchar_t **arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments)
        return 3;
    std::string text;
    for (int i = 1; i < count; ++i)
        text += toUtf8(arguments[i]) + '\n';
    ::LocalFree(arguments);

    const std::wstring partial = std::wstring(record) + L".partial";
    HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 4;
    DWORD written = 0;
    const BOOL wrote
        = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    if (!wrote || written != text.size())
        return 5;
    return ::MoveFileExW(partial.c_str(), record, MOVEFILE_REPLACE_EXISTING) ? 0 : 6;
}
