// SPDX-License-Identifier: GPL-3.0-or-later
// The game's end against hostile engines, as the real program: the system's requests to end
// close the game in order, and whatever an engine started (a helper in its group, a daemon
// in a session of its own, however it hides) ends with the game, also when the game is
// killed, and with the engine when the game lets it go. Every process is found by a marker
// in its environment or its command line, not by its name. Without the sandbox the game
// plays and says why; what the advert opens outlives the game and leaves no zombie.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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

// Shell lines that start Command as a daemon in a session of its own and wait until it runs
// (it touches "daemon"); $CHESSTERVIX_TEST_MARK is still set where they expand it.
#define DAEMON(Command) "setsid -f " Command "\nwhile [ ! -e daemon ]; do sleep 0.01; done\n"

// What each daemon row's engine does after starting its daemon: ends on "quit".
#define ENDS_ON_QUIT                                                                               \
    "echo $$ > engine.pid\n"                                                                       \
    "while read -r line; do case $line in quit*) exit 0;; esac; done\n"

// A daemon's command that drops the whole environment, named by the marker.
#define WIPED                                                                                      \
    "env -i /bin/sh -c 'touch daemon; while :; do sleep 1; done' \"$CHESSTERVIX_TEST_MARK\""

// An engine whose daemon drops its whole environment.
const char* const WipedDaemon = "#!/bin/sh\n" DAEMON(WIPED) ENDS_ON_QUIT;

// An engine whose daemon unsets the marks it inherited, the test's too, and names itself.
const char* const UnmarkedDaemon = "#!/bin/sh\n" DAEMON(
    "env -u CHESSTERVIX_SPAWNED_BY -u CHESSTERVIX_TEST_MARK /bin/sh -c "
    "'touch daemon; while :; do sleep 1; done' \"$CHESSTERVIX_TEST_MARK\"") ENDS_ON_QUIT;

// An engine whose daemon overwrites its own environment in place.
const char* const OverwritingDaemon =
    "#!/bin/sh\n" DAEMON("/bin/sh -c 'touch daemon; exec @HELPER wipe-environment \"$0\"' "
                         "\"$CHESSTERVIX_TEST_MARK\"") ENDS_ON_QUIT;

// An engine that makes itself the reaper of its orphans before it leaves a daemon that drops
// the game's mark.
const char* const SubreaperEngine =
    "#!/bin/sh\n[ \"$1\" = inner ] || exec @HELPER subreaper \"$0\" inner\n" DAEMON(
        "env -u CHESSTERVIX_SPAWNED_BY /bin/sh -c 'touch daemon; exec sleep 600'") ENDS_ON_QUIT;

// An engine whose daemon cannot be read in /proc by an ordinary user (not dumpable).
const char* const HiddenDaemon =
    "#!/bin/sh\n" DAEMON("/bin/sh -c 'touch daemon; exec @HELPER nondumpable \"$0\"' "
                         "\"$CHESSTERVIX_TEST_MARK\"") ENDS_ON_QUIT;

// An engine that leaves a daemon that keeps every mark.
const char* const MarkedDaemon =
    "#!/bin/sh\n" DAEMON("/bin/sh -c 'touch daemon; exec sleep 600'") ENDS_ON_QUIT;

// The bridge as crafty/crafty, its engine named by the environment the test gives the game.
const char* const Bridge = "#!/bin/sh\nexec @CRAFTY\n";

// The bridge's UCI engine: at its first "go" it leaves a daemon that drops its whole
// environment and thinks forever; it ignores "quit".
const char* const ThinkingForever = "#!/bin/sh\n"
                                    "while read -r line; do\n"
                                    "    case \"$line\" in\n"
                                    "    uci) echo uciok ;;\n"
                                    "    isready) echo readyok ;;\n"
                                    "    go*) " DAEMON(WIPED) "echo $$ > engine.pid ;;\n"
                                                              "    esac\n"
                                                              "done\n";

// An engine that stops reading once it runs.
const char* const Deaf = R"(#!/bin/sh
echo $$ > engine.pid
exec sleep 600
)";

