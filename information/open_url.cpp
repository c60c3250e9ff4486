// SPDX-License-Identifier: MIT
#include "information/open_url.h"

namespace halorin {

// Unquoted text is never taken for the executable: "C:\Program Files\x.exe" unquoted would start
// C:\Program.exe where one exists.
std::optional<std::string> quotedExecutable(std::string_view command)
{
    const std::size_t open = command.find('"');
    if (open == std::string_view::npos)
        return std::nullopt;
    const std::size_t close = command.find('"', open + 1);
    if (close == std::string_view::npos || close == open + 1)
        return std::nullopt;
    return std::string(command.substr(open + 1, close - open - 1));
}

bool openUrlInBrowser(const QString &url, const BrowserCommandSource &browserCommand,
                      const platform::ProgramStarter &startProgram)
{
    // The registry's reader is released before the browser starts, and when reading raises.
    const platform::BrowserCommand command = browserCommand();
    if (command.text.empty())
        return false;
    // A command line's own arguments, "%1" among them, are dropped: the url alone is passed.
    const std::optional<std::string> executable
        = command.form == platform::BrowserCommand::Form::Program ? command.text
                                                                  : quotedExecutable(command.text);
    if (executable)
        startProgram(*executable, url.toStdString());
    return true;
}

bool openUrlInBrowser(const QString &url)
{
    return openUrlInBrowser(url, platform::browserCommand, platform::startProgram);
}

} // namespace halorin
