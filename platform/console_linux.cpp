// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <unistd.h>

namespace halorin::platform {

bool isTerminal(std::FILE *stream)
{
    // isatty() also returns 0 on errors, so an invalid descriptor counts as no terminal.
    return ::isatty(::fileno(stream)) == 1;
}

void setBinaryMode(std::FILE *) { }

} // namespace halorin::platform
