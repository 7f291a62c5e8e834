// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ProcessProbe.h"
#include "Watchdog.h"

namespace {

using namespace std::chrono_literals;

// A program with a watchdog starts an engine that leaves a helper in its own group and a
// daemon in a session of its own, and reports their ids in Report; then it waits.
[[noreturn]] void RunProgram(int Report) {
    if (!StartWatchdog()) ::_exit(1);
    TChildPipes Pipes;
    SpawnChild(
        {"sh", "-c", "sleep 60 & echo $!; setsid -f sh -c 'echo $$; exec sleep 60'; exec sleep 60"},
        TChildOptions{"", false}, Pipes);
    const std::string Ids = ReadLine(Pipes.Output) + "\n" + ReadLine(Pipes.Output) + "\n";
    [[maybe_unused]] const ssize_t Put = ::write(Report, Ids.data(), Ids.size());
    for (;;) ::pause();
}

// After SIGKILL of the program nothing of it runs; its engine dies with it (the parent's
// death signal), and the watchdog ends the helper and the daemon, which it finds by the
// program's mark in their environment. 0 on success.
int KilledProgramLeavesNothing() {
    int Report[2];
    if (::pipe(Report) != 0) return 1;
    const pid_t Program = ::fork();
    if (Program == 0) {
        ::close(Report[0]);
        RunProgram(Report[1]);
    }
    ::close(Report[1]);
    const pid_t Helper = pid_t(std::atol(ReadLine(Report[0]).c_str()));
    const pid_t Daemon = pid_t(std::atol(ReadLine(Report[0]).c_str()));
    if (Helper <= 0 || Daemon <= 0 || !Alive(Helper) || !Alive(Daemon)) return 2;
    ::kill(Program, SIGKILL);
    ::waitpid(Program, nullptr, 0);
    for (int Round = 0; Round < 500 && (Alive(Helper) || Alive(Daemon)); ++Round)
        std::this_thread::sleep_for(10ms);
    const bool Left = Alive(Helper) || Alive(Daemon);
    ::kill(Helper, SIGKILL);
    ::kill(Daemon, SIGKILL);
    return Left ? 3 : 0;
}

TEST(Watchdog, EndsWhatAKilledProgramLeftBehind) {
    // In a process of its own, so that the orphans never come to the test program.
    const pid_t Pid = ::fork();
    if (Pid == 0) ::_exit(KilledProgramLeavesNothing());
    int Status = 0;
    ::waitpid(Pid, &Status, 0);
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0);
}

} // namespace
