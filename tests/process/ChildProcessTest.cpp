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

namespace {

using namespace std::chrono_literals;

// Everything readable from Fd until its writer closes.
std::string ReadAll(int Fd) {
    std::string Text;
    char Buffer[256];
    // A read of 0 means that the last writer has closed. An interrupted read is tried again;
    // another error ends the loop and keeps the text read so far.
    for (ssize_t Got; (Got = ::read(Fd, Buffer, sizeof Buffer)) != 0;) {
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) break;
        Text.append(Buffer, std::size_t(Got));
    }
    return Text;
}

// Polls until Pid is gone or two seconds have passed.
bool GoneSoon(pid_t Pid) {
    // 200 rounds of 10 ms make the two seconds. Alive counts a zombie as gone, so nobody needs to
    // have reaped Pid yet.
    for (int Round = 0; Round < 200 && Alive(Pid); ++Round) std::this_thread::sleep_for(10ms);
    return !Alive(Pid);
}

// A child of sh -c Script with every stream piped.
struct TShell {
    // Pipes must stay declared before Pid. Members are initialised in this order, and SpawnChild
    // fills Pipes while Pid is being initialised.
    TChildPipes Pipes;
    pid_t Pid;
    explicit TShell(const std::string& Script, const std::string& Folder = {})
        : Pid(SpawnChild({"sh", "-c", Script}, TChildOptions{Folder, true}, Pipes)) {}
    // Runs after a failed assertion too, so no shell outlives its test. The group is killed before
    // the reaping, which would otherwise wait for a script that is still running. A test that has
    // reaped the child itself sets Pid to -1, because the system may give the old number to
    // another process.
    ~TShell() {
        CloseDescriptor(Pipes.Input);
        CloseDescriptor(Pipes.Output);
        CloseDescriptor(Pipes.Error);
        KillProcessGroup(Pid);
        ReapChild(Pid);
    }
};

TEST(ChildProcess, StreamsFolderAndGroupAreTheChildsOwn) {
    const std::string Folder = std::filesystem::temp_directory_path();
    // ps prints the group of the shell itself; the expected text has the child's own id there,
    // which makes the child the leader of a new group. tr removes the padding ps puts before the
    // number.
    TShell Child("read line; echo \"got $line\"; pwd; ps -o pgid= -p $$ | tr -d ' '; echo oops >&2",
                 Folder);
    ASSERT_EQ(WriteFully(Child.Pipes.Input, "ping\n", 5), 0);
    CloseDescriptor(Child.Pipes.Input);
    // Output is read to its end before Error is touched. That cannot block here, as the few bytes
    // of "oops" fit in the pipe's buffer.
    EXPECT_EQ(ReadAll(Child.Pipes.Output),
              "got ping\n" + Folder + "\n" + std::to_string(Child.Pid) + "\n");
    EXPECT_EQ(ReadAll(Child.Pipes.Error), "oops\n");
    EXPECT_EQ(ReapChild(Child.Pid), 0);
    Child.Pid = -1;
}

TEST(ChildProcess, InheritsOnlyTheStandardStreams) {
    // A descriptor without close-on-exec would pass through a plain exec. It must be 3 or higher,
    // or it could not be told from a standard stream.
    const int Stray = ::open("/dev/null", O_RDONLY); // not close-on-exec
    ASSERT_GE(Stray, 3);
    TChildPipes Pipes;
    const pid_t Pid = SpawnChild({"sleep", "60"}, {}, Pipes);
    ::close(Stray);
    // Right after the exec the new program's loader holds its libraries open for a moment;
    // an inherited descriptor stays.
    const std::set<std::string> Standard{"0", "1", "2"};
    // Starts empty and so differs from Standard, which makes the loop look at least once.
    std::set<std::string> Open;
    for (int Round = 0; Round < 200 && Open != Standard; ++Round) {
        if (Round > 0) std::this_thread::sleep_for(10ms);
        Open.clear();
        for (const auto& Entry :
             std::filesystem::directory_iterator("/proc/" + std::to_string(Pid) + "/fd"))
            Open.insert(Entry.path().filename());
    }
    EXPECT_EQ(Open, Standard);
    KillProcessGroup(Pid);
    ReapChild(Pid);
    for (int* Fd : {&Pipes.Input, &Pipes.Output, &Pipes.Error}) CloseDescriptor(*Fd);
}

