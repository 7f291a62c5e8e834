// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sandbox.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "ChildProcess.h"
#include "CommandWords.h"
#include "PrintableText.h"
#include "ProgramFile.h"

namespace {

// The folders the sandbox replaces by empty private ones: what the engine writes there
// ends with it, and the sockets of the user's session (the desktop's bus, the display)
// are out of its reach.
const char* const PrivateFolders[] = {"/tmp", "/run"};

// True when Path is Folder or lies inside it.
bool Within(const std::string& Path, const std::string& Folder) {
    if (Folder == "/") return true;
    return Path.compare(0, Folder.size(), Folder) == 0 &&
           (Path.size() == Folder.size() || Path[Folder.size()] == '/');
}

// True when Path names a folder.
bool IsFolder(const std::string& Path) {
    struct stat info {};
    return !Path.empty() && ::stat(Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The sandbox up to the engine's own folder: its own processes (ended whole with it), no
// network, no System V IPC, a session of its own (nothing can be typed into the terminal the
// game was started from); everything read-only, fresh /dev and /proc, private /tmp and /run,
// Home (if any) as a private layer.
std::vector<std::string> BaseCommand(const std::string& Program, const std::string& Home) {
    std::vector<std::string> command{Program,
                                     "--unshare-pid",
                                     "--unshare-net",
                                     "--unshare-ipc",
                                     "--die-with-parent",
                                     "--new-session",
                                     "--ro-bind",
                                     "/",
                                     "/",
                                     "--dev",
                                     "/dev",
                                     "--proc",
                                     "/proc"};
    for (const char* folder : PrivateFolders) command.insert(command.end(), {"--tmpfs", folder});
    if (!Home.empty())
        command.insert(command.end(), {"--overlay-src", Home, "--tmp-overlay", Home});
    return command;
}

// The real path of File (relative ones from Folder); File itself when it cannot be resolved.
std::string RealFile(const std::string& File, const std::string& Folder) {
    const std::string path = File.front() == '/' ? File : Folder + "/" + File;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The shell's script that puts the streams on descriptors 3 to 5 in their places and runs
// its arguments ($0 the program) with the environment unchanged: the shell would set PWD.
std::string StreamPlacer() {
    const char* pwd = std::getenv("PWD");
    return "exec 0<&3 1>&4 2>&5 3<&- 4>&- 5>&-; " +
           (pwd != nullptr ? "PWD=" + QuoteCommandWord(pwd) + "; export PWD; " : "unset PWD; ") +
           "exec \"$0\" \"$@\"";
}

// How long the probe waits for bwrap: the game's window appears only after it.
constexpr std::chrono::seconds ProbeWait{2};

// The words of the detail when bwrap did not end within ProbeWait.
const char* const TimedOutDetail = "timed out";

// How a run of RunQuietly went.
enum class TRunResult {
    Ended,      // the command ran and ended; its status is known
    NotStarted, // the command could not be started
    TimedOut    // the command did not end in time and was killed
};

// Runs Command and collects its exit status and what it wrote to standard error, for
// ProbeWait at most: a command still running then is killed with its process group and reaped.
TRunResult RunQuietly(const std::vector<std::string>& Command, int& Status, std::string& Error) {
    TChildPipes pipes;
    pid_t child = -1;
    try {
        child = SpawnChild(Command, TChildOptions{"/", true}, pipes);
    } catch (const std::system_error&) {
        return TRunResult::NotStarted;
    }
    CloseDescriptor(pipes.Input);
    const auto deadline = std::chrono::steady_clock::now() + ProbeWait;
    char buffer[512];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd watched{pipes.Error, POLLIN, 0};
        const int ready = ::poll(&watched, 1, int(left.count()) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = ::read(pipes.Error, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (Error.size() < 4096) Error.append(buffer, std::size_t(got));
    }
    CloseDescriptor(pipes.Output);
    CloseDescriptor(pipes.Error);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!WaitForExit(child, left)) {
        KillProcessGroup(child);
        ReapChild(child);
        return TRunResult::TimedOut;
    }
    while (::waitpid(child, &Status, 0) < 0 && errno == EINTR) {
    }
    return TRunResult::Ended;
}

// True when Command ran and succeeded; Error gets its first line of complaint otherwise, or
// TimedOutDetail when it did not end in time (and TimedOutRun is set).
bool Succeeds(const std::vector<std::string>& Command, std::string& Error, bool& TimedOutRun) {
    int status = -1;
    std::string said;
    const TRunResult result = RunQuietly(Command, status, said);
    TimedOutRun = result == TRunResult::TimedOut;
    if (TimedOutRun) Error = TimedOutDetail;
    if (result != TRunResult::Ended) return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    Error = PrintableText(said.substr(0, said.find('\n')), 200);
    return false;
}

} // namespace

TSandboxStatus ProbeSandbox(const std::string& SearchPath, const std::string& Home,
                            const std::string& True) {
    TSandboxStatus status;
    const std::string program = FindProgram("bwrap", SearchPath);
    if (program.find('/') == std::string::npos) return status;
    status.Program = program;
    status.Lack = TSandboxStatus::TLack::Refused;
    const std::string layer = Home != "/" && IsFolder(Home) ? Home : std::string();
    // Some file systems cannot be layered: the sandbox then goes without the private home.
    for (const std::string& tried : {layer, std::string()}) {
        std::vector<std::string> command = BaseCommand(program, tried);
        command.insert(command.end(), {"--chdir", "/", "--", True});
        status.Detail.clear();
        bool timedOut = false;
        if (Succeeds(command, status.Detail, timedOut)) {
            status.Lack = TSandboxStatus::TLack::None;
            status.Home = tried;
            return status;
        }
        // A bwrap that does not answer is not tried again.
        if (tried.empty() || timedOut) break;
    }
    return status;
}

const TSandboxStatus& EngineSandbox() {
    static const TSandboxStatus Status = [] {
        const char* home = std::getenv("HOME");
        return ProbeSandbox(ProgramSearchPath(), home != nullptr ? home : "");
    }();
    return Status;
}

std::vector<std::string> SandboxedCommand(const TSandboxStatus& Status,
                                          const std::vector<std::string>& Argv,
                                          const std::string& Folder, bool ShiftedStreams) {
    std::vector<std::string> command = BaseCommand(Status.Program, Status.Home);
    command.insert(command.end(), {"--bind", Folder, Folder});
    if (!Argv.empty() && !Argv.front().empty()) {
        const std::string file = RealFile(Argv.front(), Folder);
        bool hidden = false;
        for (const char* privateFolder : PrivateFolders)
            hidden = hidden || Within(file, privateFolder);
        if (hidden && !Within(file, Folder))
            command.insert(command.end(), {"--ro-bind", file, file});
    }
    command.insert(command.end(), {"--chdir", Folder, "--"});
    if (ShiftedStreams) command.insert(command.end(), {"/bin/sh", "-c", StreamPlacer()});
    command.insert(command.end(), Argv.begin(), Argv.end());
    return command;
}
