# SPDX-License-Identifier: GPL-3.0-or-later
# Installs BUILD_DIR below ROOT with the prefix /usr, then checks what a desktop
# needs: the game, the bridge in the program's folder, the icons at every size,
# a menu entry that starts the game in that folder, and the metainfo.
set(prefix /usr)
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

set(program_dir ${ROOT}${prefix}/lib/chesstervix)
require_executable(${program_dir}/crafty/crafty)
require_executable(${ROOT}${prefix}/bin/chesstervix)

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
foreach(line "Exec=${prefix}/bin/chesstervix" "Path=${prefix}/lib/chesstervix" "Icon=${id}")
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