// With this program's standard input closed, the new pipes take the free low numbers; the
// child still gets each of its streams.
TEST(ChildProcess, StreamsArriveWhenThisProgramsInputIsClosed) {
    // Keeps standard input so that it can be put back. Once 0 is closed, the next descriptor
    // opened gets that number, so a pipe end may sit where the child's own input has to go.
    const int Saved = ::dup(0);
    ASSERT_GE(Saved, 0);
    ::close(0);
    TChildPipes Pipes;
    pid_t Pid = -1;
    // An exception is held back here so that standard input is restored first; Pid then stays -1
    // and the assertion below reports the failure.
    try {
        Pid = SpawnChild({"sh", "-c", "read line; echo \"got $line\"; echo err >&2"}, {}, Pipes);
    } catch (...) {
    }
    ::dup2(Saved, 0);
    ::close(Saved);
    ASSERT_GT(Pid, 0);
    ASSERT_EQ(WriteFully(Pipes.Input, "x\n", 2), 0);
    CloseDescriptor(Pipes.Input);
    EXPECT_EQ(ReadAll(Pipes.Output), "got x\n");
    EXPECT_EQ(ReadAll(Pipes.Error), "err\n");
    EXPECT_EQ(ReapChild(Pid), 0);
    CloseDescriptor(Pipes.Output);
    CloseDescriptor(Pipes.Error);
}

TEST(ChildProcess, SignalsStartAtTheirDefaults) {
    // Ignored signals and the signal mask both survive an exec, so without a reset the child would
    // start with SIGTERM ignored and SIGUSR1 blocked.
    struct sigaction Ignore {};
    Ignore.sa_handler = SIG_IGN;
    struct sigaction Old {};
    ::sigaction(SIGTERM, &Ignore, &Old);
    sigset_t Blocked, OldMask;
    sigemptyset(&Blocked);
    sigaddset(&Blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &Blocked, &OldMask);
    // The child has to be spawned between the changes and their undoing, or there would be nothing
    // to reset.
    TShell Child("grep -E '^(SigIgn|SigBlk)' /proc/$$/status | tr -d '\\t'");
    ::pthread_sigmask(SIG_SETMASK, &OldMask, nullptr);
    ::sigaction(SIGTERM, &Old, nullptr);
    EXPECT_EQ(ReadAll(Child.Pipes.Output), "SigBlk:0000000000000000\nSigIgn:0000000000000000\n");
}

TEST(ChildProcess, MissingProgramOrFolderRaisesTheErrno) {
    // The file exists but has no execute permission, which must give EACCES and not ENOENT.
    const std::string Plain =
        std::filesystem::temp_directory_path() / "child-process-not-a-program";
    std::fclose(std::fopen(Plain.c_str(), "w"));
    std::filesystem::permissions(Plain, std::filesystem::perms::owner_read);
    const struct {
        std::vector<std::string> Argv;
        std::string Folder;
        int Error;
    } Cases[] = {
        {{"no-such-program-here"}, "", ENOENT},
        {{"/nonexistent/engine"}, "", ENOENT},
        {{Plain}, "", EACCES},
        {{"sh"}, "/nonexistent-folder", ENOENT},
        {{}, "", ENOENT},
    };
    for (const auto& Case : Cases) {
        TChildPipes Pipes;
        try {
            SpawnChild(Case.Argv, TChildOptions{Case.Folder, true}, Pipes);
            ADD_FAILURE() << "started " << (Case.Argv.empty() ? "" : Case.Argv[0]);
        } catch (const std::system_error& Failure) {
            EXPECT_EQ(Failure.code().value(), Case.Error) << Failure.what();
        }
        // After a failed start Input is still -1, so the caller holds no descriptor to close.
        EXPECT_EQ(Pipes.Input, -1);
    }
    std::filesystem::remove(Plain);
}

