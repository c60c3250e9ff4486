# SPDX-License-Identifier: MIT
# The program for the browser: Qt's wasm platform in a page of its own (web/), fonts embedded.

# What the page reads of the windows, in place of an accessibility tree.
target_sources(Halorin PRIVATE web/window_texts.cpp)

# The Liberation fonts the design's Tahoma, MS Sans Serif and Courier New stand for on Linux, as
# the program carries no others and the browser gives it none. Cut to Latin-1 and the common
# punctuation, a quarter of their size; any other character falls back to Qt's own font.
find_package(LiberationFonts REQUIRED)
find_program(HALORIN_PYFTSUBSET pyftsubset REQUIRED)
# The same characters as Qt's own fonts (scripts/lib/libraries.sh).
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/web/font-characters.txt font_characters)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/web/font-characters.txt)
set(design_fonts "")
foreach(face IN ITEMS Sans-Regular Sans-Bold Mono-Regular Mono-Bold)
    set(source ${LIBERATION_FONT_DIR}/Liberation${face}.ttf)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/design-fonts/Liberation${face}.ttf)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/design-fonts
        COMMAND ${HALORIN_PYFTSUBSET} ${source} --output-file=${output}
            --unicodes=${font_characters}
            --layout-features=* --name-IDs=* --name-languages=* --notdef-outline
        DEPENDS ${source} VERBATIM)
    list(APPEND design_fonts ${output})
endforeach()
qt_add_resources(Halorin "design-fonts" PREFIX "/design-fonts"
    BASE ${CMAKE_CURRENT_BINARY_DIR}/design-fonts FILES ${design_fonts})

# Asyncify rewrites each function that may be on the stack when a modal window waits, which
# costs code and time in each of them, so it rewrites only these: the paths from the browser's
# events and from main() through Qt's event delivery and the program's handlers to the modal
# loop. tests/web/wait_stacks.mjs records the real stacks of every way a window opens, for a new
# path to be added here; a function missing from the list corrupts the stack when the loop waits,
# which the test run against the checked build (HALORIN_WEB_CHECKED) turns into a trap.
set(may_wait
    main dynCall_* emscripten::internal::* std::__2::__function::* QMetaObject::*
    QtPrivate::Q*SlotObject* qstdweb::* QWasm* *QWindowSystemInterface* *QWindowSystemHelper*
    QGuiApplication* QApplication* QCoreApplication* QObject::event* QWidget* QLineEdit*
    QAbstractButton* QPushButton* QDialog* QMessageBox* QEventLoop::* QEventDispatcherWasm::*
    halorin::TfrmMain::* halorin::TfrmSplashScreen::* halorin::toolkit::*
    "halorin::(anonymous namespace)::*"
    # What the optimiser made of functions alike (a signal's body shared by several signals).
    byn$mgfn-shared$*)
# In a file: the names hold characters a shell would take for patterns.
list(JOIN may_wait "\n" may_wait)
# Written only when it changes: the link depends on it.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/asyncify_only.txt CONTENT "${may_wait}\n" @ONLY)
target_link_options(Halorin PRIVATE "-sASYNCIFY_ONLY=@${CMAKE_CURRENT_BINARY_DIR}/asyncify_only.txt")
set_property(TARGET Halorin APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/asyncify_only.txt)
option(HALORIN_WEB_CHECKED "Link the page with emscripten's run-time checks (Asyncify's included)" OFF)
if(HALORIN_WEB_CHECKED)
    target_link_options(Halorin PRIVATE -sASSERTIONS=1)
endif()

# Qt's link options turn C++ exceptions off (DISABLE_EXCEPTION_CATCHING=1); the calculator reports
# its floating-point errors with them. Given as a library, the setting comes after Qt's options,
# and emcc takes the last.
target_link_libraries(Halorin PRIVATE "-sDISABLE_EXCEPTION_CATCHING=0")
# The same way, the smallest code in place of Qt's -Os.
target_link_libraries(Halorin PRIVATE -Oz)

# The page's folder, by install rules: "cmake --install build-web --prefix DIR" (as
# scripts/build-web.sh does) gives a folder to serve as it is, or to open offline once visited.
set(page_source ${PROJECT_SOURCE_DIR}/web)
set(HALORIN_DESCRIPTION "${PROJECT_DESCRIPTION}")
configure_file(${page_source}/index.html page/index.html @ONLY)
configure_file(${page_source}/manifest.webmanifest page/manifest.webmanifest @ONLY)
install(FILES
    $<TARGET_FILE_DIR:Halorin>/Halorin.js
    $<TARGET_FILE_DIR:Halorin>/Halorin.wasm
    ${page_source}/start.js
    ${CMAKE_CURRENT_BINARY_DIR}/page/index.html
    ${CMAKE_CURRENT_BINARY_DIR}/page/manifest.webmanifest
    ${PROJECT_SOURCE_DIR}/data/icons/halorin.svg
    ${PROJECT_SOURCE_DIR}/data/icons/halorin-32.png
    ${PROJECT_SOURCE_DIR}/data/icons/halorin-128.png
    ${PROJECT_SOURCE_DIR}/data/icons/halorin-256.png
    DESTINATION .)
# Then the service worker, whose list is every file installed above and whose cache is named
# after their contents, and the compressed copies of the two large files, which the server sends
# in their place (gzip without a name or time in its header, for the same bytes each time). The
# checked page, for the tests alone, goes without: they are most of its install's time.
if(HALORIN_WEB_CHECKED)
    set(compressed "")
else()
    set(compressed Halorin.wasm Halorin.js)
endif()
find_program(HALORIN_GZIP gzip REQUIRED)
find_program(HALORIN_BROTLI brotli REQUIRED)
install(CODE "
    set(page \"\${CMAKE_INSTALL_PREFIX}\")
    set(files \${CMAKE_INSTALL_MANIFEST_FILES})
    list(TRANSFORM files REPLACE [[^.*/]] \"\")
    list(SORT files)
    set(sums \"\")
    set(list \"'./'\")
    foreach(file IN LISTS files)
        file(SHA256 \"\${page}/\${file}\" sum)
        string(APPEND sums \"\${sum}  \${file}\\n\")
        string(APPEND list \", '\${file}'\")
    endforeach()
    string(SHA256 hash \"\${sums}\")
    string(SUBSTRING \"\${hash}\" 0 16 hash)
    file(READ [[${page_source}/service-worker.js]] worker)
    string(REPLACE @HALORIN_WEB_HASH@ \"\${hash}\" worker \"\${worker}\")
    string(REPLACE @HALORIN_WEB_FILES@ \"\${list}\" worker \"\${worker}\")
    file(WRITE \"\${page}/service-worker.js\" \"\${worker}\")
    foreach(file ${compressed})
        # Paths as the install takes them, relative to where it runs, no working folder of their own.
        execute_process(COMMAND [[${HALORIN_GZIP}]] -9 -n -c \"\${page}/\${file}\"
            OUTPUT_FILE \"\${page}/\${file}.gz\" COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND [[${HALORIN_BROTLI}]] -q 11 -c \"\${page}/\${file}\"
            OUTPUT_FILE \"\${page}/\${file}.br\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    message(STATUS \"The page: service-worker.js, cache \${hash}, compressed: ${compressed}\")")
