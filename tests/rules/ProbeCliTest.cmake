# SPDX-License-Identifier: GPL-3.0-or-later
# Runs chess-probe on a few lines, one of them malformed, and checks its answers,
# the error naming the line, and exit status 1.
set(input "${CMAKE_CURRENT_BINARY_DIR}/probe_cli_input.txt")
file(WRITE ${input} "# comment\n\n4k3/8/8/8/8/8/8/4K2R w K - 0 1\nnot a position\n4k3/8/8/8/8/8/8/4K3 b - - 0 1\n")

execute_process(COMMAND ${PROBE} moves INPUT_FILE ${input} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status)
set(expected "E1-D1 E1-F1 E1-D2 E1-E2 E1-F2 E1-G1 H1-H2 H1-H3 H1-H4 H1-H5 H1-H6 H1-H7 H1-H8 H1-G1 H1-F1\nE8-D8 E8-F8 E8-D7 E8-E7 E8-F7\n")
if(NOT status EQUAL 1)
    message(FATAL_ERROR "moves: exit status ${status}, expected 1")
endif()
if(NOT out STREQUAL expected)
    message(FATAL_ERROR "moves printed:\n${out}\nexpected:\n${expected}")
endif()
if(NOT err MATCHES "line 4: expected 4 to 6 fields")
    message(FATAL_ERROR "moves: error output does not name line 4: ${err}")
endif()

# Counts taken from the independent reference in tests/data.
set(perft_input "${CMAKE_CURRENT_BINARY_DIR}/probe_cli_perft.txt")
file(WRITE ${perft_input} "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1\nr3k2r/8/8/8/8/8/8/1R2K2R b Kkq - 0 1\n8/8/8/8/8/8/8/8 w - z9\n")
execute_process(COMMAND ${PROBE} perft 3 INPUT_FILE ${perft_input} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT out STREQUAL "3189\n14252\n" OR NOT err MATCHES "line 3: bad en-passant"
   OR NOT err MATCHES "nodes 17441 nps")
    message(FATAL_ERROR "perft 3: status ${status}, output:\n${out}\nerrors:\n${err}")
endif()

execute_process(COMMAND ${PROBE} perft x INPUT_FILE ${input} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 2)
    message(FATAL_ERROR "a bad depth must be refused with status 2, got ${status}")
endif()
