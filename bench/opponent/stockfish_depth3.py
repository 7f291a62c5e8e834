#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times Stockfish's "go depth 3" on every position of the opponent suite.

Each timing runs from "go depth 3" to the "bestmove" line over the engine's
pipes, after "ucinewgame" and a readyok handshake (one thread, 16 MB hash), so
the engine starts every position cold, as the built-in opponent does. Prints
the median, 99th percentile and maximum per reply in microseconds.

    python3 bench/opponent/stockfish_depth3.py [suite.fen] [--repeats 5]
"""
import argparse
import os
import statistics
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("suite", nargs="?", default=os.path.join(HERE, "..", "..", "tests", "support", "suite.fen"))
    parser.add_argument("--engine", default="/usr/games/stockfish")
    parser.add_argument("--repeats", type=int, default=5)
    args = parser.parse_args()

    fens = [l.strip() for l in open(args.suite) if l.strip() and not l.startswith("#")]
    proc = subprocess.Popen([args.engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                            bufsize=1)

    def send(line):
        proc.stdin.write(line + "\n")

    def wait_for(prefix):
        while True:
            line = proc.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            if line.startswith(prefix):
                return line

    send("uci")
    wait_for("uciok")
    send("setoption name Threads value 1")
    send("setoption name Hash value 16")
    # The cost of the pipes alone: an isready / readyok round trip.
    trips = []
    for _ in range(200):
        start = time.perf_counter()
        send("isready")
        wait_for("readyok")
        trips.append((time.perf_counter() - start) * 1e6)
    times = []
    for fen in fens:
        samples = []
        for _ in range(args.repeats):
            send("ucinewgame")
            send("position fen " + fen)
            send("isready")
            wait_for("readyok")
            start = time.perf_counter()
            send("go depth 3")
            wait_for("bestmove")
            samples.append((time.perf_counter() - start) * 1e6)
        times.append(statistics.median(samples))
    send("quit")
    proc.wait()

    times.sort()
    n = len(times)
    p99 = times[min(n - 1, -(-99 * n // 100) - 1)]
    print(f"{n} positions, {args.repeats} timings each; microseconds per reply, pipes included")
    print(f"stockfish go depth 3   median {times[n // 2]:.1f}  p99 {p99:.1f}  max {times[-1]:.1f}  "
          f"total {sum(times) / 1000:.1f} ms")
    print(f"pipe round trip alone  median {statistics.median(trips):.1f}")


if __name__ == "__main__":
    main()
