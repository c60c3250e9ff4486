// SPDX-License-Identifier: MIT
//
// Opening a web page in the browser the system names for it.
#pragma once

#include "platform/browser_command.h"
#include "platform/program_start.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace halorin {

// Starts the browser that platform::browserCommand() names, with url as its parameter text.
// Returns false when no command is registered. A registered command line without a quoted
// executable starts nothing, yet still counts as registered: true. On Windows a default value
// that is not text raises platform::RegistryError.
bool openUrlInBrowser(const QString &url);

// Where openUrlInBrowser takes the command from, so that tests can give their own.
using BrowserCommandSource = std::function<platform::BrowserCommand()>;

// The same with the given command source and starter.
bool openUrlInBrowser(const QString &url, const BrowserCommandSource &browserCommand,
                      const platform::ProgramStarter &startProgram);

// The text between the first two double quotes of a command line, none when there are fewer than
// two or nothing between them.
std::optional<std::string> quotedExecutable(std::string_view command);

} // namespace halorin
