// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "CastlingCases.h"
#include "ChessThinker.h"
#include "TestPositions.h"

namespace {

// Puts small positions to a TChessThinker and checks move order, castling, king safety, the end of
// the game and what the calls leave unchanged. The side to move is colour 1 and sees the board
// from its own side, so FromFen turns a position with Black to move round. Some tests compare the
// texts LegalTexts returns; others work on a thinker directly, where Position is set first and the
// calls leave their moves in Moves.
TEST(ChessThinker, InitialPositionHasTwentyMovesInScanOrder) {
    // A new thinker already stands at the initial position, so nothing is assigned.
    TChessThinker t;
    EXPECT_FALSE(t.IsCheckmate());
    EXPECT_FALSE(t.IsDraw());
    const std::vector<std::string> expected = {
        "B1-A3", "B1-C3", "G1-F3", "G1-H3", "A2-A4", "A2-A3", "B2-B4", "B2-B3", "C2-C4", "C2-C3",
        "D2-D4", "D2-D3", "E2-E4", "E2-E3", "F2-F4", "F2-F3", "G2-G4", "G2-G3", "H2-H4", "H2-H3"};
    std::vector<std::string> texts;
    for (const auto& m : t.Moves) {
        EXPECT_EQ(m.Capture, 0);
        texts.push_back(TChessPosition::MoveToText(m));
    }
    EXPECT_EQ(texts, expected);
}

// Whole lists are compared, so the same moves in another order fail. Squares are scanned from A1
// along each row, then row by row upwards.
TEST(ChessThinker, PieceOrderWithinOneSquare) {
    struct TCase {
        const char* Fen;
        std::vector<std::string> Moves;
    };
    // In the second case the bishop on B2 runs from C3 to H8, then to C1; its own king on A1
    // closes the third ray, and A3 ends the last one as a capture, written with a colon.
    const TCase cases[] = {
        // Knight steps: (-2,+1), (+2,+1), (-1,+2), (+1,+2), (-1,-2), (+1,-2), (-2,-1), (+2,-1).
        {"7k/8/8/8/3N4/8/8/K7 w - - 0 1",
         {"A1-B1", "A1-A2", "A1-B2", "D4-B5", "D4-F5", "D4-C6", "D4-E6", "D4-C2", "D4-E2", "D4-B3",
          "D4-F3"}},
        // Bishop rays (+1,+1), (+1,-1), (-1,-1), (-1,+1), each up to the first piece.
        {"8/8/7k/8/8/p7/1B6/K7 w - - 0 1",
         {"A1-B1", "A1-A2", "B2-C3", "B2-D4", "B2-E5", "B2-F6", "B2-G7", "B2-H8", "B2-C1",
          "B2:A3"}},
        // Queen: bishop rays first, then rook rays (0,+1), (0,-1), (+1,0), (-1,0); own pieces stop
        // a ray.
        {"7k/8/8/8/8/P7/QP6/K7 w - - 0 1",
         {"A1-B1", "A2-B3", "A2-C4", "A2-D5", "A2-E6", "A2-F7", "A2-G8", "A2-B1", "B2-B4", "B2-B3",
          "A3-A4"}},
        // Pawn: double step before single step; captures left then right.
        {"7k/8/8/8/8/p1p5/1P6/7K w - - 0 1",
         {"H1-G1", "H1-G2", "H1-H2", "B2-B4", "B2-B3", "B2:A3", "B2:C3"}},
    };
    for (const TCase& c : cases) EXPECT_EQ(LegalTexts(FromFen(c.Fen)), c.Moves) << c.Fen;
}

TEST(ChessThinker, PawnForwardMovesAndPromotion) {
    struct TCase {
        const char* Fen;
        std::vector<std::string> PawnMoves;
    };
    const TCase cases[] = {
        {"7k/8/8/8/4p3/8/4P3/K7 w - - 0 1", {"E2-E3"}}, // row 3 blocked: single step only
        {"7k/8/8/8/8/4p3/4P3/K7 w - - 0 1", {}},        // row 2 blocked: nothing
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", {"E7-E8"}},   // one move to the last row
    };
    for (const TCase& c : cases) {
        std::vector<std::string> pawn;
        // The kings stand on A1 and H8, so a text that starts with E is a pawn move.
        for (const auto& t : LegalTexts(FromFen(c.Fen)))
            if (t[0] == 'E') pawn.push_back(t);
        EXPECT_EQ(pawn, c.PawnMoves) << c.Fen;
    }
}

TEST(ChessThinker, EnPassantAfterTheOpponentsDoubleStep) {
    // Black plays D7-D5 next to a white pawn on E5.
    TChessPosition p = FromFen("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1");
    // The FEN grants no en passant, so the right has to come from making this double step. Black
    // is colour 1 here, which puts D7 at row 1 and D5 at row 3; after the Flip White's pawn on E5
    // is at row 4 and its target D6 at row 5.
    p.MakeMove(TChessMove{3, 1, 3, 3, 0});
    p.Flip();
    TChessThinker t;
    t.Position.Assign(p);
    t.LegalMoves();
    const TChessMove* ep = nullptr;
    for (const auto& m : t.Moves)
        if (m.FromX == 4 && m.FromY == 4 && m.ToX == 3 && m.ToY == 5) ep = &m;
    ASSERT_NE(ep, nullptr);
    // Capture stays 0 because the target square itself is empty, and so the text has a dash, not a
    // colon.
    EXPECT_EQ(ep->Capture, 0);
    EXPECT_EQ(TChessPosition::MoveToText(*ep), "E5-D6");
}

TEST(ChessThinker, CastlingRules) {
    for (const TCastlingCase& c : CastlingCases) {
        const auto moves = LegalTexts(FromFen(c.Fen));
        // The king stands on E1 in every case, and a plain king step covers one column, so these
        // two texts can only mean castling.
        EXPECT_EQ(Contains(moves, "E1-G1"), c.Short) << c.What;
        EXPECT_EQ(Contains(moves, "E1-C1"), c.Long) << c.What;
    }
}

TEST(ChessThinker, KingSafety) {
    struct TCase {
        const char* What;
        const char* Fen;
        const char* Move;
        bool Legal;
    };
    // In the exposing en passant case both pawns leave row 5 at once, which opens the line from
    // the rook on H5 to the king on A5; a test of the moving pawn alone would miss it.
    const TCase cases[] = {
        {"next to the other king", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", "D3-D4", false},
        {"away from the other king", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", "D3-D2", true},
        {"onto a pawn's diagonal", "8/8/8/8/3p4/8/3K4/7k w - - 0 1", "D2-E3", false},
        {"in front of a pawn", "8/8/8/8/3p4/8/3K4/7k w - - 0 1", "D2-D3", true},
        {"pinned rook along the pin", "4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", "E2-E5", true},
        {"pinned rook off the pin", "4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", "E2-D2", false},
        {"pinned rook takes the pinner", "4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", "E2:E8", true},
        {"pinned bishop", "7k/8/8/8/8/2b5/3B4/4K3 w - - 0 1", "D2-E3", false},
        {"en passant exposing the king", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "E5-D6", false},
        {"en passant that is fine", "8/8/8/3pP3/8/8/8/K6k w - d6 0 1", "E5-D6", true},
        {"check must be answered", "4r2k/8/8/8/8/8/8/N3K3 w - - 0 1", "A1-B3", false},
        {"blocking the check", "4r2k/8/8/8/8/8/8/3QK3 w - - 0 1", "D1-E2", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Contains(LegalTexts(FromFen(c.Fen)), c.Move), c.Legal) << c.What;
}

TEST(ChessThinker, GameEndTests) {
    struct TCase {
        const char* What;
        const char* Fen;
        bool Checkmate, Draw;
    };
    // In the first case the rook is still on A1 and Black can move. With the rook on A8 the king
    // on G8 is mated: F8 and H8 lie on the rook's row, and its own pawns fill F7, G7 and H7. Two
    // bare kings are no draw here, since IsDraw is expected to be true only for a side without
    // moves that is not in check.
    const TCase cases[] = {
        {"back-rank mate", "6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1", false, false},
        {"mated", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", true, false},
        {"stalemated", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false, true},
        {"king attacked with an escape", "7k/8/8/8/8/8/8/6KR b - - 0 1", false, false},
        {"king unattacked but boxed in", "7k/8/6Q1/8/8/8/8/6K1 b - - 0 1", false, true},
        {"two bare kings", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", false, false},
        {"initial position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false,
         false},
    };
    for (const TCase& c : cases) {
        TChessThinker t;
        t.Position.Assign(FromFen(c.Fen));
        const TChessPosition before = t.Position;
        EXPECT_EQ(t.IsCheckmate(), c.Checkmate) << c.What;
        EXPECT_EQ(t.IsDraw(), c.Draw) << c.What;
        EXPECT_EQ(t.Moves.empty(), c.Checkmate || c.Draw) << c.What;
        EXPECT_EQ(t.Position, before) << c.What;
    }
}

TEST(ChessThinker, PositionWithoutKingIsNeverInCheck) {
    TChessThinker t;
    t.Position.Assign(FromFen("r7/8/8/8/8/8/8/R7 w - - 0 1"));
    EXPECT_FALSE(t.InCheck());
    t.LegalMoves();
    // The rook on A1 has seven squares up the column, A8 included, and seven along the row.
    EXPECT_EQ(t.Moves.size(), 14u); // every rook move passes, A8 taken included
}

TEST(ChessThinker, InCheckAndFilterLeaveTheirInputsAlone) {
    TChessThinker t;
    t.Position.Assign(
        FromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1"));
    const TChessPosition before = t.Position;
    t.GenerateMoves();
    // A copy is needed because FilterLegal changes Moves in place; InCheck, asked in between, must
    // leave the list as generated.
    const TChessMoveArray generated = t.Moves;
    EXPECT_FALSE(t.InCheck());
    EXPECT_EQ(t.Moves, generated);
    EXPECT_EQ(t.Position, before);
    t.FilterLegal();
    EXPECT_EQ(t.Position, before);
    EXPECT_LE(t.Moves.size(), generated.size());
}

} // namespace
