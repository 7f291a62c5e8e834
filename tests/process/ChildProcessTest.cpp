// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ProcessProbe.h"
#include "WholeFile.h"

namespace {

using namespace std::chrono_literals;

// Polls until Pid is gone or two seconds have passed.
bool GoneSoon(pid_t Pid) {
    // 200 rounds of 10 ms make the two seconds. Polling is needed because the processes asked
    // about are grandchildren, which this program cannot wait for as it can for its own children.
    for (int round = 0; round < 200 && Alive(Pid); ++round) std::this_thread::sleep_for(10ms);
    return !Alive(Pid);
}

// A child of sh -c Script with every stream piped.
struct TShell {
    // Must stay declared before Pid: members are initialised in this order, and Pid's initialiser
    // hands Pipes to SpawnChild to be filled.
    TChildPipes Pipes;
    pid_t Pid;
    explicit TShell(const std::string& Script, const std::string& Folder = {})
        : Pid(SpawnChild({"sh", "-c", Script}, TChildOptions{Folder, true}, Pipes)) {}
    // Runs also when an assertion leaves a test early, so no child outlives it. The group is
    // killed before the reaping, which could otherwise wait for a script that is still sleeping.
    ~TShell() {
        CloseDescriptor(Pipes.Input);
        CloseDescriptor(Pipes.Output);
        CloseDescriptor(Pipes.Error);
        KillProcessGroup(Pid);
        ReapChild(Pid);
    }
};

TEST(ChildProcess, StreamsFolderAndGroupAreTheChildsOwn) {
    const std::string folder = std::filesystem::temp_directory_path();
    // Each command shows one property: the line read comes through Input, pwd gives the folder,
    // and ps gives the process group, which must equal the child's own id. tr strips the blanks ps
    // pads with.
    TShell child("read line; echo \"got $line\"; pwd; ps -o pgid= -p $$ | tr -d ' '; echo oops >&2",
                 folder);
    ASSERT_EQ(WriteFully(child.Pipes.Input, "ping\n", 5), 0);
    CloseDescriptor(child.Pipes.Input);
    std::string out, err;
    EXPECT_TRUE(ReadWhole(child.Pipes.Output, out));
    // Reading Output to its end before Error works because the script writes only a few bytes to
    // Error. A child that filled the Error pipe would block and never end Output.
    EXPECT_TRUE(ReadWhole(child.Pipes.Error, err));
    EXPECT_EQ(out, "got ping\n" + folder + "\n" + std::to_string(child.Pid) + "\n");
    EXPECT_EQ(err, "oops\n");
    EXPECT_EQ(ReapChild(child.Pid), 0);
    // Once reaped, the id may be given to another process; -1 keeps the destructor from acting on
    // that number.
    child.Pid = -1;
}

TEST(ChildProcess, InheritsOnlyTheStandardStreams) {
    const int stray = ::open("/dev/null", O_RDONLY); // not close-on-exec
    // A descriptor below 3 would pass for a standard stream, and the test would prove nothing.
    ASSERT_GE(stray, 3);
    TChildPipes pipes;
    const pid_t pid = SpawnChild({"sleep", "60"}, {}, pipes);
    ::close(stray);
    // Right after the exec the new program's loader holds its libraries open for a moment;
    // an inherited descriptor stays.
    const std::set<std::string> standard{"0", "1", "2"};
    std::set<std::string> open;
    // Looks again for up to two seconds until just 0, 1 and 2 are left; a descriptor that stays
    // open makes the comparison after the loop fail.
    for (int round = 0; round < 200 && open != standard; ++round) {
        if (round > 0) std::this_thread::sleep_for(10ms);
        open.clear();
        for (const auto& entry :
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
            open.insert(entry.path().filename());
    }
    EXPECT_EQ(open, standard);
    KillProcessGroup(pid);
    ReapChild(pid);
    for (int* fd : {&pipes.Input, &pipes.Output, &pipes.Error}) CloseDescriptor(*fd);
}

// With this program's standard input closed, the new pipes take the free low numbers; the
// child still gets each of its streams.
TEST(ChildProcess, StreamsArriveWhenThisProgramsInputIsClosed) {
    // Keeps a copy of standard input so that it can be put back for the tests that follow.
    const int saved = ::dup(0);
    ASSERT_GE(saved, 0);
    ::close(0);
    TChildPipes pipes;
    pid_t pid = -1;
    // An exception is swallowed here so that standard input is restored first; the failure then
    // shows as pid still being -1.
    try {
        pid = SpawnChild({"sh", "-c", "read line; echo \"got $line\"; echo err >&2"}, {}, pipes);
    } catch (...) {
    }
    ::dup2(saved, 0);
    ::close(saved);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WriteFully(pipes.Input, "x\n", 2), 0);
    CloseDescriptor(pipes.Input);
    std::string out, err;
    EXPECT_TRUE(ReadWhole(pipes.Output, out));
    EXPECT_TRUE(ReadWhole(pipes.Error, err));
    EXPECT_EQ(out, "got x\n");
    EXPECT_EQ(err, "err\n");
    EXPECT_EQ(ReapChild(pid), 0);
    CloseDescriptor(pipes.Output);
    CloseDescriptor(pipes.Error);
}

TEST(ChildProcess, SignalsStartAtTheirDefaults) {
    struct sigaction ignore {};
    // Ignored signals and the signal mask both survive fork and exec, so without a reset the child
    // would start with SIGTERM ignored and SIGUSR1 blocked.
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ::sigaction(SIGTERM, &ignore, &old);
    sigset_t blocked, oldMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);
    // $$ is the shell's id, so grep reads the shell's status and not its own. The settings of this
    // program are restored right after the start, before any check can end the test.
    TShell child("grep -E '^(SigIgn|SigBlk)' /proc/$$/status | tr -d '\\t'");
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGTERM, &old, nullptr);
    std::string out;
    EXPECT_TRUE(ReadWhole(child.Pipes.Output, out));
    // Both masks are hexadecimal with one bit per signal; all zeros means nothing blocked and
    // nothing ignored.
    EXPECT_EQ(out, "SigBlk:0000000000000000\nSigIgn:0000000000000000\n");
}

