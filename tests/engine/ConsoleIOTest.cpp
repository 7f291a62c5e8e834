// SPDX-License-Identifier: GPL-3.0-or-later
// The console channel against real child processes (small /bin/sh scripts).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include "ConsoleIO.h"
#include "PipeSize.h"
#include "TestSupport.h"

namespace {

// Gives each test a channel, a folder for its scripts and a record of what the channel reported. A
// test changes the settings, starts a script and handles Qt events, during which the handlers add
// output, errors and the end to FEvents. The record keeps the order across all kinds, so a test
// can compare it whole or pick one kind with Only.
class ConsoleIOTest : public ::testing::Test {
  protected:
    TTempFolder FFolder;
    // Every event in order: "L:" output, "E:" standard error, "F:" failure, "S:1"/"S:0" status.
    std::vector<std::string> FEvents;
    // Declared last and so destroyed first. Ending a running child during destruction still calls
    // the status handler, which writes to FEvents, and the child may still be working in FFolder.
    std::unique_ptr<TConsoleIO> FConsole = std::make_unique<TConsoleIO>();

    ConsoleIOTest() {
        FConsole->OnReceiveOutput = [this](TConsoleIO* Sender, const std::string& Cmd) {
            EXPECT_EQ(Sender, FConsole.get());
            FEvents.push_back("L:" + Cmd);
        };
        FConsole->OnReceiveError = [this](TConsoleIO*, const std::string& Cmd) {
            FEvents.push_back("E:" + Cmd);
        };
        FConsole->OnError = [this](TConsoleIO*, const std::string& Cmd) {
            FEvents.push_back("F:" + Cmd);
        };
        // "S:1" is recorded during Start itself, while "S:0" comes when the end is handled or the
        // channel is destroyed.
        FConsole->OnProcessStatusChange = [this](TConsoleIO*, bool Running) {
            FEvents.push_back(Running ? "S:1" : "S:0");
        };
    }

    // Writes an executable /bin/sh script with Body and returns its path.
    std::string Script(const std::string& Name, const std::string& Body) {
        WriteFile(FFolder / Name, "#!/bin/sh\n" + Body + "\n", true);
        return FFolder / Name;
    }

    // Starts a script with Body and handles events until its end has been handled.
    void RunScript(const std::string& Body) {
        // The script is started in the test's folder, so files it names without a path land there.
        FConsole->Start(Script("child.sh", Body), FFolder.Path(), false);
        // An ASSERT in a helper leaves the helper alone; the test that called it goes on to its
        // own checks.
        ASSERT_TRUE(PumpUntil([&] { return !FConsole->IsRunning(); }));
    }

