// SPDX-License-Identifier: MIT
//
// Starting another program the way the Windows shell's "open" verb does: no owner window, no
// working directory, shown normally, and nobody waits for it or looks at the outcome.
#pragma once

#include <functional>
#include <string>

namespace halorin::platform {

// Starts the program at path, passing parameter as its parameter text; an empty text passes
// none. No shell sees either. Returns at once; a start that fails goes unnoticed.
void startProgram(const std::string &path, const std::string &parameter);

// What callers take in place of startProgram, so that tests can watch the starts.
using ProgramStarter = std::function<void(const std::string &path, const std::string &parameter)>;

} // namespace halorin::platform
