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
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        ::pause();
        ::_exit(0);
    }
    return Pid;
}

// Kills and reaps Pid.
void EndAndReap(pid_t Pid) {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
}

} // namespace

// This process's own files read whole.
TEST(ProcFile, ReadsALiveProcessFileWhole) {
    std::string Text;
    ASSERT_TRUE(ReadProcFile("/proc/self/stat", Text));
    EXPECT_EQ(Text.rfind(std::to_string(::getpid()) + " (", 0), 0u) << Text;
    EXPECT_EQ(Text.back(), '\n');
    ASSERT_TRUE(ReadProcFile("/proc/self/environ", Text));
    EXPECT_NE(Text.find('\0'), std::string::npos);
}

// A process that has ended between opening its file and reading it makes the read fail
// (ESRCH): that is a false, never an exception, and nothing of the file is kept.
TEST(ProcFile, AProcessEndedAfterItsFileWasOpenedReadsAsGone) {
    for (const char* File : {"stat", "cmdline"}) {
        const pid_t Child = SleepingChild();
        ASSERT_GT(Child, 0);
        const std::string Path = "/proc/" + std::to_string(Child) + "/" + File;
        const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(Descriptor, 0) << Path;
        EndAndReap(Child);
        std::string Text;
        EXPECT_FALSE(ReadWhole(Descriptor, Text)) << Path;
        ::close(Descriptor);
        EXPECT_FALSE(ReadProcFile(Path, Text)) << Path;
        EXPECT_TRUE(Text.empty()) << Path;
    }
}
