# SPDX-License-Identifier: GPL-3.0-or-later
# Installs BUILD_DIR below ROOT with the prefix PREFIX, then checks what a desktop
# needs: the game in games/, the bridge in the program's folder, the icons at every size,
# a menu entry that starts the game in that folder and the metainfo; and what Debian asks
# of a package: the copyright file, the changelog of VERSION and a manual page.
set(prefix ${PREFIX})
set(id org.example.ChessTervix)
file(REMOVE_RECURSE ${ROOT})

function(fail text)
    message(FATAL_ERROR "${text}")
endfunction()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        string(JOIN " " command ${ARGN})
        fail("${command}: status ${status}\n${out}")
    endif()
endfunction()

function(require_executable path)
    if(NOT EXISTS ${path} OR IS_DIRECTORY ${path})
        fail("missing: ${path}")
    endif()
    execute_process(COMMAND test -x ${path} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        fail("not executable: ${path}")
    endif()
endfunction()

run(${CMAKE_COMMAND} -E env DESTDIR=${ROOT} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(program_dir ${ROOT}${prefix}/lib/games/chesstervix)
require_executable(${program_dir}/crafty/crafty)
require_executable(${ROOT}${prefix}/games/chesstervix)
if(EXISTS ${ROOT}${prefix}/bin)
    fail("a game goes into games/, yet bin/ was made: ${ROOT}${prefix}/bin")
endif()

# Each icon is a PNG whose header gives the size of its folder.
foreach(size 16 32 48 64 128 256)
    set(icon ${ROOT}${prefix}/share/icons/hicolor/${size}x${size}/apps/${id}.png)
    if(NOT EXISTS ${icon})
        fail("missing icon: ${icon}")
    endif()
    file(READ ${icon} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 32 signature)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a0000000d49484452" OR NOT width EQUAL size
       OR NOT height EQUAL size)
        fail("${icon} is not a ${size}x${size} PNG (header ${header})")
    endif()
endforeach()

# The menu entry carries the prefix of this install, not the configured one, and
# its Exec and Path lead to the installed game and the bridge's folder.
set(desktop ${ROOT}${prefix}/share/applications/${id}.desktop)
if(NOT EXISTS ${desktop})
    fail("missing menu entry: ${desktop}")
endif()
file(READ ${desktop} text)
# StartupWMClass is the class of the game's windows (WM_CLASS, the program's name), which
# ties them to the entry.
foreach(line "Exec=${prefix}/games/chesstervix" "Path=${prefix}/lib/games/chesstervix" "Icon=${id}"
        "StartupWMClass=chesstervix")
    string(FIND "\n${text}" "\n${line}\n" at)
    if(at LESS 0)
        fail("${desktop} lacks the line ${line}")
    endif()
endforeach()
# Hints count too: they flag, say, an entry outside every main menu category.
execute_process(COMMAND desktop-file-validate ${desktop} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
    fail("desktop-file-validate ${desktop}: status ${status}\n${out}")
endif()

set(metainfo ${ROOT}${prefix}/share/metainfo/${id}.metainfo.xml)
if(NOT EXISTS ${metainfo})
    fail("missing metainfo: ${metainfo}")
endif()
run(appstreamcli validate --no-net ${metainfo})
# Checks the metainfo against the installed menu entry it names.
run(appstreamcli validate-tree --no-net ${ROOT}${prefix})
# The licence, and the newest release is this version.
file(READ ${metainfo} text)
string(FIND "${text}" "<project_license>GPL-3.0-or-later</project_license>" at)
if(at LESS 0)
    fail("${metainfo} does not give the project's licence GPL-3.0-or-later")
endif()
if(NOT text MATCHES "<release version=\"([^\"]*)\"" OR NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("the newest release in ${metainfo} is not ${VERSION}")
endif()

# A machine-readable copyright file under the program's licence, which names the font
# the pieces are drawn from.
set(doc_dir ${ROOT}${prefix}/share/doc/chesstervix)
if(NOT EXISTS ${doc_dir}/copyright)
    fail("missing: ${doc_dir}/copyright")
endif()
file(READ ${doc_dir}/copyright text)
foreach(needed "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "\nFiles: *\n" "\nLicense: GPL-3+\n" "/usr/share/common-licenses/GPL-3" "FreeSerif")
    string(FIND "${text}" "${needed}" at)
    if(at LESS 0)
        fail("${doc_dir}/copyright lacks ${needed}")
    endif()
endforeach()

# Compressed text as Debian keeps it: gzip with no time stamp (bytes 4..7) and no file
# name (flag 8), so that a rebuild gives the same bytes.
function(require_plain_gzip path)
    if(NOT EXISTS ${path})
        fail("missing: ${path}")
    endif()
    file(READ ${path} header LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 6 magic)
    string(SUBSTRING "${header}" 6 2 flags)
    string(SUBSTRING "${header}" 8 8 stamp)
    math(EXPR named "0x${flags} & 8")
    if(NOT magic STREQUAL "1f8b08" OR NOT named EQUAL 0 OR NOT stamp STREQUAL "00000000")
        fail("${path} is not gzip without name and time stamp (header ${header})")
    endif()
endfunction()

# The changelog's newest entry is this version, in Debian's form.
require_plain_gzip(${doc_dir}/changelog.gz)
execute_process(COMMAND gzip -dc ${doc_dir}/changelog.gz OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT text MATCHES "^chesstervix \\(${VERSION}\\) [a-z]+; urgency=[a-z]+\n")
    fail("${doc_dir}/changelog.gz does not start with an entry for ${VERSION}:\n${text}")
endif()

# The manual pages are where man looks, the English one by default and the Russian one in
# a Russian locale; each names the program in its whatis line, in its own language, and
# renders without a warning (the English one whether the terminal has Cyrillic letters
# or only ASCII).
foreach(language en ru)
    if(language STREQUAL "en")
        set(page ${ROOT}${prefix}/share/man/man6/chesstervix.6.gz)
        set(whatis "chesstervix - chess game against")
        set(locales C C.UTF-8)
    else()
        set(page ${ROOT}${prefix}/share/man/ru/man6/chesstervix.6.gz)
        set(whatis "chesstervix - шахматы против компьютера")
        set(locales C.UTF-8)
    endif()
    require_plain_gzip(${page})
    execute_process(COMMAND lexgrog ${page} OUTPUT_VARIABLE out RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT out MATCHES ": \"${whatis} [^\"]+\"")
        fail("lexgrog ${page}: status ${status}: ${out}")
    endif()
    foreach(locale IN LISTS locales)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} MANWIDTH=80 man --warnings -l ${page}
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
        if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT out MATCHES "CHESSTERVIX\\(6\\)")
            fail("man --warnings -l ${page} (LC_ALL=${locale}): status ${status}\n${errors}")
        endif()
    endforeach()
endforeach()

# man itself picks the page by the reader's locale: Russian in a Russian one, English in
# C. The Russian locale is made for the test when the system has its source.
set(locales ${ROOT}/locales)
execute_process(COMMAND localedef -i ru_RU -f UTF-8 ${locales}/ru_RU.UTF-8 RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
    foreach(pair "ru_RU.UTF-8|шахматы против компьютера" "C|chess game against the computer")
        string(REPLACE "|" ";" pair "${pair}")
        list(GET pair 0 locale)
        list(GET pair 1 whatis)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${locales} LC_ALL=${locale}
                                MANPATH=${ROOT}${prefix}/share/man MANWIDTH=80 man chesstervix
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
        if(NOT status EQUAL 0 OR NOT out MATCHES "chesstervix - ${whatis}")
            fail("man chesstervix (LC_ALL=${locale}) shows the wrong page: status ${status}\n${out}${errors}")
        endif()
    endforeach()
else()
    message(STATUS "no ru_RU locale source: man's choice of page by locale not checked")
endif()

# The bridge plays from the program's folder, as the menu entry starts the game,
# and leaves no file behind there.
file(GLOB_RECURSE before LIST_DIRECTORIES true ${program_dir}/*)
execute_process(COMMAND crafty/crafty WORKING_DIRECTORY ${program_dir}
                INPUT_FILE ${CMAKE_CURRENT_LIST_DIR}/bridge-session.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "Black\\(1\\): [a-h][1-8][a-h][1-8]")
    fail("installed crafty/crafty did not answer e2e4: status ${status}\n${out}")
endif()
file(GLOB_RECURSE after LIST_DIRECTORIES true ${program_dir}/*)
if(NOT before STREQUAL after)
    fail("the bridge changed its folder:\nbefore: ${before}\nafter: ${after}")
endif()
