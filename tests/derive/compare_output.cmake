# SPDX-License-Identifier: MIT
# Runs PROGRAM on INPUT with the arguments in ARGS (a list) and fails unless it exits with 0 and
# its stdout is EXPECTED byte for byte.
#   cmake -DPROGRAM=... -DINPUT=... -DEXPECTED=... "-DARGS=a;b" -P compare_output.cmake
execute_process(COMMAND ${PROGRAM} ${INPUT} ${ARGS}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} exited with ${status}:\n${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "the output differs from ${EXPECTED}:\n${output}")
endif()