// An engine that fills its own input pipe (through a second write end, without waiting) and
// then reads nothing: every write of the game meets a full pipe from the start.
const char* const Jammed = R"(#!/bin/sh
dd if=/dev/zero of=/proc/$$/fd/0 bs=4096 count=64 oflag=nonblock conv=notrunc 2>/dev/null
echo $$ > engine.pid
exec sleep 600
)";

class GameLifetimeTest : public ::testing::Test {
  protected:
    TTempFolder FFolder;
    TChildPipes FPipes;
    pid_t FGame = -1;

    // The game's orphans come to this process, so that they can be told from running ones
    // and reaped.
    static void SetUpTestSuite() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

    ~GameLifetimeTest() override {
        if (FGame > 0) KillProcessGroup(FGame);
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        for (int* fd : {&FPipes.Input, &FPipes.Output, &FPipes.Error}) CloseDescriptor(*fd);
    }

    // Starts the game at the hard level in the folder, with Engine as crafty/crafty and a
    // short grace for an engine let go, and waits until the engine runs. Prefix goes before
    // the game's command line (env, setpriv, ...); PipeError gives the game's standard error
    // to Pipes. In Engine "@HELPER" stands for hostile_helper and "@CRAFTY" for the bridge.
    void StartGame(const char* Engine, const std::vector<std::string>& Arguments = {},
                   const std::vector<std::string>& Prefix = {}, bool PipeError = false) {
        // Copies in the folder, which the engine's sandbox shows it wherever the build is.
        std::string text = Engine;
        if (text.find("@HELPER") != std::string::npos)
            text = std::regex_replace(text, std::regex("@HELPER"),
                                      ProgramCopy(HOSTILE_HELPER, FFolder.Path()));
        if (text.find("@CRAFTY") != std::string::npos) {
            std::filesystem::create_directory(FFolder / "bridge");
            text = std::regex_replace(text, std::regex("@CRAFTY"),
                                      ProgramCopy(CRAFTY_PATH, FFolder / "bridge"));
        }
        WriteFile(FFolder / "crafty/crafty", text, true);
        // Runnable by every user, for a game run as another.
        std::filesystem::permissions(FFolder / "crafty/crafty",
                                     std::filesystem::perms::all &
                                         ~std::filesystem::perms::others_write &
                                         ~std::filesystem::perms::group_write);
        std::vector<std::string> argv = Prefix;
        argv.insert(argv.end(), {GAME_PROGRAM, "--quit-wait", "100"});
        argv.insert(argv.end(), Arguments.begin(), Arguments.end());
        FGame = SpawnChild(argv, TChildOptions{FFolder.Path(), PipeError}, FPipes);
        ASSERT_TRUE(WaitUntil([&] { return ReadPid(FFolder / "engine.pid") > 0; }));
    }

    // The game's exit status once it has ended within the wait, or -1.
    int GameStatus() {
        if (!WaitForExit(FGame, 20s)) return -1;
        int status = 0;
        if (::waitpid(FGame, &status, 0) != FGame) return -1;
        FGame = -1;
        return status;
    }
};

// How the game is run: as it is, as the ordinary user nobody, with its standard error closed.
enum class TRunAs { Game, Nobody, ErrorClosed };

struct TEndCase {
    const char* Name;
    const char* Engine;
    int Signal;
    std::vector<std::string> Arguments;
    TRunAs As = TRunAs::Game;
    const char* BridgeEngine = nullptr; // the bridge's engine, when Engine is the bridge
};