TEST(ChildProcess, MissingProgramOrFolderRaisesTheErrno) {
    const std::string plain =
        std::filesystem::temp_directory_path() / "child-process-not-a-program";
    std::fclose(std::fopen(plain.c_str(), "w"));
    // Without any execute bit the file is found but cannot be run, which gives EACCES where a
    // missing program gives ENOENT.
    std::filesystem::permissions(plain, std::filesystem::perms::owner_read);
    const struct {
        std::vector<std::string> Argv;
        std::string Folder;
        int Error;
    } cases[] = {
        {{"no-such-program-here"}, "", ENOENT},
        {{"/nonexistent/engine"}, "", ENOENT},
        {{plain}, "", EACCES},
        {{"sh"}, "/nonexistent-folder", ENOENT},
        {{}, "", ENOENT},
    };
    for (const auto& test : cases) {
        TChildPipes pipes;
        try {
            SpawnChild(test.Argv, TChildOptions{test.Folder, true}, pipes);
            ADD_FAILURE() << "started " << (test.Argv.empty() ? "" : test.Argv[0]);
        } catch (const std::system_error& failure) {
            EXPECT_EQ(failure.code().value(), test.Error) << failure.what();
        }
        // After a failed start no pipe end may be left for the caller to close.
        EXPECT_EQ(pipes.Input, -1);
    }
    std::filesystem::remove(plain);
}

