// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeProcess.h"

#include "Bridge.h"
#include "BridgeEnvironment.h"
#include "GameInput.h"
#include "TextLine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "ProcessScan.h"
#include "ProgramFile.h"
#include "Sandbox.h"

// Runs the bridge for the tests, either as a child process or on a thread of the test itself, with
// three pipes in place of its input, output and error streams. A run goes through a start method,
// then Send, Signal or the reading methods, and last Finish, which closes the input, drains both
// outputs and gives the exit status. A joinable FThread marks a run on a thread and a positive
// FPid one in a process, and the methods choose their way by these. Scratch folders and the
// reading of engine logs, with checks that logged processes have ended, complete the tools.
extern char** environ;

namespace {

// Bounds each single wait for output, not the whole run: each chunk that arrives starts it anew.
// Finish also grants it to a process that has closed its outputs but not yet ended.
constexpr int WaitMs = 30000;

// An entry of the tests' environment that the bridge does not get: the engine choice
// and the user's config folder are the test's own.
bool Removed(const std::string& Entry, const std::vector<std::string>& Env) {
    // These are prefixes, so CHESSTERVIX_ENGINE without "=" also drops
    // CHESSTERVIX_ENGINE_PROTOCOL, while CHESS_UCI_ENGINE= matches that one name.
    for (const char* name :
         {"CHESS_UCI_ENGINE=", "CHESSTERVIX_ENGINE", "FAKE_", "XDG_CONFIG_HOME="})
        if (Entry.rfind(name, 0) == 0) return true;
    // The name keeps its "=", so an entry HOME=/x in Env replaces HOME but not a longer name that
    // begins with it.
    const std::string name = Entry.substr(0, Entry.find('=') + 1);
    for (const std::string& replaced : Env)
        if (replaced.rfind(name, 0) == 0) return true;
    return false;
}

// Appends what Fd delivers within WaitMs to Into; false at its end or when nothing came.
bool ReadChunk(int Fd, std::string& Into) {
    pollfd ready{Fd, POLLIN, 0};
    int count;
    while ((count = poll(&ready, 1, WaitMs)) < 0 && errno == EINTR) {
    }
    // Zero means the time ran out and a negative count an error. A closed pipe counts as ready,
    // and the read below then returns 0.
    if (count <= 0) return false;
    char chunk[4096];
    ssize_t got;
    while ((got = read(Fd, chunk, sizeof chunk)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return false;
    Into.append(chunk, std::size_t(got));
    return true;
}

// The entries of the bridge's environment: the tests' own without those Removed, with
// a missing config folder unless Env gives one, and Env.
std::vector<std::string> BridgeEntries(const std::vector<std::string>& Env) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e)
        if (!Removed(*e, Env)) entries.emplace_back(*e);
    const bool ownConfig = std::any_of(Env.begin(), Env.end(), [](const std::string& Entry) {
        return Entry.rfind("XDG_CONFIG_HOME=", 0) == 0;
    });
    if (!ownConfig) entries.push_back("XDG_CONFIG_HOME=/nonexistent/chess-bridge-tests");
    entries.insert(entries.end(), Env.begin(), Env.end());
    return entries;
}

// Follows the shell's convention: an exit code stays as it is, and death by SIGKILL (9) gives 128
// + 9 = 137.
int ExitStatus(int Status) {
    if (WIFEXITED(Status)) return WEXITSTATUS(Status);
    if (WIFSIGNALED(Status)) return 128 + WTERMSIG(Status);
    return -1;
}

} // namespace

// Destroying a joinable std::thread would terminate the whole test program, and a child not waited
// for would stay a zombie.
TBridgeProcess::~TBridgeProcess() {
    if (FPid > 0 || FThread.joinable()) Finish();
}

// Short waits in milliseconds for tests that sit them out. Tests also build expected messages from
// them, such as "within 250 ms" from StartMs, so both change together.
TBridgeTimes QuickTimes() {
    TBridgeTimes times;
    times.StartMs = 250;
    times.DetectMs = 150;
    times.MinGreetingMs = 100;
    times.ProbeGraceMs = 50;
    times.ReadyMs = 150;
    times.FeatureMs = 100;
    times.FeatureGapMs = 50;
    times.SearchMarginMs = 100;
    times.LastCallMs = 100;
    times.QuitGraceMs = 100;
    return times;
}

void TBridgeProcess::OpenPipes(int (&Ends)[3]) {
    // Writing to a bridge that has ended would otherwise kill the test program; now write fails
    // and Send returns false.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    // Close-on-exec keeps these ends out of programs started later, whose copies of a write end
    // would hold back the end of the output.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error(std::strerror(errno));
    Ends[0] = in[0];
    Ends[1] = out[1];
    Ends[2] = err[1];
    FIn = in[1];
    FOut = out[0];
    FErr = err[0];
}

