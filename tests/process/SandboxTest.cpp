// SPDX-License-Identifier: GPL-3.0-or-later
// The engines' sandbox: when the system has it, what an engine inside sees and reaches, and
// the errors of a start that cannot be.
#include <cerrno>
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

namespace {

namespace fs = std::filesystem;

// A new folder under the system's temporary folder, removed with everything in it.
struct TFolder {
    fs::path Path;
    TFolder() {
        std::string Template = (fs::temp_directory_path() / "sandbox-test-XXXXXX").string();
        Path = ::mkdtemp(Template.data());
    }
    ~TFolder() {
        std::error_code Ignored;
        fs::remove_all(Path, Ignored);
    }
};

// Writes an executable shell script Text to Path.
void WriteScript(const fs::path& Path, const std::string& Text) {
    std::ofstream(Path) << "#!/bin/sh\n" << Text;
    fs::permissions(Path, fs::perms::owner_all);
}

// Everything readable from Fd until its writer closes.
std::string ReadAll(int Fd) {
    std::string Text;
    char Buffer[4096];
    for (ssize_t Got; (Got = ::read(Fd, Buffer, sizeof Buffer)) != 0;) {
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) break;
        Text.append(Buffer, std::size_t(Got));
    }
    return Text;
}

// The output and error text of Argv run sandboxed in Folder, with Input as its input.
struct TRun {
    std::string Out, Err;
};
TRun RunSandboxed(const std::vector<std::string>& Argv, const std::string& Folder,
                  const std::string& Input = "", bool Sandboxed = true) {
    TChildPipes Pipes;
    const pid_t Pid = SpawnChild(Argv, TChildOptions{Folder, true, Sandboxed}, Pipes);
    EXPECT_EQ(WriteFully(Pipes.Input, Input.data(), Input.size()), 0);
    CloseDescriptor(Pipes.Input);
    TRun Run;
    Run.Out = ReadAll(Pipes.Output);
    Run.Err = ReadAll(Pipes.Error);
    CloseDescriptor(Pipes.Output);
    CloseDescriptor(Pipes.Error);
    EXPECT_EQ(ReapChild(Pid), 0);
    return Run;
}

class Sandbox : public ::testing::Test {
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
    const TProbeCase Cases[] = {
        {"no bwrap", nullptr, "true", TSandboxStatus::TLack::NotInstalled, ""},
        {"refused", "echo 'bwrap: No permissions to create a new namespace' >&2; exit 1\n", "true",
         TSandboxStatus::TLack::Refused, "bwrap: No permissions to create a new namespace"},
        {"refused with control bytes", "printf 'bwrap: \\033[1mno\\n second line\\n' >&2; exit 1\n",
         "true", TSandboxStatus::TLack::Refused, "bwrap: \\x1b[1mno"},
        {"killed", "kill -9 $$\n", "true", TSandboxStatus::TLack::Refused, ""},
    };
    for (const TProbeCase& Case : Cases) {
        const TFolder Bin;
        if (Case.Bwrap != nullptr) WriteScript(Bin.Path / "bwrap", Case.Bwrap);
        const TSandboxStatus Status = ProbeSandbox(Bin.Path.string(), "", Case.True);
        EXPECT_EQ(Status.Lack, Case.Lack) << Case.Name;
        EXPECT_FALSE(Status.Available()) << Case.Name;
        EXPECT_EQ(Status.Detail, Case.Detail) << Case.Name;
        EXPECT_EQ(Status.Program, Case.Bwrap ? (Bin.Path / "bwrap").string() : "") << Case.Name;
    }
}

// The real bwrap on the path works here; a probe whose program fails is a refusal.
TEST_F(Sandbox, TheProbeFindsItWorkingAndAFailingRunIsARefusal) {
    const TFolder Home;
    const TSandboxStatus Working = ProbeSandbox(ProgramSearchPath(), Home.Path.string());
    EXPECT_TRUE(Working.Available());
    EXPECT_EQ(Working.Home, Home.Path.string());
    EXPECT_EQ(ProbeSandbox(ProgramSearchPath(), "/nonexistent-home").Home, "");
    const TSandboxStatus Failing = ProbeSandbox(ProgramSearchPath(), "", "false");
    EXPECT_EQ(Failing.Lack, TSandboxStatus::TLack::Refused);
}

