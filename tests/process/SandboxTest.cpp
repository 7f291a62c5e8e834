// SPDX-License-Identifier: GPL-3.0-or-later
// The engines' sandbox: when the system has it, what an engine inside sees and reaches, and
// the errors of a start that cannot be.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ProcessScan.h"
#include "ProgramFile.h"
#include "Sandbox.h"
#include "WholeFile.h"

namespace {

namespace fs = std::filesystem;

// A new folder under the system's temporary folder, removed with everything in it.
struct TFolder {
    fs::path Path;
    TFolder() {
        std::string pattern = (fs::temp_directory_path() / "sandbox-test-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
    }
    ~TFolder() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
};

// Writes an executable shell script Text to Path.
void WriteScript(const fs::path& Path, const std::string& Text) {
    std::ofstream(Path) << "#!/bin/sh\n" << Text;
    fs::permissions(Path, fs::perms::owner_all);
}

// The output and error text of Argv run sandboxed in Folder, with Input as its input.
struct TRun {
    std::string Out, Err;
};
TRun RunSandboxed(const std::vector<std::string>& Argv, const std::string& Folder,
                  const std::string& Input = "", bool Sandboxed = true) {
    TChildPipes pipes;
    const pid_t pid = SpawnChild(Argv, TChildOptions{Folder, true, Sandboxed}, pipes);
    EXPECT_EQ(WriteFully(pipes.Input, Input.data(), Input.size()), 0);
    CloseDescriptor(pipes.Input);
    TRun run;
    EXPECT_TRUE(ReadWhole(pipes.Output, run.Out));
    EXPECT_TRUE(ReadWhole(pipes.Error, run.Err));
    CloseDescriptor(pipes.Output);
    CloseDescriptor(pipes.Error);
    EXPECT_EQ(ReapChild(pid), 0);
    return run;
}

class SandboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!EngineSandbox().Available())
            GTEST_SKIP() << "this system runs engines without the sandbox: "
                         << EngineSandbox().Detail;
    }
};

struct TProbeCase {
    const char* Name;
    const char* Bwrap; // the script standing for bwrap; nullptr: none on the path
    const char* True;  // the program the probe runs
    TSandboxStatus::TLack Lack;
    const char* Detail;
};

// Without bwrap on the path, with a bwrap that the system refuses, or that cannot run the
// probe's program, the probe says so; bwrap's complaint is kept, on one line.
TEST(SandboxProbe, SaysWhyThereIsNoSandbox) {
    const TProbeCase cases[] = {
        {"no bwrap", nullptr, "true", TSandboxStatus::TLack::NotInstalled, ""},
        {"refused", "echo 'bwrap: No permissions to create a new namespace' >&2; exit 1\n", "true",
         TSandboxStatus::TLack::Refused, "bwrap: No permissions to create a new namespace"},
        {"refused with control bytes", "printf 'bwrap: \\033[1mno\\n second line\\n' >&2; exit 1\n",
         "true", TSandboxStatus::TLack::Refused, "bwrap: \\x1b[1mno"},
        {"killed", "kill -9 $$\n", "true", TSandboxStatus::TLack::Refused, ""},
    };
    for (const TProbeCase& test : cases) {
        const TFolder bin;
        if (test.Bwrap != nullptr) WriteScript(bin.Path / "bwrap", test.Bwrap);
        const TSandboxStatus status = ProbeSandbox(bin.Path.string(), "", test.True);
        EXPECT_EQ(status.Lack, test.Lack) << test.Name;
        EXPECT_FALSE(status.Available()) << test.Name;
        EXPECT_EQ(status.Detail, test.Detail) << test.Name;
        EXPECT_EQ(status.Program, test.Bwrap ? (bin.Path / "bwrap").string() : "") << test.Name;
    }
}

