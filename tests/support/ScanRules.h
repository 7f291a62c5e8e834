// SPDX-License-Identifier: GPL-3.0-or-later
// The move rules read square by square on TChessPosition, for tests only: the
// pseudo-legal moves of colour 1 in the fixed order, the attack test and the
// legality test. The differential tests hold the rules to this reading.
#pragma once

#include "ChessPosition.h"

namespace ScanRules {

inline bool Inside(int X, int Y) {
    return unsigned(X) < 8 && unsigned(Y) < 8;
}
inline const TChessSquare& At(const TChessPosition& P, int X, int Y) {
    return P.Squares[Y * 8 + X];
}
inline bool IsEmpty(const TChessPosition& P, int X, int Y) {
    return At(P, X, Y).Piece == cpEmpty;
}
// A piece of colour 0 stands there.
inline bool IsHostile(const TChessPosition& P, int X, int Y) {
    const TChessSquare s = At(P, X, Y);
    return s.Piece != cpEmpty && s.Color == 0;
}
// A move of colour 1 may end there: empty or hostile.
inline bool IsOpen(const TChessPosition& P, int X, int Y) {
    const TChessSquare s = At(P, X, Y);
    return s.Piece == cpEmpty || s.Color == 0;
}

// Hands the move from (X, Y) by (Dx, Dy) to Add, Capture taken from the target.
template <class TAdd>
inline void AddMove(const TChessPosition& P, int X, int Y, int Dx, int Dy, TAdd& Add) {
    Add(TChessMove{X, Y, X + Dx, Y + Dy, std::uint8_t(At(P, X + Dx, Y + Dy).Piece != cpEmpty)});
}

// King and knight steps: the target must be inside and open.
template <class TAdd>
inline void StepMove(const TChessPosition& P, int X, int Y, int Dx, int Dy, TAdd& Add) {
    if (Inside(X + Dx, Y + Dy) && IsOpen(P, X + Dx, Y + Dy)) AddMove(P, X, Y, Dx, Dy, Add);
}

// One ray: every open square up to and including the first piece met when hostile.
template <class TAdd>
inline void SlideMoves(const TChessPosition& P, int X, int Y, int Dx, int Dy, TAdd& Add) {
    for (int tx = X + Dx, ty = Y + Dy; Inside(tx, ty); tx += Dx, ty += Dy) {
        if (IsOpen(P, tx, ty)) AddMove(P, X, Y, tx - X, ty - Y, Add);
        if (!IsEmpty(P, tx, ty)) break;
    }
}

template <class TAdd> inline void PawnMoves(const TChessPosition& P, int X, int Y, TAdd& Add) {
    if (Y == 1 && IsEmpty(P, X, 2) && IsEmpty(P, X, 3)) AddMove(P, X, Y, 0, 2, Add);
    if (Y < 7 && IsEmpty(P, X, Y + 1)) AddMove(P, X, Y, 0, 1, Add);
    for (int dx : {-1, 1}) {
        const int tx = X + dx, ty = Y + 1;
        if (!Inside(tx, ty)) continue;
        if (IsHostile(P, tx, ty)) AddMove(P, X, Y, dx, 1, Add);
        if (P.EnPassant == TPoint{tx, ty}) AddMove(P, X, Y, dx, 1, Add);
    }
}

template <class TAdd> inline void KnightMoves(const TChessPosition& P, int X, int Y, TAdd& Add) {
    static constexpr int steps[8][2] = {{-2, 1},  {2, 1},  {-1, 2},  {1, 2},
                                        {-1, -2}, {1, -2}, {-2, -1}, {2, -1}};
    for (const auto& s : steps) StepMove(P, X, Y, s[0], s[1], Add);
}

template <class TAdd> inline void BishopMoves(const TChessPosition& P, int X, int Y, TAdd& Add) {
    SlideMoves(P, X, Y, 1, 1, Add);
    SlideMoves(P, X, Y, 1, -1, Add);
    SlideMoves(P, X, Y, -1, -1, Add);
    SlideMoves(P, X, Y, -1, 1, Add);
}

template <class TAdd> inline void RookMoves(const TChessPosition& P, int X, int Y, TAdd& Add) {
    SlideMoves(P, X, Y, 0, 1, Add);
    SlideMoves(P, X, Y, 0, -1, Add);
    SlideMoves(P, X, Y, 1, 0, Add);
    SlideMoves(P, X, Y, -1, 0, Add);
}

template <class TAdd> inline void QueenMoves(const TChessPosition& P, int X, int Y, TAdd& Add) {
    BishopMoves(P, X, Y, Add);
    RookMoves(P, X, Y, Add);
}

inline bool IsOwnRook(const TChessPosition& P, int X, int Y) {
    const TChessSquare s = At(P, X, Y);
    return s.Piece == cpRook && s.Color == 1;
}

// Eight steps, then short and long castling from E1; attacks are the filter's business.
template <class TAdd> inline void KingMoves(const TChessPosition& P, int X, int Y, TAdd& Add) {
    static constexpr int steps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                        {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& s : steps) StepMove(P, X, Y, s[0], s[1], Add);
    if (X != 4 || Y != 0) return;
    if (P.CastlingRights[1] != 0 && IsEmpty(P, 5, 0) && IsEmpty(P, 6, 0) && IsOwnRook(P, 7, 0))
        AddMove(P, X, Y, 2, 0, Add);
    if (P.CastlingRights[0] != 0 && IsEmpty(P, 1, 0) && IsEmpty(P, 2, 0) && IsEmpty(P, 3, 0) &&
        IsOwnRook(P, 0, 0))
        AddMove(P, X, Y, -2, 0, Add);
}

// Every pseudo-legal move of colour 1, rows 0..7 outside, columns 0..7 inside.
template <class TAdd> inline void GenerateMoves(const TChessPosition& P, TAdd&& Add) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const TChessSquare s = At(P, x, y);
            if (s.Color != 1) continue;
            switch (s.Piece) {
            case cpPawn:
                PawnMoves(P, x, y, Add);
                break;
            case cpRook:
                RookMoves(P, x, y, Add);
                break;
            case cpKnight:
                KnightMoves(P, x, y, Add);
                break;
            case cpBishop:
                BishopMoves(P, x, y, Add);
                break;
            case cpQueen:
                QueenMoves(P, x, y, Add);
                break;
            case cpKing:
                KingMoves(P, x, y, Add);
                break;
            default:
                break;
            }
        }
    }
}

// True when some pseudo-legal move of colour 0 could end on the colour-1 piece at (X, Y).
bool Attacked(const TChessPosition& P, int X, int Y);

// True when a colour-1 king stands where a reply of colour 0 could land.
bool InCheck(const TChessPosition& P);

// The legality test of one position: a move is legal when no reply of colour 0
// lands on the mover's king after it; castling may not start in check, and after
// it no reply may land on the squares the king and rook pass (F1, G1; C1, D1).
// B1 may be attacked. Built once per position, asked once per candidate.
class TLegalityTest {
  public:
    explicit TLegalityTest(const TChessPosition& P);
    bool InCheck() const { return FInCheck; }
    bool IsLegal(const TChessMove& M) const;

  private:
    bool PlayAndTest(const TChessMove& M, bool IsShort, bool IsLong) const;

    const TChessPosition& FPos;
    bool FInCheck = false;
    int FKingCount = 0;
    int FKingSquare = -1;
    std::uint64_t FPinned = 0;
};

} // namespace ScanRules
