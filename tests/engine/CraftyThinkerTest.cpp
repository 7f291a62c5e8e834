// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driver against a scripted fake engine at crafty/crafty in a temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QTimer>

#include "CraftyThinker.h"
#include "TestSupport.h"

namespace {

// The fake engine: logs every raw input line to input.log, exits on "quit", answers each
// move line through the shell function reply (with $n counting moves) and every other
// line through other. The test adds the two functions.
const std::string FakePrologue = R"sh(#!/bin/sh
echo $$ > engine.pid
cr=$(printf '\r')
n=0
announce() { printf 'Black(%d): %s \033[0m\n' "$n" "$1"; }
replies() { announce "$(sed -n "${n}p" replies.txt)"; }
)sh";

const std::string FakeLoop = R"sh(
while IFS= read -r raw; do
  printf '%s\n' "$raw" >> input.log
  line=${raw%"$cr"}
  case "$line" in
    quit) quit ;;
    [a-h][1-8][a-h][1-8]*) n=$((n+1)); reply ;;
    *) other "$line" ;;
  esac
done
)sh";

const std::string SetupLines[] = {"log off",    "hash 64m",  "egtb",         "st 3",
                                  "ponder off", "alarm off", "draw nooffer", "output long"};

class CraftyThinkerTest : public ::testing::Test {
  protected:
    TTempFolder Folder;
    TFolderGuard Here{Folder.Path()};
    TChessPosition Ignored;

    // Places the fake engine with the given shell functions (reply, other, quit may be left out).
    void Fake(const std::string& Functions, const std::string& Replies = "") {
        std::string Defaults;
        if (Functions.find("reply()") == std::string::npos) Defaults += "reply() { replies; }\n";
        if (Functions.find("other()") == std::string::npos) Defaults += "other() { :; }\n";
        if (Functions.find("quit()") == std::string::npos) Defaults += "quit() { exit 0; }\n";
        WriteFile(Folder / "crafty/crafty", FakePrologue + Defaults + Functions + FakeLoop, true);
        WriteFile(Folder / "replies.txt", Replies);
    }

    std::vector<std::string> Input() const { return SplitAtLf(ReadFile(Folder / "input.log")); }
    pid_t EnginePid() const { return ReadPid(Folder / "engine.pid"); }

    // Sends the user's moves, reading each answer; returns the last answer.
    TChessMove Play(TCraftyThinker& Engine, const std::vector<std::string>& Moves) {
        TChessMove Reply;
        for (const std::string& Move : Moves) {
            Engine.SendMove(Coordinates(Move));
            Engine.ReadReply(Ignored, Reply);
        }
        return Reply;
    }
};

TEST_F(CraftyThinkerTest, SetsUpPlaysAndQuits) {
    Fake("", "e7e5\n");
    pid_t Pid = 0;
    {
        TCraftyThinker Engine;
        Engine.NewGame();
        Engine.SendMove(Coordinates("e2e4"));
        TChessMove Reply{9, 9, 9, 9, 1};
        Engine.ReadReply(Ignored, Reply);
        EXPECT_EQ(Reply, (TChessMove{4, 1, 4, 3, 1}));
        Pid = EnginePid();
        EXPECT_TRUE(ProcessExists(Pid));
    }
    std::vector<std::string> Expected;
    for (const std::string& Command : SetupLines) Expected.push_back(Command + "\r");
    Expected.push_back("new\r");
    Expected.push_back("e2e4\r");
    Expected.push_back("quit\r");
    EXPECT_EQ(Input(), Expected);
    EXPECT_FALSE(ProcessExists(Pid));
}

TEST_F(CraftyThinkerTest, OutputBeforeTheWaitIsDropped) {
    Fake(R"sh(other() { [ "$1" = new ] && printf 'Black(9): a7a6 \033[0m\n'; })sh", "e7e5\n");
    TCraftyThinker Engine;
    Engine.NewGame();
    ASSERT_TRUE(PumpUntil([&] { return Engine.Output().find("a7a6") != std::string::npos; }));
    EXPECT_EQ(Play(Engine, {"e2e4"}), (TChessMove{4, 1, 4, 3, 0}));
}

TEST_F(CraftyThinkerTest, OutputStillInTheChannelReachesTheWait) {
    Fake(R"sh(reply() { printf 'thinking...\n'; sleep 0.3; replies; })sh", "g8f6\n");
    TCraftyThinker Engine;
    EXPECT_EQ(Play(Engine, {"e2e4"}), (TChessMove{6, 0, 5, 2, 0}));
    EXPECT_NE(Engine.Output().find("thinking"), std::string::npos);
}

