# SPDX-License-Identifier: MIT
# Linux: the tests run as they are, or under qemu in the arm64 build, which passes the
# environment on as it is.
set(halorin_test_environment "")
set(HALORIN_TEST_QT_PREFIX QT_)
set(HALORIN_TEST_PATH_PREFIX "")

# The locales the tests switch to, compiled into the build tree, which the tests then name as
# the only place to look for locales (LOCPATH): no test depends on what the machine has
# installed. A German locale for the comma, and a decimal point of each kind in a locale of
# its own: the middle dot (one byte in Latin-1, two in UTF-8) and the Arabic decimal
# separator, above code 255.
find_program(HALORIN_LOCALEDEF localedef REQUIRED)
set(locale_files "")
function(halorin_test_locale name source charmap)
    set(output ${HALORIN_TEST_LOCALES}/${name})
    add_custom_command(OUTPUT ${output}/LC_NUMERIC
        COMMAND ${CMAKE_COMMAND} -E make_directory ${HALORIN_TEST_LOCALES}
        COMMAND ${HALORIN_LOCALEDEF} -i ${source} -f ${charmap} ${output}
        DEPENDS ${ARGN} VERBATIM)
    set(locale_files ${locale_files} ${output}/LC_NUMERIC PARENT_SCOPE)
endfunction()
halorin_test_locale(de_DE.UTF-8 de_DE UTF-8)
foreach(kind IN ITEMS "middle_dot;<U00B7>" "arabic_point;<U066B>")
    list(GET kind 0 name)
    list(GET kind 1 DECIMAL_POINT)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/locale_sources/${name})
    configure_file(locales/decimal_point.in ${source} @ONLY)
    foreach(charmap IN ITEMS UTF-8 ISO-8859-1)
        if(NOT (name STREQUAL "arabic_point" AND charmap STREQUAL "ISO-8859-1"))
            halorin_test_locale(${name}.${charmap} ${source} ${charmap} ${source})
        endif()
    endforeach()
endforeach()
add_custom_target(halorin_test_locales DEPENDS ${locale_files})

macro(halorin_platform_tests)
    add_dependencies(platform_test halorin_test_locales)
    target_compile_definitions(platform_test PRIVATE HALORIN_TEST_LOCALES="${HALORIN_TEST_LOCALES}")
endmacro()

# The real program on an X server or a Wayland compositor, its installation, and the leak cycle
# under valgrind or LeakSanitizer.
macro(halorin_platform_widget_tests)
    # The scenarios start the program themselves; in a cross build through a script that runs it
    # under the emulator.
    set(HALORIN_PROGRAM_UNDER_TEST $<TARGET_FILE:Halorin>)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "' '" emulator)
        set(HALORIN_PROGRAM_UNDER_TEST ${CMAKE_CURRENT_BINARY_DIR}/Halorin-emulated)
        file(GENERATE OUTPUT ${HALORIN_PROGRAM_UNDER_TEST}
            CONTENT "#!/bin/sh\nexec '${emulator}' '$<TARGET_FILE:Halorin>' \"$@\"\n"
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                WORLD_READ WORLD_EXECUTE)
    endif()
    add_subdirectory(x11)
    add_subdirectory(wayland)
    add_subdirectory(install)

    # The browser build, in Chromium, against this build's texts (scripts/test-web.sh).
    set(HALORIN_WEB_PAGE "" CACHE PATH "The browser build's page folder to test (dist/halorin-web)")
    set(HALORIN_WEB_TEST_MODULES "" CACHE PATH "node_modules with puppeteer-core, for the browser test")
    if(HALORIN_WEB_PAGE)
        add_subdirectory(web)
    endif()

    # A start-recalculate-close cycle checked for leaks: under valgrind's memcheck in a normal build,
    # under LeakSanitizer in the sanitizer build (valgrind cannot run AddressSanitizer binaries).
    add_executable(start_close_cycle leak/start_close_cycle.cpp)
    target_link_libraries(start_close_cycle PRIVATE halorin_gui_test_support halorin_warnings)
    if(CMAKE_CROSSCOMPILING)
        # Neither valgrind nor LeakSanitizer runs a program under qemu's user mode: the cycle runs
        # without a leak check, and must still end with its own checks passed.
        add_test(NAME start_close_cycle COMMAND start_close_cycle)
        set_tests_properties(start_close_cycle PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
            TIMEOUT 300)
    elseif(HALORIN_SANITIZE)
        add_test(NAME start_close_cycle_leaks COMMAND start_close_cycle)
        set_tests_properties(start_close_cycle_leaks PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/leak/lsan.supp:print_suppressions=0")
    else()
        add_test(NAME start_close_cycle_memcheck
            COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/leak/memcheck.sh
                ${CMAKE_CURRENT_SOURCE_DIR}/leak/valgrind.supp $<TARGET_FILE:start_close_cycle>)
        set_tests_properties(start_close_cycle_memcheck PROPERTIES ENVIRONMENT
            QT_QPA_PLATFORM=offscreen SKIP_RETURN_CODE 77 TIMEOUT 300)
    endif()
endmacro()
