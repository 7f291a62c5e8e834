#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the opponent benchmark (fast search against the step-by-step
# reference, heap use), then times Stockfish's "go depth 3" on the same suite.
#   bash bench/opponent/run.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" --target opponent_bench -j2
"$build/bench/opponent/opponent_bench"
echo
python3 bench/opponent/stockfish_depth3.py
