// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "FenReader.h"

namespace {

// Follows a line in Forsyth-Edwards Notation through reading, writing and checking. ParseFen turns
// the text into a TFenPosition or an error text and judges its form; CheckFenPosition, called
// after a successful read, judges whether kings, pawns, castling rights and en-passant square fit
// together, so a line can pass the first and fail the second. Board holds the position as White
// sees it whichever side moves, and ToMove derives the mover's view from it. WriteFen goes the
// other way, and its text must read back to the same board.
TEST(Fen, ReadsBoardRightsAndEnPassant) {
    TFenPosition fen;
    std::string error;
    ASSERT_TRUE(ParseFen("r3k2r/8/8/8/4Pp2/8/8/R3K3 b Qk e3 0 1", fen, error)) << error;
    EXPECT_TRUE(fen.BlackToMove);
    // Points are {file, rank} counted from zero, and Value() adds 256 for colour 1. In Board that
    // is White, so a1 gives cpRook + 256 while Black's king on e8 gives plain cpKing.
    EXPECT_EQ(fen.Board.GetSquare({0, 0}).Value(), cpRook + 256);
    EXPECT_EQ(fen.Board.GetSquare({4, 7}).Value(), cpKing);
    EXPECT_EQ(fen.Board.GetSquare({7, 0}).Piece, cpEmpty);
    // The rights are stored in the order Q, K, q, k, not in the order FEN writes them; "Qk"
    // becomes 1, 0, 0, 1.
    EXPECT_EQ(fen.Board.CastlingRights[0], 1); // Q
    EXPECT_EQ(fen.Board.CastlingRights[1], 0); // K
    EXPECT_EQ(fen.Board.CastlingRights[2], 0); // q
    EXPECT_EQ(fen.Board.CastlingRights[3], 1); // k
    EXPECT_EQ(fen.Board.EnPassant, (TPoint{4, 2}));
    const TChessPosition toMove = fen.ToMove();
    // With Black to move the ranks are mirrored and the files stay: e3 is {4, 2}, and 7 - 2 = 5
    // gives {4, 5}.
    EXPECT_EQ(toMove.EnPassant, (TPoint{4, 5}));
    EXPECT_EQ(toMove.GetSquare({4, 0}).Value(), cpKing + 256); // Black's king, now colour 1
    // The sides' rights change places too, so Black's k moves from index 3 to index 1, the mover's
    // king side.
    EXPECT_EQ(toMove.CastlingRights[1], 1);

    // Four fields are enough: without counters the half-move count is 0 and the move number 1.
    // White is to move here, so ToMove leaves d6 at {3, 5}.
    ASSERT_TRUE(ParseFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6", fen, error)) << error;
    EXPECT_EQ(fen.ToMove().EnPassant, (TPoint{3, 5}));
    EXPECT_EQ(fen.HalfMoves, 0);
    EXPECT_EQ(fen.MoveNumber, 1);
}

TEST(Fen, TheInitialPositionReadsAsANewPositionColourBytesIncluded) {
    TFenPosition fen;
    std::string error;
    ASSERT_TRUE(ParseFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", fen, error))
        << error;
    EXPECT_EQ(fen.Board, TChessPosition());
    EXPECT_FALSE(fen.BlackToMove);
}

TEST(Fen, ReadsCountersAndRightsOfAGameInProgress) {
    TFenPosition fen;
    std::string error;
    // A tab parts two fields just as a blank does.
    ASSERT_TRUE(ParseFen("r3k3/8/8/3pP3/8/8/8/R3K2R\tw KQq d6 3 12", fen, error)) << error;
    EXPECT_EQ(fen.Board.EnPassant, (TPoint{3, 5}));
    const std::uint8_t rights[4] = {1, 1, 1, 0};
    EXPECT_TRUE(std::equal(rights, rights + 4, fen.Board.CastlingRights));
    EXPECT_EQ(fen.HalfMoves, 3);
    EXPECT_EQ(fen.MoveNumber, 12);
}

TEST(Fen, WritesWhatItReadsInTheUsualForm) {
    // A null second text means the line must come back unchanged. The others show the written
    // form: single blanks, rights in the order KQkq, and missing counters filled in, so a lone 7
    // becomes "7 1".
    const std::pair<const char*, const char*> cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},
        {"r3k3/8/8/3pP3/8/8/8/R3K2R w KQq d6 3 12", nullptr},
        {"r3k2r/8/8/8/4Pp2/8/8/R3K3 b Qk e3 0 1", nullptr},
        {"6Nk/P4K1p/7P/8/8/8/1p6/8 w - - 0 37", nullptr},
        {"4k3/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"  4k3/8/8/8/8/8/8/4K3   b  -  -  7 ", "4k3/8/8/8/8/8/8/4K3 b - - 7 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
    };
    for (const auto& [line, written] : cases) {
        TFenPosition fen;
        std::string error;
        ASSERT_TRUE(ParseFen(line, fen, error)) << line << ": " << error;
        EXPECT_EQ(WriteFen(fen), written != nullptr ? written : line);
        TFenPosition again;
        ASSERT_TRUE(ParseFen(WriteFen(fen), again, error)) << error;
        // This compares boards alone; side to move and counters are covered by the text comparison
        // above.
        EXPECT_EQ(again.Board, fen.Board) << line;
    }
}

TEST(Fen, MalformedLinesNameWhatIsWrong) {
    // The second text must occur in the error, so a line refused for another reason still fails
    // the test. Ranks are named by their chess number: the second one listed is rank 7. An
    // en-passant square must suit the side to move, which is why e3 is refused for White and e6
    // for Black.
    const std::pair<const char*, const char*> cases[] = {
        {"", "found 0"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "fields"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra", "fields"},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "piece letter 'x'"},
        {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 7"},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "piece letter '9'"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1", "rank 1"},
        {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "rank 1 holds 7 squares"},
        {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "7 ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "9 ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1", "castling"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1", "castling"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e6 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i6 0 1", "en-passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "move counter"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "move counter '0'"},
        {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "move counter '-1'"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 100001", "move counter"},
        {"4k3/8/8/8/8/8/8/4K2R w A - 0 1", "bad castling field 'A'"},
    };
    for (const auto& [line, what] : cases) {
        TFenPosition fen;
        // None of the lines carries move number 7, so a reader that stored fields before finding
        // the fault would be noticed.
        fen.BlackToMove = true;
        fen.MoveNumber = 7;
        std::string error;
        EXPECT_FALSE(ParseFen(line, fen, error)) << line;
        EXPECT_NE(error.find(what), std::string::npos) << line << " gave: " << error;
        EXPECT_TRUE(fen.BlackToMove && fen.MoveNumber == 7)
            << "a failed read must leave the result alone: " << line;
    }
}

// Odd placements read (the rules tests need them) but are refused by the board check.
TEST(Fen, PositionsThatCannotStandAreRefusedByTheCheck) {
    // The counts go just over the limit: 8 + 1 = 9 pawns, 8 + 8 + 1 = 17 pieces. For e6 a black
    // pawn must stand on e5 with e6 and e7 empty; a second pawn still on e7 rules the double step
    // out, as does the knight on e3 in the mirrored case.
    const std::pair<const char*, const char*> cases[] = {
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "White needs exactly one king"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", "Black needs exactly one king"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "White needs exactly one king"},
        {"4k3/8/8/8/8/8/8/4KP2 w - - 0 1", "White has a pawn on the first or last rank"},
        {"3pk3/8/8/8/8/8/8/4K3 w - - 0 1", "Black has a pawn on the first or last rank"},
        {"4k3/PPPPPPPP/P7/8/8/8/8/4K3 w - - 0 1", "White has more than eight pawns"},
        {"qqqqkqqq/qqqqqqqq/q7/8/8/8/8/4K3 w - - 0 1", "Black has more than sixteen pieces"},
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right K without its king and rook"},
        {"4k3/8/8/3pP3/8/8/8/R3K2R w Qq d6 3 12", "castling right q without"},
        {"r3k3/8/8/8/8/8/8/3K3R w Kq - 0 1", "castling right K without"},
        {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", "no black pawn can just have passed"},
        {"4k3/4p3/8/4p3/8/8/8/4K3 w - e6 0 1", "no black pawn can just have passed"},
        {"4k3/8/8/8/4P3/8/8/4K3 w - e6 0 1", "no black pawn can just have passed"},
        {"4k3/8/8/8/8/8/8/4K3 b - e3 0 1", "no white pawn can just have passed"},
        {"4k3/8/8/8/4P3/4N3/8/4K3 b - e3 0 1", "no white pawn can just have passed"},
    };
    for (const auto& [line, what] : cases) {
        TFenPosition fen;
        std::string error;
        ASSERT_TRUE(ParseFen(line, fen, error)) << line << ": " << error;
        EXPECT_FALSE(CheckFenPosition(fen, error)) << line;
        EXPECT_NE(error.find(what), std::string::npos) << line << " gave: " << error;
    }
    // Sound positions must pass, or a check that refused everything would satisfy the loop above.
    // The second has rooks on a1 and h8 for Q and k, and a pawn on e4 in front of e3.
    for (const char* line :
         {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
          "r3k2r/8/8/8/4Pp2/8/8/R3K3 b Qk e3 0 1", "r3k3/8/8/3pP3/8/8/8/R3K2R w KQq d6 3 12"}) {
        TFenPosition fen;
        std::string error;
        ASSERT_TRUE(ParseFen(line, fen, error)) << line << ": " << error;
        EXPECT_TRUE(CheckFenPosition(fen, error)) << line << ": " << error;
    }
}

} // namespace
