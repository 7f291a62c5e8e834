// SPDX-License-Identifier: GPL-3.0-or-later
// The board that moves are made on, with a score policy told of every piece put and taken.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <type_traits>

#include "BoardState.h"
#include "MoveMaking.h"

namespace MoveRules {

// The score policy of a board that keeps no score.
struct TNoScore {
    // Hears that Piece of Side now stands on At.
    void Added(const TBoardState&, int, int, std::uint8_t) {}
    // Hears that the piece on At is about to go.
    void Removing(const TBoardState&, int) {}
};

// A TBoardState that changes only by Load and Make, each piece put on or taken
// off told to the score policy TScore: whatever it keeps follows every move.
template <class TScore> class TBasicBoard {
  public:
    // An unloaded board, its squares undefined: Load it before anything else.
    TBasicBoard() = default;
    // A board standing as AState; only for a policy that keeps nothing.
    explicit TBasicBoard(const TBoardState& AState) requires std::is_same_v<TScore, TNoScore>
        : FState(AState) {
        CheckAgreement();
    }

    // Takes Position with its colour 1 as Us; the policy starts afresh and hears every piece.
    void Load(const TChessPosition& Position);
    // Plays the move From-To of side S as TChessPosition::MakeMove plays it after
    // the flips that make S colour 1. From holds a piece of side S.
    template <int S> void Make(int From, int To);

    // The pieces, the rights and the en-passant square.
    const TBoardState& State() const { return FState; }
    // What the policy keeps.
    const TScore& Score() const { return FScore; }

  private:
    template <int S> struct TMaker;

    // Puts Piece of Side on the empty square At.
    void Put(int Side, int At, std::uint8_t Piece);
    // Empties At; nothing when it is empty.
    void Clear(int At);
    // Copies the square From onto To and empties From: how castling moves its rook.
    void CopySquare(int From, int To);
    // Sets King[Side] to the square of one of Side's kings.
    void FindKing(int Side);
    // Stops a debug build when the mailbox and the sets disagree.
    void CheckAgreement() const { assert(FState.Agrees()); }

    TBoardState FState;
    [[no_unique_address]] TScore FScore;
};

// The rules' own board, which keeps no score.
using TBoard = TBasicBoard<TNoScore>;

// The king's move From-To of side S is castling: from E two columns along the home row.
template <int S> constexpr bool IsCastling(std::uint8_t Piece, int From, int To) {
    constexpr int e = Mailbox(KingColumn, HomeRow[S]);
    return Piece == cpKing && From == e && (To == e + 2 || To == e - 2);
}
// A pawn moving onto the en-passant square takes the piece one row behind it.
constexpr bool IsEnPassant(const TBoardState& Board, std::uint8_t Piece, int To) {
    return Piece == cpPawn && To == Board.EnPassant;
}
// A pawn of side S reaching the far row becomes a queen.
template <int S> constexpr bool Promotes(std::uint8_t Piece, int To) {
    return Piece == cpPawn && RowOf[To] == HomeRow[Other<S>];
}

// The board as MoveMaking::Apply sees it for side S, rows counted from S's home
// row; its members are those Apply's contract asks for.
template <class TScore> template <int S> struct TBasicBoard<TScore>::TMaker {
    TBasicBoard& Board;
    static constexpr int Square(int X, int Y) { return Mailbox(X, S == Us ? Y : 7 - Y); }
    static int Col(int At) { return FileOf[At]; }
    static int Row(int At) { return S == Us ? RowOf[At] : 7 - RowOf[At]; }
    std::uint8_t Piece(int At) const { return Board.FState.Sq[At] & 7; }
    void Move(int From, int To, bool Promotes) {
        const std::uint8_t piece = Board.FState.Sq[From] & 7;
        Board.Clear(To);
        Board.Clear(From);
        Board.Put(S, To, Promotes ? std::uint8_t(cpQueen) : piece);
    }
    void Clear(int At) { Board.Clear(At); }
    void CopySquare(int From, int To) { Board.CopySquare(From, To); }
    bool IsEnPassant(int At) const { return At == Board.FState.EnPassant; }
    void SetEnPassant(int At) { Board.FState.EnPassant = std::uint8_t(At); }
    void NoEnPassant() { Board.FState.EnPassant = 0; }
    void DropRight(int Right) {
        constexpr std::uint8_t bits[4] = {LongRight<S>, ShortRight<S>, LongRight<Other<S>>,
                                          ShortRight<Other<S>>};
        Board.FState.Rights &= std::uint8_t(~bits[Right]);
    }
};

template <class TScore> void TBasicBoard<TScore>::Load(const TChessPosition& Position) {
    FScore = TScore{};
    for (std::uint8_t& v : FState.Sq) v = OffBoard;
    for (int side : {Us, Them}) {
        FState.Occupied[side] = FState.Knights[side] = FState.Kings[side] = 0;
        FState.Diagonal[side] = FState.Straight[side] = 0;
        FState.KingCount[side] = FState.King[side] = 0;
    }
    for (int i = 0; i < 64; ++i) FState.Sq[MailboxOf[i]] = 0;
    for (int i = 0; i < 64; ++i) {
        const TChessSquare s = Position.Squares[i];
        if (s.Piece >= cpPawn && s.Piece <= cpKing)
            Put(s.Color == 1 ? Us : Them, MailboxOf[i], s.Piece);
    }
    if (FState.KingCount[Us] == 1) FindKing(Us);
    if (FState.KingCount[Them] == 1) FindKing(Them);
    FState.Rights = 0;
    for (int i = 0; i < 4; ++i)
        if (Position.CastlingRights[i] != 0) FState.Rights |= std::uint8_t(1 << i);
    const TPoint ep = Position.EnPassant;
    FState.EnPassant = Inside(ep.X, ep.Y) ? std::uint8_t(Mailbox(ep.X, ep.Y)) : 0;
    CheckAgreement();
}

template <class TScore> template <int S> void TBasicBoard<TScore>::Make(int From, int To) {
    TMaker<S> maker{*this};
    MoveMaking::Apply(maker, From, To);
    CheckAgreement();
}

template <class TScore> inline void TBasicBoard<TScore>::Put(int Side, int At, std::uint8_t Piece) {
    FState.Sq[At] = std::uint8_t(Piece | OwnBit[Side]);
    const std::uint64_t bit = BitOf(At);
    FState.Occupied[Side] |= bit;
    if (Piece == cpKnight) FState.Knights[Side] |= bit;
    if (Piece == cpBishop || Piece == cpQueen) FState.Diagonal[Side] |= bit;
    if (Piece == cpRook || Piece == cpQueen) FState.Straight[Side] |= bit;
    if (Piece == cpKing) {
        FState.Kings[Side] |= bit;
        ++FState.KingCount[Side];
        FState.King[Side] = std::uint8_t(At);
    }
    FScore.Added(FState, Side, At, Piece);
}

template <class TScore> inline void TBasicBoard<TScore>::Clear(int At) {
    const std::uint8_t v = FState.Sq[At];
    if (v == 0) return;
    FScore.Removing(FState, At);
    const int side = (v & OwnBit[Them]) ? Them : Us;
    FState.Sq[At] = 0;
    const std::uint64_t keep = ~BitOf(At);
    FState.Occupied[side] &= keep;
    FState.Knights[side] &= keep;
    FState.Kings[side] &= keep;
    FState.Diagonal[side] &= keep;
    FState.Straight[side] &= keep;
    if ((v & 7) == cpKing) {
        --FState.KingCount[side];
        if (FState.KingCount[side] == 1) FindKing(side);
    }
}

template <class TScore> inline void TBasicBoard<TScore>::CopySquare(int From, int To) {
    const std::uint8_t v = FState.Sq[From];
    Clear(To);
    if (v == 0) return;
    Clear(From);
    Put((v & OwnBit[Them]) ? Them : Us, To, v & 7);
}

template <class TScore> void TBasicBoard<TScore>::FindKing(int Side) {
    for (std::uint64_t b = FState.Occupied[Side]; b != 0; b &= b - 1) {
        const int at = MailboxOf[std::countr_zero(b)];
        if ((FState.Sq[at] & 7) == cpKing) FState.King[Side] = std::uint8_t(at);
    }
}

} // namespace MoveRules
