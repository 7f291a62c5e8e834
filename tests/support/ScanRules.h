// SPDX-License-Identifier: GPL-3.0-or-later
// The move rules read square by square on TChessPosition, for tests only: the
// pseudo-legal moves of colour 1 in the fixed order, the attack test and the
// legality test. The differential tests hold the rules to this reading.
#pragma once

#include "ChessPosition.h"

namespace ScanRules {

inline bool Inside(int x, int y) {
    return unsigned(x) < 8 && unsigned(y) < 8;
}
inline const TChessSquare& At(const TChessPosition& p, int x, int y) {
    return p.Squares[y * 8 + x];
}
inline bool IsEmpty(const TChessPosition& p, int x, int y) {
    return At(p, x, y).Piece == cpEmpty;
}
// A piece of colour 0 stands there.
inline bool IsHostile(const TChessPosition& p, int x, int y) {
    const TChessSquare s = At(p, x, y);
    return s.Piece != cpEmpty && s.Color == 0;
}
// A move of colour 1 may end there: empty or hostile.
inline bool IsOpen(const TChessPosition& p, int x, int y) {
    const TChessSquare s = At(p, x, y);
    return s.Piece == cpEmpty || s.Color == 0;
}

// Hands the move from (x, y) by (dx, dy) to add, Capture taken from the target.
template <class Add>
inline void AddMove(const TChessPosition& p, int x, int y, int dx, int dy, Add& add) {
    add(TChessMove{x, y, x + dx, y + dy, std::uint8_t(At(p, x + dx, y + dy).Piece != cpEmpty)});
}

// King and knight steps: the target must be inside and open.
template <class Add>
inline void StepMove(const TChessPosition& p, int x, int y, int dx, int dy, Add& add) {
    if (Inside(x + dx, y + dy) && IsOpen(p, x + dx, y + dy)) AddMove(p, x, y, dx, dy, add);
}

// One ray: every open square up to and including the first piece met when hostile.
template <class Add>
inline void SlideMoves(const TChessPosition& p, int x, int y, int dx, int dy, Add& add) {
    for (int tx = x + dx, ty = y + dy; Inside(tx, ty); tx += dx, ty += dy) {
        if (IsOpen(p, tx, ty)) AddMove(p, x, y, tx - x, ty - y, add);
        if (!IsEmpty(p, tx, ty)) break;
    }
}

template <class Add> inline void PawnMoves(const TChessPosition& p, int x, int y, Add& add) {
    if (y == 1 && IsEmpty(p, x, 2) && IsEmpty(p, x, 3)) AddMove(p, x, y, 0, 2, add);
    if (y < 7 && IsEmpty(p, x, y + 1)) AddMove(p, x, y, 0, 1, add);
    for (int dx : {-1, 1}) {
        const int tx = x + dx, ty = y + 1;
        if (!Inside(tx, ty)) continue;
        if (IsHostile(p, tx, ty)) AddMove(p, x, y, dx, 1, add);
        if (p.EnPassant == TPoint{tx, ty}) AddMove(p, x, y, dx, 1, add);
    }
}

template <class Add> inline void KnightMoves(const TChessPosition& p, int x, int y, Add& add) {
    static constexpr int steps[8][2] = {{-2, 1},  {2, 1},  {-1, 2},  {1, 2},
                                        {-1, -2}, {1, -2}, {-2, -1}, {2, -1}};
    for (const auto& s : steps) StepMove(p, x, y, s[0], s[1], add);
}

template <class Add> inline void BishopMoves(const TChessPosition& p, int x, int y, Add& add) {
    SlideMoves(p, x, y, 1, 1, add);
    SlideMoves(p, x, y, 1, -1, add);
    SlideMoves(p, x, y, -1, -1, add);
    SlideMoves(p, x, y, -1, 1, add);
}

template <class Add> inline void RookMoves(const TChessPosition& p, int x, int y, Add& add) {
    SlideMoves(p, x, y, 0, 1, add);
    SlideMoves(p, x, y, 0, -1, add);
    SlideMoves(p, x, y, 1, 0, add);
    SlideMoves(p, x, y, -1, 0, add);
}

template <class Add> inline void QueenMoves(const TChessPosition& p, int x, int y, Add& add) {
    BishopMoves(p, x, y, add);
    RookMoves(p, x, y, add);
}

inline bool IsOwnRook(const TChessPosition& p, int x, int y) {
    const TChessSquare s = At(p, x, y);
    return s.Piece == cpRook && s.Color == 1;
}

// Eight steps, then short and long castling from E1; attacks are the filter's business.
template <class Add> inline void KingMoves(const TChessPosition& p, int x, int y, Add& add) {
    static constexpr int steps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                        {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& s : steps) StepMove(p, x, y, s[0], s[1], add);
    if (x != 4 || y != 0) return;
    if (p.CastlingRights[1] != 0 && IsEmpty(p, 5, 0) && IsEmpty(p, 6, 0) && IsOwnRook(p, 7, 0))
        AddMove(p, x, y, 2, 0, add);
    if (p.CastlingRights[0] != 0 && IsEmpty(p, 1, 0) && IsEmpty(p, 2, 0) && IsEmpty(p, 3, 0) &&
        IsOwnRook(p, 0, 0))
        AddMove(p, x, y, -2, 0, add);
}

// Every pseudo-legal move of colour 1, rows 0..7 outside, columns 0..7 inside.
template <class Add> inline void GenerateMoves(const TChessPosition& p, Add&& add) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const TChessSquare s = At(p, x, y);
            if (s.Color != 1) continue;
            switch (s.Piece) {
            case cpPawn:
                PawnMoves(p, x, y, add);
                break;
            case cpRook:
                RookMoves(p, x, y, add);
                break;
            case cpKnight:
                KnightMoves(p, x, y, add);
                break;
            case cpBishop:
                BishopMoves(p, x, y, add);
                break;
            case cpQueen:
                QueenMoves(p, x, y, add);
                break;
            case cpKing:
                KingMoves(p, x, y, add);
                break;
            default:
                break;
            }
        }
    }
}

// True when some pseudo-legal move of colour 0 could end on the colour-1 piece at (x, y).
bool Attacked(const TChessPosition& p, int x, int y);

// True when a colour-1 king stands where a reply of colour 0 could land.
bool InCheck(const TChessPosition& p);

// The legality test of one position: a move is legal when no reply of colour 0
// lands on the mover's king after it; castling may not start in check, and after
// it no reply may land on the squares the king and rook pass (F1, G1; C1, D1).
// B1 may be attacked. Built once per position, asked once per candidate.
class LegalityTest {
  public:
    explicit LegalityTest(const TChessPosition& p);
    bool InCheck() const { return inCheck; }
    bool IsLegal(const TChessMove& m) const;

  private:
    bool PlayAndTest(const TChessMove& m, bool isShort, bool isLong) const;

    const TChessPosition& pos;
    bool inCheck = false;
    int kingCount = 0;
    int kingSquare = -1;
    std::uint64_t pinned = 0;
};

} // namespace ScanRules
