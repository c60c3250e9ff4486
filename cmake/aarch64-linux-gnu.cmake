# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux (arm64, aarch64) on a Debian amd64 machine with Debian's cross
# compiler (crossbuild-essential-arm64) and the arm64 libraries installed beside the machine's own
# through multiarch (dpkg --add-architecture arm64; qt6-base-dev:arm64 and the like), which puts
# them under /usr/lib/aarch64-linux-gnu. Qt's moc, uic and rcc are the machine's own
# (qt6-base-dev-tools); test programs run under qemu's user mode (qemu-user).
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
#   cmake -S . -B build-arm64-core --toolchain cmake/aarch64-linux-gnu.cmake -DHALORIN_BUILD_GUI=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The libraries share the machine's root: the compiler and CMake look in the multiarch folders by
# CMAKE_LIBRARY_ARCHITECTURE, so no find root is set. Programs run on the machine itself.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config, where a package's CMake files ask it, must read the arm64 .pc files, not the
# machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# Qt's host tools from the amd64 Qt of the same version.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Prefix of the Qt whose moc, uic and rcc the build runs")
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
    execute_process(COMMAND dpkg-architecture -q DEB_BUILD_MULTIARCH
        OUTPUT_VARIABLE build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(build_multiarch)
        set(QT_HOST_PATH_CMAKE_DIR ${QT_HOST_PATH}/lib/${build_multiarch}/cmake
            CACHE PATH "Folder of the host Qt's CMake packages")
    endif()
endif()

# CTest runs the test programs under qemu.
find_program(HALORIN_QEMU_AARCH64 qemu-aarch64 NO_CMAKE_FIND_ROOT_PATH)
if(HALORIN_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HALORIN_QEMU_AARCH64})
endif()
