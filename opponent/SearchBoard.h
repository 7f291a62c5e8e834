// SPDX-License-Identifier: GPL-3.0-or-later
// The search's own board: a 10x12 mailbox in the orientation of the side that
// chooses the move (Us, colour 1 there), with Evaluate kept up to date square by
// square. Moves of the other side (Them) follow the rules as they read after a
// Flip, so no flipping is needed while searching.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "ChessPosition.h"

namespace Search {

// Us is colour 1 of the position searched, Them colour 0.
enum TSide : int { Us = 0, Them = 1 };

// Per side: its colour bit on a square, its step toward the far side, its home
// row and the sign of its pieces in Score. OffBoard carries both colour bits.
constexpr std::uint8_t OwnBit[2] = {8, 16};
constexpr std::uint8_t OffBoard = 24;
constexpr int Forward[2] = {10, -10};
constexpr int HomeRow[2] = {0, 7};
constexpr int Sign[2] = {1, -1};
// The sentinel scores of a level without moves.
constexpr std::int32_t Infinity = 999999;

// The mailbox square of column x, row y: two border rows and one border column each side.
constexpr int Mailbox(int x, int y) {
    return 21 + x + 10 * y;
}

// Column and row of each mailbox square (meaningless on the border).
inline constexpr std::array<std::int8_t, 120> FileOf = [] {
    std::array<std::int8_t, 120> a{};
    for (int i = 0; i < 120; ++i) a[i] = std::int8_t((i - 21 + 100) % 10);
    return a;
}();
inline constexpr std::array<std::int8_t, 120> RowOf = [] {
    std::array<std::int8_t, 120> a{};
    for (int i = 0; i < 120; ++i) a[i] = std::int8_t(i / 10 - 2);
    return a;
}();
// Mailbox square of each square index y * 8 + x, and back.
inline constexpr std::array<std::uint8_t, 64> MailboxOf = [] {
    std::array<std::uint8_t, 64> a{};
    for (int i = 0; i < 64; ++i) a[i] = std::uint8_t(Mailbox(i % 8, i / 8));
    return a;
}();
inline constexpr int Bit64(int sq) {
    return RowOf[sq] * 8 + FileOf[sq];
}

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

class TSearchBoard {
  public:
    std::uint8_t Sq[120];      // piece code | OwnBit of its side; 0 empty; OffBoard around
    std::uint64_t Occupied[2]; // per side, bit y * 8 + x
    std::int32_t Score;        // Evaluate of the position, colour 1 being Us
    std::uint8_t EnPassant;    // mailbox square, 0 for none
    std::uint8_t Rights;       // bit i holds CastlingRights[i]
    std::uint8_t Pawns[2][8];  // per side and file
    std::uint8_t KingCount[2];
    std::uint8_t King[2]; // the king's square while KingCount is 1

    // Takes the position with its colour 1 as Us; Score becomes its Evaluate.
    void Load(const TChessPosition& Position);
    // The position as TChessPosition would hold it (empty squares get colour 0).
    TChessPosition Store() const;

    // Applies a move of side S as MakeMove does after the flips that make S colour 1.
    template <int S> void Make(int From, int To);
    // Score after Make<S>(From, To) minus Score now, without making the move.
    template <int S> std::int32_t Delta(int From, int To) const;
    // True when a pseudo-legal move of side S could land on the occupied square Target.
    template <int S> bool Attacks(int Target) const;
    // True when side S attacks any king of the other side.
    template <int S> bool AttacksKing() const;
    // The legality test of a move of side S, After being this board after it: no
    // reply may then land on S's king; castling may not start in check nor pass a
    // square a reply could land on (F and G when short; C and D when long: B may
    // be attacked). InCheck caches whether S is in check now (-1: not yet known).
    template <int S> bool IsLegal(const TSearchBoard& After, int From, int To, int& InCheck) const;

