# SPDX-License-Identifier: MIT
# The program for the browser: Qt's wasm platform in a page of its own (web/), fonts embedded.

# What the page reads of the windows, in place of an accessibility tree.
target_sources(Halorin PRIVATE web/window_texts.cpp)

# The Liberation fonts the design's Tahoma, MS Sans Serif and Courier New stand for on Linux, as
# the program carries no others and the browser gives it none.
set(HALORIN_WEB_FONT_DIR /usr/share/fonts/truetype/liberation2 CACHE PATH
    "Where the Liberation fonts (fonts-liberation2) are")
set(design_fonts "")
foreach(face IN ITEMS Sans-Regular Sans-Bold Mono-Regular Mono-Bold)
    set(file ${HALORIN_WEB_FONT_DIR}/Liberation${face}.ttf)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: install fonts-liberation2")
    endif()
    list(APPEND design_fonts ${file})
endforeach()
qt_add_resources(Halorin "design-fonts" PREFIX "/design-fonts" BASE ${HALORIN_WEB_FONT_DIR}
    FILES ${design_fonts})

# Qt's link options turn C++ exceptions off (DISABLE_EXCEPTION_CATCHING=1); the calculator reports
# its floating-point errors with them. Given as a library, the setting comes after Qt's options,
# and emcc takes the last.
target_link_libraries(Halorin PRIVATE "-sDISABLE_EXCEPTION_CATCHING=0")
