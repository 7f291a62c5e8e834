// SPDX-License-Identifier: GPL-3.0-or-later
// The search's board: the rules' board keeping Evaluate, and the score change of a move.
#pragma once

#include <cstdint>

#include "Board.h"
#include "BoardScore.h"
#include "ChessPosition.h"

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

// The board of the search, in the orientation of the side that chooses the move
// (Us, colour 1 there); Score().Value is its Evaluate after every Load and Make.
using TSearchBoard = MoveRules::TBasicBoard<TBoardScore>;

// A move of the search: mailbox squares. Left uninitialised unless braced; {} is no move.
struct TSearchMove {
    std::uint8_t From;
    std::uint8_t To;
    friend bool operator==(const TSearchMove&, const TSearchMove&) = default;
};

// Score().Value after Make<S>(From, To) minus Score().Value now, found by making
// the move on a copy.
template <int S> std::int32_t SlowDelta(const TSearchBoard& Board, int From, int To) {
    TSearchBoard after = Board;
    after.Make<S>(From, To);
    return after.Score().Value - Board.Score().Value;
}

// The same change without making the move where the move is plain; castling and
// odd en-passant squares take the slow way. From holds a piece of side S.
template <int S> std::int32_t Delta(const TSearchBoard& Board, int From, int To) {
    const MoveRules::TBoardState& state = Board.State();
    const TBoardScore& score = Board.Score();
    const std::uint8_t piece = state.Sq[From] & 7;
    std::int32_t d = 0;
    if (MoveRules::IsEnPassant(state, piece, To)) {
        const int victim = To - Forward[S];
        if (state.Sq[To] != 0 || state.Sq[victim] != (cpPawn | OwnBit[Other<S>]))
            return SlowDelta<S>(Board, From, To);
        d -= score.Contribution(state, victim);
    }
    if (MoveRules::Promotes<S>(piece, To)) {
        if (state.Sq[To] != 0) d -= score.Contribution(state, To);
        return d - score.Contribution(state, From) + score.PutValue(state, S, To, cpQueen);
    }
    if (MoveRules::IsCastling<S>(piece, From, To)) return SlowDelta<S>(Board, From, To);
    if (state.Sq[To] != 0) d -= score.Contribution(state, To);
    return d - score.Contribution(state, From) + score.PutValue(state, S, To, piece);
}

} // namespace Search
