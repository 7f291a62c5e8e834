// SPDX-License-Identifier: GPL-3.0-or-later
// The two sides, the 10x12 mailbox and the steps of the pieces, as constant tables.
#pragma once

#include <array>
#include <cstdint>

namespace MoveRules {

// Us is colour 1 of the position loaded, Them colour 0.
enum TSide : int { Us = 0, Them = 1 };
// The side that is not S.
template <int S> inline constexpr int Other = 1 - S;

// Per side: its colour bit on a square, its step toward the far side, its home
// row and its sign (Us +1, Them -1). OffBoard carries both colour bits.
constexpr std::uint8_t OwnBit[2] = {8, 16};
constexpr std::uint8_t OffBoard = 24;
constexpr int Forward[2] = {10, -10};
constexpr int HomeRow[2] = {0, 7};
constexpr int Sign[2] = {1, -1};

// Column of the king's home square, and the columns castling takes it to.
constexpr int KingColumn = 4, ShortColumn = 6, LongColumn = 2;

// True when column X and row Y lie on the board.
inline bool Inside(int X, int Y) {
    return unsigned(X) < 8 && unsigned(Y) < 8;
}

// The mailbox square of column X, row Y: two border rows and one border column each side.
constexpr int Mailbox(int X, int Y) {
    return 21 + X + 10 * Y;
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
// Mailbox square of each square index y * 8 + x.
inline constexpr std::array<std::uint8_t, 64> MailboxOf = [] {
    std::array<std::uint8_t, 64> a{};
    for (int i = 0; i < 64; ++i) a[i] = std::uint8_t(Mailbox(i % 8, i / 8));
    return a;
}();
// The square index y * 8 + x of each mailbox square (meaningless on the border).
inline constexpr std::array<std::uint8_t, 120> IndexOf = [] {
    std::array<std::uint8_t, 120> a{};
    for (int i = 0; i < 64; ++i) a[MailboxOf[i]] = std::uint8_t(i);
    return a;
}();
// The square index y * 8 + x of a mailbox square on the board.
inline constexpr int Bit64(int Square) {
    return IndexOf[Square];
}
// The bit y * 8 + x of each mailbox square; none on the border.
inline constexpr std::array<std::uint64_t, 120> SquareBit = [] {
    std::array<std::uint64_t, 120> a{};
    for (int i = 0; i < 64; ++i) a[MailboxOf[i]] = std::uint64_t(1) << i;
    return a;
}();
// The bit of a mailbox square, 0 on the border.
inline constexpr std::uint64_t BitOf(int Square) {
    return SquareBit[Square];
}

// The steps and rays of the pieces, (column, row) for colour 1, in the fixed order.
constexpr int KnightSteps[8][2] = {{-2, 1},  {2, 1},  {-1, 2},  {1, 2},
                                   {-1, -2}, {1, -2}, {-2, -1}, {2, -1}};
constexpr int KingSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
// The bishop's four rays, then the rook's four; the queen uses all eight in this order.
constexpr int RaySteps[8][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1},
                                {0, 1}, {0, -1}, {1, 0},   {-1, 0}};
constexpr int BishopRays = 0, RookRays = 4; // where each piece's rays start in RaySteps
// A pawn takes one column to the left, then one to the right, one row forward.
constexpr int PawnTakes[2] = {-1, 1};

// Steps as mailbox offsets for side S: Them's rows run the other way.
constexpr std::array<int, 8> Offsets(const int (&Steps)[8][2], int S) {
    std::array<int, 8> a{};
    for (int i = 0; i < 8; ++i) a[i] = Steps[i][0] + 10 * Steps[i][1] * Sign[S];
    return a;
}
inline constexpr std::array<int, 8> KnightOffsets[2] = {Offsets(KnightSteps, Us),
                                                        Offsets(KnightSteps, Them)};
inline constexpr std::array<int, 8> KingOffsets[2] = {Offsets(KingSteps, Us),
                                                      Offsets(KingSteps, Them)};
inline constexpr std::array<int, 8> RayOffsets[2] = {Offsets(RaySteps, Us),
                                                     Offsets(RaySteps, Them)};

// Per square index, the squares one of Steps reaches from it (bit y * 8 + x).
constexpr std::array<std::uint64_t, 64> StepSets(const int (&Steps)[8][2]) {
    std::array<std::uint64_t, 64> a{};
    for (int i = 0; i < 64; ++i)
        for (const auto& d : Steps)
            if (unsigned(i % 8 + d[0]) < 8 && unsigned(i / 8 + d[1]) < 8)
                a[i] |= std::uint64_t(1) << (i + d[0] + 8 * d[1]);
    return a;
}
inline constexpr std::array<std::uint64_t, 64> KnightSet = StepSets(KnightSteps);
inline constexpr std::array<std::uint64_t, 64> KingSet = StepSets(KingSteps);
// Per ray of side S and square index, every square along the ray on an empty board.
inline constexpr std::array<std::array<std::uint64_t, 64>, 8> RaySets(int S) {
    std::array<std::array<std::uint64_t, 64>, 8> a{};
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 64; ++i)
            for (int x = i % 8 + RaySteps[k][0], y = i / 8 + RaySteps[k][1] * Sign[S];
                 unsigned(x) < 8 && unsigned(y) < 8;
                 x += RaySteps[k][0], y += RaySteps[k][1] * Sign[S])
                a[k][i] |= std::uint64_t(1) << (y * 8 + x);
    return a;
}
inline constexpr std::array<std::array<std::uint64_t, 64>, 8> RaySet[2] = {RaySets(Us),
                                                                           RaySets(Them)};
// The ray (mailbox offset) that leads from one square to another, by their
// difference To - From + 119; 0 when they share no line.
inline constexpr std::array<std::int8_t, 239> RayBetween = [] {
    std::array<std::int8_t, 239> a{};
    for (int dx = -7; dx <= 7; ++dx)
        for (int dy = -7; dy <= 7; ++dy)
            if ((dx != 0 || dy != 0) && (dx == 0 || dy == 0 || dx == dy || dx == -dy))
                a[dx + 10 * dy + 119] =
                    std::int8_t((dx > 0) - (dx < 0) + 10 * ((dy > 0) - (dy < 0)));
    return a;
}();

} // namespace MoveRules
