#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the naming habit (.clang-tidy's readability-identifier-naming) on the sources of the
# given folders and their headers, with the build's compile_commands.json, files in parallel.
# A .cpp file given instead of a folder is checked whether or not this build compiles it
# (clang-tidy takes its flags from a neighbour in the database), as its headers are not.
# Usage: naming-check.sh SOURCE_DIR BUILD_DIR FOLDER|FILE.cpp...; exits 77 (skipped) without
# clang-tidy.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
build_dir=$2
shift 2

tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
    echo "clang-tidy is not installed: the naming check is skipped"
    exit 77
fi
database="$build_dir/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "no $database: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
    exit 1
fi

folders=$(IFS='|'; echo "$*")
# The folders' own translation units, as the build compiles them, and the files given.
mapfile -t files < <({
    sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" |
        grep -E "^$source_dir/($folders)/[^\"]*\.cpp$" || true
    for item in "$@"; do
        case $item in
        *.cpp) [ -f "$source_dir/$item" ] && echo "$source_dir/$item" ;;
        esac
    done
} | sort -u)
if [ ${#files[@]} -eq 0 ]; then
    echo "no sources of $* in $database" >&2
    exit 1
fi

jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8
# clang-tidy's findings and a file's compile errors come on its standard output; its standard
# error names each file that failed to compile ("Error while processing ...") and says why
# clang-tidy could not run at all, among the counts of diagnostics it gives for every file,
# which are left out.
counts='^([0-9]+ (warning|error)s?( and [0-9]+ (warning|error)s?)? generated\.|Suppressed [0-9]+ warnings .*|Use -header-filter=.*)$'
if { printf '%s\0' "${files[@]}" |
    xargs -0 -P "$jobs" -n 4 "$tidy" -p "$build_dir" --quiet \
        --config-file="$source_dir/.clang-tidy" --extra-arg=-w \
        --header-filter="^$source_dir/($folders)/" 2>&1 1>&3 |
    { grep -v -E "$counts" >&2 || true; }; } 3>&1; then
    echo "naming: ${#files[@]} files of $* follow the habit"
else
    echo "naming: the findings above break the habit of CONTRIBUTING.md," \
        "or a file named above does not compile" >&2
    exit 1
fi