void PrintTo(const TEndCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class GameEndTest : public GameLifetimeTest, public ::testing::WithParamInterface<TEndCase> {};

// Whatever the engine is and however the game is ended, nothing the game started is left a
// few seconds on. A request to end closes the game in order (exit status 0); a killed
// game's engine sandbox ends whole with it. The time from the signal to nothing left is
// written out, for the record.
TEST_P(GameEndTest, NothingTheGameStartedOutlivesIt) {
    const TEndCase& c = GetParam();
    std::vector<std::string> prefix;
    if (c.As == TRunAs::Nobody) {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can run the game as another user";
        ::chmod(FFolder.Path().c_str(), 0777);
        prefix = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
    if (c.As == TRunAs::ErrorClosed) prefix = {"sh", "-c", "exec \"$0\" \"$@\" 2>&-"};
    if (c.BridgeEngine != nullptr) {
        WriteFile(FFolder / "thinker", c.BridgeEngine, true);
        prefix = {"env", "CHESSTERVIX_ENGINE=" + (FFolder / "thinker"),
                  "CHESSTERVIX_ENGINE_PROTOCOL=uci"};
    }
    const TProcessMarker marker;
    StartGame(c.Engine, c.Arguments, prefix);
    ASSERT_GE(marker.Marked().size(), 3u) << "the game, its sandbox and its engine";
    const auto sent = steady_clock::now();
    ASSERT_EQ(::kill(FGame, c.Signal), 0);
    const int status = GameStatus();
    if (c.Signal == SIGKILL) {
        EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_TRUE(marker.NoneLeftWithin(10s));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - sent);
    std::cout << "[ figure ] " << c.Name << ": nothing left " << took.count()
              << " ms after the signal\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameEndTest,
    ::testing::Values(
        TEndCase{"StubbornTerm", Stubborn, SIGTERM, {}},
        TEndCase{"StubbornKill", Stubborn, SIGKILL, {}},
        TEndCase{"HelperTerm", Helper, SIGTERM, {}}, TEndCase{"HelperKill", Helper, SIGKILL, {}},
        TEndCase{"DaemonTerm", Daemon, SIGTERM, {}}, TEndCase{"DaemonKill", Daemon, SIGKILL, {}},
        TEndCase{"DeafTerm", Deaf, SIGTERM, {"--play"}},
        TEndCase{"DeafKill", Deaf, SIGKILL, {"--play"}},
        TEndCase{"JammedTerm", Jammed, SIGTERM, {}}, TEndCase{"JammedKill", Jammed, SIGKILL, {}},
        TEndCase{"WipedDaemonTerm", WipedDaemon, SIGTERM, {}},
        TEndCase{"WipedDaemonKill", WipedDaemon, SIGKILL, {}},
        TEndCase{"UnmarkedDaemonKill", UnmarkedDaemon, SIGKILL, {}},
        TEndCase{"OverwritingDaemonKill", OverwritingDaemon, SIGKILL, {}},
        TEndCase{"SubreaperEngineTerm", SubreaperEngine, SIGTERM, {}},
        TEndCase{"SubreaperEngineKill", SubreaperEngine, SIGKILL, {}},
        TEndCase{"HiddenDaemonAsUserKill", HiddenDaemon, SIGKILL, {}, TRunAs::Nobody},
        TEndCase{"ErrorClosedKill", MarkedDaemon, SIGKILL, {}, TRunAs::ErrorClosed},
        TEndCase{
            "BridgeEngineDaemonTerm", Bridge, SIGTERM, {"--play"}, TRunAs::Game, ThinkingForever},
        TEndCase{
            "BridgeEngineDaemonKill", Bridge, SIGKILL, {"--play"}, TRunAs::Game, ThinkingForever}),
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
    const pid_t engine = ReadPid(FFolder / "engine.pid");
    ASSERT_EQ(::kill(FGame, GetParam().Signal), 0);
    const int status = GameStatus();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(SplitAtLf(ReadFile(FFolder / "seen.txt")).back(), "quit\r");
    EXPECT_FALSE(ProcessRunning(engine));
    EXPECT_FALSE(FileExists(FFolder / "log.001"));
    EXPECT_FALSE(FileExists(FFolder / "game.001"));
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
// at its first move. The move is made once the engine has filled its pipe.
TEST_F(GameLifetimeTest, AnEngineThatTakesNoInputFailsAndTheGameGoesOn) {
    const TProcessMarker marker;
    StartGame(Jammed, {"--play-after", FFolder / "engine.pid", "--reply-timeout", "1000",
                       "--record", FFolder / "record.txt"});
    ASSERT_TRUE(WaitUntil([&] { return FileExists(FFolder / "record.txt"); }));
    // The easy level's reply comes at the next tick after the box.
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(::kill(FGame, SIGTERM), 0);
    const int status = GameStatus();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> record = SplitAtLf(ReadFile(FFolder / "record.txt"));
    ASSERT_GE(record.size(), 3u) << ReadFile(FFolder / "record.txt");
    EXPECT_EQ(record[0], "box: Шахматная программа не принимает команды: за 1 с она не прочла "
                         "ни одной.");
    EXPECT_EQ(record[1], "Игра продолжается на уровне «Простой (Tervix)».");
    EXPECT_TRUE(std::regex_match(record[2], std::regex("log: E2-E4 [A-H][1-8]-[A-H][1-8]")))
        << record[2];
    EXPECT_TRUE(marker.NoneLeftWithin(10s));
}

// The game is stopped (SIGSTOP) while the engine thinks, past the reply bound, and the
// answer comes meanwhile, after much output that takes many reads: once the game runs again
// it reads all that waits in the pipe rather than reporting a timeout.
TEST_F(GameLifetimeTest, AnAnswerWaitingAfterASuspendIsReadBeforeTheTimeout) {
    const TProcessMarker marker;
    StartGame(R"(#!/bin/sh
echo $$ > engine.pid
while read -r line; do
    case $line in
        e2e4*) : > asked; sleep 0.3; head -c 50000 /dev/zero | tr '\0' .; printf '\nBlack(1): e7e5\n' ;;
        quit*) exit 0 ;;
    esac
done
)",
              {"--play", "--reply-timeout", "1000", "--record", FFolder / "record.txt"});
    ASSERT_TRUE(WaitUntil([&] { return FileExists(FFolder / "asked"); }));
    ASSERT_EQ(::kill(FGame, SIGSTOP), 0);
    std::this_thread::sleep_for(2500ms);
    ASSERT_EQ(::kill(FGame, SIGCONT), 0);
    std::this_thread::sleep_for(1000ms);
    ASSERT_EQ(::kill(FGame, SIGTERM), 0);
    const int status = GameStatus();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(ReadFile(FFolder / "record.txt"), "log: E2-E4 E7-E5\n");
    EXPECT_TRUE(marker.NoneLeftWithin(10s));
}

