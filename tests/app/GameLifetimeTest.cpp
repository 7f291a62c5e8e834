// SPDX-License-Identifier: GPL-3.0-or-later
// The game's end against hostile engines, as the real program: the system's requests to end
// close the game in order, and whatever an engine started (a helper in its group, a daemon
// in a session of its own) ends with the game, also when the game is killed. Every process
// is found by a marker in its environment, not by its name.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <regex>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>

#include "ChildProcess.h"
#include "ProcessScan.h"
#include "TestSupport.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

// An engine that ignores "quit", end of input and the polite signals, leaves a log and a
// game file and keeps a helper process of its own. Every line it gets goes to seen.txt.
const char* const Stubborn = R"(#!/bin/sh
trap '' TERM INT HUP
: > log.001
: > game.001
sleep 600 &
echo $$ > engine.pid
while :; do
    if read -r line; then printf '%s\n' "$line" >> seen.txt; else exec sleep 600; fi
done
)";

// An engine that leaves a helper in its process group and ends on "quit".
const char* const Helper = R"(#!/bin/sh
sleep 600 &
echo $$ > engine.pid
while read -r line; do case $line in quit*) exit 0;; esac; done
)";

// An engine that leaves a daemon: a double fork into a session of its own.
const char* const Daemon = R"(#!/bin/sh
setsid -f sleep 600
echo $$ > engine.pid
while read -r line; do case $line in quit*) exit 0;; esac; done
)";

// An engine that stops reading once it runs.
const char* const Deaf = R"(#!/bin/sh
echo $$ > engine.pid
exec sleep 600
)";

