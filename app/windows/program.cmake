# SPDX-License-Identifier: MIT
# Halorin.exe as Windows users know a program, and the folder it runs from.

# A GUI program: no console opens with it. Qt's entry-point library turns WinMain into main.
set_target_properties(Halorin PROPERTIES WIN32_EXECUTABLE ON)

# The icon of Explorer, the Start menu and the task bar, made from the committed PNGs as the
# program is built. 22 px is no Windows size; from 128 px up the images stay PNG, as the system
# takes them since Vista, a quarter of the size of a bitmap.
find_program(HALORIN_ICOTOOL icotool REQUIRED)
set(ico_bitmaps "")
set(ico_pngs "")
set(ico_sources "")
foreach(size IN LISTS HALORIN_ICON_SIZES)
    set(png ${PROJECT_SOURCE_DIR}/data/icons/halorin-${size}.png)
    if(size GREATER 64)
        list(APPEND ico_pngs -r ${png})
    elseif(NOT size EQUAL 22)
        list(APPEND ico_bitmaps ${png})
    else()
        continue()
    endif()
    list(APPEND ico_sources ${png})
endforeach()
set(HALORIN_ICO_FILE ${CMAKE_CURRENT_BINARY_DIR}/Halorin.ico)
add_custom_command(OUTPUT ${HALORIN_ICO_FILE}
    COMMAND ${HALORIN_ICOTOOL} -c -o ${HALORIN_ICO_FILE} ${ico_bitmaps} ${ico_pngs}
    DEPENDS ${ico_sources}
    COMMENT "Making the program icon Halorin.ico" VERBATIM)
set(HALORIN_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/Halorin.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Halorin.manifest.in ${HALORIN_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Halorin.rc.in Halorin.rc @ONLY)
# The icon as a source, so that its command runs before the resource compiler reads it.
target_sources(Halorin PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/Halorin.rc ${HALORIN_ICO_FILE})
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/Halorin.rc PROPERTIES
    OBJECT_DEPENDS "${HALORIN_ICO_FILE};${HALORIN_MANIFEST_FILE}")

# The deployment folder, by install rules: "cmake --install build --prefix DIR" gives a folder
# that runs as it is, with the installer or unzipped anywhere. Rules rather than a copy script,
# so that Qt's imported targets name the files. Only what the program loads: the three Qt
# libraries, the Windows platform plugin and the Vista style (the style Qt picks on Windows),
# libjpeg, and the toolchain's C and C++ runtime, which every one of them shares.
# tests/windows/check_imports.sh checks that nothing imported is missing.
install(TARGETS Halorin RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
halorin_jpeg_dll(jpeg_dll)
halorin_mingw_runtime_dlls(runtime_dlls)
install(FILES ${jpeg_dll} ${runtime_dlls} DESTINATION .)
# The copies in the folder without symbols and debug information, which no user's machine reads:
# the toolchain's libstdc++ alone carries 20 MB of them. strip stamps the PE header with the time
# it runs unless SOURCE_DATE_EPOCH says otherwise; the file's own date, which the install keeps,
# makes the same input give the same bytes.
# Only the files installed here: the prefix may hold others' programs.
install(CODE "
    set(shipped \${CMAKE_INSTALL_MANIFEST_FILES})
    list(FILTER shipped INCLUDE REGEX [[\\.(dll|exe)$]])
    foreach(file IN LISTS shipped)
        file(TIMESTAMP \${file} epoch %s UTC)
        execute_process(COMMAND [[${CMAKE_COMMAND}]] -E env SOURCE_DATE_EPOCH=\${epoch}
            [[${CMAKE_STRIP}]] --strip-unneeded \${file} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()")
