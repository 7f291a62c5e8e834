#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Wake-ups of the game left idle at its start position, as the system counts them: the
# context switches of each of its threads and its CPU time over a number of seconds, read
# from /proc once the window has settled.
# Usage: bench/app/idle_wakeups.sh [program, default build/chesstervix] [seconds, default 10]
# It needs a display: xvfb-run -a bench/app/idle_wakeups.sh build/chesstervix
set -euo pipefail
export LC_ALL=C

program=${1:-build/chesstervix}
seconds=${2:-10}
settle=3

# One line per thread: "tid name switches", switches voluntary plus involuntary.
thread_switches() {
    local task
    for task in /proc/"$1"/task/*; do
        [[ -r $task/status ]] || continue
        awk -v tid="${task##*/}" -v name="$(tr ' ' '_' <"$task/comm")" '
            /^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ { n += $2 }
            END { print tid, name, n }' "$task/status"
    done
}

# CPU time of the whole process in clock ticks (user plus system).
cpu_ticks() {
    awk '{ sub(/.*\) /, ""); print $12 + $13 }' /proc/"$1"/stat
}

"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "the game ended before it could be measured" >&2; exit 1; }
before=$(thread_switches "$pid")
cpu_before=$(cpu_ticks "$pid")
sleep "$seconds"
after=$(thread_switches "$pid")
cpu_after=$(cpu_ticks "$pid")
hz=$(getconf CLK_TCK)

echo "idle $seconds s at the start position, $program (pid $pid):"
join <(sort <<<"$before") <(sort <<<"$after") |
    awk '{ d = $5 - $3; total += d; printf "  thread %s %-16s %d context switches\n", $1, $2, d }
         END { printf "  all threads: %d context switches\n", total }'
awk -v a="$cpu_after" -v b="$cpu_before" -v hz="$hz" \
    'BEGIN { printf "  CPU time: %.0f ms (clock tick %.0f ms)\n", (a - b) * 1000 / hz, 1000 / hz }'