    // Picks one kind and strips its two-character mark, keeping the order: "L:ab" becomes "ab" for
    // 'L'.
    std::vector<std::string> Only(char Kind) const {
        std::vector<std::string> found;
        for (const std::string& event : FEvents)
            if (event[0] == Kind) found.push_back(event.substr(2));
        return found;
    }
};

TEST_F(ConsoleIOTest, DefaultsAreThoseOfANewChannel) {
    // A channel of its own, because the one of the fixture already has its handlers set.
    const TConsoleIO fresh;
    EXPECT_FALSE(fresh.IsRunning());
    EXPECT_EQ(fresh.TerminateCommand, "quit");
    EXPECT_TRUE(fresh.StopProcessOnFree);
    EXPECT_FALSE(fresh.EnableKill);
    EXPECT_EQ(fresh.WaitTimeout, 1000);
    EXPECT_EQ(fresh.SplitMode, sm0D0A);
    EXPECT_EQ(fresh.SplitChar, '\n');
    EXPECT_TRUE(fresh.SplitReceive);
    EXPECT_TRUE(fresh.SplitSend);
    EXPECT_FALSE(fresh.OnReceiveOutput || fresh.OnReceiveError || fresh.OnError ||
                 fresh.OnProcessStatusChange);
}

TEST_F(ConsoleIOTest, DeliversLinesThenTheUnfinishedRestThenTheEnd) {
    // The pause makes the CR and the LF of the first line arrive apart, so the channel has to join
    // them across two reads.
    RunScript("printf 'ab\\r'; sleep 0.05; printf '\\ncd\\r\\n\\r\\n'; printf 'tail'");
    // The bare "L:" is the empty line sent by the script. "tail" has no line end and is delivered
    // when the child ends, before the status change.
    const std::vector<std::string> expected{"S:1", "L:ab", "L:cd", "L:", "L:tail", "S:0"};
    EXPECT_EQ(FEvents, expected);
}

// The last delivery comes even when nothing is left over, so an owner sees an output event before
// each "S:0". The exit code 3 does not appear in any event.
TEST_F(ConsoleIOTest, AChildWithNoOutputGetsAnEmptyFinalDelivery) {
    RunScript("exit 3");
    const std::vector<std::string> expected{"S:1", "L:", "S:0"};
    EXPECT_EQ(FEvents, expected);
}

// Checks order under load: a rest or an end that overtook queued lines would change the sequence.
TEST_F(ConsoleIOTest, AllOutputComesBeforeTheFinalDelivery) {
    RunScript(
        "i=0; while [ $i -lt 3000 ]; do printf 'line %d\\r\\n' $i; i=$((i+1)); done; printf last");
    std::vector<std::string> expected{"S:1"};
    for (int i = 0; i < 3000; ++i) expected.push_back("L:line " + std::to_string(i));
    expected.push_back("L:last");
    expected.push_back("S:0");
    EXPECT_EQ(FEvents, expected);
}

TEST_F(ConsoleIOTest, EventsRunOnlyWhileTheOwnerHandlesEvents) {
    // cat keeps the child alive until its input closes, so no final delivery or end mixes into the
    // events. The marker is made after the print, so once it exists the line is already in the
    // pipe.
    FConsole->Start(Script("child.sh", "printf 'hello\\r\\n'; : > marker; exec cat > /dev/null"),
                    FFolder.Path(), false);
    // WaitUntil lets time pass without handling events, PumpUntil handles them. The test rests on
    // that difference.
    ASSERT_TRUE(WaitUntil([&] { return FileExists(FFolder / "marker"); }));
    EXPECT_EQ(FEvents, std::vector<std::string>{"S:1"});
    ASSERT_TRUE(PumpUntil([&] { return FEvents.size() == 2; }));
    EXPECT_EQ(FEvents[1], "L:hello");
    EXPECT_TRUE(FConsole->IsRunning());
}

TEST_F(ConsoleIOTest, SplitCharCutsAtThatCharacterOnly) {
    FConsole->SplitMode = smSplitchar;
    RunScript("printf 'a\\r\\nb\\n'");
    // The CR stays in the text, since just the LF is a line end here. The empty entry is the final
    // delivery.
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"a\r", "b", ""}));
}

// Two settings that lead to the same behaviour: splitting switched off, or a mode that has no line
// end.
struct TUnsplitCase {
    const char* Name;
    bool SplitReceive;
    TSplitMode Mode;
};