// The engine's command line, working folder, environment and conversation are as they would
// be without the sandbox.
TEST_F(Sandbox, WhatTheEngineSeesIsUnchanged) {
    const TFolder Folder;
    WriteScript(Folder.Path / "engine",
                "printf '%s|' \"$0\" \"$@\"; echo; pwd; read -r line; echo \"got $line\"; "
                "echo oops >&2; env | sort\n");
    ::setenv("SANDBOX_TEST_ENTRY", "a b=c", 1);
    const std::vector<std::string> Argv{"./engine", "one", "two words"};
    const TRun Run = RunSandboxed(Argv, Folder.Path.string(), "ping\n");
    const TRun Plain = RunSandboxed(Argv, Folder.Path.string(), "ping\n", false);
    ::unsetenv("SANDBOX_TEST_ENTRY");
    EXPECT_EQ(Run.Out, Plain.Out);
    EXPECT_EQ(Run.Out.substr(0, Run.Out.find("got ping\n")),
              "./engine|one|two words|\n" + Folder.Path.string() + "\n");
    EXPECT_NE(Run.Out.find("\nSANDBOX_TEST_ENTRY=a b=c\n"), std::string::npos);
    EXPECT_EQ(Run.Err, "oops\n");
}

// Inside, the folder is writable and kept; the home folder, /tmp, a symlink out of the folder
// and the rest of the system change nothing outside; no network is reached.
TEST_F(Sandbox, OnlyTheFolderIsWritableAndThereIsNoNetwork) {
    const TFolder Folder, Outside;
    WriteScript(Folder.Path / "engine",
                "echo kept > kept.txt\n"
                "echo x > \"$HOME/escape.txt\" 2>/dev/null && echo home\n"
                "echo x > /tmp/escape.txt && echo tmp\n"
                "ln -s '" +
                    Outside.Path.string() +
                    "' out\n"
                    "echo x > out/escape.txt 2>/dev/null || echo symlink-refused\n"
                    "echo x > /escape.txt 2>/dev/null || echo root-refused\n"
                    "ls /run | wc -l\n"
                    "cat /proc/net/dev | tail -n +3 | cut -d: -f1 | tr -d ' '\n");
    const TRun Run = RunSandboxed({"./engine"}, Folder.Path.string());
    EXPECT_EQ(Run.Out.substr(0, Run.Out.find("symlink")),
              EngineSandbox().Home.empty() ? "tmp\n" : "home\ntmp\n");
    EXPECT_NE(Run.Out.find("symlink-refused\nroot-refused\n0\nlo\n"), std::string::npos) << Run.Out;
    std::string Kept;
    std::getline(std::ifstream(Folder.Path / "kept.txt"), Kept);
    EXPECT_EQ(Kept, "kept");
    EXPECT_TRUE(fs::is_empty(Outside.Path));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escape.txt"));
    if (const char* Home = std::getenv("HOME")) {
        EXPECT_FALSE(fs::exists(fs::path(Home) / "escape.txt"));
    }
}

// A program in another private folder (/tmp) than the engine's own still runs.
TEST_F(Sandbox, AProgramOutsideTheFolderStaysVisible) {
    const TFolder Folder, Elsewhere;
    WriteScript(Elsewhere.Path / "engine", "echo ran\n");
    EXPECT_EQ(RunSandboxed({(Elsewhere.Path / "engine").string()}, Folder.Path.string()).Out,
              "ran\n");
}