  private:
    // Puts Piece of Side on the empty square At and scores it.
    void Put(int Side, int At, std::uint8_t Piece);
    // Empties At, taking its piece's score away; nothing when it is empty.
    void Clear(int At);
    // Copies the square From onto To and empties From: how castling moves its rook.
    void CopySquare(int From, int To);
    // What Piece of Side standing on At adds to Score, its pawn-and-rook bonus included.
    std::int32_t PutValue(int Side, int At, std::uint8_t Piece) const;
    // PutValue of the piece that stands on At.
    std::int32_t Contribution(int At) const;
    // Delta by making the move on a copy.
    template <int S> std::int32_t SlowDelta(int From, int To) const;
    // Sets King[Side] to the square of one of Side's kings.
    void FindKing(int Side);
};

template <int S> inline constexpr int Other = 1 - S;

inline void TSearchBoard::Put(int Side, int At, std::uint8_t Piece) {
    Sq[At] = std::uint8_t(Piece | OwnBit[Side]);
    Occupied[Side] |= std::uint64_t(1) << Bit64(At);
    Score += PutValue(Side, At, Piece);
    if (Piece == cpPawn) {
        ++Pawns[Side][FileOf[At]];
    } else if (Piece == cpKing) {
        ++KingCount[Side];
        King[Side] = std::uint8_t(At);
    }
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
    const int side = (v & OwnBit[Them]) ? Them : Us;
    const std::uint8_t piece = v & 7;
    Score -= Contribution(At);
    Sq[At] = 0;
    Occupied[side] &= ~(std::uint64_t(1) << Bit64(At));
    if (piece == cpPawn) {
        --Pawns[side][FileOf[At]];
    } else if (piece == cpKing) {
        --KingCount[side];
        if (KingCount[side] == 1) FindKing(side);
    }
}

inline void TSearchBoard::CopySquare(int From, int To) {
    const std::uint8_t v = Sq[From];
    Clear(To);
    if (v == 0) return;
    Clear(From);
    Put((v & OwnBit[Them]) ? Them : Us, To, v & 7);
}

// From holds a piece of side S.
template <int S> void TSearchBoard::Make(int From, int To) {
    const std::uint8_t piece = Sq[From] & 7;
    const int back = Mailbox(0, HomeRow[S]);
    const bool promotes = piece == cpPawn && RowOf[To] == HomeRow[Other<S>];
    Clear(To);
    Clear(From);
    Put(S, To, promotes ? std::uint8_t(cpQueen) : piece);
    if (piece == cpPawn && To == EnPassant) Clear(To - Forward[S]);
    EnPassant = 0;
    if (piece == cpPawn && RowOf[From] == HomeRow[S] + Sign[S] &&
        RowOf[To] == HomeRow[S] + 3 * Sign[S])
        EnPassant = std::uint8_t(From + Forward[S]);
    if (piece == cpKing) {
        if (From == back + 4) {
            if (FileOf[To] == 6)
                CopySquare(back + 7, back + 5);
            else if (FileOf[To] == 2)
                CopySquare(back, back + 3);
        }
        Rights &= std::uint8_t(~(3 << (2 * S)));
    }
    const int far = Mailbox(0, HomeRow[Other<S>]);
    if (To == far) Rights &= std::uint8_t(~(1 << (2 * Other<S>)));
    if (To == far + 7) Rights &= std::uint8_t(~(2 << (2 * Other<S>)));
    if (piece == cpRook) {
        if (From == back) Rights &= std::uint8_t(~(1 << (2 * S)));
        if (From == back + 7) Rights &= std::uint8_t(~(2 << (2 * S)));
    }
}

template <int S> std::int32_t TSearchBoard::SlowDelta(int From, int To) const {
    TSearchBoard after = *this;
    after.Make<S>(From, To);
    return after.Score - Score;
}

// From holds a piece of side S. Castling and odd en-passant squares take the slow way.
template <int S> std::int32_t TSearchBoard::Delta(int From, int To) const {
    const std::uint8_t v = Sq[From];
    const std::uint8_t piece = v & 7;
    std::int32_t d = 0;
    if (piece == cpPawn) {
        if (To == EnPassant) {
            const int victim = To - Forward[S];
            if (Sq[To] != 0 || Sq[victim] != (cpPawn | OwnBit[Other<S>]))
                return SlowDelta<S>(From, To);
            d -= Contribution(victim);
        }
        if (RowOf[To] == HomeRow[Other<S>]) {
            if (Sq[To] != 0) d -= Contribution(To);
            return d - Contribution(From) + PutValue(S, To, cpQueen);
        }
    } else if (piece == cpKing && From == Mailbox(4, HomeRow[S]) &&
               (FileOf[To] == 6 || FileOf[To] == 2)) {
        return SlowDelta<S>(From, To);
    }
    if (Sq[To] != 0) d -= Contribution(To);
    return d - Contribution(From) + PutValue(S, To, piece);
}

constexpr int KnightSteps[8] = {8, 12, 19, 21, -8, -12, -19, -21};
constexpr int KingSteps[8] = {1, 9, 10, 11, -1, -9, -10, -11};
// Diagonal rays first, then straight ones: bishops use 0..3, rooks 4..7, queens all.
constexpr int Rays[8] = {9, 11, -9, -11, 1, 10, -1, -10};

template <int S> bool TSearchBoard::Attacks(int Target) const {
    constexpr std::uint8_t own = OwnBit[S];
    // S's pawns take toward the far side: from one row behind Target.
    const int behind = Target - Forward[S];
    if (Sq[behind - 1] == (cpPawn | own) || Sq[behind + 1] == (cpPawn | own)) return true;
    for (int d : KnightSteps)
        if (Sq[Target + d] == (cpKnight | own)) return true;
    for (int d : KingSteps)
        if (Sq[Target + d] == (cpKing | own)) return true;
    for (int k = 0; k < 8; ++k) {
        int t = Target + Rays[k];
        while (Sq[t] == 0) t += Rays[k];
        const std::uint8_t slider = k < 4 ? cpBishop : cpRook;
        if (Sq[t] == (slider | own) || Sq[t] == (cpQueen | own)) return true;
    }
    return false;
}

template <int S> bool TSearchBoard::AttacksKing() const {
    constexpr int victim = Other<S>;
    if (KingCount[victim] == 1) return Attacks<S>(King[victim]);
    for (std::uint64_t b = Occupied[victim]; b != 0; b &= b - 1) {
        const int at = MailboxOf[std::countr_zero(b)];
        if ((Sq[at] & 7) == cpKing && Attacks<S>(at)) return true;
    }
    return false;
}

template <int S>
bool TSearchBoard::IsLegal(const TSearchBoard& After, int From, int To, int& InCheck) const {
    constexpr int enemy = Other<S>;
    if (After.AttacksKing<enemy>()) return false;
    const int home = Mailbox(0, HomeRow[S]);
    if (From != home + 4 || (Sq[From] & 7) != cpKing) return true;
    const bool isShort = To == home + 6, isLong = To == home + 2;
    if (!isShort && !isLong) return true;
    if (InCheck < 0) InCheck = AttacksKing<enemy>() ? 1 : 0;
    if (InCheck != 0) return false;
    if (isShort) return !After.Attacks<enemy>(home + 5) && !After.Attacks<enemy>(home + 6);
    return !After.Attacks<enemy>(home + 2) && !After.Attacks<enemy>(home + 3);
}

} // namespace Search
