# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of BUILD_DIR in OUT with cpack and checks it as Debian would:
# lintian reports no error and no warning, every tag the package overrides has its reason
# (both are listed), the files a user gets are in it, and the engines are recommended
# and suggested.
cmake_minimum_required(VERSION 3.25)

function(fail text)
    message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${OUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb ${OUT}/chesstervix_*.deb)
list(LENGTH deb count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    fail("cpack made no package: status ${status}\n${out}")
endif()
message(STATUS "package: ${deb}")

# Overrides travel in the package; each one carries its reason on the comment lines above.
set(overrides_path usr/share/lintian/overrides/chesstervix)
execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    fail("dpkg-deb -c ${deb}: status ${status}")
endif()
string(FIND "${listing}" " ./${overrides_path}\n" at)
if(at LESS 0)
    message(STATUS "lintian overrides: none")
else()
    file(REMOVE_RECURSE ${OUT}/root)
    execute_process(COMMAND dpkg-deb -x ${deb} ${OUT}/root)
    file(STRINGS ${OUT}/root/${overrides_path} lines)
    set(reason "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^#[ ]*(.*)$")
            string(STRIP "${reason} ${CMAKE_MATCH_1}" reason)
        elseif(NOT line STREQUAL "")
            if(reason STREQUAL "")
                fail("lintian override without a reason: ${line}")
            endif()
            message(STATUS "lintian override: ${line} -- ${reason}")
            set(reason "")
        endif()
    endforeach()
endif()

execute_process(COMMAND lintian --fail-on error,warning --tag-display-limit 0 --show-overrides ${deb}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(out STREQUAL "")
    message(STATUS "lintian: no tags")
else()
    message(STATUS "lintian:\n${out}")
endif()
if(NOT status EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    fail("lintian rejects ${deb}: status ${status}\n${out}${errors}")
endif()

# What the installed package gives a user: the game where the menu entry starts it, the
# bridge, and the licence, changelog and manual page.
foreach(path usr/games/chesstervix usr/lib/games/chesstervix/crafty/crafty
        usr/share/applications/org.example.ChessTervix.desktop
        usr/share/doc/chesstervix/copyright usr/share/doc/chesstervix/changelog.gz
        usr/share/man/man6/chesstervix.6.gz)
    string(FIND "${listing}" " ./${path}\n" at)
    if(at LESS 0)
        fail("${deb} lacks /${path}:\n${listing}")
    endif()
endforeach()

# Stockfish plays the hard level at its best and Qt's translations speak the window's
# language; the other engines the bridge can play with are offered.
foreach(field Recommends Suggests)
    execute_process(COMMAND dpkg-deb -f ${deb} ${field} OUTPUT_VARIABLE value)
    string(REGEX REPLACE "[ \n]" "" value "${value}")
    string(REPLACE "," ";" ${field} "${value}")
endforeach()
foreach(package stockfish qt6-translations-l10n)
    if(NOT package IN_LIST Recommends)
        fail("the package does not recommend ${package}: ${Recommends}")
    endif()
endforeach()
foreach(engine toga2 gnuchess fairymax phalanx sjeng hoichess)
    if(NOT engine IN_LIST Suggests)
        fail("the package does not suggest ${engine}: ${Suggests}")
    endif()
endforeach()
