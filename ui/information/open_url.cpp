// SPDX-License-Identifier: MIT
#include "ui/information/open_url.h"

#include <optional>

namespace halorin {

namespace {

std::string browserCommand(platform::ClassesRoot &registry)
{
    // The key closes at the end of the if, also when reading its value raises.
    if (const auto key = registry.openKey(R"(htmlfile\shell\open\command)"))
        return platform::readString(*key, {});
    return {};
}

// The text between the first two double quotes of command. Unquoted text is never taken for the
// executable: "C:\Program Files\x.exe" unquoted would start C:\Program.exe where one exists.
std::optional<std::string> quotedExecutable(const std::string &command)
{
    const std::size_t open = command.find('"');
    if (open == std::string::npos)
        return std::nullopt;
    const std::size_t close = command.find('"', open + 1);
    if (close == std::string::npos || close == open + 1)
        return std::nullopt;
    return command.substr(open + 1, close - open - 1);
}

bool startBrowser(const std::string &command, const QString &url,
                  const platform::ProgramStarter &startProgram)
{
    if (command.empty())
        return false;
    // The command's own arguments, "%1" among them, are dropped: the url alone is passed.
    if (const std::optional<std::string> executable = quotedExecutable(command))
        startProgram(*executable, url.toStdString());
    return true;
}

} // namespace

bool openUrlInBrowser(const QString &url)
{
    // The reader is released before the browser starts, and when reading raises.
    const std::string command = browserCommand(*platform::openClassesRoot());
    return startBrowser(command, url, platform::startProgram);
}

bool openUrlInBrowser(const QString &url, platform::ClassesRoot &registry,
                      const platform::ProgramStarter &startProgram)
{
    return startBrowser(browserCommand(registry), url, startProgram);
}

} // namespace halorin
