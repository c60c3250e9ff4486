# SPDX-License-Identifier: MIT
# Windows: the tests run under Wine, built with MinGW-w64 on Linux. A test program loads the
# DLLs of the toolchain's C and C++ runtime and, with the windows, Qt's and libjpeg's from where
# they were built; WINEPATH names those folders (a Windows list, hence the escaped semicolons) in
# every test's environment. Wine keeps the Linux side's QT_ variables from Windows programs,
# which see WINEQT_x as QT_x instead; drive Z: is the Linux root in every Wine prefix.
set(halorin_test_environment "")
set(HALORIN_TEST_QT_PREFIX QT_)
set(HALORIN_TEST_PATH_PREFIX "")
if(CMAKE_CROSSCOMPILING)
    halorin_mingw_runtime_dlls(dlls)
    set(dll_folders "")
    foreach(dll IN LISTS dlls)
        cmake_path(GET dll PARENT_PATH folder)
        list(APPEND dll_folders "${folder}")
    endforeach()
    if(HALORIN_BUILD_GUI)
        halorin_jpeg_dll(jpeg_dll)
        cmake_path(GET jpeg_dll PARENT_PATH jpeg_folder)
        list(APPEND dll_folders "$<TARGET_FILE_DIR:Qt6::Core>" "${jpeg_folder}")
    endif()
    list(REMOVE_DUPLICATES dll_folders)
    list(TRANSFORM dll_folders PREPEND "Z:")
    list(JOIN dll_folders "\\;" winepath)
    set(halorin_test_environment "WINEPATH=${winepath}")
    set(HALORIN_TEST_QT_PREFIX WINEQT_)
    set(HALORIN_TEST_PATH_PREFIX Z:)
    if(HALORIN_BUILD_GUI)
        # Qt's offscreen platform on Windows draws text with FreeType from the font files in
        # QT_QPA_FONTDIR, not with the system's fonts: Debian's Liberation fonts, which the
        # program's design fonts fall back to (ui/toolkit/design_font.cpp), as on Linux.
        find_package(LiberationFonts REQUIRED)
        list(APPEND halorin_test_environment "WINEQT_QPA_FONTDIR=Z:${LIBERATION_FONT_DIR}")
    endif()
endif()

# The registry, the start of a program and the regional settings against the real calls; the
# test starts the stand-in browser from its own folder. The decimal separator is the user's,
# shared by every program in the profile (under Wine, the prefix): the programs that change it
# take turns.
macro(halorin_platform_tests)
    set_tests_properties(platform_test PROPERTIES RESOURCE_LOCK regional_settings)
    add_executable(fake_browser fake_browser_windows.cpp)
    target_link_libraries(fake_browser PRIVATE halorin_warnings shell32)
    add_dependencies(platform_test fake_browser)
endmacro()

# The deployment folder and the program's resources.
macro(halorin_platform_widget_tests)
    add_dependencies(open_url_test fake_browser)
    add_subdirectory(windows)
endmacro()
