// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace halorin::start_test {

// Web addresses as a browser is given them, without blanks or double quotes (an address carries
// those encoded), but with characters that a command interpreter, a placeholder substitution or
// a re-encoding would change. Each must reach the started program as one argument, unchanged.
inline const std::string kUrls[] = {
    "https://halorin.example.org",
    "https://example.org/a?x=1&y=2|3^4;(5)<6>`id`$HOME!x!",
    "https://example.org/%1%2%*?%PATH%",
    "https://example.org/Säure/überall?q=海#Straße",
};

// Blanks and quotes as well, which reach the program unchanged where no command line is built in
// between (Linux); shell metacharacters show whatever interprets the text.
inline const std::string kTrickyUrl
    = R"(https://example.org/Säure a?x="1"&y='2';$(touch shell-ran) `id` | > <)";

} // namespace halorin::start_test
