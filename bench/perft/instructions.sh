#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions that chess-probe executes for perft and for the built-in opponent's
# replies, counted by callgrind: the same on a busy machine as on a quiet one, so
# two builds compare side by side. Needs valgrind.
#   bash bench/perft/instructions.sh [build folder]...   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -gt 0 ] || set -- build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" > "$work/start.fen"
echo "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" > "$work/kiwipete.fen"
grep -v '^#' tests/data/perft_queen_only.txt | cut -d';' -f1 | sort -u > "$work/reference.fen"
cases=("perft 5, start position:start.fen:perft 5"
       "perft 4, kiwipete:kiwipete.fen:perft 4"
       "perft 3, reference positions:reference.fen:perft 3"
       "reply, opponent suite:$PWD/tests/support/suite.fen:reply")

# Instructions of one run of chess-probe: Probe, input file, arguments.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$1" $3 < "$2" > /dev/null \
        2> "$work/err"
    grep -oP 'Collected : \K[0-9]+' "$work/err"
}

# Each build's count, and after the first build its share of the first's count.
printf '%-30s' "instructions"
for build in "$@"; do printf ' %24s' "$(basename "$(realpath "$build/..")")/$(basename "$build")"; done
echo
for c in "${cases[@]}"; do
    IFS=: read -r name input args <<< "$c"
    [[ $input = /* ]] || input="$work/$input"
    printf '%-30s' "$name"
    first=
    for build in "$@"; do
        n=$(count "$build/chess-probe" "$input" "$args")
        if [ -z "$first" ]; then
            first=$n
            printf ' %24s' "$n"
        else
            printf ' %15s (%5.1f%%)' "$n" "$(awk -v n="$n" -v f="$first" 'BEGIN { print 100 * n / f }')"
        fi
    done
    echo
done
