// SPDX-License-Identifier: GPL-3.0-or-later
// The engine conversation as plain text: answer windows, move texts and move lines.
#include <gtest/gtest.h>

#include "CraftyReply.h"

namespace {

// Ends in LF on purpose, since the code sequence without the line feed is no end of an answer in
// the EscWithoutLf case below. Keep it above the tables that append it: objects at namespace scope
// in one file are initialised from top to bottom.
const std::string Reset = "\x1b[0m\n";

struct TWindowCase {
    const char* Name;
    std::string Output;
    std::string Window;
};

// GoogleTest finds this overload through the namespace of the type and uses it to show the
// parameter. Without it the raw bytes of the struct would be printed.
void PrintTo(const TWindowCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ReplyWindowTest : public ::testing::TestWithParam<TWindowCase> {};

TEST_P(ReplyWindowTest, TakesTheNineCharactersBeforeTheBlank) {
    const TWindowCase& testCase = GetParam();
    // Position of the first ESC, which ReplyWindow counts back from. With two answers in the
    // output (FirstEndCounts) the earlier one is therefore the one cut out.
    const std::size_t esc = testCase.Output.find(Reset);
    // Stops the test when a case lacks the ending, so that npos is not passed on as a position.
    ASSERT_NE(esc, std::string::npos);
    EXPECT_EQ(ReplyWindow(testCase.Output, esc), testCase.Window);
}

// In "Black(1): e7e5 " the ESC stands at 15, so the window is characters 5 to 13, "(1): e7e5".
// ExactlyTen has the ESC at 10 and starts at 0. ShortOutput has it at 5: the start stays at 0 and
// the nine characters run on into the escape code. The names become part of the test names, so
// they must be unique and hold only letters, digits and underscores.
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

struct TScanCase {
    const char* Name;
    std::string Output;
    TReplyKind Kind;
    std::string Text;
};

void PrintTo(const TScanCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// A thinking line that ends in a bare CR. A CR alone also ends an answer line (AnswerWithCrOnly),
// so a7a6 here has to be passed over for lack of the prompt, not for lack of a line end.
const std::string Search =
    "         15     1.01/3.00     9/20*  1. ... a7a6    (2.0Mnps)             \r";
const std::string Variation = "         15->   1.02/3.00     0.18   1. ... Nb8c6 2. Ng1f3 e7e5\n";
// Begins with the same prompt as a refusal and runs over two lines, so a prompt alone must not
// make the text after it a refusal.
const std::string Notice = "White(2): NOTICE:  new command not implemented, please exit and\n"
                           "restart crafty to re-initialize everything for a new game\n";

// An answer counts once its line is ended by LF, CR or the escape code. Without an end it is None,
// as more of the move may follow: "e2e1" could still become "e2e1=Q+". The scan does not judge the
// move itself, so zz99 is an answer. EscAfterNoMove is an Answer with empty text, which is not the
// same as None.
const TScanCase ScanCases[] = {
    {"TodaysAnswer",
     "White(1): time limit 3.00 (3.00)\n" + Search + Variation +
         "Black(1): Nb8c6\n              time used:   3.01\nWhite(2): ",
     TReplyKind::Answer, "Nb8c6"},
    {"CrLfAnswer", "Black(3): e5xd4\r\n", TReplyKind::Answer, "e5xd4"},
    {"TrailingBlanks", "Black(3): Ng8f6  \n", TReplyKind::Answer, "Ng8f6"},
    {"EscAnswer", "Black(1): e7e5 " + Reset, TReplyKind::Answer, "e7e5"},
    {"EscBeforeLine", "Black(1): d7d5 " + Reset + "Black(1): e7e5\n", TReplyKind::Answer, "d7d5"},
    {"LineBeforeEsc", "Black(1): e7e5\nBlack(2): d7d5 " + Reset, TReplyKind::Answer, "e7e5"},
    {"Castling", "Black(5): O-O-O\n", TReplyKind::Answer, "O-O-O"},
    {"Promotion", "Black(40): e2e1=Q+\n", TReplyKind::Answer, "e2e1=Q+"},
    {"ResignationThenMove", "1-0 {Black resigns}\nBlack(20): Qd8xd1\n", TReplyKind::Answer,
     "Qd8xd1"},
    {"GarbageMove", "Black(1): zz99\n", TReplyKind::Answer, "zz99"},
    {"Refusal", "White(2): Illegal move: e2e4\nWhite(2): ", TReplyKind::Refusal,
     "Illegal move: e2e4"},
    {"RefusalAfterNotice", Notice + "White(2): Illegal move: e2e4\nWhite(2): ", TReplyKind::Refusal,
     "Illegal move: e2e4"},
    {"RefusalOfTheBridge", "Illegal move: e2e5 (not legal)\r\n", TReplyKind::Refusal,
     "Illegal move: e2e5 (not legal)"},
    {"AnswerWithCrOnly", "Black(1): Nb8c6\r", TReplyKind::Answer, "Nb8c6"},
    {"AnswerEndedByBareCr", "Black(1): e7e5\rWhite(2): ", TReplyKind::Answer, "e7e5"},
    {"EscWithCrLf", "Black(1): e7e5 \x1b[0m\r\n", TReplyKind::Answer, "e7e5"},
    {"EscRightAfterTheMove", "Black(1): e7e5\x1b[0m\n", TReplyKind::Answer, "e7e5"},
    {"BoldMove", "Black(1): \x1b[1me7e5\x1b[0m\n", TReplyKind::Answer, "e7e5"},
    {"BoldLine", "\x1b[1mBlack(12): Ng8f6\x1b[0m \n", TReplyKind::Answer, "Ng8f6"},
    {"WindowWithoutAPrompt", "move is: e7e5 \x1b[0m\n", TReplyKind::Answer, "e7e5"},
    {"ZeroCastling", "Black(5): 0-0\n", TReplyKind::Answer, "0-0"},
    {"PromptOnly", "White(1): ", TReplyKind::None, ""},
    {"AnswerWithoutLineEnd", "White(1): Black(1): Nb8c6", TReplyKind::None, ""},
    {"SearchAndVariation", Search + Search + Variation, TReplyKind::None, ""},
    {"Results", "0-1 {White mates}\n1-0 {Black resigns}\n", TReplyKind::None, ""},
    {"NoticeAlone", Notice + "White(2): ", TReplyKind::None, ""},
    {"NoMoveNumber", "Black(): e7e5\n", TReplyKind::None, ""},
    {"TwoWords", "Black(1): e7e5 e2e4\n", TReplyKind::None, ""},
    {"IllegalInsideALine", "note: Illegal move: e2e4\n", TReplyKind::None, ""},
    {"EscWithoutLf", "Black(1) e7e5 \x1b[0m\r", TReplyKind::None, ""},
    {"EscAfterNoMove", "Black(1): \x1b[0m\n", TReplyKind::Answer, ""},
};

// The parameterized tests run under the suite name Cases/ScanReplyTest, apart from the plain TEST
// cases that share the name and do not use this fixture.
class ScanReplyTest : public ::testing::TestWithParam<TScanCase> {};

// An answer that carries a move number belongs to that move: a stale one, left in the pipe
// or sent unasked, counts for nothing in either form, and the awaited one after it is found.
TEST(ScanReplyTest, AnAnswerWithAnotherMoveNumberIsStale) {
    // The number is compared as a whole, so 12 does not pass for 2, and one of twenty digits, too
    // large for an int, simply does not match. An awaited number of 0 takes any answer, and an
    // answer that shows no number, as in the last row, is taken whatever is awaited.
    const struct {
        const char* Output;
        int Number;
        TReplyKind Kind;
        const char* Text;
    } cases[] = {
        {"Black(1): g8f6\nBlack(2): d7d6\n", 2, TReplyKind::Answer, "d7d6"},
        {"Black(1): g8f6\n", 2, TReplyKind::None, ""},
        {"Black(1): g8f6 \x1b[0m\n", 2, TReplyKind::None, ""},
        {"Black(12): g8f6\n", 2, TReplyKind::None, ""},
        {"Black(99999999999999999999): g8f6\n", 2, TReplyKind::None, ""},
        {"Black(1): g8f6\n", 0, TReplyKind::Answer, "g8f6"},
        {"Black(1): g8f6\n", 1, TReplyKind::Answer, "g8f6"},
        {"engine): g8f6 \x1b[0m\n", 2, TReplyKind::Answer, "g8f6"},
    };
    for (const auto& testCase : cases) {
        // A fresh point for each output: the scan moves it forward, and a used one would carry a
        // position from another text.
        TScanPoint at;
        const TReplyScan found = ScanReply(testCase.Output, at, {"", testCase.Number});
        EXPECT_EQ(found.Kind, testCase.Kind) << testCase.Output;
        EXPECT_EQ(found.Text, testCase.Text) << testCase.Output;
    }
}

TEST(ScanReplyTest, ARefusalCountsWhenItNamesTheMoveSent) {
    // With no move given, the first refusal counts. With e2e5 the "alarm off" line is passed over
    // for the second one, which stands behind a prompt. With d2d4 neither names the move sent and
    // the text stays empty.
    const std::string output = "Illegal move: alarm off\nWhite(2): Illegal move: e2e5\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "Illegal move: alarm off"}, {"e2e5", "Illegal move: e2e5"}, {"d2d4", ""}};
    for (const auto& [Sent, Text] : cases) {
        TScanPoint at;
        EXPECT_EQ(ScanReply(output, at, {Sent}).Text, Text) << Sent;
    }
}

TEST_P(ScanReplyTest, FindsTheFirstAnswerOrRefusal) {
    const TScanCase& testCase = GetParam();
    TScanPoint at;
    // Without the third argument no move number or sent move is demanded, so cases numbered 1, 5
    // or 40 all count.
    const TReplyScan found = ScanReply(testCase.Output, at);
    EXPECT_EQ(found.Kind, testCase.Kind);
    EXPECT_EQ(found.Text, testCase.Text);
}

// Output arrives in pieces: whatever the cut, a scan of the first piece that goes on over
// the whole output finds what one scan of the whole finds, and the first piece alone finds
// nothing else.
TEST_P(ScanReplyTest, GivesTheSameResultWhereverTheOutputIsCut) {
    const std::string& output = GetParam().Output;
    TScanPoint at;
    const TReplyScan whole = ScanReply(output, at);
    // Both ends are included: at 0 the first piece is empty, and at the full size the second scan
    // gets nothing new and must still agree.
    for (std::size_t cut = 0; cut <= output.size(); ++cut) {
        TScanPoint resume;
        const TReplyScan first = ScanReply(output.substr(0, cut), resume);
        // The point stays valid for the whole output because the first piece is a prefix of it. A
        // result from the first piece is kept as it is, so an answer told too early, such as
        // "e2e1" from a cut "e2e1=Q+", differs from the whole scan and fails.
        const TReplyScan then = first.Kind == TReplyKind::None ? ScanReply(output, resume) : first;
        EXPECT_EQ(then.Kind, whole.Kind) << "cut at " << cut;
        EXPECT_EQ(then.Text, whole.Text) << "cut at " << cut;
    }
}

// Every row goes through both parameterized tests, so a new row is also tried at each cut.
INSTANTIATE_TEST_SUITE_P(Cases, ScanReplyTest, ::testing::ValuesIn(ScanCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TTextCase {
    const char* Window;
    const char* Text;
};

// The quotes make an empty window or a leading blank visible.
void PrintTo(const TTextCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Window << '"';
}

class ReplyMoveTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ReplyMoveTextTest, SkipsTheColonAndTheBlank) {
    EXPECT_EQ(ReplyMoveText(GetParam().Window), GetParam().Text);
}

// A move of eight characters such as "e2xd1=Q+" fills the window of nine but for the blank, so the
// colon is lost and only the blank is skipped. A window with nothing after the colon, or too
// short, gives empty text.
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
    const TChessMove move = ParseReplyMove(GetParam().Text);
    EXPECT_EQ(move, GetParam().Move) << GetParam().Text << " gave (" << move.FromX << ","
                                     << move.FromY << ")->(" << move.ToX << "," << move.ToY << ")";
}

// Files count from a = 0 and rows from the eighth rank = 0, so y is 8 minus the rank: e7e5 is
// (4,1) to (4,3). Castling is the king's own move, from x 4 to 6 or 2. Piece letters, captures,
// checks and the promotion piece leave no trace in the move. Text too short for two squares gives
// the fixed move (0,0) to (1,1).
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseReplyMoveTest,
    ::testing::Values(TParseCase{"e7e5", {4, 1, 4, 3, 0}}, TParseCase{"Ng8-f6", {6, 0, 5, 2, 0}},
                      TParseCase{"Qd8xh4#", {3, 0, 7, 4, 0}},
                      TParseCase{"Ke8-d7+", {4, 0, 3, 1, 0}}, TParseCase{"O-O+", {4, 0, 6, 0, 0}},
                      TParseCase{"O-O", {4, 0, 6, 0, 0}}, TParseCase{"O-O-O", {4, 0, 2, 0, 0}},
                      TParseCase{"O-O-O#", {4, 0, 2, 0, 0}}, TParseCase{"0-0", {4, 0, 6, 0, 0}},
                      TParseCase{"0-0-0+", {4, 0, 2, 0, 0}}, TParseCase{"e2e1q", {4, 6, 4, 7, 0}},
                      TParseCase{"e2e1=Q", {4, 6, 4, 7, 0}}, TParseCase{"e2e1=Q+", {4, 6, 4, 7, 0}},
                      TParseCase{"d2xe1=N#", {3, 6, 4, 7, 0}}, TParseCase{"b2a1Q", {1, 6, 0, 7, 0}},
                      TParseCase{"e5", {0, 0, 1, 1, 0}}, TParseCase{"", {0, 0, 1, 1, 0}},
                      TParseCase{"Q+#", {0, 0, 1, 1, 0}}));

TEST(ReplyPromotionTest, NamesThePieceOfAPromotionOnly) {
    // The piece comes back in lower case, whichever form it was written in, and a trailing + or #
    // is ignored. A leading piece letter, as in Qd8h4#, is no promotion, and "e2e1=" without a
    // piece gives 0.
    const std::pair<const char*, char> cases[] = {
        {"g2h1n", 'n'},    {"g2h1=N", 'n'}, {"g2h1r", 'r'}, {"g2xh1=B+", 'b'}, {"b2a1q", 'q'},
        {"b2xa1=Q#", 'q'}, {"e7e5", 0},     {"Nb8c6", 0},   {"Ng8f6+", 0},     {"O-O", 0},
        {"Qd8h4#", 0},     {"e2e1=", 0},    {"", 0},
    };
    for (const auto& [text, piece] : cases) EXPECT_EQ(ReplyPromotion(text), piece) << text;
}

TEST(OnBoardTest, RejectsAnyCoordinateOffTheBoard) {
    EXPECT_TRUE(OnBoard({0, 0, 7, 7, 0}));
    // The scan passes zz99 on as an answer, so this check is what tells that its squares do not
    // exist.
    EXPECT_FALSE(OnBoard(ParseReplyMove("zz99")));
    EXPECT_FALSE(OnBoard({-1, 0, 0, 0, 0}));
    EXPECT_FALSE(OnBoard({0, 8, 0, 0, 0}));
    EXPECT_FALSE(OnBoard({0, 0, 0, -3, 0}));
}

TEST(CraftyMoveTimeTest, ReadsTheSecondsOfAnStLine) {
    using std::chrono::milliseconds;
    // Seconds may have a fraction: 0.05 becomes 50 ms. Zero, negative and unfinished values give
    // no time. The nan and inf rows matter because the usual C and C++ number parsers accept both
    // words, so a successful parse alone is not enough.
    const std::pair<const char*, std::optional<milliseconds>> cases[] = {
        {"st 3", milliseconds(3000)},   {"st 0.05", milliseconds(50)},
        {"st 20", milliseconds(20000)}, {"st 1.5", milliseconds(1500)},
        {"st", std::nullopt},           {"st ", std::nullopt},
        {"st 0", std::nullopt},         {"st -1", std::nullopt},
        {"st x", std::nullopt},         {"st 3s", std::nullopt},
        {"sd 3", std::nullopt},         {"new", std::nullopt},
        {"st nan", std::nullopt},       {"st inf", std::nullopt}};
    for (const auto& [Line, Time] : cases) EXPECT_EQ(MoveTimeOf(Line), Time) << Line;
}

} // namespace
