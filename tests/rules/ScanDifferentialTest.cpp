// SPDX-License-Identifier: GPL-3.0-or-later
// The rules against their square-by-square reading (ScanRules): the same
// pseudo-legal moves in the same order with the same Capture flags, the same
// check answer and the same legal moves, on every position of the perft
// reference file walked two plies deep, and on random games.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ChessThinker.h"
#include "Perft.h"
#include "ScanRules.h"
#include "TestPositions.h"

namespace {

TChessMoveArray ScanPseudo(const TChessPosition& P) {
    TChessMoveArray moves;
    ScanRules::GenerateMoves(P, [&](const TChessMove& M) { moves.push_back(M); });
    return moves;
}

TChessMoveArray ScanLegal(const TChessPosition& P) {
    const ScanRules::TLegalityTest test(P);
    TChessMoveArray moves;
    ScanRules::GenerateMoves(P, [&](const TChessMove& M) {
        if (test.IsLegal(M)) moves.push_back(M);
    });
    return moves;
}

// Compares one position; returns its legal moves.
TChessMoveArray Compare(const TChessPosition& P, const std::string& Where) {
    TChessThinker t;
    t.Position.Assign(P);
    t.GenerateMoves();
    EXPECT_EQ(t.Moves, ScanPseudo(P)) << Where;
    EXPECT_EQ(t.InCheck(), ScanRules::InCheck(P)) << Where;
    t.FilterLegal();
    EXPECT_EQ(t.Moves, ScanLegal(P)) << Where;
    EXPECT_EQ(t.Position, P) << Where;
    EXPECT_EQ(Perft(P, 1), t.Moves.size()) << Where;
    return t.Moves;
}

// The FEN lines of the perft reference file.
std::vector<std::string> ReferenceFens() {
    std::ifstream in(std::string(CHESS_TEST_DATA) + "/perft_queen_only.txt");
    std::vector<std::string> fens;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string fen = line.substr(0, line.find(';'));
        if (fens.empty() || fens.back() != fen) fens.push_back(fen);
    }
    return fens;
}

TEST(ScanDifferential, ReferencePositionsTwoPliesDeep) {
    const auto fens = ReferenceFens();
    ASSERT_GT(fens.size(), 20u);
    long compared = 0;
    for (const std::string& fen : fens) {
        const TChessPosition root = FromFen(fen);
        for (const TChessMove& m : Compare(root, fen)) {
            TChessPosition child = root;
            child.MakeMove(m);
            child.Flip();
            const std::string where = fen + " " + TChessPosition::MoveToText(m);
            for (const TChessMove& r : Compare(child, where)) {
                TChessPosition grandchild = child;
                grandchild.MakeMove(r);
                grandchild.Flip();
                Compare(grandchild, where + " " + TChessPosition::MoveToText(r));
                ++compared;
            }
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(compared, 10000);
}

struct TLcg {
    std::uint32_t State;
    std::uint32_t Next(std::uint32_t N) {
        State = State * 1664525u + 1013904223u;
        return std::uint32_t((std::uint64_t(State) * N) >> 32);
    }
};

// Random play keeps odd positions coming: promotions, several queens, bare kings.
TEST(ScanDifferential, RandomGames) {
    TLcg random{2024};
    long compared = 0;
    for (const std::string& fen : ReferenceFens()) {
        for (int game = 0; game < 3; ++game) {
            TChessPosition p = FromFen(fen);
            for (int ply = 0; ply < 120; ++ply) {
                const auto legal = Compare(p, fen + " game " + std::to_string(game) + " ply " +
                                                  std::to_string(ply));
                ++compared;
                if (legal.empty() || HasFailure()) break;
                p.MakeMove(legal[random.Next(std::uint32_t(legal.size()))]);
                p.Flip();
            }
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(compared, 5000);
}

} // namespace
