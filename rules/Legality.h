// SPDX-License-Identifier: GPL-3.0-or-later
// The legality test: which pseudo-legal moves leave no reply landing on the mover's king.
#pragma once

#include <bit>
#include <cstdint>

#include "Attacks.h"
#include "Board.h"

namespace MoveRules {

// The legality rule for the moves of side S in one position. A move is legal
// when no reply of the other side could then land on a king of S; castling may
// not start in check, and after it no reply may land on the squares the king and
// rook pass (F and G; C and D: B may be attacked). Where S has exactly one king,
// the checks on it and the own pieces pinned to it are found once and most moves
// are answered without playing them; en passant, and every move where S has no
// king or several, is played on a copy and the position after it looked at.
template <int S> class TLegality {
  public:
    // Looks at Board, which must outlive the test and not change.
    explicit TLegality(const TBoardState& Board);
    // True when some king of S is attacked.
    bool InCheck() const { return FInCheck; }
    // True when the pseudo-legal move From-To of S is legal.
    bool IsLegal(int From, int To) const { return !(FCareful & BitOf(From)) || Looked(From, To); }
    // The squares (bit y * 8 + x) whose pieces' moves need a look; every move of
    // another piece is legal.
    std::uint64_t Careful() const { return FCareful; }

  private:
    // The answer for a move of a piece on a Careful square.
    bool Looked(int From, int To) const;
    // The answer found by playing the move on a copy.
    bool Played(int From, int To) const;
    // The answer for a move of the one king of S, castling included.
    bool KingMove(int From, int To) const;
    // True unless From holds a pinned piece that To takes off its line.
    bool StaysOnPin(int From, int To) const;

    const TBoardState& FBoard;
    // All squares while S is in check or has not exactly one king; else the king,
    // the pinned pieces and the pawns that may take en passant.
    std::uint64_t FCareful = ~std::uint64_t(0);
    bool FInCheck = false;
    int FCheckers = 0; // pieces giving check (one king of S only)
    // While one piece gives check: the squares that end the check.
    std::uint64_t FEvasion = ~std::uint64_t(0);
    std::uint64_t FPinned = 0; // own pieces pinned to the king
    int FPins = 0;
    std::uint8_t FPinSquare[8];
    std::int8_t FPinRay[8]; // the ray from the king through the pinned piece
};

template <int S> TLegality<S>::TLegality(const TBoardState& Board) : FBoard(Board) {
    constexpr std::uint8_t own = OwnBit[S];
    constexpr std::uint8_t them = OwnBit[Other<S>];
    if (Board.KingCount[S] != 1) {
        FInCheck = AttacksKing<Other<S>>(Board);
        return;
    }
    const int k = Board.King[S];
    const int at = Bit64(k);
    std::uint64_t evade = 0;
    // Them's pawns stand one row ahead of the king to take it.
    for (int dx : PawnTakes)
        if (Board.Sq[k + Forward[S] + dx] == (cpPawn | them)) {
            ++FCheckers;
            evade |= BitOf(k + Forward[S] + dx);
        }
    if (const std::uint64_t knights = KnightSet[at] & Board.Knights[Other<S>]) {
        FCheckers += std::popcount(knights);
        evade |= knights;
    }
    if (const std::uint64_t kings = KingSet[at] & Board.Kings[Other<S>]) {
        FCheckers += std::popcount(kings);
        evade |= kings;
    }
    for (int r = 0; r < 8; ++r) {
        const std::uint64_t sliders =
            r < RookRays ? Board.Diagonal[Other<S>] : Board.Straight[Other<S>];
        if (!(RaySet[S][r][at] & sliders)) continue;
        const int d = RayOffsets[S][r];
        int t = k + d;
        while (Board.Sq[t] == 0) t += d;
        if (sliders & BitOf(t)) {
            ++FCheckers;
            for (int s = k + d; s != t; s += d) evade |= BitOf(s);
            evade |= BitOf(t);
            continue;
        }
        if ((Board.Sq[t] & OffBoard) != own) continue; // a piece of Them's that does not pin
        const int shield = t;
        for (t += d; Board.Sq[t] == 0; t += d) {
        }
        if (sliders & BitOf(t)) {
            FPinned |= BitOf(shield);
            FPinSquare[FPins] = std::uint8_t(shield);
            FPinRay[FPins++] = std::int8_t(d);
        }
    }
    FInCheck = FCheckers > 0;
    if (FCheckers == 1) FEvasion = evade;
    if (FCheckers != 0) return;
    FCareful = FPinned | BitOf(k);
    if (Board.EnPassant != 0)
        for (int dx : PawnTakes)
            if (Board.Sq[Board.EnPassant - Forward[S] + dx] == (cpPawn | own))
                FCareful |= BitOf(Board.EnPassant - Forward[S] + dx);
}

template <int S> bool TLegality<S>::Looked(int From, int To) const {
    if (FBoard.KingCount[S] != 1) return Played(From, To);
    const std::uint8_t piece = FBoard.Sq[From] & 7;
    if (piece == cpKing) return KingMove(From, To);
    if (IsEnPassant(FBoard, piece, To)) return Played(From, To);
    if (FCheckers != 0 && (FCheckers > 1 || !(FEvasion & BitOf(To)))) return false;
    return !(FPinned & BitOf(From)) || StaysOnPin(From, To);
}

template <int S> bool TLegality<S>::Played(int From, int To) const {
    constexpr int enemy = Other<S>;
    TBoard after(FBoard);
    after.Make<S>(From, To);
    if (AttacksKing<enemy>(after.State())) return false;
    if (!IsCastling<S>(FBoard.Sq[From] & 7, From, To)) return true;
    if (FInCheck) return false;
    constexpr int home = Mailbox(0, HomeRow[S]);
    const int passed = To == home + ShortColumn ? home + 5 : home + 2;
    return !Attacks<enemy>(after.State(), passed) && !Attacks<enemy>(after.State(), passed + 1);
}

template <int S> bool TLegality<S>::KingMove(int From, int To) const {
    constexpr int enemy = Other<S>;
    if (!IsCastling<S>(cpKing, From, To)) return !Attacks<enemy>(FBoard, To, From);
    if (FCheckers != 0) return false;
    constexpr int home = Mailbox(0, HomeRow[S]);
    const int passed = To == home + ShortColumn ? home + 5 : home + 2;
    return !Attacks<enemy>(FBoard, passed, From) && !Attacks<enemy>(FBoard, passed + 1, From);
}

template <int S> bool TLegality<S>::StaysOnPin(int From, int To) const {
    for (int i = 0; i < FPins; ++i)
        if (FPinSquare[i] == From) return RayBetween[To - FBoard.King[S] + 119] == FPinRay[i];
    return true;
}

// The legality test of colour 1 of one position, in TChessMove terms.
class TLegalityTest {
  public:
    // Loads Position, which must outlive the test and not change.
    explicit TLegalityTest(const TChessPosition& Position);
    TLegalityTest(const TLegalityTest&) = delete;
    TLegalityTest& operator=(const TLegalityTest&) = delete;
    // True when some colour-1 king is attacked.
    bool InCheck() const { return FTest.InCheck(); }
    // True when Move, a pseudo-legal move of colour 1 of the position, is legal.
    bool IsLegal(const TChessMove& Move) const {
        return FTest.IsLegal(Mailbox(Move.FromX, Move.FromY), Mailbox(Move.ToX, Move.ToY));
    }

  private:
    TBoard FBoard;
    TLegality<Us> FTest;
};

} // namespace MoveRules
