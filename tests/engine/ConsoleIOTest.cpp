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

class ConsoleIOTest : public ::testing::Test {
  protected:
    TTempFolder Folder;
    // Every event in order: "L:" output, "E:" standard error, "F:" failure, "S:1"/"S:0" status.
    std::vector<std::string> Events;
    std::unique_ptr<TConsoleIO> Console = std::make_unique<TConsoleIO>();

    ConsoleIOTest() {
        Console->OnReceiveOutput = [this](TConsoleIO* Sender, const std::string& Cmd) {
            EXPECT_EQ(Sender, Console.get());
            Events.push_back("L:" + Cmd);
        };
        Console->OnReceiveError = [this](TConsoleIO*, const std::string& Cmd) {
            Events.push_back("E:" + Cmd);
        };
        Console->OnError = [this](TConsoleIO*, const std::string& Cmd) {
            Events.push_back("F:" + Cmd);
        };
        Console->OnProcessStatusChange = [this](TConsoleIO*, bool Running) {
            Events.push_back(Running ? "S:1" : "S:0");
        };
    }

    // Writes an executable /bin/sh script with Body and returns its path.
    std::string Script(const std::string& Name, const std::string& Body) {
        WriteFile(Folder / Name, "#!/bin/sh\n" + Body + "\n", true);
        return Folder / Name;
    }

    // Starts a script with Body and handles events until its end has been handled.
    void RunScript(const std::string& Body) {
        Console->Start(Script("child.sh", Body), Folder.Path(), false);
        ASSERT_TRUE(PumpUntil([&] { return !Console->IsRunning(); }));
    }

    std::vector<std::string> Only(char Kind) const {
        std::vector<std::string> Found;
        for (const std::string& Event : Events)
            if (Event[0] == Kind) Found.push_back(Event.substr(2));
        return Found;
    }
};

TEST_F(ConsoleIOTest, DefaultsAreThoseOfANewChannel) {
    const TConsoleIO Fresh;
    EXPECT_FALSE(Fresh.IsRunning());
    EXPECT_EQ(Fresh.TerminateCommand, "quit");
    EXPECT_TRUE(Fresh.StopProcessOnFree);
    EXPECT_FALSE(Fresh.EnableKill);
    EXPECT_EQ(Fresh.WaitTimeout, 1000);
    EXPECT_EQ(Fresh.SplitMode, sm0D0A);
    EXPECT_EQ(Fresh.SplitChar, '\n');
    EXPECT_TRUE(Fresh.SplitReceive);
    EXPECT_TRUE(Fresh.SplitSend);
    EXPECT_FALSE(Fresh.OnReceiveOutput || Fresh.OnReceiveError || Fresh.OnError ||
                 Fresh.OnProcessStatusChange);
}

TEST_F(ConsoleIOTest, DeliversLinesThenTheUnfinishedRestThenTheEnd) {
    RunScript("printf 'ab\\r'; sleep 0.05; printf '\\ncd\\r\\n\\r\\n'; printf 'tail'");
    const std::vector<std::string> Expected{"S:1", "L:ab", "L:cd", "L:", "L:tail", "S:0"};
    EXPECT_EQ(Events, Expected);
}

TEST_F(ConsoleIOTest, AChildWithNoOutputGetsAnEmptyFinalDelivery) {
    RunScript("exit 3");
    const std::vector<std::string> Expected{"S:1", "L:", "S:0"};
    EXPECT_EQ(Events, Expected);
}

TEST_F(ConsoleIOTest, AllOutputComesBeforeTheFinalDelivery) {
    RunScript(
        "i=0; while [ $i -lt 3000 ]; do printf 'line %d\\r\\n' $i; i=$((i+1)); done; printf last");
    std::vector<std::string> Expected{"S:1"};
    for (int i = 0; i < 3000; ++i) Expected.push_back("L:line " + std::to_string(i));
    Expected.push_back("L:last");
    Expected.push_back("S:0");
    EXPECT_EQ(Events, Expected);
}

TEST_F(ConsoleIOTest, EventsRunOnlyWhileTheOwnerHandlesEvents) {
    Console->Start(Script("child.sh", "printf 'hello\\r\\n'; : > marker; exec cat > /dev/null"),
                   Folder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(Folder / "marker"); }));
    EXPECT_EQ(Events, std::vector<std::string>{"S:1"});
    ASSERT_TRUE(PumpUntil([&] { return Events.size() == 2; }));
    EXPECT_EQ(Events[1], "L:hello");
    EXPECT_TRUE(Console->IsRunning());
}

