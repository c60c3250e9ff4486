# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 GCC, posix thread model (the win32 model
# lacks the std::thread and std::mutex that Qt and GoogleTest need). Used for the program and for
# the Qt and libjpeg it is built on (scripts/build-libraries.sh windows), so that all share one C
# and C++ runtime: the toolchain's DLLs, shipped beside Halorin.exe. Preset `windows` uses it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HALORIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HALORIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HALORIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${HALORIN_MINGW_PREFIX}-windres)

# Prefixes of libraries built for this toolchain (Qt, libjpeg) are added with
# -DCMAKE_FIND_ROOT_PATH=…; the toolchain's own root comes first.
list(PREPEND CMAKE_FIND_ROOT_PATH /usr/${HALORIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
