// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Fen.h"

namespace {

// Checks what ParseFen accepts and how it refuses. A good line fills a TFenPosition whose Board
// keeps White as colour 1, and ToMove then gives the same position seen by the side to move, so
// squares and rights are checked in both orientations. A bad line must return false, name the
// fault in the error text and leave the result as it was.
TEST(Fen, ReadsBoardRightsAndEnPassant) {
    TFenPosition fen;
    std::string error;
    ASSERT_TRUE(ParseFen("r3k2r/8/8/8/4Pp2/8/8/R3K3 b Qk e3 0 1", fen, error)) << error;
    EXPECT_TRUE(fen.BlackToMove);
    // Value adds 256 for colour 1: the white rook on A1 has it, the black king on E8 does not.
    EXPECT_EQ(fen.Board.GetSquare({0, 0}).Value(), cpRook + 256);
    EXPECT_EQ(fen.Board.GetSquare({4, 7}).Value(), cpKing);
    EXPECT_EQ(fen.Board.GetSquare({7, 0}).Piece, cpEmpty);
    // Rights are stored long before short, White's pair first, so "Qk" sets indexes 0 and 3 only.
    EXPECT_EQ(fen.Board.CastlingRights[0], 1); // Q
    EXPECT_EQ(fen.Board.CastlingRights[1], 0); // K
    EXPECT_EQ(fen.Board.CastlingRights[2], 0); // q
    EXPECT_EQ(fen.Board.CastlingRights[3], 1); // k
    EXPECT_EQ(fen.Board.EnPassant, (TPoint{4, 2}));
    const TChessPosition toMove = fen.ToMove();
    // Flipping keeps the column and mirrors the row: E3 at row index 2 moves to 7 - 2 = 5.
    EXPECT_EQ(toMove.EnPassant, (TPoint{4, 5}));
    EXPECT_EQ(toMove.GetSquare({4, 0}).Value(), cpKing + 256); // Black's king, now colour 1
    // Black's short right moves from index 3 to index 1, as the pairs change places with the
    // colours.
    EXPECT_EQ(toMove.CastlingRights[1], 1);

    // Four fields are enough, the two move counters may be left out. White is to move, so ToMove
    // leaves D6 at (3, 5).
    ASSERT_TRUE(ParseFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6", fen, error)) << error;
    EXPECT_EQ(fen.ToMove().EnPassant, (TPoint{3, 5}));
}

TEST(Fen, MalformedLinesNameWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "fields"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra", "fields"},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "piece letter 'x'"},
        {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 7"},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "piece letter '9'"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1", "rank 1"},
        {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "7 ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "9 ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1", "castling"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1", "castling"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e6 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i6 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "move counter"},
    };
    for (const auto& [line, what] : cases) {
        TFenPosition fen;
        // Set against the 'w' in most of the lines, so a parser that wrote the side to move before
        // finding a later error would show up.
        fen.BlackToMove = true;
        std::string error;
        EXPECT_FALSE(ParseFen(line, fen, error)) << line;
        EXPECT_NE(error.find(what), std::string::npos) << line << " gave: " << error;
        EXPECT_TRUE(fen.BlackToMove) << "a failed parse must leave the result alone";
    }
}

} // namespace