// A bwrap that does not end, holding its error stream or not, is killed with what it started
// within moments of the probe's two seconds, and counts as a refusal that timed out.
TEST(SandboxProbe, AHangingBwrapIsKilledAndRefused) {
    const std::string word = "hanging-bwrap-" + std::to_string(::getpid());
    const struct {
        const char* Name;
        std::string Script;
    } cases[] = {
        {"holding its error stream",
         "sh -c 'while :; do sleep 1; done' " + word + " &\nwhile :; do sleep 1; done\n"},
        {"with its error stream closed", "exec 2>&-\nsh -c 'while :; do sleep 1; done' " + word +
                                             " &\nwhile :; do sleep 1; done\n"},
    };
    for (const auto& test : cases) {
        const TFolder bin;
        const std::string bwrap = (bin.Path / "bwrap").string();
        WriteScript(bwrap, test.Script);
        const auto start = std::chrono::steady_clock::now();
        const TSandboxStatus status = ProbeSandbox(bin.Path.string(), "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << test.Name;
        EXPECT_EQ(status.Lack, TSandboxStatus::TLack::Refused) << test.Name;
        EXPECT_EQ(status.Detail, "timed out") << test.Name;
        EXPECT_EQ(status.Program, bwrap) << test.Name;
        // A killed process may take a moment to leave the process table.
        for (int round = 0;
             round < 100 && !(ProcessesNamedBy(word).empty() && ProcessesNamedBy(bwrap).empty());
             ++round)
            ::usleep(10000);
        EXPECT_EQ(ProcessesNamedBy(word).size(), 0u) << test.Name;
        EXPECT_EQ(ProcessesNamedBy(bwrap).size(), 0u) << test.Name;
    }
}

// The real bwrap on the path works here; a probe whose program fails is a refusal.
TEST_F(SandboxTest, TheProbeFindsItWorkingAndAFailingRunIsARefusal) {
    const TFolder home;
    const TSandboxStatus working = ProbeSandbox(ProgramSearchPath(), home.Path.string());
    EXPECT_TRUE(working.Available());
    EXPECT_EQ(working.Home, home.Path.string());
    EXPECT_EQ(ProbeSandbox(ProgramSearchPath(), "/nonexistent-home").Home, "");
    const TSandboxStatus failing = ProbeSandbox(ProgramSearchPath(), "", "false");
    EXPECT_EQ(failing.Lack, TSandboxStatus::TLack::Refused);
}

// The engine's command line, working folder, environment and conversation are as they would
// be without the sandbox.
TEST_F(SandboxTest, WhatTheEngineSeesIsUnchanged) {
    const TFolder folder;
    WriteScript(folder.Path / "engine",
                "printf '%s|' \"$0\" \"$@\"; echo; pwd; read -r line; echo \"got $line\"; "
                "echo oops >&2; env | sort\n");
    ::setenv("SANDBOX_TEST_ENTRY", "a b=c", 1);
    const std::vector<std::string> argv{"./engine", "one", "two words"};
    const TRun run = RunSandboxed(argv, folder.Path.string(), "ping\n");
    const TRun plain = RunSandboxed(argv, folder.Path.string(), "ping\n", false);
    ::unsetenv("SANDBOX_TEST_ENTRY");
    EXPECT_EQ(run.Out, plain.Out);
    EXPECT_EQ(run.Out.substr(0, run.Out.find("got ping\n")),
              "./engine|one|two words|\n" + folder.Path.string() + "\n");
    EXPECT_NE(run.Out.find("\nSANDBOX_TEST_ENTRY=a b=c\n"), std::string::npos);
    EXPECT_EQ(run.Err, "oops\n");
}

// Inside, the folder is writable and kept; the home folder, /tmp, a symlink out of the folder
// and the rest of the system change nothing outside; no network is reached.
TEST_F(SandboxTest, OnlyTheFolderIsWritableAndThereIsNoNetwork) {
    const TFolder folder, outside;
    WriteScript(folder.Path / "engine",
                "echo kept > kept.txt\n"
                "echo x > \"$HOME/escape.txt\" 2>/dev/null && echo home\n"
                "echo x > /tmp/escape.txt && echo tmp\n"
                "ln -s '" +
                    outside.Path.string() +
                    "' out\n"
                    "echo x > out/escape.txt 2>/dev/null || echo symlink-refused\n"
                    "echo x > /escape.txt 2>/dev/null || echo root-refused\n"
                    "ls /run | wc -l\n"
                    "cat /proc/net/dev | tail -n +3 | cut -d: -f1 | tr -d ' '\n");
    const TRun run = RunSandboxed({"./engine"}, folder.Path.string());
    EXPECT_EQ(run.Out.substr(0, run.Out.find("symlink")),
              EngineSandbox().Home.empty() ? "tmp\n" : "home\ntmp\n");
    EXPECT_NE(run.Out.find("symlink-refused\nroot-refused\n0\nlo\n"), std::string::npos) << run.Out;
    std::string kept;
    std::getline(std::ifstream(folder.Path / "kept.txt"), kept);
    EXPECT_EQ(kept, "kept");
    EXPECT_TRUE(fs::is_empty(outside.Path));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escape.txt"));
    if (const char* home = std::getenv("HOME")) {
        EXPECT_FALSE(fs::exists(fs::path(home) / "escape.txt"));
    }
}

// A program in another private folder (/tmp) than the engine's own still runs.
TEST_F(SandboxTest, AProgramOutsideTheFolderStaysVisible) {
    const TFolder folder, elsewhere;
    WriteScript(elsewhere.Path / "engine", "echo ran\n");
    EXPECT_EQ(RunSandboxed({(elsewhere.Path / "engine").string()}, folder.Path.string()).Out,
              "ran\n");
}

// A start that cannot be fails at once with the errno an exec would give, as it does
// without the sandbox.
TEST_F(SandboxTest, AStartThatCannotBeRaisesTheExecsError) {
    const TFolder folder;
    std::ofstream(folder.Path / "plain") << "not a program\n";
    fs::create_directory(folder.Path / "folder");
    std::ofstream(folder.Path / "text") << "not a script\n";
    fs::permissions(folder.Path / "text", fs::perms::owner_all);
    std::ofstream(folder.Path / "no-shell") << "#!/nonexistent/sh\necho ran\n";
    fs::permissions(folder.Path / "no-shell", fs::perms::owner_all);
    std::ofstream(folder.Path / "crlf") << "#!/bin/sh\r\necho ran\r\n";
    fs::permissions(folder.Path / "crlf", fs::perms::owner_all);
    const struct {
        std::vector<std::string> Argv;
        std::string Folder;
        int Error;
    } cases[] = {
        {{"./missing"}, folder.Path.string(), ENOENT},
        {{"./plain"}, folder.Path.string(), EACCES},
        {{"./folder"}, folder.Path.string(), EACCES},
        {{"./text"}, folder.Path.string(), ENOEXEC},
        {{"./no-shell"}, folder.Path.string(), ENOENT},
        {{"./crlf"}, folder.Path.string(), ENOENT},
        {{"no-such-program-here"}, folder.Path.string(), ENOENT},
        {{"sh"}, (folder.Path / "missing").string(), ENOENT},
        {{"sh"}, (folder.Path / "plain").string(), ENOTDIR},
    };
    for (const auto& test : cases) {
        TChildPipes pipes;
        try {
            SpawnChild(test.Argv, TChildOptions{test.Folder, true, true}, pipes);
            ADD_FAILURE() << test.Argv.front() << " started in " << test.Folder;
        } catch (const std::system_error& failure) {
            EXPECT_EQ(failure.code().value(), test.Error)
                << test.Argv.front() << " " << test.Folder;
        }
    }
}

// The engine alone holds its streams, not the sandbox's own processes: once it closes its
// input, a write to it fails, within moments of the start.
TEST_F(SandboxTest, AnEngineThatClosesItsInputIsSeenToHaveClosedIt) {
    const TFolder folder;
    TChildPipes pipes;
    const pid_t pid = SpawnChild({"sh", "-c", "exec 0<&-; echo closed; exec sleep 5"},
                                 TChildOptions{folder.Path.string(), true, true}, pipes);
    char line[8] = {};
    ASSERT_EQ(::read(pipes.Output, line, 7), 7);
    EXPECT_EQ(std::string(line), "closed\n");
    // The sandbox's own processes let go of their copies of the input's far end soon after
    // the start, perhaps after the engine has closed it.
    int result = 0;
    for (int round = 0; round < 200 && (result = WriteFully(pipes.Input, "e2e4\n", 5)) != EPIPE;
         ++round)
        ::usleep(10000);
    EXPECT_EQ(result, EPIPE);
    KillProcessGroup(pid);
    ReapChild(pid);
    for (int* fd : {&pipes.Input, &pipes.Output, &pipes.Error}) CloseDescriptor(*fd);
}

// Once the sandbox is killed, nothing in it is left, a daemon in a session of its own with
// a wiped environment included: the kill waits for the kernel to end them all.
TEST_F(SandboxTest, NothingInAKilledSandboxIsLeftWhenTheKillReturns) {
    const TFolder folder;
    const std::string word = "sandbox-daemon-" + std::to_string(::getpid());
    TChildPipes pipes;
    const pid_t pid =
        SpawnChild({"sh", "-c",
                    "setsid -f env -i /bin/sh -c 'while :; do sleep 1; done' " + word +
                        "; setsid -f env -i /bin/sh -c 'while :; do :; done' " + word +
                        "; echo started; exec sleep 60"},
                   TChildOptions{folder.Path.string(), true, true}, pipes);
    char line[9] = {};
    ASSERT_EQ(::read(pipes.Output, line, 8), 8);
    // The two daemons carry the word, and for a moment more processes do: the shell that
    // started them until it becomes sleep, and each copy of the sleeping daemon it forks to
    // run sleep.
    for (int round = 0; round < 200 && ProcessesNamedBy(word).size() < 2; ++round) ::usleep(10000);
    ASSERT_GE(ProcessesNamedBy(word).size(), 2u);
    KillProcessGroup(pid);
    EXPECT_EQ(ProcessesNamedBy(word).size(), 0u);
    EXPECT_EQ(ReapChild(pid), 0);
    for (int* fd : {&pipes.Input, &pipes.Output, &pipes.Error}) CloseDescriptor(*fd);
}

} // namespace