void PrintTo(const TUnsplitCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ConsoleUnsplitTest : public ConsoleIOTest,
                            public ::testing::WithParamInterface<TUnsplitCase> {};

TEST_P(ConsoleUnsplitTest, UnsplitOutputComesInChunksOfAtMost1025Bytes) {
    FConsole->SplitReceive = GetParam().SplitReceive;
    FConsole->SplitMode = GetParam().Mode;
    // Each line is 5 + 26 + 2 = 33 bytes, so 400 of them make 13200 bytes and need at least 13
    // chunks of up to 1025.
    RunScript("i=0; while [ $i -lt 400 ]; do printf '%04d:abcdefghijklmnopqrstuvwxyz\\r\\n' $i; "
              "i=$((i+1)); done");
    std::string expected;
    char line[64];
    for (int i = 0; i < 400; ++i)
        expected += std::string(
            line, std::snprintf(line, sizeof line, "%04d:abcdefghijklmnopqrstuvwxyz\r\n", i));
    const std::vector<std::string> chunks = Only('L');
    std::string joined;
    // Chunk borders depend on timing, so the test checks the largest size and the joined text and
    // not where the cuts fall.
    for (const std::string& chunk : chunks) {
        EXPECT_LE(chunk.size(), 1025u);
        joined += chunk;
    }
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(chunks.back(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleUnsplitTest,
                         ::testing::Values(TUnsplitCase{"SplitReceiveOff", false, sm0D0A},
                                           TUnsplitCase{"NoLineEnd", true, smNone}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ConsoleIOTest, OutputWithoutAHandlerIsDroppedAtTheEnd) {
    // Takes the handler out and keeps it for the second run.
    auto handler = std::exchange(FConsole->OnReceiveOutput, nullptr);
    RunScript("printf 'old\\r\\nunfinished'");
    FConsole->OnReceiveOutput = handler;
    // "unfinished" from the first child must not appear here. Had it stayed in the buffer, the
    // first line would read "unfinishednew".
    RunScript("printf 'new\\r\\n'");
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"new", ""}));
    EXPECT_EQ(Only('S'), (std::vector<std::string>{"1", "0", "1", "0"}));
}

TEST_F(ConsoleIOTest, StandardErrorComesApartAndUnsplit) {
    RunScript("printf 'oops\\r\\nmore' >&2; sleep 0.05; printf 'out\\r\\n'");
    // One piece with its CR LF inside: the line settings do not apply to standard error, and no
    // empty delivery follows at the end.
    EXPECT_EQ(Only('E'), std::vector<std::string>{"oops\r\nmore"});
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"out", ""}));
}

TEST_F(ConsoleIOTest, StandardErrorWithoutAHandlerIsDropped) {
    FConsole->OnReceiveError = nullptr;
    RunScript("printf 'oops\\r\\n' >&2; printf 'out\\r\\n'");
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"out", ""}));
    EXPECT_TRUE(Only('E').empty());
}

struct TSendCase {
    const char* Name;
    TSplitMode Mode;
    char SplitChar;
    bool SplitSend;
    std::string Bytes;
};

void PrintTo(const TSendCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ConsoleSendTest : public ConsoleIOTest, public ::testing::WithParamInterface<TSendCase> {};

TEST_P(ConsoleSendTest, SendLineAddsTheLineEndOfTheSettings) {
    const TSendCase& testCase = GetParam();
    FConsole->SplitMode = testCase.Mode;
    FConsole->SplitChar = testCase.SplitChar;
    FConsole->SplitSend = testCase.SplitSend;
    // Otherwise the channel's own "quit" could reach the file and spoil the comparison of bytes.
    FConsole->TerminateCommand = "";
    FConsole->Start(Script("child.sh", "exec cat > got.bin"), FFolder.Path(), false);
    FConsole->SendLine("abc");
    // Destroying the channel closes the child's input, so cat sees the end and finishes the file
    // before it is read below.
    FConsole.reset();
    EXPECT_EQ(ReadFile(FFolder / "got.bin"), testCase.Bytes);
}

// The line end is added when SplitSend is on and the mode has one; with '|' as the split character
// "abc" goes out as "abc|".
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleSendTest,
                         ::testing::Values(TSendCase{"Defaults", sm0D0A, '\n', true, "abc\r\n"},
                                           TSendCase{"None", smNone, '\n', true, "abc"},
                                           TSendCase{"NoSplitSend", sm0D0A, '\n', false, "abc"},
                                           TSendCase{"SplitChar", smSplitchar, '|', true, "abc|"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A child that does not read fills its input pipe (one page here): each SendLine still
// returns at once, and what did not fit waits. A write that blocked would hang the test,
// which the alarm then ends with a failure.
TEST_F(ConsoleIOTest, SendLineNeverBlocksOnAChildThatDoesNotRead) {
    FConsole->TerminateCommand = "";
    // The child sleeps for a minute and would not end by itself, so destruction must not wait for
    // it.
    FConsole->WaitTimeout = 0;
    FConsole->Start(Script("child.sh", "echo $$ > pid; exec sleep 60"), FFolder.Path(), false);
    // exec keeps the process number, so the number written by the shell is also that of sleep.
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(FFolder / "pid") > 0; }));
    // Descriptor 0 is the child's input. With a page of 4096 bytes the pipe fills after a known
    // number of lines.
    ASSERT_TRUE(ShrinkChildPipe(ReadPid(FFolder / "pid"), 0, 4096));
    ::alarm(60);
    for (int i = 0; i < 2000; ++i) FConsole->SendLine("new");
    ::alarm(0);
    // Each line goes whole into the pipe or waits: 819 lines fit into the page.
    EXPECT_EQ(FConsole->Unsent(), (2000 - 819) * 5u);
    FConsole.reset();
    EXPECT_FALSE(ProcessExists(ReadPid(FFolder / "pid")));
}

