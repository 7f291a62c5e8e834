# SPDX-License-Identifier: GPL-3.0-or-later
# Runs "chess-probe reply" on a few lines: the answer to E2-E4 three times (the
# random state carries over: draws 0, 3, 86, so the third picks the runner-up),
# a stalemate, a single legal move, a malformed line and a mate in one.
set(input "${CMAKE_CURRENT_BINARY_DIR}/probe_reply_input.txt")
set(e4 "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1")
file(WRITE ${input} "# comment\n${e4}\n${e4}\n\n${e4}\n7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\n"
                    "k7/8/8/8/8/8/1r6/K7 w - - 0 1\nnot a position\n6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\n")

execute_process(COMMAND ${PROBE} reply INPUT_FILE ${input} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status)
string(REGEX REPLACE "\n$" "" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines count)
if(NOT status EQUAL 1 OR NOT count EQUAL 6)
    message(FATAL_ERROR "reply: status ${status} (expected 1), ${count} lines (expected 6):\n${out}\n${err}")
endif()
list(GET lines 0 first)
list(GET lines 1 second)
list(GET lines 2 third)
list(GET lines 3 stalemate)
list(GET lines 4 forced)
list(GET lines 5 mate)
foreach(check "first;E7-E5 B8-C6 6 0 E7-E5" "second;E7-E5 B8-C6 6 0 E7-E5" "third;E7-E5 B8-C6 6 0 B8-C6"
              "stalemate;none")
    list(GET check 0 name)
    list(GET check 1 expected)
    if(NOT "${${name}}" STREQUAL "${expected}")
        message(FATAL_ERROR "reply, ${name}: got '${${name}}', expected '${expected}'")
    endif()
endforeach()
# One legal move: it is both best and second, and Second keeps its sentinel.
if(NOT forced MATCHES "^A1:B2 A1:B2 -?[0-9]+ -999999 A1:B2$")
    message(FATAL_ERROR "reply, single move: got '${forced}'")
endif()
if(NOT mate MATCHES "^A1-A8 [A-H][1-8][-:][A-H][1-8] 999999 -?[0-9]+ A1-A8$")
    message(FATAL_ERROR "reply, mate in one: got '${mate}'")
endif()
if(NOT err MATCHES "line 8: ")
    message(FATAL_ERROR "reply: the malformed line 8 is not reported: ${err}")
endif()
