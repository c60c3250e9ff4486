// SPDX-License-Identifier: MIT
//
// The Windows registry itself.
#pragma once

#include "platform/registry.h"

#include <memory>

namespace halorin::platform {

// A reader of this system's HKEY_CLASSES_ROOT; never null. Destroying it releases it.
std::unique_ptr<ClassesRoot> openClassesRoot();

} // namespace halorin::platform