// What waits goes out in order as soon as the child reads.
TEST_F(ConsoleIOTest, WaitingInputGoesOutInOrderOnceTheChildReads) {
    FConsole->TerminateCommand = "";
    // Opening a fifo for reading blocks until someone opens it for writing, which holds the child
    // back from its input until the test lets it go.
    ASSERT_EQ(::mkfifo((FFolder / "go.fifo").c_str(), 0600), 0);
    FConsole->Start(Script("child.sh", "echo $$ > pid; read go < go.fifo; exec cat > got.bin"),
                    FFolder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(FFolder / "pid") > 0; }));
    ASSERT_TRUE(ShrinkChildPipe(ReadPid(FFolder / "pid"), 0, 4096));
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string line = "line " + std::to_string(i);
        FConsole->SendLine(line);
        expected += line + "\r\n";
    }
    // The 1000 lines come to 9890 bytes, more than the page can hold, so some must be waiting
    // here.
    EXPECT_GT(FConsole->Unsent(), 0u);
    WriteFile(FFolder / "go.fifo", "go\n");
    // The waiting bytes go out while events are handled; a plain wait would not do here.
    ASSERT_TRUE(PumpUntil([&] { return FConsole->Unsent() == 0; }));
    FConsole.reset();
    EXPECT_EQ(ReadFile(FFolder / "got.bin"), expected);
}

// Output read from the pipe is pending until the owner's thread has handled it.
TEST_F(ConsoleIOTest, OutputIsPendingUntilItIsHandled) {
    FConsole->WaitTimeout = 0;
    // The child sleeps on after its two lines, so its end plays no part in whether output is
    // pending.
    FConsole->Start(Script("child.sh",
                           "printf 'a\\r\\n'; sleep 0.05; printf 'b\\r\\n'; : > marker; "
                           "exec sleep 60"),
                    FFolder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(FFolder / "marker"); }));
    EXPECT_TRUE(FConsole->OutputPending());
    ASSERT_TRUE(PumpUntil([&] { return Only('L').size() == 2; }));
    EXPECT_FALSE(FConsole->OutputPending());
}

// A child that ends on its own leaves a helper in its process group: the group goes with
// the child when its end is handled.
TEST_F(ConsoleIOTest, AHelperInTheChildsGroupEndsWithTheChild) {
    // The helper inherits the script's output, so the channel must notice the child's end without
    // waiting for that pipe to close.
    FConsole->Start(Script("child.sh", "sleep 60 & echo $! > kid; read -r line"), FFolder.Path(),
                    false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(FFolder / "kid") > 0; }));
    const pid_t helper = ReadPid(FFolder / "kid");
    ASSERT_TRUE(ProcessRunning(helper));
    FConsole->SendLine("end");
    ASSERT_TRUE(PumpUntil([&] { return !FConsole->IsRunning(); }));
    // The helper is a child of the script and not of the test, so its end can just be watched for.
    EXPECT_TRUE(WaitUntil([&] { return !ProcessRunning(helper); }));
}

