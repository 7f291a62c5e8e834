# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages as a reader sees them: the English page quotes the game's English
# captions and no Russian (nor its transliteration), in a C locale and in a UTF-8 one,
# however it is formatted; the Russian page quotes the Russian captions and no English
# ones. Each gives the hard level's pace in its language.
# Usage: cmake -DENGLISH=<chesstervix.6> -DRUSSIAN=<chesstervix.ru.6> -P ManualPageTest.cmake

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

# Sets OUT to PAGE as man (or, with DEVICE, groff for that device) formats it in LOCALE,
# with no line breaks within paragraphs.
function(render page locale device out)
    if(device)
        # Plain letters, without bold or underline.
        set(command groff -man -k -T${device} -P-cbu -rLL=2000n ${page})
    else()
        set(command man --warnings -l ${page})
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

render(${ENGLISH} C "" text)
expect("English page, man, C locale" "${text}"
       WANTED "captioned \"Chess\"" "\"Hard (Crafty)\"" "\"Easy (Tervix)\"" "with \"New Game\""
              "and English otherwise" "the Russian page" ${pace}
       UNWANTED ${russian} "answers each move at once")
# A man that formats for a UTF-8 terminal and transliterates for the C locale afterwards
# gets the English captions all the same.
render(${ENGLISH} C utf8 text)
expect("English page, groff -Tutf8, C locale" "${text}"
       WANTED "captioned “Chess”" "“Hard (Crafty)”" ${pace} UNWANTED ${russian})
render(${ENGLISH} C.UTF-8 "" text)
expect("English page, man, UTF-8 locale" "${text}"
       WANTED "captioned “Chess”" "“Hard (Crafty)”" "“Easy (Tervix)”" "with “New Game”" ${pace}
       UNWANTED ${russian})

render(${RUSSIAN} C.UTF-8 "" text)
expect("Russian page, man, UTF-8 locale" "${text}"
       WANTED "с заголовком «Шахматы»" "«Сложный (Crafty)»" "«Простой (Tervix)»"
              "пунктом «Новая»" "пунктом «Выйти»" "на сложном примерно через три секунды"
              "gnuchess --uci" "читает его, когда запускается программа сложного уровня"
       UNWANTED "Hard (Crafty)" "Easy (Tervix)" "New Game" "captioned")
