#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it from the build folder,
# where the engine bridge sits at crafty/crafty for the hard level.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target chesstervix crafty
cd build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting the game on a virtual screen (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" ./chesstervix
fi
exec ./chesstervix
