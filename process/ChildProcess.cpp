// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include "ProcFile.h"
#include "ProgramFile.h"
#include "Sandbox.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <time.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

// The two ends of a close-on-exec pipe, closed on scope exit unless released.
struct TPipe {
    int Ends[2] = {-1, -1};
    TPipe() {
        if (::pipe2(Ends, O_CLOEXEC) < 0) throw std::system_error(errno, std::generic_category());
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    ~TPipe() {
        CloseDescriptor(Ends[0]);
        CloseDescriptor(Ends[1]);
    }
    int Release(int Which) { return std::exchange(Ends[Which], -1); }
};

// Moves Fd above descriptor Top (the standard streams, or the sandbox's three more), so that
// placing one stream cannot close another and dup2 always makes a copy (a copy is not
// closed on exec); false on failure.
bool LiftDescriptor(int& Fd, int Top) {
    if (Fd < 0 || Fd > Top) return true;
    Fd = ::fcntl(Fd, F_DUPFD_CLOEXEC, Top + 1);
    return Fd >= 0;
}

// Copies Fd (above the places) to descriptor Target; false on failure.
bool PlaceDescriptor(int Fd, int Target) {
    if (Fd < 0) return true;
    return ::dup2(Fd, Target) == Target;
}

// Closes every descriptor from First to Last; the loop serves kernels without close_range.
void CloseDescriptors(unsigned First, unsigned Last, unsigned Limit) {
    if (First > Last || ::close_range(First, Last, 0) == 0) return;
    for (unsigned Fd = First; Fd <= Last && Fd < Limit; ++Fd) ::close(int(Fd));
}

// The child's ends of its streams (-1: not piped). Shifted, for a sandbox: the streams go to
// descriptors 3 to 5 (the error stream, unpiped, as this program's), and the sandbox's own
// are Null, Null and the error stream.
struct TChildEnds {
    int In = -1, Out = -1, Err = -1, Null = -1;
    bool Shifted = false;
};

// Puts Ends in their places; false with errno on failure. Async-signal-safe.
bool PlaceStreams(TChildEnds& Ends, int Top) {
    if (!(LiftDescriptor(Ends.In, Top) && LiftDescriptor(Ends.Out, Top) &&
          LiftDescriptor(Ends.Err, Top) && LiftDescriptor(Ends.Null, Top)))
        return false;
    if (!Ends.Shifted) {
        return PlaceDescriptor(Ends.In, 0) && PlaceDescriptor(Ends.Out, 1) &&
               PlaceDescriptor(Ends.Err, 2);
    }
    if (Ends.Err < 0 && (Ends.Err = ::fcntl(2, F_DUPFD_CLOEXEC, Top + 1)) < 0) return false;
    return PlaceDescriptor(Ends.In, 3) && PlaceDescriptor(Ends.Out, 4) &&
           PlaceDescriptor(Ends.Err, 5) && PlaceDescriptor(Ends.Null, 0) &&
           PlaceDescriptor(Ends.Null, 1) && PlaceDescriptor(Ends.Err, 2);
}

// The child's side between fork and exec: async-signal-safe calls only. Reports a failure's
// errno through Report and ends.
[[noreturn]] void RunChild(const char* File, char* const* Argv, char* const* Environment,
                           const char* Folder, pid_t Parent, TChildEnds Ends, int Report,
                           unsigned Limit) {
    int Error = 0;
    ::setpgid(0, 0);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) < 0 || ::getppid() != Parent) Error = ECHILD;
    for (int Signal = 1; Error == 0 && Signal < NSIG; ++Signal) {
        if (Signal != SIGKILL && Signal != SIGSTOP) ::signal(Signal, SIG_DFL);
    }
    sigset_t None;
    sigemptyset(&None);
    ::sigprocmask(SIG_SETMASK, &None, nullptr);
    const int Top = Ends.Shifted ? 5 : 2;
    if (!LiftDescriptor(Report, Top)) ::_exit(127);
    if (Error == 0 && !PlaceStreams(Ends, Top)) Error = errno;
    // Keep only the placed streams and the report pipe open across the exec.
    if (Error == 0) CloseDescriptors(unsigned(Top + 1), unsigned(Report - 1), Limit);
    if (Error == 0) CloseDescriptors(unsigned(Report + 1), ~0U, Limit);
    if (Error == 0 && Folder[0] != '\0' && ::chdir(Folder) < 0) Error = errno;
    if (Error == 0) {
        ::execve(File, Argv, Environment);
        Error = errno;
    }
    [[maybe_unused]] const ssize_t Put = ::write(Report, &Error, sizeof Error);
    ::_exit(127);
}

// Reads the child's start report: 0 once the exec has closed the pipe, else its errno.
int ReadStartReport(int Report) {
    int Error = 0;
    ssize_t Got;
    do Got = ::read(Report, &Error, sizeof Error);
    while (Got < 0 && errno == EINTR);
    return Got == ssize_t(sizeof Error) ? Error : 0;
}

