# SPDX-License-Identifier: MIT
# The browser, with emscripten: a page of its own, no command line, no threads.
set(HALORIN_FLOAT_FLAGS software)
set(HALORIN_HAVE_THREADS 0)
set(HALORIN_VERSION_INFO block)
set(HALORIN_COMMAND_LINE OFF)
set(HALORIN_PROGRAM_DESTINATION .)
set(HALORIN_DESKTOP_INTEGRATION OFF)
# The browser's windows are tested in the browser (tests/web/).
set(HALORIN_WIDGET_TESTS OFF)

# The calculator reports floating-point errors as C++ exceptions, which emscripten leaves out
# unless asked. Its memory grows as needed.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# EM_ASM and EM_JS name their arguments $0, $1, ...
target_compile_options(halorin_warnings INTERFACE -Wno-dollar-in-identifier-extension)
