// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeProcess.h"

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

extern char** environ;

namespace {

constexpr int WaitMs = 30000;

// An entry of the tests' environment that the bridge does not get: the engine choice
// and the user's config folder are the test's own.
bool Removed(const std::string& Entry, const std::vector<std::string>& Env) {
    for (const char* name :
         {"CHESS_UCI_ENGINE=", "CHESSTERVIX_ENGINE", "FAKE_", "XDG_CONFIG_HOME="})
        if (Entry.rfind(name, 0) == 0) return true;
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
    if (count <= 0) return false;
    char chunk[4096];
    ssize_t got;
    while ((got = read(Fd, chunk, sizeof chunk)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return false;
    Into.append(chunk, std::size_t(got));
    return true;
}

int ExitStatus(int Status) {
    if (WIFEXITED(Status)) return WEXITSTATUS(Status);
    if (WIFSIGNALED(Status)) return 128 + WTERMSIG(Status);
    return -1;
}

} // namespace

TBridgeProcess::~TBridgeProcess() {
    if (FPid > 0) Finish();
}

void TBridgeProcess::Start(const std::vector<std::string>& Env, const std::string& Folder,
                           bool Sandboxed) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e)
        if (!Removed(*e, Env)) entries.emplace_back(*e);
    const bool ownConfig = std::any_of(Env.begin(), Env.end(), [](const std::string& Entry) {
        return Entry.rfind("XDG_CONFIG_HOME=", 0) == 0;
    });
    if (!ownConfig) entries.push_back("XDG_CONFIG_HOME=/nonexistent/chess-bridge-tests");
    entries.insert(entries.end(), Env.begin(), Env.end());
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error(std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!Folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, Folder.c_str());
    std::vector<std::string> command{CRAFTY_PATH};
    FSandboxed = Sandboxed && EngineSandbox().Available();
    if (FSandboxed)
        command =
            SandboxedCommand(EngineSandbox(), command, Folder.empty() ? CurrentFolder() : Folder);
    std::vector<char*> argv;
    for (std::string& item : command) argv.push_back(item.data());
    argv.push_back(nullptr);
    const int failure =
        posix_spawn(&FPid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    FIn = in[1];
    FOut = out[0];
    FErr = err[0];
    if (failure != 0) {
        FPid = -1;
        throw std::runtime_error(std::string("cannot start the bridge: ") + std::strerror(failure));
    }
}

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

bool TBridgeProcess::Signal(int Signal) {
    // In its sandbox the bridge is the second process, after the sandbox's own first one.
    const pid_t bridge = FSandboxed ? HostPid(2) : FPid;
    return FPid > 0 && bridge > 0 && kill(bridge, Signal) == 0;
}

bool TBridgeProcess::ReadLine(std::string& Line) {
    while (!TakeLine(FPending, Line)) {
        const std::size_t before = FRaw.size();
        if (!ReadChunk(FOut, FRaw)) return false;
        FPending += FRaw.substr(before);
    }
    return true;
}

std::string TBridgeProcess::ReadError(std::size_t Bytes) {
    while (FErrRaw.size() < Bytes && ReadChunk(FErr, FErrRaw)) {
    }
    return FErrRaw;
}

bool TBridgeProcess::EndsWithin(std::chrono::milliseconds Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    while (FStatus < 0 && waitpid(FPid, &FStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        timespec pause{0, 10000000L};
        nanosleep(&pause, nullptr);
    }
    return true;
}

TRunResult TBridgeProcess::Finish() {
    TRunResult result;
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
    bridge.Send(Input);
    return bridge.Finish();
}

TScratchDir::TScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bridge-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error(std::strerror(errno));
    FPath = pattern;
}

TScratchDir::~TScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

std::string TScratchDir::Read(const std::string& Name) const {
    std::ifstream file(FPath + "/" + Name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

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
    return kill(Pid, 0) != 0 && errno == ESRCH;
}

// True when Pid has ended: vanished, or a zombie that its new parent has not reaped yet.
bool Ended(pid_t Pid) {
    if (Vanished(Pid)) return true;
    std::ifstream stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// The process id of a "<word> <n>" log line.
pid_t LoggedPid(const std::string& Line) {
    return pid_t(std::stoi(Line.substr(Line.find(' ') + 1)));
}

} // namespace

bool TEngineLog::AllGone() const {
    const std::vector<std::string> engines = LinesStarting("pid ");
    if (engines.empty()) return false;
    for (const std::string& line : engines)
        if (!Vanished(LoggedPid(line))) return false;
    // A killed child may take a moment to end after the bridge has gone.
    for (int wait = 0; wait < 200; ++wait) {
        const std::vector<std::string> children = LinesStarting("child ");
        if (std::all_of(children.begin(), children.end(),
                        [](const std::string& Line) { return Ended(LoggedPid(Line)); }))
            return true;
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

void TEngineLog::Clear() const {
    std::remove(FPath.c_str());
}
