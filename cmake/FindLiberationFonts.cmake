# SPDX-License-Identifier: MIT
# Debian's Liberation fonts (fonts-liberation2), the faces the design's Tahoma, MS Sans Serif and
# Courier New stand for wherever the program gets no system fonts: in the browser, and under
# Wine's offscreen platform in the tests. Sets LIBERATION_FONT_DIR, the folder of the .ttf files;
# of the build machine, also in a cross build.
find_path(LIBERATION_FONT_DIR LiberationSans-Regular.ttf
    PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LiberationFonts
    REQUIRED_VARS LIBERATION_FONT_DIR
    REASON_FAILURE_MESSAGE "install fonts-liberation2")
