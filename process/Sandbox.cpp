// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sandbox.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "ChildProcess.h"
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

// Text as one word of the shell, in single quotes.
std::string ShellWord(const std::string& Text) {
    std::string word = "'";
    for (const char byte : Text) word += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
    return word + "'";
}

// The shell's script that puts the streams on descriptors 3 to 5 in their places and runs
// its arguments ($0 the program) with the environment unchanged: the shell would set PWD.
std::string StreamPlacer() {
    const char* pwd = std::getenv("PWD");
    return "exec 0<&3 1>&4 2>&5 3<&- 4>&- 5>&-; " +
           (pwd != nullptr ? "PWD=" + ShellWord(pwd) + "; export PWD; " : "unset PWD; ") +
           "exec \"$0\" \"$@\"";
}

// Runs Command and collects its exit status and what it wrote to standard error; false
// when it cannot be started.
bool RunQuietly(const std::vector<std::string>& Command, int& Status, std::string& Error) {
    TChildPipes pipes;
    pid_t child = -1;
    try {
        child = SpawnChild(Command, TChildOptions{"/", true}, pipes);
    } catch (const std::system_error&) {
        return false;
    }
    CloseDescriptor(pipes.Input);
    char buffer[512];
    for (ssize_t got; (got = ::read(pipes.Error, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (Error.size() < 4096) Error.append(buffer, std::size_t(got));
    }
    CloseDescriptor(pipes.Output);
    CloseDescriptor(pipes.Error);
    while (::waitpid(child, &Status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

// True when Command ran and succeeded; Error gets its first line of complaint otherwise.
bool Succeeds(const std::vector<std::string>& Command, std::string& Error) {
    int status = -1;
    std::string said;
    if (!RunQuietly(Command, status, said)) return false;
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
        if (Succeeds(command, status.Detail)) {
            status.Lack = TSandboxStatus::TLack::None;
            status.Home = tried;
            return status;
        }
        if (tried.empty()) break;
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
