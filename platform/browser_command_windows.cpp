// SPDX-License-Identifier: MIT
#include "platform/browser_command.h"
#include "platform/registry_windows.h"

namespace halorin::platform {

BrowserCommand browserCommand()
{
    // The reader is released at the end of the statement, also when reading raises.
    return browserCommandFromRegistry(*openClassesRoot());
}

} // namespace halorin::platform