TEST_F(ConsoleIOTest, StopWithoutKillSendsTheCommandAndReturns) {
    FConsole->Start(Script("child.sh", "read line; printf 'got:%s\\n' \"$line\""), "", false);
    FConsole->Stop();
    // Stop has come back without waiting, and since no events were handled the child still counts
    // as running even if it has already ended.
    EXPECT_TRUE(FConsole->IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return !FConsole->IsRunning(); }));
    // The script reads "quit" with its CR and prints an LF after it. Together they form the line
    // end that the channel cuts at, so no CR is left in the text.
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"got:quit", ""}));
}

TEST_F(ConsoleIOTest, StopWithKillAndNoCommandTerminatesAtOnce) {
    FConsole->EnableKill = true;
    FConsole->TerminateCommand = "";
    // With no command to send there is nothing to wait for, so this long wait must not be used.
    FConsole->WaitTimeout = 60000;
    FConsole->Start(Script("child.sh", "echo $$ > pid; exec sleep 60"), FFolder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(FFolder / "pid") > 0; }));
    FConsole->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !FConsole->IsRunning(); }));
    EXPECT_FALSE(ProcessExists(ReadPid(FFolder / "pid")));
}

// AfterQuit is what the script does once it has read the terminate command. WaitTimeout is in
// milliseconds and decides whether it gets to finish.
struct TKillCase {
    const char* Name;
    const char* AfterQuit;
    std::int32_t WaitTimeout;
    std::vector<std::string> Lines;
};

void PrintTo(const TKillCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ConsoleKillTest : public ConsoleIOTest, public ::testing::WithParamInterface<TKillCase> {};

TEST_P(ConsoleKillTest, StopWithKillWaitsForTheChildThenTerminatesIt) {
    FConsole->EnableKill = true;
    FConsole->WaitTimeout = GetParam().WaitTimeout;
    FConsole->Start(Script("child.sh", std::string("read line; ") + GetParam().AfterQuit), "",
                    false);
    FConsole->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !FConsole->IsRunning(); }));
    // "bye" proves that the child was given time: it needs 0.2 s and has 20 s. The stubborn one
    // sleeps 60 s against 200 ms, is terminated, and leaves the empty final delivery alone.
    EXPECT_EQ(Only('L'), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleKillTest,
    ::testing::Values(TKillCase{"EndsInTime", "sleep 0.2; printf 'bye\\r\\n'", 20000, {"bye", ""}},
                      TKillCase{"Stubborn", "exec sleep 60", 200, {""}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ConsoleIOTest, StopWithNoChildDoesNothingAndSendLineFails) {
    FConsole->Stop();
    try {
        FConsole->SendLine("abc");
        FAIL() << "SendLine without a child succeeded";
    } catch (const EOSError& error) {
        // Code 9 is EBADF: with no child there is no pipe to write to.
        EXPECT_STREQ(error.what(), "System Error.  Code: 9.\r\nBad file descriptor");
    }
    EXPECT_TRUE(FEvents.empty());
}

TEST_F(ConsoleIOTest, SendLineToAnEndedChildFailsWithoutKillingTheProgram) {
    FConsole->Start(Script("child.sh", ": > marker"), FFolder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(FFolder / "marker"); }));
    // The marker appears before the script has ended, so the first lines may still go into the
    // pipe. The test repeats until the reading end is closed and the write fails with EPIPE.
    // SIGPIPE must not get through, as it would end the test program.
    ASSERT_TRUE(WaitUntil([&] {
        try {
            FConsole->SendLine("abc");
            return false;
        } catch (const EOSError& Error) {
            return Error.Code() == EPIPE;
        }
    }));
    // The channel learns of the end by handling events, and none were handled here.
    EXPECT_TRUE(FConsole->IsRunning());
}

