// SPDX-License-Identifier: MIT
//
// The shell starts the program; ShellExecuteW returns before the program runs, and its result is
// not looked at.
#include "platform/program_start.h"
#include "platform/utf16_windows.h"

#include <shellapi.h>

namespace halorin::platform {

void startProgram(const std::string &path, const std::string &parameter)
{
    const std::wstring file = toUtf16(path);
    const std::wstring parameters = toUtf16(parameter);
    ::ShellExecuteW(nullptr, L"open", file.c_str(),
                    parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOW);
}

} // namespace halorin::platform
