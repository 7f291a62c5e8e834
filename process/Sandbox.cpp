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
    struct stat Info {};
    return !Path.empty() && ::stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

// The sandbox up to the engine's own folder: its own processes (ended whole with it), no
// network, no System V IPC, a session of its own (nothing can be typed into the terminal the
// game was started from); everything read-only, fresh /dev and /proc, private /tmp and /run,
// Home (if any) as a private layer.
std::vector<std::string> BaseCommand(const std::string& Program, const std::string& Home) {
    std::vector<std::string> Command{Program,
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
    for (const char* Folder : PrivateFolders) Command.insert(Command.end(), {"--tmpfs", Folder});
    if (!Home.empty())
        Command.insert(Command.end(), {"--overlay-src", Home, "--tmp-overlay", Home});
    return Command;
}

// The real path of File (relative ones from Folder); File itself when it cannot be resolved.
std::string RealFile(const std::string& File, const std::string& Folder) {
    const std::string Path = File.front() == '/' ? File : Folder + "/" + File;
    char Resolved[PATH_MAX];
    return ::realpath(Path.c_str(), Resolved) != nullptr ? std::string(Resolved) : Path;
}

// Text as one word of the shell, in single quotes.
std::string ShellWord(const std::string& Text) {
    std::string Word = "'";
    for (const char Byte : Text) Word += Byte == '\'' ? std::string("'\\''") : std::string(1, Byte);
    return Word + "'";
}

// The shell's script that puts the streams on descriptors 3 to 5 in their places and runs
// its arguments ($0 the program) with the environment unchanged: the shell would set PWD.
std::string StreamPlacer() {
    const char* Pwd = std::getenv("PWD");
    return "exec 0<&3 1>&4 2>&5 3<&- 4>&- 5>&-; " +
           (Pwd != nullptr ? "PWD=" + ShellWord(Pwd) + "; export PWD; " : "unset PWD; ") +
           "exec \"$0\" \"$@\"";
}

// Runs Command and collects its exit status and what it wrote to standard error; false
// when it cannot be started.
bool RunQuietly(const std::vector<std::string>& Command, int& Status, std::string& Error) {
    TChildPipes Pipes;
    pid_t Child = -1;
    try {
        Child = SpawnChild(Command, TChildOptions{"/", true}, Pipes);
    } catch (const std::system_error&) {
        return false;
    }
    CloseDescriptor(Pipes.Input);
    char Buffer[512];
    for (ssize_t Got; (Got = ::read(Pipes.Error, Buffer, sizeof Buffer)) != 0;) {
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) break;
        if (Error.size() < 4096) Error.append(Buffer, std::size_t(Got));
    }
    CloseDescriptor(Pipes.Output);
    CloseDescriptor(Pipes.Error);
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

// True when Command ran and succeeded; Error gets its first line of complaint otherwise.
bool Succeeds(const std::vector<std::string>& Command, std::string& Error) {
    int Status = -1;
    std::string Said;
    if (!RunQuietly(Command, Status, Said)) return false;
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 0) return true;
    Error = PrintableText(Said.substr(0, Said.find('\n')), 200);
    return false;
}

} // namespace

TSandboxStatus ProbeSandbox(const std::string& SearchPath, const std::string& Home,
                            const std::string& True) {
    TSandboxStatus Status;
    const std::string Program = FindProgram("bwrap", SearchPath);
    if (Program.find('/') == std::string::npos) return Status;
    Status.Program = Program;
    Status.Lack = TSandboxStatus::TLack::Refused;
    const std::string Layer = Home != "/" && IsFolder(Home) ? Home : std::string();
    // Some file systems cannot be layered: the sandbox then goes without the private home.
    for (const std::string& Tried : {Layer, std::string()}) {
        std::vector<std::string> Command = BaseCommand(Program, Tried);
        Command.insert(Command.end(), {"--chdir", "/", "--", True});
        Status.Detail.clear();
        if (Succeeds(Command, Status.Detail)) {
            Status.Lack = TSandboxStatus::TLack::None;
            Status.Home = Tried;
            return Status;
        }
        if (Tried.empty()) break;
    }
    return Status;
}

const TSandboxStatus& EngineSandbox() {
    static const TSandboxStatus Status = [] {
        const char* Home = std::getenv("HOME");
        return ProbeSandbox(ProgramSearchPath(), Home != nullptr ? Home : "");
    }();
    return Status;
}

std::vector<std::string> SandboxedCommand(const TSandboxStatus& Status,
                                          const std::vector<std::string>& Argv,
                                          const std::string& Folder, bool ShiftedStreams) {
    std::vector<std::string> Command = BaseCommand(Status.Program, Status.Home);
    Command.insert(Command.end(), {"--bind", Folder, Folder});
    if (!Argv.empty() && !Argv.front().empty()) {
        const std::string File = RealFile(Argv.front(), Folder);
        bool Hidden = false;
        for (const char* Private : PrivateFolders) Hidden = Hidden || Within(File, Private);
        if (Hidden && !Within(File, Folder))
            Command.insert(Command.end(), {"--ro-bind", File, File});
    }
    Command.insert(Command.end(), {"--chdir", Folder, "--"});
    if (ShiftedStreams) Command.insert(Command.end(), {"/bin/sh", "-c", StreamPlacer()});
    Command.insert(Command.end(), Argv.begin(), Argv.end());
    return Command;
}
