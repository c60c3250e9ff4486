# SPDX-License-Identifier: MIT
# The browser: the core's tests and the platform layers under node, which emscripten's toolchain
# names as the emulator; the windows are tested in the browser itself (tests/web/).
set(halorin_test_environment "")
set(HALORIN_TEST_QT_PREFIX QT_)
set(HALORIN_TEST_PATH_PREFIX "")
macro(halorin_platform_tests)
endmacro()
macro(halorin_platform_widget_tests)
endmacro()
