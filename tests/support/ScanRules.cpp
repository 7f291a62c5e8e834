// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanRules.h"

namespace ScanRules {

namespace {

// Decides which moves of colour 1 are legal by looking outward from a square for colour-0
// attackers, without generating replies. The constructor of the legality test scans the position
// once for kings, check and pinned pieces; each candidate is then either accepted from those facts
// or played on a copy and tested for attacks. The test keeps a reference to the position, which
// must outlive it and stay unchanged, or the stored facts no longer fit.
bool IsEnemy(const TChessPosition& P, int X, int Y, std::uint8_t Piece) {
    const TChessSquare s = At(P, X, Y);
    return s.Piece == Piece && s.Color == 0;
}

// The first piece met from (X, Y) along (Dx, Dy) is a colour-0 slider of this kind (Slider).
bool RayAttacked(const TChessPosition& P, int X, int Y, int Dx, int Dy, std::uint8_t Slider) {
    for (int tx = X + Dx, ty = Y + Dy; Inside(tx, ty); tx += Dx, ty += Dy) {
        const TChessSquare s = At(P, tx, ty);
        // Empty squares let the ray pass; the first piece decides, so a slider behind it does not
        // count.
        if (s.Piece == cpEmpty) continue;
        return s.Color == 0 && (s.Piece == Slider || s.Piece == cpQueen);
    }
    return false;
}

constexpr int KnightSteps[8][2] = {{-2, 1},  {2, 1},  {-1, 2},  {1, 2},
                                   {-1, -2}, {1, -2}, {-2, -1}, {2, -1}};
constexpr int KingSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

bool AnyKingAttacked(const TChessPosition& P) {
    for (int i = 0; i < 64; ++i) {
        const TChessSquare s = P.Squares[i];
        if (s.Piece == cpKing && s.Color == 1 && Attacked(P, i % 8, i / 8)) return true;
    }
    return false;
}

} // namespace

// Colour-0 pawns move toward row 0, so they take onto (X, Y) from row Y + 1.
bool Attacked(const TChessPosition& P, int X, int Y) {
    // Inside must come first, because At does not check its index: from A1 the step (-1, 2) would
    // read index 15, which is H2. What stands on (X, Y) itself is not looked at, so empty squares
    // can be asked about too.
    for (const auto& s : KnightSteps)
        if (Inside(X + s[0], Y + s[1]) && IsEnemy(P, X + s[0], Y + s[1], cpKnight)) return true;
    for (const auto& s : KingSteps)
        if (Inside(X + s[0], Y + s[1]) && IsEnemy(P, X + s[0], Y + s[1], cpKing)) return true;
    if (Y < 7) {
        if (X > 0 && IsEnemy(P, X - 1, Y + 1, cpPawn)) return true;
        if (X < 7 && IsEnemy(P, X + 1, Y + 1, cpPawn)) return true;
    }
    for (const auto& d : KingSteps) {
        // A step that changes both column and row is a bishop's line, any other a rook's;
        // RayAttacked accepts the queen on both.
        const bool diagonal = d[0] != 0 && d[1] != 0;
        if (RayAttacked(P, X, Y, d[0], d[1], diagonal ? cpBishop : cpRook)) return true;
    }
    return false;
}

bool InCheck(const TChessPosition& P) {
    return AnyKingAttacked(P);
}

TLegalityTest::TLegalityTest(const TChessPosition& P) : FPos(P) {
    for (int i = 0; i < 64; ++i) {
        const TChessSquare s = P.Squares[i];
        if (s.Piece == cpKing && s.Color == 1) {
            ++FKingCount;
            FKingSquare = i;
            if (Attacked(P, i % 8, i / 8)) FInCheck = true;
        }
    }
    // Without exactly one king no pins are collected, and IsLegal plays every move it has not
    // already refused as castling out of check.
    if (FKingCount != 1) return;
    // Own pieces standing alone between the king and a colour-0 slider on its line.
    const int kx = FKingSquare % 8, ky = FKingSquare / 8;
    for (const auto& d : KingSteps) {
        const bool diagonal = d[0] != 0 && d[1] != 0;
        int own = -1;
        for (int tx = kx + d[0], ty = ky + d[1]; Inside(tx, ty); tx += d[0], ty += d[1]) {
            const TChessSquare s = At(P, tx, ty);
            if (s.Piece == cpEmpty) continue;
            if (s.Color == 1) {
                // Two own pieces on the line shield each other: moving one still leaves the king
                // covered.
                if (own >= 0) break;
                own = ty * 8 + tx;
                continue;
            }
            // With the king on E1, an own rook on E2 and a hostile rook on E8, own is 12 and bit
            // 12 is set.
            if (own >= 0 && (s.Piece == cpQueen || s.Piece == (diagonal ? cpBishop : cpRook)))
                FPinned |= std::uint64_t(1) << own;
            break;
        }
    }
}

bool TLegalityTest::IsLegal(const TChessMove& M) const {
    const std::uint8_t piece = At(FPos, M.FromX, M.FromY).Piece;
    const bool fromE1 = piece == cpKing && M.FromX == 4 && M.FromY == 0 && M.ToY == 0;
    const bool isShort = fromE1 && M.ToX == 6;
    const bool isLong = fromE1 && M.ToX == 2;
    if ((isShort || isLong) && FInCheck) return false;
    const bool enPassant = piece == cpPawn && FPos.EnPassant == TPoint{M.ToX, M.ToY};
    const int from = M.FromY * 8 + M.FromX;
    // The shortcut holds only for a piece whose leaving cannot expose the king. En passant is
    // excluded because it also takes a pawn from another square, which can open a line the pins do
    // not record. A pinned piece may still move along its line, so it is played rather than
    // refused.
    if (FKingCount == 1 && !FInCheck && piece != cpKing && !enPassant && !((FPinned >> from) & 1))
        return true;
    return PlayAndTest(M, isShort, isLong);
}

// Makes the move on a copy and asks whether any reply lands on the king or on
// the squares that castling passes.
bool TLegalityTest::PlayAndTest(const TChessMove& M, bool IsShort, bool IsLong) const {
    TChessPosition after = FPos;
    const bool kingMoves = At(FPos, M.FromX, M.FromY).Piece == cpKing;
    after.MakeMove(M);
    if (FKingCount == 1) {
        // FKingSquare dates from before the move, so a king that moves is looked for on its target
        // square.
        const int kx = kingMoves ? M.ToX : FKingSquare % 8;
        const int ky = kingMoves ? M.ToY : FKingSquare / 8;
        if (Attacked(after, kx, ky)) return false;
    } else if (AnyKingAttacked(after)) {
        return false;
    }
    if (IsShort && (Attacked(after, 5, 0) || Attacked(after, 6, 0))) return false;
    if (IsLong && (Attacked(after, 2, 0) || Attacked(after, 3, 0))) return false;
    return true;
}

} // namespace ScanRules
