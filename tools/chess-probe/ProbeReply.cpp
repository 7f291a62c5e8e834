// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProbeReply.h"

#include "ChessThinker2.h"

namespace {

// The move found for the side to move, written in real ranks.
std::string RealText(const TFenPosition& Fen, const TChessMove& Move) {
    return TChessPosition::MoveToText(Fen.BlackToMove ? TChessPosition::MirrorMove(Move) : Move);
}

} // namespace

void PrintReply(const TFenPosition& Fen, std::ostream& Out) {
    TChessThinker2 thinker;
    thinker.Position.Assign(Fen.ToMove());
    TChessMove chosen;
    thinker.ChooseMove(chosen);
    const TRootChoice& c = thinker.LastChoice;
    if (c.Count == 0) {
        Out << "none\n";
        return;
    }
    Out << RealText(Fen, c.BestMove) << ' ' << RealText(Fen, c.SecondMove) << ' ' << c.Best << ' '
        << c.Second << ' ' << RealText(Fen, chosen) << '\n';
}
