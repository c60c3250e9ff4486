// SPDX-License-Identifier: MIT
//
// The registry's answer, the same on every platform that has one; Windows is the one that does.
#include "platform/browser_command.h"

namespace halorin::platform {

BrowserCommand browserCommandFromRegistry(ClassesRoot &registry)
{
    // The key closes at the end of the if, also when reading its value raises.
    if (const auto key = registry.openKey(R"(htmlfile\shell\open\command)"))
        return {BrowserCommand::Form::CommandLine, readString(*key, {})};
    return {BrowserCommand::Form::CommandLine, {}};
}

} // namespace halorin::platform
