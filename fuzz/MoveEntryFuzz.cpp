// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary typed text as White's move in a few positions and checks the verdict:
// a move read is one of the rules' legal moves from the squares it names, a fault names
// no move, and only an ambiguous text lists candidates, each a White piece.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ChessThinker.h"
#include "FenReader.h"
#include "MoveEntry.h"

namespace {

// Positions where every kind of text has something to meet: the start, promotion and en
// passant with check about, both castlings, and pieces that two of a kind can reach.
const char* const Fens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/1P4P1/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1",
    "4k3/8/8/8/2N1N3/8/1R4R1/4K3 w - - 0 1",
};

// Board orientation of the FEN's position: White is colour 1.
TChessPosition PositionOf(const char* Fen) {
    TFenPosition fen;
    std::string error;
    if (!ParseFen(Fen, fen, error)) std::abort();
    return fen.Board;
}

// Aborts unless Entry is a sound verdict on a text in Position.
void Check(const TMoveEntry& Entry, const TChessPosition& Position) {
    if (Entry.Fault != TEntryFault::Ambiguous && !Entry.Candidates.empty()) std::abort();
    if (Entry.Fault == TEntryFault::Ambiguous && Entry.Candidates.size() < 2) std::abort();
    for (const TPoint square : Entry.Candidates) {
        if (square.X < 0 || square.X > 7 || square.Y < 0 || square.Y > 7) std::abort();
        if (Position.GetSquare(square).Color != 1) std::abort();
    }
    if (Entry.Fault != TEntryFault::None) return;
    TChessThinker rules;
    rules.Position.Assign(Position);
    rules.LegalMoves();
    if (std::find(rules.Moves.begin(), rules.Moves.end(), Entry.Move) == rules.Moves.end())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const TChessPosition positions[] = {PositionOf(Fens[0]), PositionOf(Fens[1]),
                                               PositionOf(Fens[2])};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    for (const TChessPosition& position : positions) {
        const TMoveEntry entry = MoveEntry::Read(text, position);
        Check(entry, position);
    }
    return 0;
}
