// SPDX-License-Identifier: MIT
//
// Opening a web page in the browser registered for HTML files.
#pragma once

#include "platform/program_start.h"
#include "platform/registry.h"

#include <QString>

namespace halorin {

// Starts the browser that HKEY_CLASSES_ROOT\htmlfile\shell\open\command names, with url as its
// parameter text. Returns false when no command is registered. A registered command without a
// quoted executable starts nothing, yet still counts as registered: true. A default value that is
// not text raises platform::RegistryError.
bool openUrlInBrowser(const QString &url);

// The same on the given registry and starter.
bool openUrlInBrowser(const QString &url, platform::ClassesRoot &registry,
                      const platform::ProgramStarter &startProgram);

} // namespace halorin
