// SPDX-License-Identifier: MIT
//
// In the browser, the browser itself opens web pages (program_start_web.cpp): the command names
// it, so that a page always has somewhere to go.
#include "platform/browser_command.h"

namespace halorin::platform {

BrowserCommand browserCommand()
{
    // Never run: startProgram opens the address in a tab and ignores the program. The text only
    // has to be non-empty, which openUrlInBrowser takes for a browser being there.
    return {BrowserCommand::Form::Program, "browser"};
}

} // namespace halorin::platform
