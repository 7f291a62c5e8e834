// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ChessPosition.h"

namespace {

// Checks how a chess position is set up, played on, flipped and scored, and how moves are written
// as text, by comparing against fixed expected values. Squares are addressed by file X and row Y
// from 0, and a square's Value() is its piece plus 256 when its colour is 1. Moves are played for
// colour 1, which advances towards row 7; Flip mirrors the rows and exchanges the colours, so the
// other side can then be played the same way. The tests of single rules start from EmptyBoard, add
// pieces with Put, play a move built here and read back squares, rights and en passant.
TChessMove Mv(int Fx, int Fy, int Tx, int Ty, int Capture = 0) {
    return TChessMove{Fx, Fy, Tx, Ty, std::uint8_t(Capture)};
}

// An empty board (colour bytes as Reset leaves them), no rights, no en passant.
TChessPosition EmptyBoard() {
    TChessPosition p;
    // The constructor has already set up the initial position, so only the pieces and rights need
    // clearing. The colour bytes stay, so an empty square on rows 0-3 has Value() 256, not 0;
    // tests for emptiness therefore compare Piece.
    for (int i = 0; i < 64; ++i) p.Squares[i].Piece = cpEmpty;
    for (auto& r : p.CastlingRights) r = 0;
    return p;
}

void Put(TChessPosition& P, int X, int Y, TChessPiece Piece, int Colour) {
    P.SetSquare(TPoint{X, Y}, TChessSquare{std::uint8_t(Piece), std::uint8_t(Colour)});
}

TEST(ChessPosition, NewPositionIsTheInitialSetUp) {
    const TChessPosition p;
    EXPECT_EQ(p.GetSquare({0, 0}).Value(), cpRook + 256);
    EXPECT_EQ(p.GetSquare({3, 0}).Value(), cpQueen + 256);
    EXPECT_EQ(p.GetSquare({4, 7}).Value(), cpKing);
    EXPECT_EQ(p.GetSquare({5, 6}).Value(), cpPawn);
    EXPECT_EQ(p.GetSquare({2, 3}).Value(), 256); // empty, colour byte 1 on rows 0-3
    EXPECT_EQ(p.GetSquare({2, 4}).Value(), 0);   // empty, colour byte 0 on rows 4-7
    for (auto r : p.CastlingRights) EXPECT_EQ(r, 1);
    EXPECT_EQ(p.EnPassant, (TPoint{-1, -1}));
    EXPECT_EQ(p.SideValue(), 13995);
    EXPECT_EQ(p.Evaluate(), 0);

    // A double step changes two squares and also sets the en-passant square, so Reset has both
    // kinds of state to restore.
    TChessPosition moved;
    moved.MakeMove(Mv(4, 1, 4, 3));
    moved.Reset();
    EXPECT_EQ(moved, p);
}

// The initial position maps to itself only because Flip exchanges the colour byte of empty squares
// too: the 1s of rows 0-3 become the 0s of rows 4-7 and the reverse.
TEST(ChessPosition, FlipOfInitialPositionChangesNothingAndTwoFlipsRestore) {
    TChessPosition p;
    p.Flip();
    EXPECT_EQ(p, TChessPosition());

    TChessPosition q;
    q.MakeMove(Mv(4, 1, 4, 3));
    // Clearing a single right makes the position lopsided, so a Flip that left the rights in place
    // would show. Index 1 changes places with index 3.
    q.CastlingRights[1] = 0;
    q.SetSquare({2, 5}, TChessSquare{cpKnight, 1});
    const TChessPosition before = q;
    q.Flip();
    EXPECT_EQ(q.GetSquare({2, 2}).Value(), cpKnight); // colour exchanged, row mirrored
    EXPECT_EQ(q.CastlingRights[3], 0);
    EXPECT_EQ(q.CastlingRights[1], 1);
    q.Flip();
    EXPECT_EQ(q, before);
}

TEST(ChessPosition, DoubleStepSetsEnPassantAndScores) {
    TChessPosition p;
    p.MakeMove(Mv(4, 1, 4, 3));
    EXPECT_EQ(p.EnPassant, (TPoint{4, 2}));
    // The vacated square is empty but has colour byte 1, hence 256.
    EXPECT_EQ(p.GetSquare({4, 1}).Value(), 256);
    // The pawn's advance from E2 to E4 is worth 14: 13995 + 14 = 14009. The other side is
    // unchanged, so Evaluate goes from 0 to the same 14.
    EXPECT_EQ(p.SideValue(), 14009);
    EXPECT_EQ(p.Evaluate(), 14);
    p.Flip();
    // The row is mirrored as 7 - 2 = 5, while the file stays 4.
    EXPECT_EQ(p.EnPassant, (TPoint{4, 5}));
    p.MakeMove(Mv(3, 1, 3, 2)); // a single step clears it
    EXPECT_EQ(p.EnPassant, (TPoint{-1, -1}));
}

TEST(ChessPosition, OpponentValueEqualsFlippedSideValue) {
    TChessPosition p;
    // With no Flip in between, both moves are played for colour 1. Together with the pawn taken
    // off A7 this leaves the two sides unequal, so mixing up their values could not go unnoticed.
    p.MakeMove(Mv(4, 1, 4, 3));
    p.MakeMove(Mv(6, 0, 5, 2));
    p.SetSquare({0, 6}, TChessSquare{cpEmpty, 0});
    TChessPosition flipped = p;
    flipped.Flip();
    EXPECT_EQ(p.OpponentValue(), flipped.SideValue());
    EXPECT_EQ(p.Evaluate(), p.SideValue() - flipped.SideValue());
}

// ToX is the king's target file from E1; the rook squares are those the move must empty and fill.
struct TCastlingCase {
    int ToX;
    TPoint RookFrom, RookTo;
};

TEST(ChessPosition, CastlingMovesTheRookAndClearsOnlyOwnRights) {
    for (const auto& c : {TCastlingCase{6, {7, 0}, {5, 0}}, TCastlingCase{2, {0, 0}, {3, 0}}}) {
        TChessPosition p = EmptyBoard();
        for (auto& r : p.CastlingRights) r = 1;
        Put(p, 4, 0, cpKing, 1);
        Put(p, c.RookFrom.X, c.RookFrom.Y, cpRook, 1);
        p.MakeMove(Mv(4, 0, c.ToX, 0));
        EXPECT_EQ(p.GetSquare({c.ToX, 0}).Value(), cpKing + 256);
        EXPECT_EQ(p.GetSquare(c.RookTo).Value(), cpRook + 256);
        EXPECT_EQ(p.GetSquare(c.RookFrom).Piece, cpEmpty);
        // Rights 0 and 1 belong to colour 1 (the A1 and H1 rooks), 2 and 3 to the other side (the
        // A8 and H8 rooks).
        EXPECT_EQ(p.CastlingRights[0], 0);
        EXPECT_EQ(p.CastlingRights[1], 0);
        EXPECT_EQ(p.CastlingRights[2], 1);
        EXPECT_EQ(p.CastlingRights[3], 1);
    }
}

TEST(ChessPosition, KingMoveElsewhereClearsRightsAndMovesNoRook) {
    TChessPosition p = EmptyBoard();
    for (auto& r : p.CastlingRights) r = 1;
    Put(p, 4, 1, cpKing, 1);
    Put(p, 7, 0, cpRook, 1);
    // Two files sideways is the king's castling step, but from E2 instead of E1. The rook on H1
    // must stay and none may appear on F2, yet both own rights go, as the king has moved.
    p.MakeMove(Mv(4, 1, 6, 1));
    EXPECT_EQ(p.GetSquare({7, 0}).Piece, cpRook);
    EXPECT_EQ(p.GetSquare({5, 1}).Piece, cpEmpty);
    // Each right is 0 or 1, so a sum of 0 means both are gone and a sum of 2 below means both are
    // kept.
    EXPECT_EQ(p.CastlingRights[0] + p.CastlingRights[1], 0);
    EXPECT_EQ(p.CastlingRights[2] + p.CastlingRights[3], 2);
}

TEST(ChessPosition, EnPassantCaptureRemovesThePawnBehind) {
    TChessPosition p = EmptyBoard();
    Put(p, 4, 4, cpPawn, 1);
    Put(p, 3, 4, cpPawn, 0);
    p.EnPassant = TPoint{3, 5};
    // The Capture byte is left at 0: the capture has to be recognised from the pawn reaching the
    // en-passant square. The pawn removed stands on the target's file and the mover's row, here D5
    // for a capture on D6.
    p.MakeMove(Mv(4, 4, 3, 5));
    EXPECT_EQ(p.GetSquare({3, 4}).Piece, cpEmpty);
    EXPECT_EQ(p.GetSquare({3, 5}).Value(), cpPawn + 256);
    EXPECT_EQ(p.EnPassant, (TPoint{-1, -1}));
}

TEST(ChessPosition, PromotionCaptureInTheCornerMakesAQueenAndClearsTheRight) {
    TChessPosition p = EmptyBoard();
    for (auto& r : p.CastlingRights) r = 1;
    Put(p, 1, 6, cpPawn, 1);
    Put(p, 0, 7, cpRook, 0);
    // The move names no promotion piece; reaching row 7 is enough to make a queen, 5 + 256 = 261.
    // Taking on A8 also ends the right tied to that corner, index 2, while index 3 for H8 stays.
    p.MakeMove(Mv(1, 6, 0, 7, 1));
    EXPECT_EQ(p.GetSquare({0, 7}).Value(), 261);
    EXPECT_EQ(p.CastlingRights[2], 0);
    EXPECT_EQ(p.CastlingRights[3], 1);
}

TEST(ChessPosition, RookLeavingACornerClearsItsOwnRightOnly) {
    struct TCase {
        int FromX, ToX, Cleared, Kept;
    };
    // H1-G1 clears index 1 and keeps 0; A1-B1 does the reverse. No king is on the board, so the
    // rook's move alone must clear the right.
    for (const TCase c : {TCase{7, 6, 1, 0}, TCase{0, 1, 0, 1}}) {
        TChessPosition p = EmptyBoard();
        for (auto& r : p.CastlingRights) r = 1;
        Put(p, c.FromX, 0, cpRook, 1);
        p.MakeMove(Mv(c.FromX, 0, c.ToX, 0));
        EXPECT_EQ(p.CastlingRights[c.Cleared], 0);
        EXPECT_EQ(p.CastlingRights[c.Kept], 1);
    }
}

TEST(ChessPosition, PieceScores) {
    struct TCase {
        const char* Name;
        std::initializer_list<std::tuple<int, int, TChessPiece>> Pieces;
        std::int32_t SideValue;
    };
    // A pawn on C5 scores 116 alone and 132 with its own rook on C1, a bonus of 16; the other 504
    // is the rook itself. Knight and queen add twice the sum of their distances to the nearest
    // side and end edges, so D4 gives 2 * (3 + 3) = 12 and the corner A1 gives a bishop nothing.
    const TCase cases[] = {
        {"king on C1", {{2, 0, cpKing}}, 10032},
        {"king on G1", {{6, 0, cpKing}}, 10012},
        {"king on E1", {{4, 0, cpKing}}, 10000},
        {"pawn on C5", {{2, 4, cpPawn}}, 116},
        {"pawn on C5 with rook on C1", {{2, 4, cpPawn}, {2, 0, cpRook}}, 132 + 504},
        {"knight on D4", {{3, 3, cpKnight}}, 300 + 2 * (3 + 3)},
        {"bishop on A1", {{0, 0, cpBishop}}, 300},
        {"queen on E5", {{4, 4, cpQueen}}, 900 + 2 * (3 + 3)},
        {"pawn on E7", {{4, 6, cpPawn}}, 100 + 6 * 8 + 30},
    };
    for (const TCase& c : cases) {
        TChessPosition p = EmptyBoard();
        for (auto [x, y, piece] : c.Pieces) Put(p, x, y, piece, 1);
        EXPECT_EQ(p.SideValue(), c.SideValue) << c.Name;
        // Empty squares on rows 4-7 have colour 0, the opponent's, and must still count for
        // nothing.
        EXPECT_EQ(p.OpponentValue(), 0) << c.Name;
        // After the Flip the same pieces belong to the opponent on mirrored rows, and must be
        // worth exactly as much there.
        p.Flip();
        EXPECT_EQ(p.OpponentValue(), c.SideValue) << c.Name;
    }
}

TEST(ChessPosition, RookOfTheOtherColourGivesNoPawnBonus) {
    TChessPosition p = EmptyBoard();
    Put(p, 2, 4, cpPawn, 1);
    // The rook stands on the square that would earn the bonus but has the wrong colour, so the
    // pawn stays at 116 instead of 132.
    Put(p, 2, 0, cpRook, 0);
    EXPECT_EQ(p.SideValue(), 116);
}

TEST(ChessPosition, SwapColor) {
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {0, 256}, {256, 0}, {261, 5}, {6, 262}};
    for (auto [in, out] : cases) {
        // The low byte is the piece and the high byte the colour: 261 splits into piece 5 and
        // colour 1, and swapping leaves 5.
        const TChessSquare s{std::uint8_t(in & 255), std::uint8_t(in >> 8)};
        EXPECT_EQ(TChessPosition::SwapColor(s).Value(), out) << in;
    }
}