void TBridgeProcess::StartInProcess(const std::vector<std::string>& Env, const TBridgeTimes& Times,
                                    const std::string& Folder) {
    // The bridge will share this process's environment, so the entries are set here for the whole
    // test program. Finish puts back only the working folder.
    std::vector<std::string> entries = BridgeEntries(Env);
    for (const char* name : {"CHESS_UCI_ENGINE", "CHESSTERVIX_ENGINE",
                             "CHESSTERVIX_ENGINE_PROTOCOL", "XDG_CONFIG_HOME"})
        unsetenv(name);
    // The names are collected first because unsetenv changes the very array that the loop walks.
    std::vector<std::string> fakes;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("FAKE_", 0) == 0) fakes.emplace_back(*e);
    for (const std::string& fake : fakes) unsetenv(fake.substr(0, fake.find('=')).c_str());
    for (const std::string& entry : entries) {
        const std::size_t equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    if (!Folder.empty()) {
        FFolderBefore = std::filesystem::current_path().string();
        std::filesystem::current_path(Folder);
    }
    int ends[3];
    OpenPipes(ends);
    // A signal would reach the whole test program, so a byte in this pipe takes its place; Signal
    // writes it.
    int stop[2];
    if (pipe2(stop, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error(std::strerror(errno));
    FStop = stop[1];
    // Taken only after the variables above are set, so that it can reflect them.
    const TBridgeEnvironment environment = TBridgeEnvironment::OfThisProcess();
    FThreadEnded = false;
    // The locals and Times are captured by copy because this method returns while the thread runs.
    // The object itself must outlive the thread, which Finish ensures by joining it.
    FThread = std::thread([=, this] {
        {
            TGameInput input(ends[0], stop[0], 4096);
            FThreadStatus = TBridge(input, ends[1], ends[2], environment, Times).Play();
        }
        // No process exit closes these ends here, and without this Finish would not see the end of
        // the output. The input object is gone by then, as its block has closed.
        for (const int fd : {ends[0], ends[1], ends[2], stop[0]}) close(fd);
        FThreadEnded = true;
    });
}

void TBridgeProcess::Start(const std::vector<std::string>& Env, const std::string& Folder,
                           bool Sandboxed) {
    // The strings must live until posix_spawn returns, since envp only points into them.
    std::vector<std::string> entries = BridgeEntries(Env);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int ends[3];
    OpenPipes(ends);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream = 0; stream < 3; ++stream)
        posix_spawn_file_actions_adddup2(&actions, ends[stream], stream);
    if (!Folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, Folder.c_str());
    std::vector<std::string> command{CRAFTY_PATH};
    // Without a usable sandbox the bridge runs directly. The member records what was really done,
    // because Signal must find the process accordingly.
    FSandboxed = Sandboxed && EngineSandbox().Available();
    if (FSandboxed)
        command =
            SandboxedCommand(EngineSandbox(), command, Folder.empty() ? CurrentFolder() : Folder);
    std::vector<char*> argv;
    for (std::string& item : command) argv.push_back(item.data());
    argv.push_back(nullptr);
    // posix_spawn returns the error number itself instead of setting errno.
    const int failure =
        posix_spawn(&FPid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. If the test kept the write ends open, reading would not end
    // when the bridge does.
    for (const int end : ends) close(end);
    if (failure != 0) {
        FPid = -1;
        throw std::runtime_error(std::string("cannot start the bridge: ") + std::strerror(failure));
    }
}

// A pipe may take only part of the text, so the loop goes on from what was written.
bool TBridgeProcess::Send(const std::string& Text) {
    std::size_t done = 0;
    while (done < Text.size()) {
        const ssize_t put = write(FIn, Text.data() + done, Text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += std::size_t(put);
    }
    return true;
}

// On a thread the signal's number plays no part: whichever is given, the stop byte is sent.
bool TBridgeProcess::Signal(int Signal) {
    if (FThread.joinable()) {
        const char byte = 0;
        return write(FStop, &byte, 1) == 1;
    }
    // In its sandbox the bridge is the second process, after the sandbox's own first one.
    const pid_t bridge = FSandboxed ? HostPid(2) : FPid;
    // The checks for a positive id matter because kill takes 0 or a negative id as a group or as
    // many processes, and FPid is -1 after Finish.
    return FPid > 0 && bridge > 0 && kill(bridge, Signal) == 0;
}

// FRaw keeps the whole output for Finish, while FPending holds only what has not been taken as
// lines yet.
bool TBridgeProcess::ReadLine(std::string& Line) {
    while (!TakeLine(FPending, "\n", Line, TLineCr::Dropped)) {
        const std::size_t before = FRaw.size();
        if (!ReadChunk(FOut, FRaw)) return false;
        FPending += FRaw.substr(before);
    }
    return true;
}

// Bytes is the least to wait for: the result may be longer, or shorter if the stream ended or fell
// silent.
std::string TBridgeProcess::ReadError(std::size_t Bytes) {
    while (FErrRaw.size() < Bytes && ReadChunk(FErr, FErrRaw)) {
    }
    return FErrRaw;
}

bool TBridgeProcess::EndsWithin(std::chrono::milliseconds Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    const auto ended = [this] {
        if (FThread.joinable()) return FThreadEnded.load();
        // A status of 0 or more means the child was already reaped, and waitpid must not be asked
        // for it again.
        return FStatus >= 0 || waitpid(FPid, &FStatus, WNOHANG) != 0;
    };
    while (!ended()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        timespec pause{0, 10000000L};
        nanosleep(&pause, nullptr);
    }
    return true;
}

TRunResult TBridgeProcess::Finish() {
    TRunResult result;
    if (FThread.joinable()) {
        close(FIn);
        FIn = -1;
        while (ReadChunk(FOut, FRaw)) {
        }
        while (ReadChunk(FErr, FErrRaw)) {
        }
        // The join comes before the status is read and the folder restored, as the thread sets the
        // one and may use the other until it ends.
        FThread.join();
        result.Out = FRaw;
        result.Err = FErrRaw;
        result.Status = FThreadStatus;
        for (int* fd : {&FOut, &FErr, &FStop}) {
            close(*fd);
            *fd = -1;
        }
        if (!FFolderBefore.empty()) std::filesystem::current_path(FFolderBefore);
        FFolderBefore.clear();
        return result;
    }
    // A second call, or one without a start, gets an untouched result.
    if (FPid <= 0) return result;
    close(FIn);
    FIn = -1;
    while (ReadChunk(FOut, FRaw)) {
    }
    while (ReadChunk(FErr, FErrRaw)) {
    }
    result.Err = FErrRaw;
    result.Out = FRaw;
    if (!EndsWithin(std::chrono::milliseconds(WaitMs))) {
        kill(FPid, SIGKILL);
        waitpid(FPid, &FStatus, 0);
    }
    result.Status = ExitStatus(FStatus);
    close(FOut);
    close(FErr);
    FPid = -1;
    return result;
}

TRunResult RunBridge(const std::string& Input, const std::vector<std::string>& Env,
                     const std::string& Folder, bool Sandboxed) {
    TBridgeProcess bridge;
    bridge.Start(Env, Folder, Sandboxed);
    // The result is not checked: a bridge that refuses its engine may end before it reads
    // everything, and Finish still reports its status.
    bridge.Send(Input);
    return bridge.Finish();
}

TRunResult RunBridgeInProcess(const std::string& Input, const std::vector<std::string>& Env,
                              const TBridgeTimes& Times, const std::string& Folder) {
    TBridgeProcess bridge;
    bridge.StartInProcess(Env, Times, Folder);
    bridge.Send(Input);
    return bridge.Finish();
}

TScratchDir::TScratchDir() {
    // mkdtemp writes the unique name over the X characters in place, so it needs a modifiable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "bridge-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error(std::strerror(errno));
    FPath = pattern;
}

TScratchDir::~TScratchDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

std::string TScratchDir::Read(const std::string& Name) const {
    std::ifstream file(FPath + "/" + Name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Reads the file afresh each time, so lines added meanwhile are seen; a missing file gives none.
std::vector<std::string> TEngineLog::Lines() const {
    std::ifstream file(FPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> TEngineLog::LinesStarting(const std::string& Prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : Lines())
        if (line.rfind(Prefix, 0) == 0) lines.push_back(line);
    return lines;
}

namespace {

// True when Pid names no process at all.
bool Vanished(pid_t Pid) {
    // Signal 0 only tests for existence. Another error, such as a lack of permission, still means
    // that the process exists.
    return kill(Pid, 0) != 0 && errno == ESRCH;
}

// The process id of a "<word> <n>" log line.
pid_t LoggedPid(const std::string& Line) {
    // For "pid 123" the space is at 3, so the number is read from position 4.
    return pid_t(std::stoi(Line.substr(Line.find(' ') + 1)));
}

} // namespace

bool TEngineLog::AllGone() const {
    const std::vector<std::string> engines = LinesStarting("pid ");
    // An empty log proves nothing about the engines, so it counts as failure.
    if (engines.empty()) return false;
    // The engines get no grace: they must be gone at the first look, while children have 200 turns
    // of 10 ms, about two seconds.
    for (const std::string& line : engines)
        if (!Vanished(LoggedPid(line))) return false;
    // A killed child may take a moment to end after the bridge has gone.
    for (int wait = 0; wait < 200; ++wait) {
        // Read again on each turn, so that a child logged late is also waited for. With no child
        // logged the check passes at once.
        const std::vector<std::string> children = LinesStarting("child ");
        if (std::all_of(children.begin(), children.end(),
                        [](const std::string& Line) { return ProcessEnded(LoggedPid(Line)); }))
            return true;
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

void TEngineLog::Clear() const {
    std::remove(FPath.c_str());
}
