// SPDX-License-Identifier: GPL-3.0-or-later
// chess-probe: answers questions about FEN positions read from standard input,
// one output line per position. Used by tests and benchmarks; not the game.
//
//   chess-probe moves      legal moves in the program's order
//   chess-probe perft N    leaf count of the legal move tree at depth N
//   chess-probe reply      the built-in opponent's two best moves, scores and choice
//
// Blank lines and lines starting with '#' are skipped. A malformed line is
// reported on standard error with its number; the exit status is then 1.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "ProbeReply.h"
#include "ProbeVerbs.h"

namespace {

using TLineHandler = std::function<void(const TFenPosition&)>;

int Usage() {
    std::cerr << "usage: chess-probe moves | perft N | reply\n";
    return 2;
}

// Runs Handle on every FEN line of standard input; 1 when any line was malformed.
int ForEachPosition(const TLineHandler& Handle) {
    int status = 0;
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        TFenPosition fen;
        std::string error;
        if (!ParseFen(line, fen, error)) {
            std::cerr << "chess-probe: line " << number << ": " << error << '\n';
            status = 1;
            continue;
        }
        Handle(fen);
    }
    return status;
}

bool ParseDepth(const char* Text, int& Depth) {
    char* end = nullptr;
    const long value = std::strtol(Text, &end, 10);
    if (end == Text || *end != '\0' || value < 0 || value > 12) return false;
    Depth = int(value);
    return true;
}

int RunPerft(int Depth) {
    std::uint64_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    const int status = ForEachPosition(
        [&](const TFenPosition& Fen) { total += PrintPerft(Fen, Depth, std::cout); });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cerr << "nodes " << total << " nps " << std::uint64_t(seconds > 0 ? total / seconds : 0)
              << '\n';
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc < 2) return Usage();
    const std::string verb = argv[1];
    if (verb == "moves" && argc == 2)
        return ForEachPosition([](const TFenPosition& Fen) { PrintMoves(Fen, std::cout); });
    if (verb == "reply" && argc == 2)
        return ForEachPosition([](const TFenPosition& Fen) { PrintReply(Fen, std::cout); });
    if (verb == "perft" && argc == 3) {
        int depth = 0;
        if (!ParseDepth(argv[2], depth)) {
            std::cerr << "chess-probe: perft depth must be a number from 0 to 12\n";
            return 2;
        }
        return RunPerft(depth);
    }
    return Usage();
}