TEST(ChildProcess, KillingTheGroupEndsTheChildsOwnChildren) {
    TShell Child("sleep 60 & echo $!; wait");
    // Read byte by byte up to the line end: the background sleep holds the output open, so ReadAll
    // would wait a minute for it.
    std::string Line;
    char C;
    while (::read(Child.Pipes.Output, &C, 1) == 1 && C != '\n') Line += C;
    const pid_t Grandchild = std::atoi(Line.c_str());
    ASSERT_GT(Grandchild, 0);
    ASSERT_TRUE(Alive(Grandchild));
    KillProcessGroup(Child.Pid);
    EXPECT_TRUE(WaitForExit(Child.Pid, 2000ms));
    EXPECT_TRUE(GoneSoon(Grandchild));
}

// A child that has ended on its own leaves its helper in its group; the group is killed
// before the child is reaped, while the group's id cannot have been taken by another.
TEST(ChildProcess, ReapingWithTheGroupEndsAHelperLeftBehind) {
    // Without a wait the shell ends at once while its sleep runs on.
    TShell Child("sleep 60 & echo $!");
    std::string Line;
    char C;
    while (::read(Child.Pipes.Output, &C, 1) == 1 && C != '\n') Line += C;
    const pid_t Helper = std::atoi(Line.c_str());
    ASSERT_GT(Helper, 0);
    // WaitForExit leaves the ended shell unreaped, so its id still stands for the group when
    // ReapChildGroup is called.
    ASSERT_TRUE(WaitForExit(Child.Pid, 2000ms));
    ASSERT_TRUE(Alive(Helper));
    EXPECT_EQ(ReapChildGroup(Child.Pid), 0);
    Child.Pid = -1;
    EXPECT_TRUE(GoneSoon(Helper));
}

TEST(ChildProcess, ChildEndsWithTheThreadThatStartedIt) {
    pid_t Pid = -1;
    TChildPipes Pipes;
    // The join ends the starting thread while the program lives on, and makes the Pid it wrote
    // visible here.
    std::thread([&] { Pid = SpawnChild({"sleep", "60"}, {}, Pipes); }).join();
    ASSERT_GT(Pid, 0);
    EXPECT_TRUE(WaitForExit(Pid, 2000ms));
    // The sleep was cut short by a signal and still gives 0, so this result does not prove that a
    // child finished its work.
    EXPECT_EQ(ReapChild(Pid), 0);
    for (int* Fd : {&Pipes.Input, &Pipes.Output, &Pipes.Error}) CloseDescriptor(*Fd);
}

TEST(ChildProcess, WritingToAnEndedChildGivesEpipeNotASignal) {
    TShell Child("exec 0<&-; exit 0");
    ASSERT_TRUE(WaitForExit(Child.Pid, 2000ms));
    const std::string Big(1 << 20, 'x');
    // With no reader left a write raises SIGPIPE, which by default would end the test program;
    // getting EPIPE back shows that the signal was held off.
    EXPECT_EQ(WriteFully(Child.Pipes.Input, Big.data(), Big.size()), EPIPE);
}

TEST(ChildProcess, WaitForExitTimesOutOnARunningChild) {
    TShell Child("sleep 60");
    EXPECT_FALSE(WaitForExit(Child.Pid, 30ms));
    KillProcessGroup(Child.Pid);
    EXPECT_TRUE(WaitForExit(Child.Pid, 2000ms));
}

TEST(ChildProcess, UnpipedErrorSharesThisProgramsStream) {
    TChildPipes Pipes;
    // The false leaves the child's error stream unpiped, so Error keeps its -1 while Output gets a
    // descriptor.
    const pid_t Pid = SpawnChild({"true"}, TChildOptions{"", false}, Pipes);
    EXPECT_EQ(Pipes.Error, -1);
    EXPECT_GE(Pipes.Output, 0);
    EXPECT_EQ(ReapChild(Pid), 0);
    CloseDescriptor(Pipes.Input);
    CloseDescriptor(Pipes.Output);
}

} // namespace
