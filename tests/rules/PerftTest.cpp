// SPDX-License-Identifier: GPL-3.0-or-later
// Leaf counts of the legal move tree against counts made independently of this
// program (queen-only promotions), from tests/data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Perft.h"
#include "TestPositions.h"

namespace {

// Reads test cases from a data file, turns each FEN into a position and compares Perft at the
// given depth with the stored count.
struct PerftCase {
    std::string fen;
    int depth = 0;
    std::uint64_t count = 0;
};

// Reads "<fen> ; <depth> ; <count>" lines; '#' lines are comments.
std::vector<PerftCase> ReadCases(const std::string& path) {
    std::ifstream in(path);
    // A gtest ASSERT cannot be used in a function that returns a value, so an unreadable file goes
    // on to give an empty list, which CheckFile stops on.
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::vector<PerftCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        PerftCase c;
        std::string depth, count;
        std::getline(fields, c.fen, ';');
        std::getline(fields, depth, ';');
        std::getline(fields, count, ';');
        // The conversions skip the blank after ';' and stop at one behind the number; a line with
        // a field missing throws.
        c.depth = std::stoi(depth);
        c.count = std::stoull(count);
        cases.push_back(c);
    }
    return cases;
}

void CheckFile(const std::string& name) {
    const auto cases = ReadCases(std::string(CHESS_TEST_DATA) + "/" + name);
    // Without this an empty list would pass, since the loop would check nothing.
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases)
        EXPECT_EQ(Perft(FromFen(c.fen), c.depth), c.count) << c.fen << " depth " << c.depth;
}

TEST(Perft, MatchesIndependentCounts) {
    CheckFile("perft_queen_only.txt");
}

TEST(Perft, MatchesIndependentDeepCounts) {
#ifdef CHESS_SANITIZED_BUILD
    GTEST_SKIP() << "the deep counts run in the normal build only";
#else
    CheckFile("perft_queen_only_deep.txt");
#endif
}

} // namespace
