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

// Recounts with Perft the leaves of each position in a data file and compares them with the count
// given there. ReadCases turns the lines into cases, and CheckFile runs them for one file.
struct TPerftCase {
    std::string Fen;
    int Depth = 0;
    std::uint64_t Count = 0;
};

// Reads "<fen> ; <depth> ; <count>" lines; '#' lines are comments.
std::vector<TPerftCase> ReadCases(const std::string& Path) {
    std::ifstream in(Path);
    EXPECT_TRUE(in.good()) << "cannot read " << Path;
    std::vector<TPerftCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        TPerftCase c;
        std::string depth, count;
        std::getline(fields, c.Fen, ';');
        std::getline(fields, depth, ';');
        std::getline(fields, count, ';');
        // The number conversions skip the space after the semicolon and stop at the one behind the
        // digits; a field without a number throws and fails the test.
        c.Depth = std::stoi(depth);
        c.Count = std::stoull(count);
        cases.push_back(c);
    }
    return cases;
}

void CheckFile(const std::string& Name) {
    const auto cases = ReadCases(std::string(CHESS_TEST_DATA) + "/" + Name);
    // Without this an unreadable or empty file would leave the loop nothing to compare.
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases)
        EXPECT_EQ(Perft(FromFen(c.Fen), c.Depth), c.Count) << c.Fen << " depth " << c.Depth;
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
