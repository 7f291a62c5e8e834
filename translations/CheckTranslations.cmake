# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a .ts file is not up to date with the sources (lupdate would add or drop an
# entry) or holds an entry without a finished translation. Run as
#   cmake -DSETUP=<TranslationsSetup.cmake> -P CheckTranslations.cmake
# where SETUP sets lupdate, lrelease, lupdate_options, lupdate_sources, ts_files, work_dir.
cmake_minimum_required(VERSION 3.25)
include(${SETUP})
set(update_hint "run `cmake --build <build folder> --target update_translations`, translate the \
new entries in Qt Linguist and commit the .ts")

file(REMOVE_RECURSE ${work_dir})
file(MAKE_DIRECTORY ${work_dir})
set(failures 0)
foreach(ts IN LISTS ts_files)
    get_filename_component(name ${ts} NAME)
    set(copy ${work_dir}/${name})
    file(COPY_FILE ${ts} ${copy})
    execute_process(COMMAND ${lupdate} ${lupdate_options} ${lupdate_sources} -ts ${copy}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(SEND_ERROR "lupdate failed on ${name}:\n${output}")
        math(EXPR failures "${failures} + 1")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ts} ${copy}
                    RESULT_VARIABLE differs)
    if(differs)
        execute_process(COMMAND diff -u ${ts} ${copy} OUTPUT_VARIABLE changes)
        message(SEND_ERROR "${name} is not up to date with the sources; ${update_hint}. "
                           "lupdate would change it so:\n${changes}")
        math(EXPR failures "${failures} + 1")
    endif()
    execute_process(COMMAND ${lrelease} ${ts} -qm ${work_dir}/${name}.qm
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX MATCH "([0-9]+) unfinished" unfinished "${output}")
    set(unfinished_count "${CMAKE_MATCH_1}")
    string(REGEX MATCH "Ignored ([0-9]+) untranslated" untranslated "${output}")
    set(untranslated_count "${CMAKE_MATCH_1}")
    if(NOT status EQUAL 0 OR unfinished STREQUAL "" OR NOT unfinished_count EQUAL 0
       OR (untranslated AND NOT untranslated_count EQUAL 0))
        message(SEND_ERROR "${name} has entries without a finished translation; translate "
                           "them in Qt Linguist and mark them finished. lrelease says:\n${output}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} problem(s) with the translations")
endif()
list(LENGTH ts_files count)
message(STATUS "${count} translation file(s) complete and up to date")
