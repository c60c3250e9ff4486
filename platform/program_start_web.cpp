// SPDX-License-Identifier: MIT
//
// The one program the browser build starts is the browser, for a web page: the parameter opens
// in a new tab, which gets no handle on this page (noopener). The path names nothing to run.
#include "platform/program_start.h"

#include <emscripten.h>

namespace halorin::platform {

namespace {

// JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, openInNewTab, (const char *address), {
    if (typeof window !== 'undefined')
        window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
});
// clang-format on

} // namespace

void startProgram(const std::string &, const std::string &parameter)
{
    if (!parameter.empty())
        openInNewTab(parameter.c_str());
}

} // namespace halorin::platform
