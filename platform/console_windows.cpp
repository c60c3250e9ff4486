// SPDX-License-Identifier: MIT
//
// A pipe under MSYS or Cygwin's terminals is no console: no progress line is drawn there.
#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

namespace halorin::platform {

bool isTerminal(std::FILE *stream)
{
    return _isatty(_fileno(stream)) != 0;
}

void setBinaryMode(std::FILE *stream)
{
    _setmode(_fileno(stream), _O_BINARY);
}

} // namespace halorin::platform
