# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that build for WebAssembly with Debian's emscripten package.
#   emscripten_environment FOLDER
#       Exports what those builds need:
#       - EMSCRIPTEN_TOOLCHAIN: Debian's CMake toolchain file for emscripten;
#       - EMSDK: a small SDK folder made in FOLDER, from which Qt's CMake files read emscripten's
#         root (its .emscripten file) and run emcc for the version;
#       - NODE_PATH with Debian's node modules, where emcc's optimiser finds acorn whichever
#         node runs it, and EMSDK_PYTHON, Debian's python, which the emcc wrapper runs;
#       - NODE_OPTIONS without fetch: node 18 and later have it, and the loader emscripten 3.1.6
#         writes then fetches the .wasm file's path and fails, in CMake's try_run checks too;
#       - HALORIN_NODE: the node that runs the tests (the web-core preset's emulator).

emscripten_environment()
{
    local sdk=$1/emsdk
    if [ ! -f "$sdk/.emscripten" ]; then
        mkdir -p "$sdk/emscripten"
        ln -sfn /usr/bin/emcc "$sdk/emscripten/emcc"
        ln -sfn /usr/bin/em++ "$sdk/emscripten/em++"
        echo "EMSCRIPTEN_ROOT = 'emscripten'" >"$sdk/.emscripten"
    fi
    export EMSDK=$sdk
    export EMSCRIPTEN_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    export EMSDK_PYTHON=/usr/bin/python3
    HALORIN_NODE=$(command -v node)
    export HALORIN_NODE
    if node --no-experimental-fetch -e '' 2>/dev/null; then
        export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
    fi
}
