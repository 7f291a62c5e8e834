#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long the game takes to end once it is told to close, at the easy level with no engine
# ever started: the time from SIGTERM (which closes the window as "Выйти" does) to the end
# of the process, for a number of runs, each in an empty folder of its own.
# Usage: bench/app/exit_time.sh [program, default build/chesstervix] [runs, default 10]
# It needs a display: xvfb-run -a bench/app/exit_time.sh build/chesstervix
set -euo pipefail
export LC_ALL=C

program=$(realpath "${1:-build/chesstervix}")
runs=${2:-10}
settle=1

folder=$(mktemp -d)
pid=
cleanup() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$folder"
}
trap cleanup EXIT

now_us() { echo $(($(date +%s%N) / 1000)); }

echo "from SIGTERM to the end of $program, easy level, $runs runs:"
times=()
for ((run = 1; run <= runs; ++run)); do
    mkdir "$folder/$run"
    (cd "$folder/$run" && exec "$program") >/dev/null 2>&1 &
    pid=$!
    for ((tries = 0; tries < 200; ++tries)); do
        xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
        sleep 0.05
    done
    ((tries < 200)) || { echo "run $run: no window within 10 s" >&2; exit 1; }
    sleep "$settle"
    sent=$(now_us)
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    ended=$(now_us)
    pid=
    ((status == 0)) || { echo "run $run: exit status $status" >&2; exit 1; }
    times+=($((ended - sent)))
    printf '  run %d: %d.%03d ms\n' "$run" $(((ended - sent) / 1000)) $(((ended - sent) % 1000))
done
printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { printf "  median %.1f ms, longest %.1f ms\n", t[int((NR + 1) / 2)] / 1000, t[NR] / 1000 }'
