// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a process has ended, read from /proc: running, a zombie, reaped, whatever its
// command name holds.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ProcessScan.h"

namespace {

using namespace std::chrono_literals;

// The command name of Pid as /proc gives it, without its line end.
std::string CommandName(pid_t Pid) {
    std::ifstream file("/proc/" + std::to_string(Pid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// True once Condition holds, polling for at most two seconds.
template <class TCondition> bool Within2s(TCondition Condition) {
    for (int round = 0; round < 200; ++round) {
        if (Condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return Condition();
}

// A child that renames itself Name and sleeps: running, then killed (a zombie until it is
// reaped), then reaped.
TEST(ProcessEndedTest, FollowsAChildWhateverItsName) {
    for (const char* name : {"sleeper", "a) Z b", "x (R) y)"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_NAME, name);
            ::pause();
            ::_exit(0);
        }
        ASSERT_TRUE(Within2s([&] { return CommandName(child) == name; })) << name;
        EXPECT_FALSE(ProcessEnded(child)) << name;
        ::kill(child, SIGKILL);
        EXPECT_TRUE(Within2s([&] { return ProcessEnded(child); })) << name << " as a zombie";
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        EXPECT_TRUE(ProcessEnded(child)) << name << " once reaped";
    }
}

// This process runs; no process has id 0 or a negative one.
TEST(ProcessEndedTest, ThisProcessRunsAndNoneHasANonPositiveId) {
    EXPECT_FALSE(ProcessEnded(::getpid()));
    EXPECT_TRUE(ProcessEnded(0));
    EXPECT_TRUE(ProcessEnded(-1));
}

} // namespace
