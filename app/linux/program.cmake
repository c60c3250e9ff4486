# SPDX-License-Identifier: MIT
# Linux: the program in the usual tree, beside its desktop entry and icons (data/).
install(TARGETS Halorin RUNTIME DESTINATION ${HALORIN_PROGRAM_DESTINATION})
