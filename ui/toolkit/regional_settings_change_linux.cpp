// SPDX-License-Identifier: MIT
#include "ui/toolkit/regional_settings_change.h"

namespace halorin::toolkit {

// Installs no filter and posts nothing; the null result leaves the caller with nothing to keep
// alive.
std::unique_ptr<QAbstractNativeEventFilter> announceRegionalSettingsChanges(QCoreApplication *)
{
    return nullptr;
}

} // namespace halorin::toolkit