// A start that cannot be fails at once with the errno an exec would give, as it does
// without the sandbox.
TEST_F(Sandbox, AStartThatCannotBeRaisesTheExecsError) {
    const TFolder Folder;
    std::ofstream(Folder.Path / "plain") << "not a program\n";
    fs::create_directory(Folder.Path / "folder");
    std::ofstream(Folder.Path / "text") << "not a script\n";
    fs::permissions(Folder.Path / "text", fs::perms::owner_all);
    std::ofstream(Folder.Path / "no-shell") << "#!/nonexistent/sh\necho ran\n";
    fs::permissions(Folder.Path / "no-shell", fs::perms::owner_all);
    std::ofstream(Folder.Path / "crlf") << "#!/bin/sh\r\necho ran\r\n";
    fs::permissions(Folder.Path / "crlf", fs::perms::owner_all);
    const struct {
        std::vector<std::string> Argv;
        std::string Folder;
        int Error;
    } Cases[] = {
        {{"./missing"}, Folder.Path.string(), ENOENT},
        {{"./plain"}, Folder.Path.string(), EACCES},
        {{"./folder"}, Folder.Path.string(), EACCES},
        {{"./text"}, Folder.Path.string(), ENOEXEC},
        {{"./no-shell"}, Folder.Path.string(), ENOENT},
        {{"./crlf"}, Folder.Path.string(), ENOENT},
        {{"no-such-program-here"}, Folder.Path.string(), ENOENT},
        {{"sh"}, (Folder.Path / "missing").string(), ENOENT},
        {{"sh"}, (Folder.Path / "plain").string(), ENOTDIR},
    };
    for (const auto& Case : Cases) {
        TChildPipes Pipes;
        try {
            SpawnChild(Case.Argv, TChildOptions{Case.Folder, true, true}, Pipes);
            ADD_FAILURE() << Case.Argv.front() << " started in " << Case.Folder;
        } catch (const std::system_error& Failure) {
            EXPECT_EQ(Failure.code().value(), Case.Error)
                << Case.Argv.front() << " " << Case.Folder;
        }
    }
}

// The engine alone holds its streams, not the sandbox's own processes: once it closes its
// input, a write to it fails at once.
TEST_F(Sandbox, AnEngineThatClosesItsInputIsSeenToHaveClosedIt) {
    const TFolder Folder;
    TChildPipes Pipes;
    const pid_t Pid = SpawnChild({"sh", "-c", "exec 0<&-; echo closed; exec sleep 5"},
                                 TChildOptions{Folder.Path.string(), true, true}, Pipes);
    char Line[8] = {};
    ASSERT_EQ(::read(Pipes.Output, Line, 7), 7);
    EXPECT_EQ(std::string(Line), "closed\n");
    EXPECT_EQ(WriteFully(Pipes.Input, "e2e4\n", 5), EPIPE);
    KillProcessGroup(Pid);
    ReapChild(Pid);
    for (int* Fd : {&Pipes.Input, &Pipes.Output, &Pipes.Error}) CloseDescriptor(*Fd);
}

// Once the sandbox is killed, nothing in it is left, a daemon in a session of its own with
// a wiped environment included: the kill waits for the kernel to end them all.
TEST_F(Sandbox, NothingInAKilledSandboxIsLeftWhenTheKillReturns) {
    const TFolder Folder;
    const std::string Word = "sandbox-daemon-" + std::to_string(::getpid());
    TChildPipes Pipes;
    const pid_t Pid =
        SpawnChild({"sh", "-c",
                    "setsid -f env -i /bin/sh -c 'while :; do sleep 1; done' " + Word +
                        "; setsid -f env -i /bin/sh -c 'while :; do :; done' " + Word +
                        "; echo started; exec sleep 60"},
                   TChildOptions{Folder.Path.string(), true, true}, Pipes);
    char Line[9] = {};
    ASSERT_EQ(::read(Pipes.Output, Line, 8), 8);
    for (int Round = 0; Round < 200 && ProcessesNamedBy(Word).size() < 2; ++Round) ::usleep(10000);
    ASSERT_EQ(ProcessesNamedBy(Word).size(), 2u);
    KillProcessGroup(Pid);
    EXPECT_EQ(ProcessesNamedBy(Word).size(), 0u);
    EXPECT_EQ(ReapChild(Pid), 0);
    for (int* Fd : {&Pipes.Input, &Pipes.Output, &Pipes.Error}) CloseDescriptor(*Fd);
}

} // namespace
