// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluate of a board kept piece by piece: the search board's score policy.
#pragma once

#include <cstdint>

#include "BoardState.h"

namespace Search {

// Score contributions read off TChessPosition's own evaluation, so the two agree.
struct TEvalTables {
    // What a piece of each side on each square adds to Evaluate (Them's is negative).
    std::int32_t PieceSquare[2][8][120];
    // The bonus of one pawn whose file has an own rook on the home row.
    std::int32_t PawnRook;
    // Reads every entry off Evaluate of a board that holds one or two pieces.
    TEvalTables();
};
// The tables of the program, filled before main runs.
extern const TEvalTables EvalTables;

// Evaluate of a board, colour 1 being Us, told of every piece put on and taken off.
class TBoardScore {
  public:
    // Evaluate of the board.
    std::int32_t Value = 0;

    // Adds what Piece of Side, now on At, brings.
    void Added(const MoveRules::TBoardState& Board, int Side, int At, std::uint8_t Piece);
    // Takes away what the piece on At brings, before it goes.
    void Removing(const MoveRules::TBoardState& Board, int At);
    // What Piece of Side standing on At adds to Value, its pawn-and-rook bonus included.
    std::int32_t PutValue(const MoveRules::TBoardState& Board, int Side, int At,
                          std::uint8_t Piece) const;
    // PutValue of the piece that stands on At.
    std::int32_t Contribution(const MoveRules::TBoardState& Board, int At) const;

  private:
    std::uint8_t FPawns[2][8] = {}; // per side and file
};

inline std::int32_t TBoardScore::PutValue(const MoveRules::TBoardState& Board, int Side, int At,
                                          std::uint8_t Piece) const {
    using namespace MoveRules;
    std::int32_t c = EvalTables.PieceSquare[Side][Piece][At];
    const int x = FileOf[At];
    if (Piece == cpPawn) {
        if (Board.Sq[Mailbox(x, HomeRow[Side])] == (cpRook | OwnBit[Side]))
            c += Sign[Side] * EvalTables.PawnRook;
    } else if (Piece == cpRook && RowOf[At] == HomeRow[Side]) {
        c += Sign[Side] * EvalTables.PawnRook * FPawns[Side][x];
    }
    return c;
}

inline std::int32_t TBoardScore::Contribution(const MoveRules::TBoardState& Board, int At) const {
    const std::uint8_t v = Board.Sq[At];
    return PutValue(Board,
                    (v & MoveRules::OwnBit[MoveRules::Them]) ? MoveRules::Them : MoveRules::Us, At,
                    v & 7);
}

inline void TBoardScore::Added(const MoveRules::TBoardState& Board, int Side, int At,
                               std::uint8_t Piece) {
    Value += PutValue(Board, Side, At, Piece);
    if (Piece == cpPawn) ++FPawns[Side][MoveRules::FileOf[At]];
}

inline void TBoardScore::Removing(const MoveRules::TBoardState& Board, int At) {
    const std::uint8_t v = Board.Sq[At];
    Value -= Contribution(Board, At);
    if ((v & 7) == cpPawn)
        --FPawns[(v & MoveRules::OwnBit[MoveRules::Them]) ? MoveRules::Them : MoveRules::Us]
                [MoveRules::FileOf[At]];
}

} // namespace Search
