# SPDX-License-Identifier: MIT
# Windows: the executable's VERSIONINFO resource, which version.dll reads.
# FILEVERSION wants four numbers, separated by commas.
set(HALORIN_VERSION_COMMAS "")
foreach(part MAJOR MINOR PATCH TWEAK)
    set(number "${PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
        set(number 0)
    endif()
    list(APPEND HALORIN_VERSION_COMMAS ${number})
endforeach()
string(REPLACE ";" "," HALORIN_VERSION_COMMAS "${HALORIN_VERSION_COMMAS}")
configure_file(version_info_windows.rc.in version_info.rc @ONLY)
add_library(halorin_version_info OBJECT ${CMAKE_CURRENT_BINARY_DIR}/version_info.rc)
