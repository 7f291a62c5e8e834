// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpponentPositions.h"

#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "ChessThinker.h"
#include "FenReader.h"

// A bad line is a non-fatal failure: it is reported with the parser's message, and the function
// still returns what ToMove makes of fen. ASSERT_TRUE can't be used here, as it needs a function
// returning void.
TChessPosition FromFen(const std::string& Fen) {
    TFenPosition fen;
    std::string error;
    EXPECT_TRUE(ParseFen(Fen, fen, error)) << Fen << ": " << error;
    return fen.ToMove();
}

// A file that can't be opened fails the test and gives an empty list, since the loop then reads
// nothing.
std::vector<TNamedPosition> ReadFenFile(const std::string& Path) {
    std::ifstream in(Path);
    EXPECT_TRUE(in.good()) << "cannot read " << Path;
    std::vector<TNamedPosition> result;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        result.push_back({line, FromFen(line)});
    }
    return result;
}

// The order of the file matters: ChessThinker2Test seeds each position by its index and samples
// every 25th or 40th, so moving lines changes what is tested.
std::vector<TNamedPosition> SuitePositions() {
    return ReadFenFile(CHESS_OPPONENT_SUITE);
}

// The order counts: ChessThinker2Test takes numbers 0, 6 and 9 for its search at depth 4, which
// are the reply to E2-E4, the first en passant and both castlings. New positions belong at the
// end.
std::vector<TNamedPosition> SpecialPositions() {
    static const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",   // reply to E2-E4
        "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",                          // back-rank mate
        "k7/8/1K6/8/8/8/8/1R5R w - - 0 1",                               // mate and stalemate traps
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                                // stalemated
        "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",                                // checkmated
        "6k1/8/5QK1/8/8/8/8/8 w - - 0 1",                                // stalemate in one
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", // en passant
        "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 3",  // black en passant
        "8/8/8/KPp4r/8/8/8/7k w - c6 0 1",                               // en passant opens a rank
        "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1",            // both castlings
        "r3k2r/8/8/8/8/n7/8/R3K2R w KQkq - 0 1",                         // B1 attacked
        "r3k2r/8/N7/8/8/8/8/R3K2R b KQkq - 0 1",                         // B8 attacked
        "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1",                            // F1 attacked
        "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1",                            // in check
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",                          // black castles
        "r3k2r/8/8/8/8/8/8/R4RK1 w kq - 0 1",                            // F8 attacked
        "r3k2r/8/8/8/8/8/8/2R1K2R w Kkq - 0 1",                          // C8 attacked
        "r3k2r/8/8/8/8/8/8/1R2K2R w Kkq - 0 1",                          // only B8 attacked
        "r3k2r/8/8/8/8/8/8/4R1K1 w kq - 0 1",                            // black in check
        "r3k2r/8/8/8/8/8/6R1/4K3 w kq - 0 1",                            // G8 attacked
        "8/P5k1/8/8/8/8/5K2/8 w - - 0 1",                                // promotion
        "1n5k/P7/8/8/8/8/8/K7 w - - 0 1",                                // promotion by capture
        "k7/8/8/8/8/8/p7/1N4K1 b - - 0 1",                               // black promotes
        "k7/8/8/8/8/8/1r6/K7 w - - 0 1",                                 // one legal move
        "K7/8/8/3QQ3/3QQ3/8/8/7k w - - 0 1",                             // many moves
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",                               // the king can be taken
        "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", // mated
        "3k4/8/8/8/8/8/3p4/3K4 w - - 0 1", // bare kings and a pawn
    };
    std::vector<TNamedPosition> result;
    for (const char* fen : fens) result.push_back({fen, FromFen(fen)});
    return result;
}

std::vector<TNamedPosition> OddPositions() {
    struct TEdit {
        const char* Name;
        const char* Fen;
        TPoint At;
        TChessSquare Value;
    };
    // White moves in each FEN, so (4, 0) is E1 and colour 1 is White. An empty Value clears the
    // square. The third edit puts its king on D4 in place of the black knight; the last puts one
    // on A7, on the open file of the rook on A1, while the king on E8 is not attacked.
    const TEdit edits[] = {
        {"no king to move", "r3k2r/pppq1ppp/8/8/3n4/8/PPP2PPP/R3K2R w KQkq - 0 1", {4, 0}, {}},
        {"no king to reply", "r3k2r/pppq1ppp/8/8/3n4/8/PPP2PPP/R3K2R w KQkq - 0 1", {4, 7}, {}},
        {"two kings to move",
         "r3k2r/pppq1ppp/8/8/3n4/8/PPP2PPP/R3K2R w KQkq - 0 1",
         {3, 3},
         {cpKing, 1}},
        {"two kings to reply",
         "r3k2r/pppq1ppp/8/8/3n4/8/PPP2PPP/R3K2R w KQkq - 0 1",
         {2, 4},
         {cpKing, 0}},
        {"two kings, one attacked", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", {0, 6}, {cpKing, 0}},
    };
    std::vector<TNamedPosition> result;
    for (const TEdit& e : edits) {
        TChessPosition p = FromFen(e.Fen);
        p.SetSquare(e.At, e.Value);
        result.push_back({e.Name, p});
        // Flipping trades the sides, so a king missing from the mover is then missing from the
        // side to reply. The name still describes the board before the flip.
        TChessPosition flipped = p;
        flipped.Flip();
        result.push_back({std::string(e.Name) + ", flipped", flipped});
    }
    return result;
}

std::vector<TNamedPosition> RandomGamePositions(int Games, int Plies, unsigned Seed) {
    // One generator serves all games, so another value of Plies can alter the games after the
    // first. The standard fixes the numbers of mt19937 but not those of uniform_int_distribution,
    // so another standard library may give other games for the same Seed.
    std::mt19937 rng(Seed);
    std::vector<TNamedPosition> result;
    for (int game = 0; game < Games; ++game) {
        TChessThinker thinker;
        for (int ply = 0; ply < Plies; ++ply) {
            // Recorded before the moves are looked up, so a final mate or stalemate is in the list
            // too.
            result.push_back({"random game " + std::to_string(game) + " ply " + std::to_string(ply),
                              thinker.Position});
            thinker.LegalMoves();
            // Must come before the draw: with no moves, size() - 1 would wrap round to the largest
            // size_t.
            if (thinker.Moves.empty()) break;
            const auto pick =
                std::uniform_int_distribution<std::size_t>(0, thinker.Moves.size() - 1)(rng);
            thinker.Position.MakeMove(thinker.Moves[pick]);
            // The side to move has to be colour 1, so the board is turned after each move. The
            // picked move belongs to the unturned board, so MakeMove comes first.
            thinker.Position.Flip();
        }
    }
    return result;
}