// The marker's value with a prefix: a word for a test's script to name a process by.
std::string WordOf(const TProcessMarker& Marker, const std::string& Prefix) {
    return Prefix + Marker.Entry().substr(Marker.Entry().find('=') + 1);
}

// An engine that takes no input leaves a busy worker in a session of its own: once the reply
// bound is over the game lets the engine go, and the worker ends with it while the game goes
// on at the easy level.
TEST_F(GameLifetimeTest, ADroppedEnginesWorkerEndsWithItWhileTheGameGoesOn) {
    const TProcessMarker marker;
    const std::string worker = WordOf(marker, "worker-");
    const std::string engine = "#!/bin/sh\n"
                               "setsid -f /bin/sh -c 'touch daemon; while :; do :; done' " +
                               worker +
                               "\n"
                               "while [ ! -e daemon ]; do sleep 0.01; done\n"
                               "echo $$ > engine.pid\n"
                               "exec sleep 600\n";
    StartGame(engine.c_str(),
              {"--play", "--reply-timeout", "500", "--record", FFolder / "record.txt"});
    ASSERT_EQ(ProcessesNamedBy(worker).size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(FFolder / "record.txt"); }));
    EXPECT_TRUE(WaitUntil([&] { return ProcessesNamedBy(worker).empty(); }));
    EXPECT_FALSE(WaitForExit(FGame, 0ms)) << "the game goes on";
    ASSERT_EQ(::kill(FGame, SIGTERM), 0);
    EXPECT_TRUE(WIFEXITED(GameStatus()));
}