TEST(ChildProcess, KillingTheGroupEndsTheChildsOwnChildren) {
    TShell child("sleep 60 & echo $!; wait");
    std::string line;
    // Reads byte by byte up to the newline. Reading to the end would hang, since the background
    // sleep holds the pipe's write end too.
    char c;
    while (::read(child.Pipes.Output, &c, 1) == 1 && c != '\n') line += c;
    // atoi gives 0 for an empty line, which the next check refuses before the number is used as a
    // process id.
    const pid_t grandchild = std::atoi(line.c_str());
    ASSERT_GT(grandchild, 0);
    ASSERT_TRUE(Alive(grandchild));
    KillProcessGroup(child.Pid);
    EXPECT_TRUE(WaitForExit(child.Pid, 2000ms));
    EXPECT_TRUE(GoneSoon(grandchild));
}

// A child that has ended on its own leaves its helper in its group; the group is killed
// before the child is reaped, while the group's id cannot have been taken by another.
TEST(ChildProcess, ReapingWithTheGroupEndsAHelperLeftBehind) {
    // There is no wait in this script, so the shell ends at once while its sleep runs on in the
    // same group.
    TShell child("sleep 60 & echo $!");
    std::string line;
    char c;
    while (::read(child.Pipes.Output, &c, 1) == 1 && c != '\n') line += c;
    const pid_t helper = std::atoi(line.c_str());
    ASSERT_GT(helper, 0);
    // This waits for the end without reaping, so the child's id, which is also the group's, is
    // still held when ReapChildGroup uses it.
    ASSERT_TRUE(WaitForExit(child.Pid, 2000ms));
    ASSERT_TRUE(Alive(helper));
    EXPECT_EQ(ReapChildGroup(child.Pid), 0);
    child.Pid = -1;
    EXPECT_TRUE(GoneSoon(helper));
}

TEST(ChildProcess, ChildEndsWithTheThreadThatStartedIt) {
    pid_t pid = -1;
    TChildPipes pipes;
    // The join ends the starting thread while this program goes on, so the child's end is tied to
    // the thread. Children meant to last must be started from a thread that lasts as long.
    std::thread([&] { pid = SpawnChild({"sleep", "60"}, {}, pipes); }).join();
    ASSERT_GT(pid, 0);
    // Two seconds is far less than the 60 the child would sleep, so it cannot have ended by
    // itself.
    EXPECT_TRUE(WaitForExit(pid, 2000ms));
    EXPECT_EQ(ReapChild(pid), 0);
    for (int* fd : {&pipes.Input, &pipes.Output, &pipes.Error}) CloseDescriptor(*fd);
}

TEST(ChildProcess, WritingToAnEndedChildGivesEpipeNotASignal) {
    TShell child("exec 0<&-; exit 0");
    // Once the child has gone, nothing holds the read end of its input. A plain write would then
    // raise SIGPIPE, which by default ends the writing program; WriteFully must return the error
    // number instead.
    ASSERT_TRUE(WaitForExit(child.Pid, 2000ms));
    const std::string big(1 << 20, 'x');
    EXPECT_EQ(WriteFully(child.Pipes.Input, big.data(), big.size()), EPIPE);
}

TEST(ChildProcess, WaitForExitTimesOutOnARunningChild) {
    TShell child("sleep 60");
    // Running out of time leaves the child as it was, so the same call can be made again after the
    // kill.
    EXPECT_FALSE(WaitForExit(child.Pid, 30ms));
    KillProcessGroup(child.Pid);
    EXPECT_TRUE(WaitForExit(child.Pid, 2000ms));
}

TEST(ChildProcess, UnpipedErrorSharesThisProgramsStream) {
    TChildPipes pipes;
    // The false leaves the error stream unpiped, so Error stays -1 while Output is still a pipe.
    const pid_t pid = SpawnChild({"true"}, TChildOptions{"", false}, pipes);
    EXPECT_EQ(pipes.Error, -1);
    EXPECT_GE(pipes.Output, 0);
    EXPECT_EQ(ReapChild(pid), 0);
    CloseDescriptor(pipes.Input);
    CloseDescriptor(pipes.Output);
}

} // namespace
