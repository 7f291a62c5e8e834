// SPDX-License-Identifier: GPL-3.0-or-later
// The game's end against a stubborn engine: the system's requests to end close the game in
// order, and a killed game takes its engine along.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>

#include "ChildProcess.h"
#include "TestSupport.h"

namespace {

using namespace std::chrono_literals;

// An engine that ignores "quit", end of input and the polite signals, leaves a log and a
// game file and keeps a helper process of its own. Every line it gets goes to seen.txt.
const char* const StubbornEngine = R"(#!/bin/sh
trap '' TERM INT HUP
: > log.001
: > game.001
sleep 600 &
echo $! > helper.pid
echo $$ > engine.pid
while :; do
    if read -r line; then printf '%s\n' "$line" >> seen.txt; else exec sleep 600; fi
done
)";

class GameLifetimeTest : public ::testing::Test {
  protected:
    TTempFolder Folder;
    TChildPipes Pipes;
    pid_t Game = -1;

    // The game's orphans come to this process, so that they can be told from running ones
    // and reaped.
    static void SetUpTestSuite() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

    ~GameLifetimeTest() override {
        for (const char* Name : {"engine.pid", "helper.pid"})
            if (const pid_t Pid = ReadPid(Folder / Name); Pid > 0) ::kill(Pid, SIGKILL);
        if (Game > 0) KillProcessGroup(Game);
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        for (int* Fd : {&Pipes.Input, &Pipes.Output, &Pipes.Error}) CloseDescriptor(*Fd);
    }

    // Starts the game at the hard level in the folder, with the stubborn engine as
    // crafty/crafty, and waits until the engine runs.
    void StartGame(const std::vector<std::string>& Arguments = {}) {
        WriteFile(Folder / "crafty/crafty", StubbornEngine, true);
        std::vector<std::string> Argv{GAME_PROGRAM};
        Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
        Game = SpawnChild(Argv, TChildOptions{Folder.Path(), false}, Pipes);
        ASSERT_TRUE(WaitUntil([&] { return ReadPid(Folder / "engine.pid") > 0; }));
        ASSERT_TRUE(ProcessRunning(ReadPid(Folder / "helper.pid")));
    }

    // The game's exit status once it has ended within the wait, or -1.
    int GameStatus() {
        if (!WaitForExit(Game, 20s)) return -1;
        int Status = 0;
        if (::waitpid(Game, &Status, 0) != Game) return -1;
        Game = -1;
        return Status;
    }
};

struct TCloseCase {
    const char* Name;
    int Signal;
    std::vector<std::string> Arguments;
};

void PrintTo(const TCloseCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class GameCloseTest : public GameLifetimeTest, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(GameCloseTest, ARequestToEndClosesTheGameAndItsEngineInOrder) {
    StartGame(GetParam().Arguments);
    const pid_t Engine = ReadPid(Folder / "engine.pid");
    const pid_t Helper = ReadPid(Folder / "helper.pid");
    ASSERT_EQ(::kill(Game, GetParam().Signal), 0);
    const int Status = GameStatus();
    ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    // The driver told the engine to quit, ended it with its helper and deleted its files.
    EXPECT_EQ(SplitAtLf(ReadFile(Folder / "seen.txt")).back(), "quit\r");
    EXPECT_FALSE(ProcessRunning(Engine));
    EXPECT_TRUE(WaitUntil([&] { return !ProcessRunning(Helper); }));
    EXPECT_FALSE(FileExists(Folder / "log.001"));
    EXPECT_FALSE(FileExists(Folder / "game.001"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameCloseTest,
    ::testing::Values(TCloseCase{"Term", SIGTERM, {}}, TCloseCase{"Interrupt", SIGINT, {}},
                      TCloseCase{"HangUp", SIGHUP, {}},
                      TCloseCase{"TermOverTheAboutBox", SIGTERM, {"--open-about"}},
                      TCloseCase{"TermOverAnErrorReport", SIGTERM, {"--report-error"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// After SIGKILL nothing of the game runs, so only the engine's own death with its parent
// can end it; what the engine itself started is its own affair.
TEST_F(GameLifetimeTest, AKilledGameTakesItsEngineAlong) {
    StartGame();
    const pid_t Engine = ReadPid(Folder / "engine.pid");
    ASSERT_EQ(::kill(Game, SIGKILL), 0);
    const int Status = GameStatus();
    ASSERT_TRUE(WIFSIGNALED(Status));
    EXPECT_TRUE(WaitUntil([&] { return !ProcessRunning(Engine); }));
}

} // namespace