TEST_F(ConsoleIOTest, StartOfAMissingProgramRaisesTheSystemError) {
    // Clears events left by earlier work, so that they do not change the number of open files
    // between the two counts.
    QCoreApplication::processEvents();
    const int files = OpenFileCount();
    try {
        FConsole->Start(FFolder / "no-such-program", "", false);
        FAIL() << "Start succeeded";
    } catch (const EOSError& error) {
        EXPECT_STREQ(error.what(), "System Error.  Code: 2.\r\nNo such file or directory");
    }
    // A missing folder must fail in Start as well, and not later inside the child.
    EXPECT_THROW(FConsole->Start(Script("child.sh", "exit 0"), FFolder / "no-such-folder", false),
                 EOSError);
    EXPECT_FALSE(FConsole->IsRunning());
    EXPECT_TRUE(FEvents.empty());
    // Both failed starts must have closed the pipes they opened, and above they must not have
    // reported any status.
    EXPECT_EQ(OpenFileCount(), files);
    // The same channel has to be usable after a failed start.
    RunScript("printf 'fine'");
    EXPECT_EQ(Only('L'), std::vector<std::string>{"fine"});
}

TEST_F(ConsoleIOTest, ASecondChildOverAHeldOneIsRefused) {
    FConsole->Start(Script("echo.sh", "while read line; do printf '%s\\n' \"$line\"; done"), "",
                    false);
    try {
        // The refusal must come before anything is started; the missing file "started" at the end
        // shows that it did.
        FConsole->Start(Script("child.sh", ": > started"), FFolder.Path(), false);
        FAIL() << "second Start succeeded";
    } catch (const EAssertionFailed& error) {
        EXPECT_STREQ(error.what(), "Assertion failure");
    }
    // The first child must still be connected after the refusal. It echoes the CR it received and
    // adds an LF, which makes one whole line.
    FConsole->SendLine("still here");
    ASSERT_TRUE(PumpUntil([&] { return Only('L').size() == 1; }));
    EXPECT_EQ(Only('L')[0], "still here");
    EXPECT_FALSE(FileExists(FFolder / "started"));
}

