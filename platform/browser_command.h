// SPDX-License-Identifier: MIT
//
// What the system names for opening web pages. Windows registers a command line for HTML files,
// with the browser's executable quoted at its head; the Linux desktop has a program for it,
// xdg-open, that takes the address alone; in the browser, the browser itself opens them.
#pragma once

#include "platform/registry.h"

#include <string>

namespace halorin::platform {

struct BrowserCommand
{
    enum class Form {
        // A registered command line: "C:\...\browser.exe" -osint -url "%1".
        CommandLine,
        // The path of the program itself.
        Program,
    };

    Form form = Form::CommandLine;
    // Empty when nothing is registered.
    std::string text;
};

// This system's command, looked up afresh on each call. On Windows the default value of
// HKEY_CLASSES_ROOT\htmlfile\shell\open\command, as browserCommandFromRegistry reads it; on Linux
// the first executable xdg-open in an absolute directory of PATH.
BrowserCommand browserCommand();

// The default value of htmlfile\shell\open\command as a command line: text as stored, "" when
// the key or the value is missing. A value that is not text raises RegistryError. The key is
// closed before this returns, also when it raises.
BrowserCommand browserCommandFromRegistry(ClassesRoot &registry);

} // namespace halorin::platform