// An engine that fills its own input pipe (through a second write end, without waiting) and
// then reads nothing: every write of the game meets a full pipe from the start.
const char* const Jammed = R"(#!/bin/sh
dd if=/dev/zero of=/proc/$$/fd/0 bs=1 count=100000 oflag=nonblock conv=notrunc 2>/dev/null
echo $$ > engine.pid
exec sleep 600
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
        if (Game > 0) KillProcessGroup(Game);
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        for (int* Fd : {&Pipes.Input, &Pipes.Output, &Pipes.Error}) CloseDescriptor(*Fd);
    }

    // Starts the game at the hard level in the folder, with Engine as crafty/crafty and a
    // short grace for an engine let go, and waits until the engine runs.
    void StartGame(const char* Engine, const std::vector<std::string>& Arguments = {}) {
        WriteFile(Folder / "crafty/crafty", Engine, true);
        std::vector<std::string> Argv{GAME_PROGRAM, "--quit-wait", "100"};
        Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
        Game = SpawnChild(Argv, TChildOptions{Folder.Path(), false}, Pipes);
        ASSERT_TRUE(WaitUntil([&] { return ReadPid(Folder / "engine.pid") > 0; }));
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

struct TEndCase {
    const char* Name;
    const char* Engine;
    int Signal;
    std::vector<std::string> Arguments;
};

void PrintTo(const TEndCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class GameEndTest : public GameLifetimeTest, public ::testing::WithParamInterface<TEndCase> {};

// Whatever the engine is and however the game is ended, nothing the game started is left a
// few seconds on. A request to end closes the game in order (exit status 0); a killed game
// has its leftovers ended by its watchdog. The time from the signal to nothing left is
// written out, for the record.
TEST_P(GameEndTest, NothingTheGameStartedOutlivesIt) {
    const TEndCase& Case = GetParam();
    const TProcessMarker Marker;
    StartGame(Case.Engine, Case.Arguments);
    ASSERT_GE(Marker.Marked().size(), 3u) << "the game, its watchdog and its engine";
    const auto Sent = steady_clock::now();
    ASSERT_EQ(::kill(Game, Case.Signal), 0);
    const int Status = GameStatus();
    if (Case.Signal == SIGKILL) {
        EXPECT_TRUE(WIFSIGNALED(Status)) << "status " << Status;
    } else {
        ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
        EXPECT_EQ(WEXITSTATUS(Status), 0);
    }
    EXPECT_TRUE(Marker.NoneLeftWithin(10s));
    const auto Took =
        std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - Sent);
    std::cout << "[ figure ] " << Case.Name << ": nothing left " << Took.count()
              << " ms after the signal\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEndTest,
                         ::testing::Values(TEndCase{"StubbornTerm", Stubborn, SIGTERM, {}},
                                           TEndCase{"StubbornKill", Stubborn, SIGKILL, {}},
                                           TEndCase{"HelperTerm", Helper, SIGTERM, {}},
                                           TEndCase{"HelperKill", Helper, SIGKILL, {}},
                                           TEndCase{"DaemonTerm", Daemon, SIGTERM, {}},
                                           TEndCase{"DaemonKill", Daemon, SIGKILL, {}},
                                           TEndCase{"DeafTerm", Deaf, SIGTERM, {"--play"}},
                                           TEndCase{"DeafKill", Deaf, SIGKILL, {"--play"}},
                                           TEndCase{"JammedTerm", Jammed, SIGTERM, {}},
                                           TEndCase{"JammedKill", Jammed, SIGKILL, {}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TCloseCase {
    const char* Name;
    int Signal;
    std::vector<std::string> Arguments;
};

void PrintTo(const TCloseCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class GameCloseTest : public GameLifetimeTest, public ::testing::WithParamInterface<TCloseCase> {};

// The driver tells the engine to quit, ends it with its helper once its grace is over, and
// deletes its files.
TEST_P(GameCloseTest, ARequestToEndClosesTheGameAndItsEngineInOrder) {
    StartGame(Stubborn, GetParam().Arguments);
    const pid_t Engine = ReadPid(Folder / "engine.pid");
    ASSERT_EQ(::kill(Game, GetParam().Signal), 0);
    const int Status = GameStatus();
    ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    EXPECT_EQ(SplitAtLf(ReadFile(Folder / "seen.txt")).back(), "quit\r");
    EXPECT_FALSE(ProcessRunning(Engine));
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

// An engine whose input pipe is full takes none of the user's move: once the reply bound
// is over, the game says so and goes on at the easy level, which answers the move, and a
// request to end still closes it in order. A write that waited for room would hang the game
// at its first move.
TEST_F(GameLifetimeTest, AnEngineThatTakesNoInputFailsAndTheGameGoesOn) {
    const TProcessMarker Marker;
    StartGame(Jammed, {"--play", "--reply-timeout", "1000", "--record", Folder / "record.txt"});
    ASSERT_TRUE(WaitUntil([&] { return FileExists(Folder / "record.txt"); }));
    // The easy level's reply comes at the next tick after the box.
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(::kill(Game, SIGTERM), 0);
    const int Status = GameStatus();
    ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    const std::vector<std::string> Record = SplitAtLf(ReadFile(Folder / "record.txt"));
    ASSERT_GE(Record.size(), 3u) << ReadFile(Folder / "record.txt");
    EXPECT_EQ(Record[0], "box: Шахматная программа не принимает команды: за 1 с она не прочла "
                         "ни одной.");
    EXPECT_EQ(Record[1], "Игра продолжается на уровне «Простой (Tervix)».");
    EXPECT_TRUE(std::regex_match(Record[2], std::regex("log: E2-E4 [A-H][1-8]-[A-H][1-8]")))
        << Record[2];
    EXPECT_TRUE(Marker.NoneLeftWithin(10s));
}

// The game is stopped (SIGSTOP) while the engine thinks, past the reply bound, and the
// answer comes meanwhile, after much output that takes many reads: once the game runs again
// it reads all that waits in the pipe rather than reporting a timeout.
TEST_F(GameLifetimeTest, AnAnswerWaitingAfterASuspendIsReadBeforeTheTimeout) {
    const TProcessMarker Marker;
    StartGame(R"(#!/bin/sh
echo $$ > engine.pid
while read -r line; do
    case $line in
        e2e4*) : > asked; sleep 0.3; head -c 50000 /dev/zero | tr '\0' .; printf '\nBlack(1): e7e5\n' ;;
        quit*) exit 0 ;;
    esac
done
)",
              {"--play", "--reply-timeout", "1000", "--record", Folder / "record.txt"});
    ASSERT_TRUE(WaitUntil([&] { return FileExists(Folder / "asked"); }));
    ASSERT_EQ(::kill(Game, SIGSTOP), 0);
    std::this_thread::sleep_for(2500ms);
    ASSERT_EQ(::kill(Game, SIGCONT), 0);
    std::this_thread::sleep_for(1000ms);
    ASSERT_EQ(::kill(Game, SIGTERM), 0);
    const int Status = GameStatus();
    ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(ReadFile(Folder / "record.txt"), "log: E2-E4 E7-E5\n");
    EXPECT_TRUE(Marker.NoneLeftWithin(10s));
}

} // namespace
