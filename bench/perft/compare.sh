#!/usr/bin/env bash
# Perft speed of chess-probe against Stockfish's "go perft" on the same positions,
# as the ratio of nodes per second (best of three runs each; Stockfish's start-up excluded).
# Usage: bench/perft/compare.sh [build folder]   (default: build)
set -euo pipefail
probe=${1:-build}/chess-probe
stockfish=$(command -v stockfish || echo /usr/games/stockfish)

cases=(
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|5|startpos"
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|4|kiwipete"
)

# Stockfish's start-up (network loading) is timed with perft 1 and taken off its runs.
# Seconds taken by a command, best of three.
best_of_three() {
    local best=""
    for _ in 1 2 3; do
        local t0 t1
        t0=$(date +%s.%N)
        "$@" >/dev/null
        t1=$(date +%s.%N)
        best=$(echo "$t0 $t1 $best" | awk '{d=$2-$1; if ($3=="" || d<$3) print d; else print $3}')
    done
    echo "$best"
}

probe_run() { echo "$1" | "$probe" perft "$2" 2>/dev/null; }
stockfish_run() { printf 'position fen %s\ngo perft %s\nquit\n' "$1" "$2" | "$stockfish"; }

sf_start=$(best_of_three stockfish_run "${cases[0]%%|*}" 1)
printf '%-10s %5s %12s %14s %14s %7s\n' position depth nodes probe_nps stockfish_nps ratio
for c in "${cases[@]}"; do
    IFS='|' read -r fen depth name <<<"$c"
    nodes=$(probe_run "$fen" "$depth")
    sf_nodes=$(stockfish_run "$fen" "$depth" | awk '/Nodes searched/ {print $3}')
    tp=$(best_of_three probe_run "$fen" "$depth")
    ts=$(best_of_three stockfish_run "$fen" "$depth")
    echo "$name $depth $nodes $sf_nodes $tp $ts $sf_start" | awk '{pn=$3/$5; sn=$4/($6-$7); printf "%-10s %5d %12d %14.0f %14.0f %7.3f\n", $1, $2, $3, pn, sn, pn/sn}'
done