TEST_F(ConsoleIOTest, SplitCharCutsAtThatCharacterOnly) {
    Console->SplitMode = smSplitchar;
    RunScript("printf 'a\\r\\nb\\n'");
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"a\r", "b", ""}));
}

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
    Console->SplitReceive = GetParam().SplitReceive;
    Console->SplitMode = GetParam().Mode;
    RunScript("i=0; while [ $i -lt 400 ]; do printf '%04d:abcdefghijklmnopqrstuvwxyz\\r\\n' $i; "
              "i=$((i+1)); done");
    std::string Expected;
    char Line[64];
    for (int i = 0; i < 400; ++i)
        Expected += std::string(
            Line, std::snprintf(Line, sizeof Line, "%04d:abcdefghijklmnopqrstuvwxyz\r\n", i));
    const std::vector<std::string> Chunks = Only('L');
    std::string Joined;
    for (const std::string& Chunk : Chunks) {
        EXPECT_LE(Chunk.size(), 1025u);
        Joined += Chunk;
    }
    EXPECT_EQ(Joined, Expected);
    EXPECT_EQ(Chunks.back(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleUnsplitTest,
                         ::testing::Values(TUnsplitCase{"SplitReceiveOff", false, sm0D0A},
                                           TUnsplitCase{"NoLineEnd", true, smNone}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ConsoleIOTest, OutputWithoutAHandlerIsDroppedAtTheEnd) {
    auto Handler = std::exchange(Console->OnReceiveOutput, nullptr);
    RunScript("printf 'old\\r\\nunfinished'");
    Console->OnReceiveOutput = Handler;
    RunScript("printf 'new\\r\\n'");
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"new", ""}));
    EXPECT_EQ(Only('S'), (std::vector<std::string>{"1", "0", "1", "0"}));
}

TEST_F(ConsoleIOTest, StandardErrorComesApartAndUnsplit) {
    RunScript("printf 'oops\\r\\nmore' >&2; sleep 0.05; printf 'out\\r\\n'");
    EXPECT_EQ(Only('E'), std::vector<std::string>{"oops\r\nmore"});
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"out", ""}));
}

TEST_F(ConsoleIOTest, StandardErrorWithoutAHandlerIsDropped) {
    Console->OnReceiveError = nullptr;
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
    const TSendCase& Case = GetParam();
    Console->SplitMode = Case.Mode;
    Console->SplitChar = Case.SplitChar;
    Console->SplitSend = Case.SplitSend;
    Console->TerminateCommand = "";
    Console->Start(Script("child.sh", "exec cat > got.bin"), Folder.Path(), false);
    Console->SendLine("abc");
    Console.reset();
    EXPECT_EQ(ReadFile(Folder / "got.bin"), Case.Bytes);
}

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
    Console->TerminateCommand = "";
    Console->WaitTimeout = 0;
    Console->Start(Script("child.sh", "echo $$ > pid; exec sleep 60"), Folder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(Folder / "pid") > 0; }));
    ASSERT_TRUE(ShrinkChildPipe(ReadPid(Folder / "pid"), 0, 4096));
    ::alarm(60);
    for (int i = 0; i < 2000; ++i) Console->SendLine("new");
    ::alarm(0);
    // Each line goes whole into the pipe or waits: 819 lines fit into the page.
    EXPECT_EQ(Console->Unsent(), (2000 - 819) * 5u);
    Console.reset();
    EXPECT_FALSE(ProcessExists(ReadPid(Folder / "pid")));
}

// What waits goes out in order as soon as the child reads.
TEST_F(ConsoleIOTest, WaitingInputGoesOutInOrderOnceTheChildReads) {
    Console->TerminateCommand = "";
    ASSERT_EQ(::mkfifo((Folder / "go.fifo").c_str(), 0600), 0);
    Console->Start(Script("child.sh", "echo $$ > pid; read go < go.fifo; exec cat > got.bin"),
                   Folder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(Folder / "pid") > 0; }));
    ASSERT_TRUE(ShrinkChildPipe(ReadPid(Folder / "pid"), 0, 4096));
    std::string Expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string Line = "line " + std::to_string(i);
        Console->SendLine(Line);
        Expected += Line + "\r\n";
    }
    EXPECT_GT(Console->Unsent(), 0u);
    WriteFile(Folder / "go.fifo", "go\n");
    ASSERT_TRUE(PumpUntil([&] { return Console->Unsent() == 0; }));
    Console.reset();
    EXPECT_EQ(ReadFile(Folder / "got.bin"), Expected);
}

