#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a suite of positions from real play for the opponent benchmark.

Each game starts with a few uniformly random legal moves, then Stockfish plays
both sides at a fixed depth until the game ends or a ply limit is reached.
Positions are sampled from every game; the side to move always has a move
unless the game ended there (mates and stalemates are kept). The result is
deterministic for a given seed and Stockfish build.

    python3 bench/opponent/make_suite.py --games 60 --out tests/support/suite.fen
"""
import argparse
import random
import subprocess
import sys


class Engine:
    """A UCI engine driven over its standard streams."""

    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)
        self.send("uci")
        self.read_until("uciok")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value 16")
        self.send("isready")
        self.read_until("readyok")

    def send(self, line):
        self.proc.stdin.write(line + "\n")

    def read_until(self, prefix):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def set_position(self, moves):
        self.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))

    def legal_moves(self):
        self.send("go perft 1")
        lines = self.read_until("Nodes searched")
        return [l.split(":")[0] for l in lines if ":" in l and not l.startswith("Nodes")]

    def fen(self):
        self.send("d")
        lines = self.read_until("Checkers")
        return next(l[len("Fen: "):] for l in lines if l.startswith("Fen: "))

    def best_move(self, depth):
        self.send(f"go depth {depth}")
        return self.read_until("bestmove")[-1].split()[1]

    def quit(self):
        self.send("quit")
        self.proc.wait()


def play_game(engine, rng, depth, max_plies):
    """The FENs of one game, in order, with whether the last one ended it."""
    moves, fens = [], []
    opening = rng.randint(2, 8)
    engine.send("ucinewgame")
    while len(moves) < max_plies:
        engine.set_position(moves)
        fens.append(engine.fen())
        legal = engine.legal_moves()
        if not legal:
            return fens, True
        move = rng.choice(legal) if len(moves) < opening else engine.best_move(depth)
        moves.append(move)
    return fens, False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default="/usr/games/stockfish")
    parser.add_argument("--games", type=int, default=60)
    parser.add_argument("--per-game", type=int, default=6, help="positions sampled per game")
    parser.add_argument("--depth", type=int, default=7)
    parser.add_argument("--max-plies", type=int, default=160)
    parser.add_argument("--seed", type=int, default=20261215)
    parser.add_argument("--out", default="-")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    engine = Engine(args.engine)
    suite, seen = [], set()
    for game in range(args.games):
        fens, ended = play_game(engine, rng, args.depth, args.max_plies)
        picks = rng.sample(range(1, len(fens)), min(args.per_game, len(fens) - 1))
        if ended:
            picks.append(len(fens) - 1)
        for i in sorted(set(picks)):
            key = " ".join(fens[i].split()[:4])
            if key not in seen:
                seen.add(key)
                suite.append(fens[i])
        print(f"game {game + 1}: {len(fens)} positions, ended={ended}", file=sys.stderr)
    engine.quit()

    out = sys.stdout if args.out == "-" else open(args.out, "w")
    out.write(f"# {len(suite)} positions from Stockfish self-play (depth {args.depth}) after "
              f"random openings; seed {args.seed}; made by bench/opponent/make_suite.py\n")
    for fen in suite:
        out.write(fen + "\n")


if __name__ == "__main__":
    main()
