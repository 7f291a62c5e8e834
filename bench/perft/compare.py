#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Perft speed of chess-probe against Stockfish's "go perft" on the same positions,
as the ratio of nodes per second. Both are timed after start-up: the probe reports
its own rate, and Stockfish is timed from "go perft" to its node count, once it has
answered "readyok". Best of three runs each.

Usage: bench/perft/compare.py [build folder]   (default: build)
"""
import shutil
import subprocess
import sys
import time

CASES = [
    ("startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5),
    ("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4),
    ("startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6),
    ("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5),
]


def probe_rate(probe, fen, depth):
    """Nodes and nodes per second that chess-probe reports for one position."""
    run = subprocess.run([probe, "perft", str(depth)], input=fen + "\n", capture_output=True,
                         text=True, check=True)
    fields = run.stderr.split()
    return int(run.stdout.strip()), int(fields[fields.index("nps") + 1])


def stockfish_rate(engine, fen, depth):
    """Nodes and nodes per second of one "go perft", start-up excluded."""
    sf = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    sf.stdin.write(f"uci\nisready\nposition fen {fen}\n")
    sf.stdin.flush()
    while sf.stdout.readline().strip() != "readyok":
        pass
    start = time.perf_counter()
    sf.stdin.write(f"go perft {depth}\n")
    sf.stdin.flush()
    line = ""
    while not line.startswith("Nodes searched"):
        line = sf.stdout.readline()
    seconds = time.perf_counter() - start
    sf.stdin.write("quit\n")
    sf.stdin.flush()
    sf.wait()
    nodes = int(line.split(":")[1])
    return nodes, nodes / seconds


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    probe = f"{build}/chess-probe"
    engine = shutil.which("stockfish") or "/usr/games/stockfish"
    print(f"{'position':<10} {'depth':>5} {'nodes':>11} {'probe nps':>12} {'stockfish nps':>14} {'ratio':>6}")
    for name, fen, depth in CASES:
        nodes, ours = max(probe_rate(probe, fen, depth) for _ in range(3))
        _, theirs = max(stockfish_rate(engine, fen, depth) for _ in range(3))
        print(f"{name:<10} {depth:>5} {nodes:>11} {ours:>12.0f} {theirs:>14.0f} {ours / theirs:>6.3f}")


if __name__ == "__main__":
    main()
