// SPDX-License-Identifier: MIT
//
// What a command-line program needs to know of its standard streams: whether one is a terminal
// (a console on Windows), and their bytes as they are.
#pragma once

#include <cstdio>

namespace halorin::platform {

// Whether stream is an interactive terminal, where a progress line redrawn in place makes sense.
bool isTerminal(std::FILE *stream);

// Windows' text mode turns CR LF into LF and ends the input at a Ctrl+Z byte, which would corrupt
// compressed input and hide CR LF line ends; elsewhere there is nothing to do.
void setBinaryMode(std::FILE *stream);

} // namespace halorin::platform
