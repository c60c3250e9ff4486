// SPDX-License-Identifier: MIT
//
// The desktop's opener for web pages, xdg-open, found on PATH as execvp() would find it, but only
// in absolute directories.
#include "platform/browser_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace halorin::platform {

BrowserCommand browserCommand()
{
    // Empty and relative entries are passed over: which program opens a page must not depend on
    // the working directory. So is a directory holding a '"', which a registered command could
    // not quote either.
    const char *variable = std::getenv("PATH");
    // The search path execvp() falls back on.
    std::string_view path = variable ? variable : "/bin:/usr/bin";
    while (true) {
        const std::size_t colon = path.find(':');
        const std::string_view directory = path.substr(0, colon);
        if (directory.starts_with('/') && directory.find('"') == std::string_view::npos) {
            std::string candidate(directory);
            if (!candidate.ends_with('/'))
                candidate += '/';
            candidate += "xdg-open";
            struct stat status = {};
            if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode)
                && ::access(candidate.c_str(), X_OK) == 0)
                return {BrowserCommand::Form::Program, candidate};
        }
        if (colon == std::string_view::npos)
            return {BrowserCommand::Form::Program, {}};
        path.remove_prefix(colon + 1);
    }
}

} // namespace halorin::platform
