# SPDX-License-Identifier: MIT
# Where executables carry no resources (Linux, the browser): the block is compiled into the
# program, and the fixed version is read straight from its root.
configure_file(version_info.cpp.in version_info.cpp @ONLY)
add_library(halorin_version_info OBJECT ${CMAKE_CURRENT_BINARY_DIR}/version_info.cpp)
target_include_directories(halorin_version_info PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(halorin_version_info PRIVATE halorin_warnings)
target_sources(halorin_platform PRIVATE file_version_from_block.cpp)
