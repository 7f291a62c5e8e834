// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChessThinker.h"
#include "Perft.h"
#include "ProbeVerbs.h"

void PrintMoves(const TFenPosition& Fen, std::ostream& Out) {
    TChessThinker thinker;
    thinker.Position.Assign(Fen.ToMove());
    thinker.LegalMoves();
    // Empty before the first move only, so the line has no leading or trailing space; without
    // legal moves it is just a newline.
    const char* separator = "";
    for (const TChessMove& m : thinker.Moves) {
        // The thinker saw Black's position flipped, so its moves are mirrored back to real ranks.
        const TChessMove real = Fen.BlackToMove ? TChessPosition::MirrorMove(m) : m;
        Out << separator << TChessPosition::MoveToText(real);
        separator = " ";
    }
    Out << '\n';
}

std::uint64_t PrintPerft(const TFenPosition& Fen, int Depth, std::ostream& Out) {
    const std::uint64_t nodes = Perft(Fen.ToMove(), Depth);
    Out << nodes << '\n';
    return nodes;
}