// Output read from the pipe is pending until the owner's thread has handled it.
TEST_F(ConsoleIOTest, OutputIsPendingUntilItIsHandled) {
    Console->WaitTimeout = 0;
    Console->Start(Script("child.sh", "printf 'a\\r\\n'; sleep 0.05; printf 'b\\r\\n'; : > marker; "
                                      "exec sleep 60"),
                   Folder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(Folder / "marker"); }));
    EXPECT_TRUE(Console->OutputPending());
    ASSERT_TRUE(PumpUntil([&] { return Only('L').size() == 2; }));
    EXPECT_FALSE(Console->OutputPending());
}

// A child that ends on its own leaves a helper in its process group: the group goes with
// the child when its end is handled.
TEST_F(ConsoleIOTest, AHelperInTheChildsGroupEndsWithTheChild) {
    Console->Start(Script("child.sh", "sleep 60 & echo $! > kid; read -r line"), Folder.Path(),
                   false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(Folder / "kid") > 0; }));
    const pid_t Helper = ReadPid(Folder / "kid");
    ASSERT_TRUE(ProcessRunning(Helper));
    Console->SendLine("end");
    ASSERT_TRUE(PumpUntil([&] { return !Console->IsRunning(); }));
    EXPECT_TRUE(WaitUntil([&] { return !ProcessRunning(Helper); }));
}

TEST_F(ConsoleIOTest, StopWithoutKillSendsTheCommandAndReturns) {
    Console->Start(Script("child.sh", "read line; printf 'got:%s\\n' \"$line\""), "", false);
    Console->Stop();
    EXPECT_TRUE(Console->IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return !Console->IsRunning(); }));
    EXPECT_EQ(Only('L'), (std::vector<std::string>{"got:quit", ""}));
}

TEST_F(ConsoleIOTest, StopWithKillAndNoCommandTerminatesAtOnce) {
    Console->EnableKill = true;
    Console->TerminateCommand = "";
    Console->WaitTimeout = 60000;
    Console->Start(Script("child.sh", "echo $$ > pid; exec sleep 60"), Folder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(Folder / "pid") > 0; }));
    Console->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !Console->IsRunning(); }));
    EXPECT_FALSE(ProcessExists(ReadPid(Folder / "pid")));
}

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
    Console->EnableKill = true;
    Console->WaitTimeout = GetParam().WaitTimeout;
    Console->Start(Script("child.sh", std::string("read line; ") + GetParam().AfterQuit), "",
                   false);
    Console->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !Console->IsRunning(); }));
    EXPECT_EQ(Only('L'), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleKillTest,
    ::testing::Values(TKillCase{"EndsInTime", "sleep 0.2; printf 'bye\\r\\n'", 20000, {"bye", ""}},
                      TKillCase{"Stubborn", "exec sleep 60", 200, {""}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ConsoleIOTest, StopWithNoChildDoesNothingAndSendLineFails) {
    Console->Stop();
    try {
        Console->SendLine("abc");
        FAIL() << "SendLine without a child succeeded";
    } catch (const EOSError& Error) {
        EXPECT_STREQ(Error.what(), "System Error.  Code: 9.\r\nBad file descriptor");
    }
    EXPECT_TRUE(Events.empty());
}

TEST_F(ConsoleIOTest, SendLineToAnEndedChildFailsWithoutKillingTheProgram) {
    Console->Start(Script("child.sh", ": > marker"), Folder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(Folder / "marker"); }));
    ASSERT_TRUE(WaitUntil([&] {
        try {
            Console->SendLine("abc");
            return false;
        } catch (const EOSError& Error) {
            return Error.Code() == EPIPE;
        }
    }));
    EXPECT_TRUE(Console->IsRunning());
}

TEST_F(ConsoleIOTest, StartOfAMissingProgramRaisesTheSystemError) {
    QCoreApplication::processEvents();
    const int Files = OpenFileCount();
    try {
        Console->Start(Folder / "no-such-program", "", false);
        FAIL() << "Start succeeded";
    } catch (const EOSError& Error) {
        EXPECT_STREQ(Error.what(), "System Error.  Code: 2.\r\nNo such file or directory");
    }
    EXPECT_THROW(Console->Start(Script("child.sh", "exit 0"), Folder / "no-such-folder", false),
                 EOSError);
    EXPECT_FALSE(Console->IsRunning());
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(OpenFileCount(), Files);
    RunScript("printf 'fine'");
    EXPECT_EQ(Only('L'), std::vector<std::string>{"fine"});
}

TEST_F(ConsoleIOTest, ASecondChildOverAHeldOneIsRefused) {
    Console->Start(Script("echo.sh", "while read line; do printf '%s\\n' \"$line\"; done"), "",
                   false);
    try {
        Console->Start(Script("child.sh", ": > started"), Folder.Path(), false);
        FAIL() << "second Start succeeded";
    } catch (const EAssertionFailed& Error) {
        EXPECT_STREQ(Error.what(), "Assertion failure");
    }
    Console->SendLine("still here");
    ASSERT_TRUE(PumpUntil([&] { return Only('L').size() == 1; }));
    EXPECT_EQ(Only('L')[0], "still here");
    EXPECT_FALSE(FileExists(Folder / "started"));
}