TEST_F(CraftyThinkerTest, OnlyTheFirstAnswerCounts) {
    Fake(R"sh(reply() { printf 'Black(1): d7d5 \033[0m\nBlack(1): e7e5 \033[0m\n'; })sh");
    TCraftyThinker Engine;
    EXPECT_EQ(Play(Engine, {"e2e4"}), (TChessMove{3, 1, 3, 3, 0}));
}

TEST_F(CraftyThinkerTest, ALongAnswerAfterMuchOutputIsRead) {
    Fake(R"sh(reply() { head -c 500000 /dev/zero | tr '\0' '.'; replies; })sh", "Ng8-f6\n");
    TCraftyThinker Engine;
    EXPECT_EQ(Play(Engine, {"e2e4"}), (TChessMove{6, 0, 5, 2, 0}));
}

// A move text under three characters reads as (0,0)->(1,1), a8-b7 for Black; here that is
// a legal bishop move, and still no answer of the engine.
TEST_F(CraftyThinkerTest, AShortMoveTextIsNoMoveEvenWhenA8B7IsLegal) {
    Fake("", "e5\n");
    const std::string Fen = "b6k/8/8/8/8/8/8/4K3 w - - 0 1";
    TCraftyThinker Engine;
    Engine.SetBoard(Fen, BoardFromFen(Fen));
    ExpectEngineError([&] { Play(Engine, {"e1e2"}); }, "Не удалось разобрать ответ");
}

TEST_F(CraftyThinkerTest, FreeingTheDriverDuringTheWaitEndsTheWait) {
    Fake("reply() { :; }");
    auto Engine = std::make_unique<TCraftyThinker>();
    TCraftyThinker* const Waiting = Engine.get();
    Waiting->SendMove(Coordinates("e2e4"));
    QTimer::singleShot(0, [&] { Engine.reset(); });
    TChessMove Reply;
    ExpectEngineError([&] { Waiting->ReadReply(Ignored, Reply); }, "прервано");
    EXPECT_EQ(Engine, nullptr);
}

TEST_F(CraftyThinkerTest, AnEngineThatExitsAtOnceGivesAnError) {
    WriteFile(Folder / "crafty/crafty", "#!/bin/sh\nexit 1\n", true);
    ExpectEngineError(
        [&] {
            TCraftyThinker Engine;
            Engine.SetReplyTimeout(std::chrono::milliseconds(2000));
            Engine.NewGame();
            Play(Engine, {"e2e4"});
        },
        "завершила работу");
}

TEST_F(CraftyThinkerTest, TheEnginesLastWordsAreInTheError) {
    WriteFile(Folder / "crafty/crafty",
              "#!/bin/sh\necho 'starting' >&2\necho 'no engine found' >&2\nexit 1\n", true);
    ExpectEngineError(
        [&] {
            TCraftyThinker Engine;
            Engine.NewGame();
            Play(Engine, {"e2e4"});
        },
        "Сообщение программы: «no engine found».");
}

TEST_F(CraftyThinkerTest, AnEndedEngineRefusesFurtherMoves) {
    Fake("reply() { exit 0; }");
    TCraftyThinker Engine;
    Engine.SendMove(Coordinates("e2e4"));
    TChessMove Reply;
    EXPECT_THROW(Engine.ReadReply(Ignored, Reply), EEngineError);
    EXPECT_THROW(Engine.SendMove(Coordinates("d2d4")), EEngineError);
    EXPECT_THROW(Engine.NewGame(), EEngineError);
}

TEST_F(CraftyThinkerTest, AMissingEngineCannotBeStarted) {
    WriteFile(Folder / "log.001", "mine");
    ExpectEngineError([] { TCraftyThinker Engine; },
                      "Не удалось запустить шахматную программу crafty/crafty");
    EXPECT_EQ(ReadFile(Folder / "log.001"), "mine");
}

TEST_F(CraftyThinkerTest, CleanUpKeepsFilesThatWereThereBefore) {
    WriteFile(Folder / "log.001", "mine");
    Fake(R"sh(other() {
  [ "$1" = new ] || return
  for f in book.lrn log.001 game.001 log.009 game.009 position.bin position.lrn log.010 game.010; do
    echo engine >> $f
  done
  echo ready
})sh");
    {
        TCraftyThinker Engine;
        Engine.NewGame();
        ASSERT_TRUE(PumpUntil([&] { return Engine.Output().find("ready") != std::string::npos; }));
    }
    EXPECT_EQ(ReadFile(Folder / "log.001"), "mineengine\n");
    for (const char* Gone :
         {"book.lrn", "game.001", "log.009", "game.009", "position.bin", "position.lrn"})
        EXPECT_FALSE(FileExists(Folder / Gone)) << Gone;
    EXPECT_TRUE(FileExists(Folder / "log.010"));
    EXPECT_TRUE(FileExists(Folder / "game.010"));
}

