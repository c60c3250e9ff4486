# SPDX-License-Identifier: MIT
# Windows, built with MinGW-w64: one flat folder with programs that carry their libraries.
set(HALORIN_FLOAT_FLAGS fenv)
set(HALORIN_HAVE_THREADS 1)
set(HALORIN_VERSION_INFO rc)
set(HALORIN_COMMAND_LINE ON)
set(HALORIN_PROGRAM_DESTINATION .)
set(HALORIN_DESKTOP_INTEGRATION OFF)
set(HALORIN_WIDGET_TESTS ON)
# zlib linked into halorin-derive.
set(ZLIB_USE_STATIC_LIBS ON)

# MinGW-w64's sqrt returns a NaN for a negative argument without raising the invalid operation
# the calculator reports. With no errno to set, GCC takes the processor's square root, which
# raises it, as glibc's does.
add_compile_options(-fno-math-errno)

# The wide-character API, and the libraries of the version, shell and registry calls.
target_compile_definitions(halorin_system INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
target_link_libraries(halorin_system INTERFACE version shell32 advapi32)
enable_language(RC)

# Sets OUT to the toolchain's C and C++ runtime DLLs, where the compiler itself finds them:
# every program and library of the build loads them.
function(halorin_mingw_runtime_dlls out)
    set(paths "")
    foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${dll}")
        endif()
        cmake_path(NORMAL_PATH path)
        list(APPEND paths "${path}")
    endforeach()
    set(${out} "${paths}" PARENT_SCOPE)
endfunction()

# Sets OUT to libjpeg's DLL. FindJPEG knows the import library only; libjpeg-turbo puts its DLL
# in bin/ beside lib/.
function(halorin_jpeg_dll out)
    get_target_property(library JPEG::JPEG IMPORTED_LOCATION_RELEASE)
    if(NOT library)
        get_target_property(library JPEG::JPEG IMPORTED_LOCATION)
    endif()
    cmake_path(GET library PARENT_PATH folder)
    cmake_path(GET folder PARENT_PATH folder)
    file(GLOB dlls "${folder}/bin/libjpeg-*.dll")
    list(LENGTH dlls count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one libjpeg DLL in ${folder}/bin, found: ${dlls}")
    endif()
    set(${out} "${dlls}" PARENT_SCOPE)
endfunction()