TEST(MoveText, WritesSourceSeparatorTarget) {
    const std::pair<TChessMove, const char*> cases[] = {
        {Mv(4, 1, 4, 3, 0), "E2-E4"},
        {Mv(4, 1, 4, 3, 1), "E2:E4"},
        {Mv(0, 0, 7, 7, 0), "A1-H8"},
        {TChessPosition::MirrorMove(Mv(4, 0, 6, 0)), "E8-G8"},
    };
    for (const auto& [move, text] : cases) EXPECT_EQ(TChessPosition::MoveToText(move), text);
}

// The engines' coordinate text: lower-case squares, the promotion letter last, no
// capture mark.
TEST(MoveText, CoordinatesForEngines) {
    // A Promotion of 0 adds no letter. The letter is passed separately because the move itself has
    // no field for it.
    const struct {
        TChessMove Move;
        char Promotion;
        const char* Text;
    } cases[] = {
        {{4, 1, 4, 3, 1}, 0, "e2e4"},    {{6, 0, 5, 2, 0}, 0, "g1f3"},
        {{6, 7, 5, 5, 0}, 0, "g8f6"},    {{4, 6, 4, 7, 0}, 'q', "e7e8q"},
        {{1, 1, 0, 0, 1}, 'q', "b2a1q"}, {{0, 0, 7, 7, 0}, 0, "a1h8"},
    };
    for (const auto& c : cases) EXPECT_EQ(MoveToCoordinates(c.Move, c.Promotion), c.Text) << c.Text;
}

