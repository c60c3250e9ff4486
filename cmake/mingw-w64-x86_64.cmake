# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 GCC, posix thread model (the win32 model
# lacks the std::thread and std::mutex that GoogleTest needs).
#   cmake -S . -B build-win --toolchain cmake/mingw-w64-x86_64.cmake -DHALORIN_BUILD_GUI=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HALORIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HALORIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HALORIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${HALORIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HALORIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes linked in, so that the executables run without the toolchain's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
