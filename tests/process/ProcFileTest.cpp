// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ProcFile.h"

namespace {

// A child that waits to be killed.
pid_t SleepingChild() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::pause();
        ::_exit(0);
    }
    return pid;
}

// Kills and reaps Pid.
void EndAndReap(pid_t Pid) {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
}

} // namespace

// This process's own files read whole.
TEST(ProcFile, ReadsALiveProcessFileWhole) {
    std::string text;
    ASSERT_TRUE(ReadProcFile("/proc/self/stat", text));
    EXPECT_EQ(text.rfind(std::to_string(::getpid()) + " (", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
    ASSERT_TRUE(ReadProcFile("/proc/self/environ", text));
    EXPECT_NE(text.find('\0'), std::string::npos);
}

// A process that has ended between opening its file and reading it makes the read fail
// (ESRCH): that is a false, never an exception, and nothing of the file is kept.
TEST(ProcFile, AProcessEndedAfterItsFileWasOpenedReadsAsGone) {
    for (const char* file : {"stat", "cmdline"}) {
        const pid_t child = SleepingChild();
        ASSERT_GT(child, 0);
        const std::string path = "/proc/" + std::to_string(child) + "/" + file;
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0) << path;
        EndAndReap(child);
        std::string text;
        EXPECT_FALSE(ReadWhole(descriptor, text)) << path;
        ::close(descriptor);
        EXPECT_FALSE(ReadProcFile(path, text)) << path;
        EXPECT_TRUE(text.empty()) << path;
    }
}