TEST_F(CraftyThinkerTest, AnEngineThatIgnoresQuitIsTerminated) {
    Fake("quit() { exec sleep 60; }");
    pid_t Pid = 0;
    {
        TCraftyThinker Engine;
        ASSERT_TRUE(WaitUntil([&] { return EnginePid() > 0; }));
        Pid = EnginePid();
    }
    EXPECT_FALSE(ProcessExists(Pid));
}

TEST_F(CraftyThinkerTest, AUserPromotionGoesOutWithItsPiece) {
    Fake("", "b7b5\na7a6\nc8b7\nb8c6\ng8f6\ne7e6\n");
    TCraftyThinker Engine;
    Engine.NewGame();
    Play(Engine, {"a2a4", "a4b5", "b5a6", "a6b7", "b7a8", "a8b8"});
    const std::vector<std::string> Sent = Input();
    const std::vector<std::string> Moves(Sent.end() - 6, Sent.end());
    EXPECT_EQ(Moves, (std::vector<std::string>{"a2a4\r", "a4b5\r", "b5a6\r", "a6b7\r", "b7a8q\r",
                                               "a8b8\r"}));
}

TEST_F(CraftyThinkerTest, SetBoardStartsTheGameFromThatPosition) {
    Fake("", "b2b1q\n");
    const std::string Fen = "6Nk/2P2K2/6P1/8/8/8/1p6/8 w - - 0 1";
    TCraftyThinker Engine;
    Engine.SetBoard(Fen, BoardFromFen(Fen));
    EXPECT_EQ(Play(Engine, {"c7c8"}), (TChessMove{1, 6, 1, 7, 0}));
    const std::vector<std::string> Sent = Input();
    const std::vector<std::string> Last(Sent.end() - 2, Sent.end());
    EXPECT_EQ(Last, (std::vector<std::string>{"setboard " + Fen + "\r", "c7c8q\r"}));
}

TEST(BoardFromFenTest, PlacesPiecesInTheBoardOrientation) {
    const TChessPosition Board =
        BoardFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const TChessPosition Initial;
    for (int i = 0; i < 64; ++i) {
        if (Initial.Squares[i].Piece != cpEmpty)
            EXPECT_EQ(Board.Squares[i], Initial.Squares[i]) << i;
        else
            EXPECT_EQ(Board.Squares[i].Piece, cpEmpty) << i;
    }
}

class CraftyPromotionTest : public CraftyThinkerTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(CraftyPromotionTest, AnEnginePromotionIsThePawnsMove) {
    Fake("", std::string("a7a5\na5a4\na4a3\na3b2\n") + GetParam() + "\ne7e5\n");
    TCraftyThinker Engine;
    Engine.NewGame();
    EXPECT_EQ(Play(Engine, {"h2h3", "h3h4", "h4h5", "h5h6", "h6g7"}), (TChessMove{1, 6, 0, 7, 0}));
    // The driver now knows the queen on a1: the game goes on from there.
    EXPECT_EQ(Play(Engine, {"g7h8"}), (TChessMove{4, 1, 4, 3, 0}));
}

INSTANTIATE_TEST_SUITE_P(Forms, CraftyPromotionTest,
                         ::testing::Values("b2a1q", "b2a1=Q", "b2a1=Q+", "b2xa1=Q#"));

TEST_F(CraftyThinkerTest, TheReplyWaitIsBoundedAt30Seconds) {
    Fake("");
    TCraftyThinker Engine;
    EXPECT_GT(Engine.ReplyTimeout(), std::chrono::seconds(3));
    EXPECT_LE(Engine.ReplyTimeout(), std::chrono::seconds(30));
    Engine.SetReplyTimeout(std::chrono::hours(1));
    EXPECT_EQ(Engine.ReplyTimeout(), std::chrono::seconds(30));
}

TEST_F(CraftyThinkerTest, TheReplyWaitFollowsTheMoveTime) {
    using std::chrono::milliseconds;
    Fake("");
    TCraftyThinker Engine;
    EXPECT_EQ(Engine.ReplyTimeout(), milliseconds(15000)) << "st 3 and the margin";
    const std::pair<const char*, milliseconds> Cases[] = {{"st 1", milliseconds(13000)},
                                                          {"st 0.05", milliseconds(12050)},
                                                          {"sd 5", milliseconds(12050)},
                                                          {"st 20", milliseconds(30000)}};
    for (const auto& [Line, Timeout] : Cases) {
        Engine.SendCommand(Line);
        EXPECT_EQ(Engine.ReplyTimeout(), Timeout) << Line;
    }
}

} // namespace