TEST_F(ConsoleIOTest, ARelativeProgramStartsFromTheCurrentFolderInTheGivenFolder) {
    Script("bin/where.sh", "pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
    std::filesystem::create_directories(Folder / "work");
    const TFolderGuard Here(Folder.Path());
    Console->SplitMode = smSplitchar;
    Console->Start("bin/where.sh \"a b\" c", Folder / "work", false);
    ASSERT_TRUE(PumpUntil([&] { return !Console->IsRunning(); }));
    EXPECT_EQ(Only('L'), (std::vector<std::string>{Folder / "work", "[a b]", "[c]", ""}));
    EXPECT_FALSE(FileExists(Folder / "work/bin/where.sh"));
}

TEST_F(ConsoleIOTest, AnExceptionInAHandlerIsReportedAndTheEndStillHandled) {
    std::vector<std::string> Reports;
    TConsoleIO::ExceptionReport = [&](const std::string& Message) { Reports.push_back(Message); };
    Console->OnReceiveOutput = [](TConsoleIO*, const std::string& Cmd) {
        throw std::runtime_error("bad " + Cmd);
    };
    RunScript("printf 'a\\r\\n'; sleep 0.05; printf 'b'");
    TConsoleIO::ExceptionReport = nullptr;
    EXPECT_EQ(Reports, (std::vector<std::string>{"bad a", "bad b"}));
    EXPECT_EQ(Only('S'), (std::vector<std::string>{"1", "0"}));
}

TEST_F(ConsoleIOTest, AStatusHandlerMayStartTheNextChildAtOnce) {
    const std::string Second = Script("second.sh", "read line; printf 'second:%s\\r\\n' \"$line\"");
    Console->OnProcessStatusChange = [&](TConsoleIO* Sender, bool Running) {
        Events.push_back(Running ? "S:1" : "S:0");
        if (!Running && Events.size() < 6) Sender->Start(Second, Folder.Path(), false);
    };
    Console->Start(Script("child.sh", "printf 'first\\r\\n'"), Folder.Path(), false);
    ASSERT_TRUE(PumpUntil([&] { return Events.size() >= 5; }));
    Console->SendLine("hello");
    ASSERT_TRUE(PumpUntil([&] { return !Console->IsRunning(); }));
    EXPECT_EQ(Events, (std::vector<std::string>{"S:1", "L:first", "L:", "S:0", "S:1",
                                                "L:second:hello\r", "L:", "S:0"}));
}

TEST_F(ConsoleIOTest, DestructionEndsARunningChildAndLeavesNoProcess) {
    QCoreApplication::processEvents();
    const int Files = OpenFileCount();
    Console->WaitTimeout = 100;
    Console->Start(
        Script("child.sh", "trap '' TERM HUP; sleep 60 & echo $! > kid; echo $$ > pid; wait"),
        Folder.Path(), false);
    ASSERT_TRUE(
        WaitUntil([&] { return ReadPid(Folder / "pid") > 0 && ReadPid(Folder / "kid") > 0; }));
    Console.reset();
    EXPECT_EQ(OpenFileCount(), Files);
    EXPECT_FALSE(ProcessExists(ReadPid(Folder / "pid")));
    EXPECT_TRUE(WaitUntil([&] { return !ProcessRunning(ReadPid(Folder / "kid")); }));
    EXPECT_EQ(Events, (std::vector<std::string>{"S:1", "S:0"}));
}

TEST_F(ConsoleIOTest, DestructionWhileWorkersWaitForTheOwnerDoesNotHang) {
    Console->WaitTimeout = 100;
    Console->Start(Script("child.sh", "echo $$ > pid; head -c 300000 /dev/zero | tr '\\0' x; "
                                      "printf 'x\\n' >&2; exec sleep 60"),
                   Folder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return ReadPid(Folder / "pid") > 0; }));
    Console.reset();
    EXPECT_FALSE(ProcessExists(ReadPid(Folder / "pid")));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(Events, (std::vector<std::string>{"S:1", "S:0"}));
}

TEST_F(ConsoleIOTest, DestructionAfterTheEndNeedsNoEvents) {
    Console->Start(Script("child.sh", "printf 'x\\r\\n'; : > marker"), Folder.Path(), false);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(Folder / "marker"); }));
    Console.reset();
    EXPECT_EQ(Events, (std::vector<std::string>{"S:1", "S:0"}));
}

} // namespace
