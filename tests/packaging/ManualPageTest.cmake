# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page as a reader sees it: with Cyrillic letters and a UTF-8 locale, each of
# the game's captions is quoted in Russian and in English; in a C locale the English ones
# stand alone, however the page is formatted, so that no transliterated Russian shows.
# Both give the hard level's pace.
# Usage: cmake -DPAGE=<chesstervix.6> -P ManualPageTest.cmake

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

# Sets OUT to the page as man (or, with DEVICE, groff for that device) formats it in
# LOCALE, with no line breaks within paragraphs.
function(render locale device out)
    if(device)
        # Plain letters, without bold or underline.
        set(command groff -man -k -T${device} -P-cbu -rLL=2000n ${PAGE})
    else()
        set(command man --warnings -l ${PAGE})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANG --unset=LC_CTYPE
                            LC_ALL=${locale} MANWIDTH=2000 ${command}
                    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
        fail("${command} (LC_ALL=${locale}): status ${status}\n${errors}")
    endif()
    # Paragraphs are one line each at this width; blanks are compared one for one.
    string(REGEX REPLACE "[ \n]+" " " text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Fails unless TEXT holds every one of the WANTED texts and none of the UNWANTED.
function(expect what text)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "WANTED;UNWANTED")
    foreach(wanted IN LISTS arg_WANTED)
        string(FIND "${text}" "${wanted}" at)
        if(at EQUAL -1)
            fail("${what}: no \"${wanted}\" in:\n${text}")
        endif()
    endforeach()
    foreach(unwanted IN LISTS arg_UNWANTED)
        string(FIND "${text}" "${unwanted}" at)
        if(NOT at EQUAL -1)
            fail("${what}: \"${unwanted}\" in:\n${text}")
        endif()
    endforeach()
endfunction()

set(russian "Шахматы" "Сложный" "Простой" "Новая" "SHax" "Slo" "Pros")
set(pace "in about three seconds on the hard one" "gnuchess --uci")

render(C "" text)
expect("man, C locale" "${text}"
       WANTED "captioned \"Chess\"" "\"Hard (Crafty)\"" "\"Easy (Tervix)\"" "with \"New Game\""
              "and English otherwise" ${pace}
       UNWANTED ${russian} "answers each move at once")
# A man that formats for a UTF-8 terminal and transliterates for the C locale afterwards
# gets the glosses all the same.
render(C utf8 text)
expect("groff -Tutf8, C locale" "${text}"
       WANTED "captioned “Chess”" "“Hard (Crafty)”" ${pace} UNWANTED ${russian})
render(C.UTF-8 "" text)
expect("man, UTF-8 locale" "${text}"
       WANTED "captioned “Шахматы”/“Chess”" "“Сложный (Crafty)”/“Hard (Crafty)”"
              "“Простой (Tervix)”/“Easy (Tervix)”" "with “Новая”/“New Game”" ${pace})
