// SPDX-License-Identifier: GPL-3.0-or-later
// The engine conversation as plain text: answer windows, move texts and move lines.
#include <gtest/gtest.h>

#include "CraftyReply.h"

namespace {

const std::string Reset = "\x1b[0m\n";

struct TWindowCase {
    const char* Name;
    std::string Output;
    std::string Window;
};

void PrintTo(const TWindowCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ReplyWindowTest : public ::testing::TestWithParam<TWindowCase> {};

TEST_P(ReplyWindowTest, TakesTheNineCharactersBeforeTheBlank) {
    const TWindowCase& Case = GetParam();
    const std::size_t Esc = FindReplyEnd(Case.Output);
    ASSERT_NE(Esc, std::string::npos);
    EXPECT_EQ(ReplyWindow(Case.Output, Esc), Case.Window);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyWindowTest,
    ::testing::Values(TWindowCase{"Announcement", "Black(1): e7e5 " + Reset, "(1): e7e5"},
                      TWindowCase{"Knight", "noise\nBlack(12): Ng8-f6 " + Reset, "): Ng8-f6"},
                      TWindowCase{"FirstEndCounts",
                                  "Black(1): e7e5 " + Reset + "Black(2): d7d5 " + Reset,
                                  "(1): e7e5"},
                      TWindowCase{"ShortOutput", "e7e5 " + Reset, "e7e5 \x1b[0m"},
                      TWindowCase{"ExactlyTen", "12345e7e5 " + Reset, "12345e7e5"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FindReplyEndTest, NeedsAllFiveBytes) {
    EXPECT_EQ(FindReplyEnd("Black(1): e7e5 \x1b[0m"), std::string::npos);
    EXPECT_EQ(FindReplyEnd("Black(1): e7e5 \x1b[0m\r\n"), std::string::npos);
    EXPECT_EQ(FindReplyEnd("ab\x1b[0m\n"), 2u);
}

struct TTextCase {
    const char* Window;
    const char* Text;
};

void PrintTo(const TTextCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Window << '"';
}

class ReplyMoveTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ReplyMoveTextTest, SkipsTheColonAndTheBlank) {
    EXPECT_EQ(ReplyMoveText(GetParam().Window), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplyMoveTextTest,
                         ::testing::Values(TTextCase{"(1): e7e5", "e7e5"},
                                           TTextCase{"): Ng8-f6", "Ng8-f6"},
                                           TTextCase{" e2xd1=Q+", "e2xd1=Q+"},
                                           TTextCase{"abc:", ""}, TTextCase{"x", ""},
                                           TTextCase{"", ""}));

struct TParseCase {
    const char* Text;
    TChessMove Move;
};

void PrintTo(const TParseCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Text << '"';
}

class ParseReplyMoveTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseReplyMoveTest, GivesTheMoveInTheFlippedOrientation) {
    const TChessMove Move = ParseReplyMove(GetParam().Text);
    EXPECT_EQ(Move, GetParam().Move) << GetParam().Text << " gave (" << Move.FromX << ","
                                     << Move.FromY << ")->(" << Move.ToX << "," << Move.ToY << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseReplyMoveTest,
    ::testing::Values(TParseCase{"e7e5", {4, 1, 4, 3, 0}}, TParseCase{"Ng8-f6", {6, 0, 5, 2, 0}},
                      TParseCase{"Qd8xh4#", {3, 0, 7, 4, 0}},
                      TParseCase{"Ke8-d7+", {4, 0, 3, 1, 0}}, TParseCase{"O-O+", {4, 0, 6, 0, 0}},
                      TParseCase{"O-O", {4, 0, 6, 0, 0}}, TParseCase{"O-O-O", {4, 0, 2, 0, 0}},
                      TParseCase{"O-O-O#", {4, 0, 2, 0, 0}}, TParseCase{"e2e1q", {4, 6, 4, 7, 0}},
                      TParseCase{"e2e1=Q", {4, 6, 4, 7, 0}}, TParseCase{"e2e1=Q+", {4, 6, 4, 7, 0}},
                      TParseCase{"d2xe1=N#", {3, 6, 4, 7, 0}}, TParseCase{"b2a1Q", {1, 6, 0, 7, 0}},
                      TParseCase{"e5", {0, 0, 1, 1, 0}}, TParseCase{"", {0, 0, 1, 1, 0}},
                      TParseCase{"Q+#", {0, 0, 1, 1, 0}}));

TEST(OnBoardTest, RejectsAnyCoordinateOffTheBoard) {
    EXPECT_TRUE(OnBoard({0, 0, 7, 7, 0}));
    EXPECT_FALSE(OnBoard(ParseReplyMove("zz99")));
    EXPECT_FALSE(OnBoard({-1, 0, 0, 0, 0}));
    EXPECT_FALSE(OnBoard({0, 8, 0, 0, 0}));
    EXPECT_FALSE(OnBoard({0, 0, 0, -3, 0}));
}

TEST(CraftyMoveTimeTest, ReadsTheSecondsOfAnStLine) {
    using std::chrono::milliseconds;
    const std::pair<const char*, std::optional<milliseconds>> Cases[] = {
        {"st 3", milliseconds(3000)},   {"st 0.05", milliseconds(50)},
        {"st 20", milliseconds(20000)}, {"st 1.5", milliseconds(1500)},
        {"st", std::nullopt},           {"st ", std::nullopt},
        {"st 0", std::nullopt},         {"st -1", std::nullopt},
        {"st x", std::nullopt},         {"st 3s", std::nullopt},
        {"sd 3", std::nullopt},         {"new", std::nullopt},
        {"st nan", std::nullopt},       {"st inf", std::nullopt}};
    for (const auto& [Line, Time] : Cases) EXPECT_EQ(MoveTimeOf(Line), Time) << Line;
}

TEST(EngineMoveTextTest, WritesCoordinatesAndThePromotion) {
    EXPECT_EQ(EngineMoveText({6, 0, 5, 2, 0}, false), "g1f3");
    EXPECT_EQ(EngineMoveText({4, 6, 4, 4, 1}, false), "e7e5");
    EXPECT_EQ(EngineMoveText({4, 6, 4, 7, 0}, true), "e7e8q");
}

} // namespace