// Raises the errno that an exec of the script Path would give when the interpreter its first
// line names (up to a blank or its end, a CR included, as the system reads it) is missing or
// cannot be run.
void CheckInterpreter(const std::string& Path) {
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return;
    char Line[256] = {};
    const ssize_t Got = ::read(Fd, Line, sizeof Line - 1);
    ::close(Fd);
    if (Got < 2) return;
    const std::string Text(Line + 2, std::size_t(Got) - 2);
    const std::size_t Begin = Text.find_first_not_of(" \t");
    if (Begin == std::string::npos || Text[Begin] == '\n') return;
    const std::string Interpreter = Text.substr(Begin, Text.find_first_of(" \t\n", Begin) - Begin);
    struct stat Info {};
    if (::stat(Interpreter.c_str(), &Info) < 0 || S_ISDIR(Info.st_mode))
        throw std::system_error(S_ISDIR(Info.st_mode) ? EACCES : errno, std::generic_category());
    if (::access(Interpreter.c_str(), X_OK) < 0)
        throw std::system_error(errno, std::generic_category());
}

// Raises the errno that an exec of File (relative ones from Folder) in Folder would give
// when the folder or the program is missing or cannot be run.
void CheckRunnable(const std::string& File, const std::string& Folder) {
    struct stat Info {};
    if (::stat(Folder.c_str(), &Info) < 0) throw std::system_error(errno, std::generic_category());
    if (!S_ISDIR(Info.st_mode)) throw std::system_error(ENOTDIR, std::generic_category());
    const std::string Path = File.front() == '/' ? File : Folder + "/" + File;
    if (File.find('/') == std::string::npos || ::stat(Path.c_str(), &Info) < 0)
        throw std::system_error(File.find('/') == std::string::npos ? ENOENT : errno,
                                std::generic_category());
    if (S_ISDIR(Info.st_mode)) throw std::system_error(EACCES, std::generic_category());
    if (::access(Path.c_str(), X_OK) < 0) throw std::system_error(errno, std::generic_category());
    // The sandbox would run a file of no known format as a shell script; exec refuses it.
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return;
    char Head[256] = {};
    const ssize_t Got = ::read(Fd, Head, 4);
    ::close(Fd);
    const bool Script = Got >= 2 && Head[0] == '#' && Head[1] == '!';
    const bool Binary = Got == 4 && std::memcmp(Head, "\177ELF", 4) == 0;
    if (!Script && !Binary) throw std::system_error(ENOEXEC, std::generic_category());
    if (Script) CheckInterpreter(Path);
}

// Argv as it is started from File, its program's file: as it is, or in the engines' sandbox
// (with File first) when Options ask for it and the system has one; File becomes the
// program to execute.
std::vector<std::string> StartedCommand(const std::vector<std::string>& Argv,
                                        const TChildOptions& Options, std::string& File,
                                        bool& Sandboxed) {
    Sandboxed = false;
    if (!Options.Sandboxed) return Argv;
    const TSandboxStatus& Sandbox = EngineSandbox();
    if (!Sandbox.Available()) return Argv;
    std::vector<std::string> Command = Argv;
    Command.front() = File;
    std::string Folder = Options.Folder;
    if (Folder.empty() || Folder.front() != '/')
        Folder = Folder.empty() ? CurrentFolder() : CurrentFolder() + "/" + Folder;
    // A folder the system cannot name by its path cannot be shown inside the sandbox.
    if (Folder.size() >= PATH_MAX) return Argv;
    CheckRunnable(File, Folder);
    File = Sandbox.Program;
    Sandboxed = true;
    return SandboxedCommand(Sandbox, Command, Folder, true);
}

// Closes a descriptor on scope exit.
struct TNullGuard {
    int Fd;
    ~TNullGuard() {
        if (Fd >= 0) ::close(Fd);
    }
};

// Pointers to Items' texts, ended by a null pointer, as exec takes them.
std::vector<char*> ExecList(const std::vector<std::string>& Items) {
    std::vector<char*> List;
    for (const std::string& Item : Items) List.push_back(const_cast<char*>(Item.c_str()));
    List.push_back(nullptr);
    return List;
}

// The children that are sandboxes, until they are reaped.
std::mutex SandboxesGuard;
std::set<pid_t> Sandboxes;

// How long the end of a sandbox is waited for once its first process has been killed.
constexpr std::chrono::seconds SandboxEndWait{2};

// When Child is a sandbox that has not ended: kills its first process, whose end the kernel
// follows with the end of every other process in it, and waits for Child, which ends once
// they all have; so nothing of the sandbox is left when Child is reaped.
void EndSandbox(pid_t Child) {
    {
        const std::lock_guard<std::mutex> Lock(SandboxesGuard);
        if (Sandboxes.count(Child) == 0) return;
    }
    if (WaitForExit(Child, std::chrono::milliseconds(0))) return;
    std::string Text;
    const std::string Id = std::to_string(Child);
    if (!ReadProcFile("/proc/" + Id + "/task/" + Id + "/children", Text)) return;
    std::istringstream List(Text);
    for (long First; List >> First;) ::kill(pid_t(First), SIGKILL);
    WaitForExit(Child, SandboxEndWait);
}

} // namespace