// An X server of its own on a free display, for the game's real window system.
class TXServer {
  public:
    TXServer() {
        try {
            FPid = SpawnChild({"Xvfb", "-displayfd", "1", "-nolisten", "tcp"},
                              TChildOptions{"/", true}, FPipes);
        } catch (const std::system_error&) {
            return;
        }
        std::string number;
        char byte;
        while (::read(FPipes.Output, &byte, 1) == 1 && byte != '\n') number += byte;
        FDisplay = number.empty() ? "" : ":" + number;
    }
    ~TXServer() {
        if (FPid > 0) {
            KillProcessGroup(FPid);
            ReapChild(FPid);
        }
        for (int* fd : {&FPipes.Input, &FPipes.Output, &FPipes.Error}) CloseDescriptor(*fd);
    }
    // The display, such as ":5"; empty when the server did not start.
    const std::string& Display() const { return FDisplay; }

  private:
    TChildPipes FPipes;
    pid_t FPid = -1;
    std::string FDisplay;
};

// The advert clicked three times opens the site three times through xdg-open: each browser
// outlives the game, and neither xdg-open nor what it started is left a zombie of the game.
TEST_F(GameLifetimeTest, WhatTheAdvertOpensOutlivesTheGameAndLeavesNoZombie) {
    const TXServer server;
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Debian package xvfb)";
    const TProcessMarker marker;
    const std::string browser = WordOf(marker, "browser-");
    WriteFile(FFolder / "bin/xdg-open",
              "#!/bin/sh\n"
              "sleep 0.1 &\n"
              "/bin/sh -c 'sleep 60; :' " +
                  browser +
                  " </dev/null >/dev/null 2>&1 &\n"
                  "echo \"$1\" >> " +
                  (FFolder / "opened") + "\n",
              true);
    StartGame(Helper, {"--click-advert", "3"},
              {"env", "PATH=" + (FFolder / "bin") + ":" + std::getenv("PATH"),
               "QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.Display()});
    ASSERT_TRUE(WaitUntil([&] { return SplitAtLf(ReadFile(FFolder / "opened")).size() == 3; }));
    ASSERT_TRUE(WaitUntil([&] { return ProcessesNamedBy(browser).size() == 3; }));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(ZombieChildren(FGame).size(), 0u);
    ASSERT_EQ(::kill(FGame, SIGTERM), 0);
    const int status = GameStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ProcessesNamedBy(browser).size(), 3u);
    for (const pid_t pid : ProcessesNamedBy(browser)) ::kill(pid, SIGKILL);
}

// With no bwrap on PATH the game still plays at the hard level, and says on standard error,
// once, that the engine runs without a sandbox, and why; the engine is then no sandbox's.
TEST_F(GameLifetimeTest, WithoutBubblewrapTheGamePlaysAndSaysWhy) {
    const TPathWithout path("bwrap");
    StartGame(R"(#!/bin/sh
echo $$ > engine.pid
while read -r line; do
    case $line in
        e2e4*) printf 'Black(1): e7e5\n'; : > asked ;;
        quit*) exit 0 ;;
    esac
done
)",
              {"--play", "--record", FFolder / "record.txt"}, {"env", "PATH=" + path.Path()}, true);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(FFolder / "asked"); }));
    const pid_t engine = pid_t(std::atoi(ReadFile(FFolder / "engine.pid").c_str()));
    EXPECT_EQ(HostPid(engine), engine);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(::kill(FGame, SIGTERM), 0);
    const int status = GameStatus();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(ReadFile(FFolder / "record.txt"), "log: E2-E4 E7-E5\n");
    std::string said;
    char buffer[4096];
    ::fcntl(FPipes.Error, F_SETFL, O_NONBLOCK);
    for (ssize_t got; (got = ::read(FPipes.Error, buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(got));
    const std::string why =
        "Шахматная программа работает без песочницы: bubblewrap (bwrap) не найден.\n";
    ASSERT_NE(said.find(why), std::string::npos) << said;
    EXPECT_EQ(said.find(why, said.find(why) + 1), std::string::npos) << "said once";
}

} // namespace