// Moves are the same when their squares are, whatever their Capture bytes.
TEST(MoveText, SameSquaresIgnoresTheCaptureByte) {
    const TChessMove e2e4{4, 1, 4, 3, 0};
    EXPECT_TRUE(SameSquares(e2e4, TChessMove{4, 1, 4, 3, 1}));
    // Each of these differs from E2-E4 in exactly one coordinate, so leaving any one out of the
    // comparison would fail here.
    for (const TChessMove other : {TChessMove{3, 1, 4, 3, 0}, TChessMove{4, 0, 4, 3, 0},
                                   TChessMove{4, 1, 5, 3, 0}, TChessMove{4, 1, 4, 4, 0}})
        EXPECT_FALSE(SameSquares(e2e4, other));
}

TEST(MoveText, MirrorMoveMirrorsRowsAndIsItsOwnInverse) {
    const TChessMove m = Mv(4, 6, 3, 4, 1);
    const TChessMove mirrored = TChessPosition::MirrorMove(m);
    // Rows become 7 - Y, so 6 turns into 1 and 4 into 3; files and the Capture byte are kept.
    EXPECT_EQ(mirrored, Mv(4, 1, 3, 3, 1));
    EXPECT_EQ(TChessPosition::MirrorMove(mirrored), m);
}

} // namespace
