// SPDX-License-Identifier: GPL-3.0-or-later
// The standard descriptors filled before anything is opened: in a child process with some of
// them closed, and in the real program started with standard error closed.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "StandardStreams.h"

namespace {

using namespace std::chrono_literals;

// True when Fd is open on /dev/null.
bool IsNull(int Fd) {
    struct stat seen {
    }, null{};
    return ::fstat(Fd, &seen) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(seen.st_mode) &&
           seen.st_rdev == null.st_rdev;
}

// In a child: closes the descriptors of Closed, fills them, and tells by its exit status
// whether each closed one is now /dev/null, each other one is the same file as before,
// and a pipe made afterwards takes none of 0, 1 and 2.
int FillInChild(const std::vector<int>& Closed) {
    const pid_t child = ::fork();
    if (child == 0) {
        struct stat before[3]{};
        for (int fd = 0; fd <= 2; ++fd)
            if (::fstat(fd, &before[fd]) != 0) ::_exit(10 + fd);
        for (const int fd : Closed) ::close(fd);
        if (!OpenStandardStreams()) ::_exit(20);
        for (int fd = 0; fd <= 2; ++fd) {
            bool wasClosed = false;
            for (const int c : Closed) wasClosed = wasClosed || c == fd;
            struct stat now {};
            if (::fstat(fd, &now) != 0) ::_exit(30 + fd);
            if (wasClosed && !IsNull(fd)) ::_exit(40 + fd);
            if (!wasClosed && (now.st_ino != before[fd].st_ino || now.st_dev != before[fd].st_dev))
                ::_exit(50 + fd);
        }
        int ends[2];
        if (::pipe(ends) != 0 || ends[0] <= 2 || ends[1] <= 2) ::_exit(60);
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Each pattern of closed standard descriptors is filled with /dev/null; open ones stay.
TEST(StandardStreams, ClosedOnesBecomeNullAndOpenOnesStay) {
    const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const auto& closed : cases) {
        std::string name;
        for (const int fd : closed) name += std::to_string(fd) + " ";
        EXPECT_EQ(FillInChild(closed), 0) << "closed: " << name;
    }
}

// What descriptor 2 of process Pid leads to, as /proc shows it; empty while it is closed.
std::string StandardErrorOf(pid_t Pid) {
    char target[4096];
    const std::string link = "/proc/" + std::to_string(Pid) + "/fd/2";
    const ssize_t got = ::readlink(link.c_str(), target, sizeof target - 1);
    return got > 0 ? std::string(target, static_cast<std::size_t>(got)) : std::string();
}

// The program started with standard error closed (as some launchers start it) has
// /dev/null there once it runs, not the first pipe or connection it opened, so that its
// lines for standard error go nowhere instead of into that pipe.
TEST(StandardStreams, TheProgramStartedWithStandardErrorClosedFillsIt) {
    char folder[] = "/tmp/standard-streams-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const pid_t game = ::fork();
    if (game == 0) {
        if (::chdir(folder) != 0) ::_exit(127);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::close(2);
        ::execl(GAME_PROGRAM, GAME_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(game, 0);
    // The program fills the descriptor first thing; without that, the first pipe or
    // connection it opens takes the number. It is read once it has stayed the same a while.
    std::string seen;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        const std::string now = StandardErrorOf(game);
        if (!now.empty() && now == seen) break;
        seen = now;
        std::this_thread::sleep_for(200ms);
    }
    // Still running (a SIGTERM this early may find the default action in place, which
    // ends it as well).
    int status = 0;
    const bool running = ::waitpid(game, &status, WNOHANG) == 0;
    ::kill(game, SIGTERM);
    if (running) ::waitpid(game, &status, 0);
    ::rmdir(folder);
    EXPECT_EQ(seen, "/dev/null");
    EXPECT_TRUE(running) << status;
}

} // namespace
