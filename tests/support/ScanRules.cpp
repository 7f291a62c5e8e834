// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanRules.h"

namespace ScanRules {

namespace {

// Decides whether colour 0 attacks a square by looking outward from that square, and builds the
// legality of colour-1 moves on that test. LegalityTest finds the king, check and pinned pieces
// once; IsLegal then accepts most harmless moves from those facts and plays the rest on a copy. It
// keeps a reference to the position, which must outlive the test and stay unchanged while it is in
// use.
bool IsEnemy(const TChessPosition& p, int x, int y, std::uint8_t piece) {
    const TChessSquare s = At(p, x, y);
    return s.Piece == piece && s.Color == 0;
}

// The first piece met from (x, y) along (dx, dy) is a colour-0 slider of this kind.
bool RayAttacked(const TChessPosition& p, int x, int y, int dx, int dy, std::uint8_t slider) {
    for (int tx = x + dx, ty = y + dy; Inside(tx, ty); tx += dx, ty += dy) {
        const TChessSquare s = At(p, tx, ty);
        if (s.Piece == cpEmpty) continue;
        // The first piece met decides the ray: a piece of either colour hides whatever stands
        // behind it.
        return s.Color == 0 && (s.Piece == slider || s.Piece == cpQueen);
    }
    return false;
}

// Each step has its opposite in the table, so searching from the target finds the same knights
// that could jump to it.
constexpr int KnightSteps[8][2] = {{-2, 1},  {2, 1},  {-1, 2},  {1, 2},
                                   {-1, -2}, {1, -2}, {-2, -1}, {2, -1}};
// Also serves as the eight ray directions for sliders and pins.
constexpr int KingSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

bool AnyKingAttacked(const TChessPosition& p) {
    for (int i = 0; i < 64; ++i) {
        const TChessSquare s = p.Squares[i];
        if (s.Piece == cpKing && s.Color == 1 && Attacked(p, i % 8, i / 8)) return true;
    }
    return false;
}

} // namespace

// Colour-0 pawns move toward row 0, so they take onto (x, y) from row y + 1.
bool Attacked(const TChessPosition& p, int x, int y) {
    for (const auto& s : KnightSteps)
        if (Inside(x + s[0], y + s[1]) && IsEnemy(p, x + s[0], y + s[1], cpKnight)) return true;
    for (const auto& s : KingSteps)
        if (Inside(x + s[0], y + s[1]) && IsEnemy(p, x + s[0], y + s[1], cpKing)) return true;
    // The edge tests keep the lookups on the board. Square (4, 3) is attacked by pawns on (3, 4)
    // and (5, 4).
    if (y < 7) {
        if (x > 0 && IsEnemy(p, x - 1, y + 1, cpPawn)) return true;
        if (x < 7 && IsEnemy(p, x + 1, y + 1, cpPawn)) return true;
    }
    for (const auto& d : KingSteps) {
        const bool diagonal = d[0] != 0 && d[1] != 0;
        if (RayAttacked(p, x, y, d[0], d[1], diagonal ? cpBishop : cpRook)) return true;
    }
    return false;
}

bool InCheck(const TChessPosition& p) {
    return AnyKingAttacked(p);
}

LegalityTest::LegalityTest(const TChessPosition& p) : pos(p) {
    for (int i = 0; i < 64; ++i) {
        const TChessSquare s = p.Squares[i];
        if (s.Piece == cpKing && s.Color == 1) {
            ++kingCount;
            kingSquare = i;
            if (Attacked(p, i % 8, i / 8)) inCheck = true;
        }
    }
    // With no king or several there is no single line to scan, so pinned stays 0 and IsLegal plays
    // out every move.
    if (kingCount != 1) return;
    // Own pieces standing alone between the king and a colour-0 slider on its line.
    const int kx = kingSquare % 8, ky = kingSquare / 8;
    for (const auto& d : KingSteps) {
        const bool diagonal = d[0] != 0 && d[1] != 0;
        int own = -1;
        for (int tx = kx + d[0], ty = ky + d[1]; Inside(tx, ty); tx += d[0], ty += d[1]) {
            const TChessSquare s = At(p, tx, ty);
            if (s.Piece == cpEmpty) continue;
            if (s.Color == 1) {
                // A second own piece on the line shields the king even if the first one leaves, so
                // neither is pinned.
                if (own >= 0) break;
                own = ty * 8 + tx;
                continue;
            }
            // With the king on (4, 0), an own piece on (4, 1) and a hostile rook on (4, 7), bit 1
            // * 8 + 4 = 12 is set. A slider met with own still -1 gives check, not a pin.
            if (own >= 0 && (s.Piece == cpQueen || s.Piece == (diagonal ? cpBishop : cpRook)))
                pinned |= std::uint64_t(1) << own;
            break;
        }
    }
}

bool LegalityTest::IsLegal(const TChessMove& m) const {
    const std::uint8_t piece = At(pos, m.FromX, m.FromY).Piece;
    const bool fromE1 = piece == cpKing && m.FromX == 4 && m.FromY == 0 && m.ToY == 0;
    const bool isShort = fromE1 && m.ToX == 6;
    const bool isLong = fromE1 && m.ToX == 2;
    if ((isShort || isLong) && inCheck) return false;
    // En passant empties two squares at once and can open a line the single-piece pin scan does
    // not record.
    const bool enPassant = piece == cpPawn && pos.EnPassant == TPoint{m.ToX, m.ToY};
    const int from = m.FromY * 8 + m.FromX;
    // Out of check, an unpinned piece other than the king cannot expose it. A pinned piece may
    // still move along its line, so it is played out rather than refused.
    if (kingCount == 1 && !inCheck && piece != cpKing && !enPassant && !((pinned >> from) & 1))
        return true;
    return PlayAndTest(m, isShort, isLong);
}

// Makes the move on a copy and asks whether any reply lands on the king or on
// the squares that castling passes.
bool LegalityTest::PlayAndTest(const TChessMove& m, bool isShort, bool isLong) const {
    TChessPosition after = pos;
    const bool kingMoves = At(pos, m.FromX, m.FromY).Piece == cpKing;
    after.MakeMove(m);
    if (kingCount == 1) {
        // kingSquare describes the position before the move, so a king move has to be tested on
        // its target square.
        const int kx = kingMoves ? m.ToX : kingSquare % 8;
        const int ky = kingMoves ? m.ToY : kingSquare / 8;
        if (Attacked(after, kx, ky)) return false;
    } else if (AnyKingAttacked(after)) {
        return false;
    }
    // The copy is not flipped, so the castling squares are looked up on row 0.
    if (isShort && (Attacked(after, 5, 0) || Attacked(after, 6, 0))) return false;
    if (isLong && (Attacked(after, 2, 0) || Attacked(after, 3, 0))) return false;
    return true;
}

} // namespace ScanRules
