// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation's own game: the one the engine's set-up gives it, and where it goes from there.
#include <gtest/gtest.h>

#include "CraftyConversation.h"
#include "DriverSupport.h"
#include "TestSupport.h"

namespace {

// White's c-pawn about to promote, at move 41; Black's b-pawn likewise.
const std::string Promoting = "6Nk/2P2K2/6P1/8/8/8/1p6/8 w - - 0 41";
const std::string Notice = "NOTICE:  new command not implemented, please exit and\n";

struct TSetupCase {
    const char* Name;
    // The lines the set-up adds to the driver's own.
    std::vector<std::string> Added;
    // The line of the user's c7c8 at a start, and the number of the answer it awaits.
    const char* Line;
    int Number;
};

void PrintTo(const TSetupCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class CraftySetupGameTest : public ::testing::TestWithParam<TSetupCase> {};

// Each start follows the set-up's last readable "setboard" with White to move: the pawn on
// c7 promotes with its piece and the answer carries the FEN's move number; after moves, a
// fresh start is back there. Without such a line the game is the initial one.
TEST_P(CraftySetupGameTest, EachStartPlaysFromTheSetUpsPosition) {
    TCraftySettings settings;
    for (const std::string& line : GetParam().Added) settings.Setup.push_back(line);
    TCraftyConversation talk(settings.Setup);
    for (int start = 0; start < 2; ++start) {
        talk.Restarted();
        EXPECT_EQ(talk.MoveLine(Coordinates("c7c8")), GetParam().Line) << start;
        EXPECT_EQ(talk.Awaited().Number, GetParam().Number) << start;
        talk.MoveLine(Coordinates("g8f6"));
    }
    // "new" gives the initial game, whatever the set-up.
    talk.NewGameLine();
    EXPECT_EQ(talk.MoveLine(Coordinates("e2e4")), "e2e4");
    EXPECT_EQ(talk.Awaited().Number, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftySetupGameTest,
    ::testing::Values(
        TSetupCase{"None", {}, "c7c8", 1},
        TSetupCase{"SetBoard", {"setboard " + Promoting}, "c7c8q", 41},
        TSetupCase{"TheLastCounts",
                   {"setboard " + Promoting, "setboard 4k3/2P5/8/8/8/8/8/4K3 w - - 0 7"},
                   "c7c8q",
                   7},
        TSetupCase{"BlackToMove", {"setboard 6Nk/2P2K2/6P1/8/8/8/1p6/8 b - - 0 41"}, "c7c8", 1},
        TSetupCase{"Unreadable", {"setboard 6Nk/2P2K2 w"}, "c7c8", 1},
        TSetupCase{"NotAtTheLineStart", {"echo setboard " + Promoting}, "c7c8", 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The engine's answer in a set-up game is taken by the FEN's move number and played on its
// board: the pawn's promotion there is a queen.
TEST(CraftyConversationTest, AnAnswerInASetUpGameIsReadByItsMoveNumber) {
    TCraftyConversation talk(FromPosition(Promoting).Setup);
    talk.Restarted();
    talk.MoveLine(Coordinates("c7c8"));
    talk.Receive("Black(1): a7a6\nBlack(41): b2b1n\n");
    const TReplyScan found = talk.Scan();
    ASSERT_EQ(found.Kind, TReplyKind::Answer);
    EXPECT_EQ(talk.Answer(found.Text), (TChessMove{1, 6, 1, 7, 0}));
    // The engine made a knight, the game a queen: the game's position goes out next.
    EXPECT_EQ(talk.ResyncLine(), "setboard 2Q3Nk/5K2/6P1/8/8/8/8/1q6 w - - 0 42");
}

// An engine set up on another position has begun a game: once it is known to refuse "new",
// a new game starts it afresh rather than sending "new" that would leave it there.
TEST(CraftyConversationTest, ASetUpPositionIsAGameBegun) {
    for (const bool setBoard : {false, true}) {
        TCraftyConversation talk(setBoard ? FromPosition(Promoting).Setup
                                          : TCraftySettings{}.Setup);
        talk.Restarted();
        talk.Receive(Notice);
        EXPECT_EQ(talk.FreshStartDue(true), setBoard) << setBoard;
        EXPECT_FALSE(talk.FreshStartDue(false)) << setBoard;
    }
}

} // namespace