pid_t SpawnChild(const std::vector<std::string>& Argv, const TChildOptions& Options,
                 TChildPipes& Pipes) {
    if (Argv.empty() || Argv.front().empty())
        throw std::system_error(ENOENT, std::generic_category());
    std::string File = FindProgram(Argv.front(), ProgramSearchPath());
    bool Sandboxed = false;
    const std::vector<std::string> Command = StartedCommand(Argv, Options, File, Sandboxed);
    std::vector<char*> Items = ExecList(Command);
    // The sandbox's own processes hold /dev/null, not the child's streams, so that the child
    // alone can close them.
    const int Null = Sandboxed ? ::open("/dev/null", O_RDWR | O_CLOEXEC) : -1;
    if (Sandboxed && Null < 0) throw std::system_error(errno, std::generic_category());
    const TNullGuard NullGuard{Null};

    TPipe Input, Output, Report;
    std::unique_ptr<TPipe> Error = Options.PipeError ? std::make_unique<TPipe>() : nullptr;
    const pid_t Parent = ::getpid();
    rlimit Files{};
    const unsigned Limit = ::getrlimit(RLIMIT_NOFILE, &Files) == 0 && Files.rlim_cur < 1u << 20
                               ? unsigned(Files.rlim_cur)
                               : 1u << 20;
    const pid_t Child = ::fork();
    if (Child < 0) throw std::system_error(errno, std::generic_category());
    if (Child == 0)
        RunChild(
            File.c_str(), Items.data(), environ, Options.Folder.c_str(), Parent,
            TChildEnds{Input.Ends[0], Output.Ends[1], Error ? Error->Ends[1] : -1, Null, Sandboxed},
            Report.Ends[1], Limit);
    // Both sides set the group, so that it exists before anyone signals it.
    ::setpgid(Child, Child);
    CloseDescriptor(Report.Ends[1]);
    if (const int Failure = ReadStartReport(Report.Ends[0])) {
        ReapChild(Child);
        throw std::system_error(Failure, std::generic_category());
    }
    Pipes.Input = Input.Release(1);
    Pipes.Output = Output.Release(0);
    Pipes.Error = Error ? Error->Release(0) : -1;
    if (Sandboxed) {
        const std::lock_guard<std::mutex> Lock(SandboxesGuard);
        Sandboxes.insert(Child);
    }
    return Child;
}

int WriteSome(int Fd, const char* Data, std::size_t Size, std::size_t& Written) {
    Written = 0;
    while (Written < Size) {
        // MSG_NOSIGNAL works on sockets only; pipes need SIGPIPE blocked around the write.
        sigset_t PipeSignal, Old, Pending;
        sigemptyset(&PipeSignal);
        sigaddset(&PipeSignal, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &PipeSignal, &Old);
        sigpending(&Pending);
        const bool WasPending = sigismember(&Pending, SIGPIPE);
        const ssize_t Put = ::write(Fd, Data + Written, Size - Written);
        const int Error = Put < 0 ? errno : 0;
        if (Error == EPIPE && !WasPending) {
            const timespec Zero{0, 0};
            while (::sigtimedwait(&PipeSignal, nullptr, &Zero) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &Old, nullptr);
        if (Error == EINTR) continue;
        if (Error != 0) return Error;
        Written += std::size_t(Put);
    }
    return 0;
}

int WriteFully(int Fd, const char* Data, std::size_t Size) {
    std::size_t Written = 0;
    return WriteSome(Fd, Data, Size, Written);
}

bool WaitForExit(pid_t Child, std::chrono::milliseconds Timeout) {
    const auto Deadline =
        std::chrono::steady_clock::now() + std::max(Timeout, std::chrono::milliseconds(0));
    for (;;) {
        siginfo_t Info{};
        const int Result = ::waitid(P_PID, id_t(Child), &Info, WEXITED | WNOHANG | WNOWAIT);
        if (Result < 0 && errno != EINTR) return true;
        if (Result == 0 && Info.si_pid != 0) return true;
        if (std::chrono::steady_clock::now() >= Deadline) return false;
        const timespec Pause{0, 2'000'000};
        ::nanosleep(&Pause, nullptr);
    }
}

void KillProcessGroup(pid_t Child) {
    if (Child <= 0) return;
    EndSandbox(Child);
    ::kill(-Child, SIGKILL);
    ::kill(Child, SIGKILL);
}

int ReapChildGroup(pid_t Child) {
    if (Child > 0) {
        EndSandbox(Child);
        ::kill(-Child, SIGKILL);
    }
    return ReapChild(Child);
}

int ReapChild(pid_t Child) {
    pid_t Reaped;
    do Reaped = ::waitpid(Child, nullptr, 0);
    while (Reaped < 0 && errno == EINTR);
    if (Reaped == Child) {
        const std::lock_guard<std::mutex> Lock(SandboxesGuard);
        Sandboxes.erase(Child);
    }
    return Reaped < 0 ? errno : 0;
}

void CloseDescriptor(int& Fd) {
    if (Fd >= 0) ::close(std::exchange(Fd, -1));
}
