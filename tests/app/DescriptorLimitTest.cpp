// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started with a low limit on open files: it raises a soft limit that it
// can raise, and otherwise tells the user why it cannot start, in the user's language, on
// standard error and (when a box can still be shown) in a box, and never hangs or aborts.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

// A run of the program with its standard error read through a pipe.
struct TGameRun {
    pid_t Pid = -1;
    int Error = -1;
    std::string Said;

    ~TGameRun() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        if (Error >= 0) ::close(Error);
    }

    // Starts the program offscreen in Folder with the limits Soft and Hard on open files
    // and LANG=Language.
    void Start(const char* Folder, rlim_t Soft, rlim_t Hard, const char* Language) {
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        Pid = ::fork();
        if (Pid == 0) {
            ::dup2(ends[1], 2);
            const rlimit limit{Soft, Hard};
            if (::chdir(Folder) != 0 || ::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(126);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("LANG", Language, 1);
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_MESSAGES");
            ::unsetenv("LANGUAGE");
            ::execl(GAME_PROGRAM, GAME_PROGRAM, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[1]);
        Error = ends[0];
        ASSERT_GT(Pid, 0);
    }

    // Reads standard error until it holds Part or For has passed.
    void ReadUntil(const std::string& Part, std::chrono::milliseconds For) {
        const auto until = steady_clock::now() + For;
        while (Said.find(Part) == std::string::npos && steady_clock::now() < until) {
            pollfd ready{Error, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(Error, buffer, sizeof buffer);
            if (got <= 0) break;
            Said.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // The exit status once the program has ended within For; -1 while it runs.
    int StatusWithin(std::chrono::milliseconds For) {
        const auto until = steady_clock::now() + For;
        do {
            int status = 0;
            if (::waitpid(Pid, &status, WNOHANG) == Pid) {
                Pid = -1;
                return status;
            }
            std::this_thread::sleep_for(20ms);
        } while (steady_clock::now() < until);
        return -1;
    }
};

// The soft limit on open files of process Pid, as /proc shows it; -1 when unknown.
long SoftLimitOf(pid_t Pid) {
    std::ifstream limits("/proc/" + std::to_string(Pid) + "/limits");
    std::string line;
    while (std::getline(limits, line))
        if (line.rfind("Max open files", 0) == 0)
            return std::strtol(line.c_str() + 14, nullptr, 10);
    return -1;
}

// True once process Pid handles SIGTERM itself, as /proc shows its caught signals: the game
// has reached its message loop's set-up.
bool CatchesTerm(pid_t Pid) {
    std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    return false;
}

struct TLimitCase {
    const char* Name;
    rlim_t Soft, Hard;
    const char* Language;
    // The start of the line on standard error; none when the game starts.
    const char* Line;
    bool Box;
};

void PrintTo(const TLimitCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class DescriptorLimitTest : public ::testing::TestWithParam<TLimitCase> {
  protected:
    char FFolder[40] = "/tmp/descriptor-limit-XXXXXX";
    void SetUp() override { ASSERT_NE(::mkdtemp(FFolder), nullptr); }
    void TearDown() override { ::rmdir(FFolder); }
};

const char* const Russian = "Игре не хватает дескрипторов файлов: свободно ";
const char* const English = "The game has too few file descriptors: ";

// Too few descriptors: the line comes at once; without a box the program ends with status
// 1 by itself, with one it waits for the user and a SIGTERM ends it. A soft limit under a
// high hard one is raised and the game starts as usual, and a request to end closes it.
TEST_P(DescriptorLimitTest, TellsWhyItCannotStartOrRaisesTheLimit) {
    const TLimitCase& c = GetParam();
    TGameRun game;
    game.Start(FFolder, c.Soft, c.Hard, c.Language);
    if (c.Line == nullptr) {
        const auto until = steady_clock::now() + 20s;
        while (!CatchesTerm(game.Pid) && steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(game.StatusWithin(0ms), -1) << "the game ended at once: " << game.Said;
        ASSERT_TRUE(CatchesTerm(game.Pid));
        EXPECT_GE(SoftLimitOf(game.Pid), 64);
        ::kill(game.Pid, SIGTERM);
        const int status = game.StatusWithin(20s);
        game.ReadUntil("\n\n", 100ms);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(game.Said.find(English), std::string::npos) << game.Said;
        EXPECT_EQ(game.Said.find(Russian), std::string::npos) << game.Said;
        return;
    }
    game.ReadUntil("ulimit -n", 10s);
    EXPECT_NE(game.Said.find(c.Line), std::string::npos) << game.Said;
    EXPECT_NE(game.Said.find("ulimit -n"), std::string::npos) << game.Said;
    if (!c.Box) {
        const int status = game.StatusWithin(10s);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        return;
    }
    EXPECT_EQ(game.StatusWithin(1s), -1) << "the box was not waited for";
    ::kill(game.Pid, SIGTERM);
    const int status = game.StatusWithin(5s);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DescriptorLimitTest,
    ::testing::Values(TLimitCase{"NineWithoutABox", 9, 9, "C", Russian, false},
                      TLimitCase{"TwelveWithoutABoxInEnglish", 12, 12, "en_US.UTF-8", English,
                                 false},
                      TLimitCase{"FortyWithABox", 40, 40, "ru_RU.UTF-8", Russian, true},
                      TLimitCase{"FortyWithABoxInEnglish", 40, 40, "en_US.UTF-8", English, true},
                      TLimitCase{"LowSoftLimitIsRaised", 12, 4096, "C", nullptr, false}),
    [](const ::testing::TestParamInfo<TLimitCase>& Info) { return std::string(Info.param.Name); });

} // namespace