TEST_F(ConsoleIOTest, ARelativeProgramStartsFromTheCurrentFolderInTheGivenFolder) {
    Script("bin/where.sh", "pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
    std::filesystem::create_directories(FFolder / "work");
    const TFolderGuard here(FFolder.Path());
    // pwd and the script end their lines with a bare LF, which the default mode would not cut at.
    FConsole->SplitMode = smSplitchar;
    // The program is looked up from the test's current folder, but runs in "work". The quotes
    // group "a b" into one argument and are removed.
    FConsole->Start("bin/where.sh \"a b\" c", FFolder / "work", false);
    ASSERT_TRUE(PumpUntil([&] { return !FConsole->IsRunning(); }));
    EXPECT_EQ(Only('L'), (std::vector<std::string>{FFolder / "work", "[a b]", "[c]", ""}));
    // No such script exists in "work", so it cannot have been found from there.
    EXPECT_FALSE(FileExists(FFolder / "work/bin/where.sh"));
}

TEST_F(ConsoleIOTest, AnExceptionInAHandlerIsReportedAndTheEndStillHandled) {
    std::vector<std::string> reports;
    // Shared by all channels and bound to a local variable, so it has to be cleared before the
    // test returns.
    TConsoleIO::ExceptionReport = [&](const std::string& Message) { reports.push_back(Message); };
    FConsole->OnReceiveOutput = [](TConsoleIO*, const std::string& Cmd) {
        throw std::runtime_error("bad " + Cmd);
    };
    RunScript("printf 'a\\r\\n'; sleep 0.05; printf 'b'");
    TConsoleIO::ExceptionReport = nullptr;
    // The second report comes from the final delivery of the rest "b". An exception there must not
    // keep the end from being handled.
    EXPECT_EQ(reports, (std::vector<std::string>{"bad a", "bad b"}));
    EXPECT_EQ(Only('S'), (std::vector<std::string>{"1", "0"}));
}

TEST_F(ConsoleIOTest, AStatusHandlerMayStartTheNextChildAtOnce) {
    const std::string second = Script("second.sh", "read line; printf 'second:%s\\r\\n' \"$line\"");
    FConsole->OnProcessStatusChange = [&](TConsoleIO* Sender, bool Running) {
        FEvents.push_back(Running ? "S:1" : "S:0");
        // At the first end there are 4 events, so the second child is started from inside the
        // handler. At its end there are 8, which stops the chain.
        if (!Running && FEvents.size() < 6) Sender->Start(second, FFolder.Path(), false);
    };
    FConsole->Start(Script("child.sh", "printf 'first\\r\\n'"), FFolder.Path(), false);
    // The fifth event is the "S:1" of the second child; from then on a line can be sent to it.
    ASSERT_TRUE(PumpUntil([&] { return FEvents.size() >= 5; }));
    FConsole->SendLine("hello");
    ASSERT_TRUE(PumpUntil([&] { return !FConsole->IsRunning(); }));
    // "hello" arrives with its CR, and the script adds CR LF after it. The channel cuts at the
    // last two, so one CR stays in the line.
    EXPECT_EQ(FEvents, (std::vector<std::string>{"S:1", "L:first", "L:", "S:0", "S:1",
                                                 "L:second:hello\r", "L:", "S:0"}));
}

TEST_F(ConsoleIOTest, DestructionEndsARunningChildAndLeavesNoProcess) {
    QCoreApplication::processEvents();
    const int files = OpenFileCount();
    FConsole->WaitTimeout = 100;
    // Ignored signals are inherited, so neither the script nor its helper reacts to TERM or HUP.
    // Both numbers are written before the wait.
    FConsole->Start(
        Script("child.sh", "trap '' TERM HUP; sleep 60 & echo $! > kid; echo $$ > pid; wait"),
        FFolder.Path(), false);
    ASSERT_TRUE(
        WaitUntil([&] { return ReadPid(FFolder / "pid") > 0 && ReadPid(FFolder / "kid") > 0; }));
    FConsole.reset();
    // The channel has to give back every descriptor it opened, including when the child had to be
    // ended by force.
    EXPECT_EQ(OpenFileCount(), files);
    EXPECT_FALSE(ProcessExists(ReadPid(FFolder / "pid")));
    EXPECT_TRUE(WaitUntil([&] { return !ProcessRunning(ReadPid(FFolder / "kid")); }));
    // No "L:" here: unlike a normal end, destruction makes no final delivery.
    EXPECT_EQ(FEvents, (std::vector<std::string>{"S:1", "S:0"}));
}

TEST_F(ConsoleIOTest, DestructionWhileWorkersWaitForTheOwnerDoesNotHang) {
    FConsole->WaitTimeout = 100;
    // 300000 bytes without a line end are more than a pipe normally holds, and no events are
    // handled, so output piles up at every stage while the channel is destroyed.
    FConsole->Start(Script("child.sh", "echo $$ > pid; head -c 300000 /dev/zero | tr '\\0' x; "
                                       "printf 'x\\n' >&2; exec sleep 60"),
                    FFolder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(FFolder / "pid") > 0; }));
    FConsole.reset();
    EXPECT_FALSE(ProcessExists(ReadPid(FFolder / "pid")));
    // Anything the workers had queued must not reach the destroyed channel or its handlers when
    // events run later.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(FEvents, (std::vector<std::string>{"S:1", "S:0"}));
}

TEST_F(ConsoleIOTest, DestructionAfterTheEndNeedsNoEvents) {
    FConsole->Start(Script("child.sh", "printf 'x\\r\\n'; : > marker"), FFolder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(FFolder / "marker"); }));
    FConsole.reset();
    // The line "x" was never handled and is dropped. The status change is reported by the
    // destruction itself, without the event loop.
    EXPECT_EQ(FEvents, (std::vector<std::string>{"S:1", "S:0"}));
}

} // namespace
