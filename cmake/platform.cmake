# SPDX-License-Identifier: MIT
# The one place the build asks which system it targets. What differs by platform is in
# cmake/platform/<name>.cmake, for the whole build, and in files each folder names after the
# platform (platform/*_<name>.cpp, app/<name>/program.cmake, tests/platform/<name>.cmake), which
# the folders pick by ${HALORIN_PLATFORM}. Each cmake/platform file sets:
#   HALORIN_FLOAT_FLAGS           fenv: the C library's floating-point flags; software: the
#                                 program's own, where the processor keeps none
#   HALORIN_HAVE_THREADS          1 where the program may start threads
#   HALORIN_VERSION_INFO          rc: a Windows resource; block: a block the program carries and
#                                 reads itself
#   HALORIN_COMMAND_LINE          ON where halorin-derive is built (a platform with a command line)
#   HALORIN_PROGRAM_DESTINATION   where programs install
#   HALORIN_DESKTOP_INTEGRATION   ON where the desktop entry, icons and manual pages install
#   HALORIN_WIDGET_TESTS          ON where the windows are tested natively, not in the browser
# and the interface target halorin_system: what code calling the system's own API compiles and
# links with.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(HALORIN_PLATFORM linux)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(HALORIN_PLATFORM windows)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
    set(HALORIN_PLATFORM web)
else()
    message(FATAL_ERROR "Halorin does not build for ${CMAKE_SYSTEM_NAME}")
endif()
add_library(halorin_system INTERFACE)
include(${CMAKE_CURRENT_LIST_DIR}/platform/${HALORIN_PLATFORM}.cmake)
message(STATUS "Halorin for ${HALORIN_PLATFORM}")

# Adds to TARGET those files STEM_<platform>SUFFIX of the current folder that exist: the parts of
# a library or a test that only some platforms have.
function(halorin_add_platform_files target suffix)
    foreach(stem IN LISTS ARGN)
        set(file ${CMAKE_CURRENT_SOURCE_DIR}/${stem}_${HALORIN_PLATFORM}${suffix})
        if(EXISTS ${file})
            target_sources(${target} PRIVATE ${file})
        endif()
    endforeach()
endfunction()
