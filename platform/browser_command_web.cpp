// SPDX-License-Identifier: MIT
//
// In the browser, the browser itself opens web pages (program_start_web.cpp): the command names
// it, so that a page always has somewhere to go.
#include "platform/browser_command.h"

namespace halorin::platform {

BrowserCommand browserCommand()
{
    return {BrowserCommand::Form::Program, "browser"};
}

} // namespace halorin::platform
