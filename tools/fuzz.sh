#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the naming habit on fuzz/ with the fuzz build's compile_commands.json (the only
# build that compiles it), builds the libFuzzer targets with clang and runs each for a
# bounded time from its seed corpus in tests/fuzz/NAME/ (copied, so the tree is never written).
# Usage: tools/fuzz.sh [BUILD_DIR] [SECONDS_EACH]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-fuzz}
seconds=${2:-20}

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCHESS_FUZZ=ON -DCHESS_TESTS=OFF -DCHESS_WERROR=ON
status=0
bash tools/naming-check.sh . "$dir" fuzz || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit "$status"
cmake --build "$dir" -j"$(nproc)" --target fuzz_all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for fuzzer in "$dir"/fuzz/fuzz_*; do
    name=${fuzzer##*/fuzz_}
    mkdir -p "$work/$name"
    cp -r tests/fuzz/"$name"/. "$work/$name"/
    echo "== $name: ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$name-" \
        "$work/$name" 2>"$work/$name.log" || { cat "$work/$name.log"; exit 1; }
    grep -E '^(Done|stat::number_of_executed_units)' "$work/$name.log" || true
done
