#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test twice: a normal
# build and one with AddressSanitizer and UndefinedBehaviorSanitizer; then the
# tests of the threaded parts once more under ThreadSanitizer; then runs every
# fuzz target for a bounded time (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j"$jobs"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHESS_WERROR=ON
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DCHESS_SANITIZE=ON -DCHESS_WERROR=ON
# The console channel, the engine driver, the engine bridge and the game's controller and
# windows under ThreadSanitizer: only their tests are built and run (label "threads").
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHESS_TSAN=ON -DCHESS_WERROR=ON
cmake --build build-tsan -j"$jobs" --target threads_tests
QT_QPA_PLATFORM=offscreen ctest --test-dir build-tsan -L threads --output-on-failure -j"$jobs" \
    --timeout 300
# Every parser of outside text, fuzzed for a bounded time from its seed corpus.
bash tools/fuzz.sh build-fuzz 20
