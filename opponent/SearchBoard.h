// SPDX-License-Identifier: GPL-3.0-or-later
// The search's own board: the rules' 10x12 mailbox (MoveRules::TBoard) in the
// orientation of the side that chooses the move (Us, colour 1 there), with
// Evaluate kept up to date square by square. Its moves, attacks, legality and
// the way a move is made all come from MoveRules; only the score is its own.
#pragma once

#include <cstdint>

#include "ChessPosition.h"
#include "MoveRules.h"
#include "SearchScore.h"

namespace Search {

using MoveRules::FileOf;
using MoveRules::Forward;
using MoveRules::HomeRow;
using MoveRules::Mailbox;
using MoveRules::MailboxOf;
using MoveRules::OwnBit;
using MoveRules::RowOf;
using MoveRules::Sign;
using MoveRules::Them;
using MoveRules::TSide;
using MoveRules::Us;
template <int S> inline constexpr int Other = MoveRules::Other<S>;

// Score contributions read off TChessPosition's own evaluation, so the two agree.
struct TEvalTables {
    // What a piece of each side on each square adds to Evaluate (Them's is negative).
    std::int32_t PieceSquare[2][8][120];
    // The bonus of one pawn whose file has an own rook on the home row.
    std::int32_t PawnRook;
    TEvalTables();
};
extern const TEvalTables EvalTables;

// A move of the search: mailbox squares.
struct TSearchMove {
    std::uint8_t From = 0;
    std::uint8_t To = 0;
    friend bool operator==(const TSearchMove&, const TSearchMove&) = default;
};

class TSearchBoard : public MoveRules::TBoard {
  public:
    std::int32_t Score;       // Evaluate of the position, colour 1 being Us
    std::uint8_t Pawns[2][8]; // per side and file

    // Takes the position with its colour 1 as Us; Score becomes its Evaluate.
    void Load(const TChessPosition& Position);

    // Plays a move of side S by MoveRules::Play, keeping Score.
    template <int S> void Make(int From, int To) { MoveRules::Play<S>(*this, From, To); }
    // Score after Make<S>(From, To) minus Score now, without making the move.
    template <int S> std::int32_t Delta(int From, int To) const;

    // The board's own square primitives with the score kept: MoveRules::Play calls them.
    // Puts Piece of Side on the empty square At and scores it.
    void Put(int Side, int At, std::uint8_t Piece);
    // Empties At, taking its piece's score away; nothing when it is empty.
    void Clear(int At);
    // Copies the square From onto To and empties From: how castling moves its rook.
    void CopySquare(int From, int To);

  private:
    // What Piece of Side standing on At adds to Score, its pawn-and-rook bonus included.
    std::int32_t PutValue(int Side, int At, std::uint8_t Piece) const;
    // PutValue of the piece that stands on At.
    std::int32_t Contribution(int At) const;
    // Delta by making the move on a copy.
    template <int S> std::int32_t SlowDelta(int From, int To) const;
};

inline void TSearchBoard::Put(int Side, int At, std::uint8_t Piece) {
    TBoard::Put(Side, At, Piece);
    Score += PutValue(Side, At, Piece);
    if (Piece == cpPawn) ++Pawns[Side][FileOf[At]];
}

inline std::int32_t TSearchBoard::PutValue(int Side, int At, std::uint8_t Piece) const {
    std::int32_t c = EvalTables.PieceSquare[Side][Piece][At];
    const int x = FileOf[At];
    if (Piece == cpPawn) {
        if (Sq[Mailbox(x, HomeRow[Side])] == (cpRook | OwnBit[Side]))
            c += Sign[Side] * EvalTables.PawnRook;
    } else if (Piece == cpRook && RowOf[At] == HomeRow[Side]) {
        c += Sign[Side] * EvalTables.PawnRook * Pawns[Side][x];
    }
    return c;
}

inline std::int32_t TSearchBoard::Contribution(int At) const {
    const std::uint8_t v = Sq[At];
    return PutValue((v & OwnBit[Them]) ? Them : Us, At, v & 7);
}

inline void TSearchBoard::Clear(int At) {
    const std::uint8_t v = Sq[At];
    if (v == 0) return;
    Score -= Contribution(At);
    if ((v & 7) == cpPawn) --Pawns[(v & OwnBit[Them]) ? Them : Us][FileOf[At]];
    TBoard::Clear(At);
}

inline void TSearchBoard::CopySquare(int From, int To) {
    const std::uint8_t v = Sq[From];
    Clear(To);
    if (v == 0) return;
    Clear(From);
    Put((v & OwnBit[Them]) ? Them : Us, To, v & 7);
}

template <int S> std::int32_t TSearchBoard::SlowDelta(int From, int To) const {
    TSearchBoard after = *this;
    after.Make<S>(From, To);
    return after.Score - Score;
}

// From holds a piece of side S. Castling and odd en-passant squares take the slow way.
template <int S> std::int32_t TSearchBoard::Delta(int From, int To) const {
    const std::uint8_t piece = Sq[From] & 7;
    std::int32_t d = 0;
    if (MoveRules::IsEnPassant<S>(*this, piece, To)) {
        const int victim = To - Forward[S];
        if (Sq[To] != 0 || Sq[victim] != (cpPawn | OwnBit[Other<S>])) return SlowDelta<S>(From, To);
        d -= Contribution(victim);
    }
    if (MoveRules::Promotes<S>(piece, To)) {
        if (Sq[To] != 0) d -= Contribution(To);
        return d - Contribution(From) + PutValue(S, To, cpQueen);
    }
    if (MoveRules::IsCastling<S>(piece, From, To)) return SlowDelta<S>(From, To);
    if (Sq[To] != 0) d -= Contribution(To);
    return d - Contribution(From) + PutValue(S, To, piece);
}

} // namespace Search
