// SPDX-License-Identifier: GPL-3.0-or-later
// Pseudo-legal move generation in the program's fixed order.
#pragma once

#include <bit>
#include <cstdint>

#include "Board.h"

namespace MoveRules {

// A king of side S on its home square E may castle short while the right holds,
// F and G are empty and its own rook stands on H.
template <int S> bool ShortCastlingOpen(const TBoardState& Board) {
    constexpr int home = Mailbox(0, HomeRow[S]);
    return (Board.Rights & ShortRight<S>) != 0 && Board.Sq[home + 5] == 0 &&
           Board.Sq[home + 6] == 0 && Board.Sq[home + 7] == (cpRook | OwnBit[S]);
}
// Long: the right holds, B, C and D are empty and its own rook stands on A.
template <int S> bool LongCastlingOpen(const TBoardState& Board) {
    constexpr int home = Mailbox(0, HomeRow[S]);
    return (Board.Rights & LongRight<S>) != 0 && Board.Sq[home + 1] == 0 &&
           Board.Sq[home + 2] == 0 && Board.Sq[home + 3] == 0 &&
           Board.Sq[home] == (cpRook | OwnBit[S]);
}

// Calls Visit(From, To) for every pseudo-legal move of side S, stopping early
// and returning true as soon as Visit does. Only the pieces on Pieces (bit
// y * 8 + x) move. The order: S's pieces by rows from S's home row outward,
// columns A to H inside a row; a piece's moves in the order of its steps (a
// pawn: double step, single step, then left and right, each a capture and then
// en passant; a king: its steps, then short and long castling). For Us this is
// TChessThinker's order; for Them, that order after a Flip.
template <int S, class F>
bool ForEachMove(const TBoardState& Board, F&& Visit, std::uint64_t Pieces = ~std::uint64_t(0)) {
    constexpr std::uint8_t own = OwnBit[S];
    constexpr std::uint8_t enemy = OwnBit[Other<S>];
    // Along each ray: every square up to the first piece, that one when it is not S's.
    auto slide = [&](int From, int First, int Last) {
        for (int k = First; k < Last; ++k) {
            const int d = RayOffsets[S][k];
            for (int t = From + d;; t += d) {
                const std::uint8_t v = Board.Sq[t];
                if (v & own) break;
                if (Visit(From, t)) return true;
                if (v != 0) break;
            }
        }
        return false;
    };
    // Them's rows are read from row 7 down: the byte-swapped set, bit i ^ 56.
    const std::uint64_t mine = Board.Occupied[S] & Pieces;
    const std::uint64_t pieces = S == Us ? mine : __builtin_bswap64(mine);
    for (std::uint64_t bits = pieces; bits != 0; bits &= bits - 1) {
        const int from = MailboxOf[std::countr_zero(bits) ^ (S == Us ? 0 : 56)];
        const std::uint8_t piece = Board.Sq[from] & 7;
        switch (piece) {
        case cpPawn: {
            const int ahead = from + Forward[S];
            if (RowOf[from] == HomeRow[S] + Sign[S] && Board.Sq[ahead] == 0 &&
                Board.Sq[ahead + Forward[S]] == 0)
                if (Visit(from, ahead + Forward[S])) return true;
            if (Board.Sq[ahead] == 0 && Visit(from, ahead)) return true;
            for (int dx : PawnTakes) {
                const int t = ahead + dx;
                if ((Board.Sq[t] & OffBoard) == enemy && Visit(from, t)) return true;
                if (IsEnPassant(Board, piece, t) && Visit(from, t)) return true;
            }
            break;
        }
        case cpKnight:
            for (int d : KnightOffsets[S])
                if (!(Board.Sq[from + d] & own) && Visit(from, from + d)) return true;
            break;
        case cpBishop:
            if (slide(from, BishopRays, RookRays)) return true;
            break;
        case cpRook:
            if (slide(from, RookRays, 8)) return true;
            break;
        case cpQueen:
            if (slide(from, BishopRays, 8)) return true;
            break;
        case cpKing: {
            for (int d : KingOffsets[S])
                if (!(Board.Sq[from + d] & own) && Visit(from, from + d)) return true;
            if (from != Mailbox(KingColumn, HomeRow[S])) break;
            if (ShortCastlingOpen<S>(Board) && Visit(from, from + 2)) return true;
            if (LongCastlingOpen<S>(Board) && Visit(from, from - 2)) return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

// The move From-To of Us as TChessMove: Capture is 1 when the target holds a piece.
inline TChessMove ToChessMove(const TBoardState& Board, int From, int To) {
    return TChessMove{FileOf[From], RowOf[From], FileOf[To], RowOf[To],
                      std::uint8_t(Board.Sq[To] != 0)};
}

// Hands every pseudo-legal move of colour 1 of Position to Add as a TChessMove, in the fixed order.
template <class F> void GenerateMoves(const TChessPosition& Position, F&& Add) {
    TBoard board;
    board.Load(Position);
    ForEachMove<Us>(board.State(), [&](int From, int To) {
        Add(ToChessMove(board.State(), From, To));
        return false;
    });
}

} // namespace MoveRules
