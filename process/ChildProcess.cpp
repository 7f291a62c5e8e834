// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include "ProcFile.h"
#include "ProgramFile.h"
#include "Sandbox.h"
#include "ScriptLine.h"
#include "WholeFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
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
    for (unsigned fd = First; fd <= Last && fd < Limit; ++fd) ::close(int(fd));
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
    int error = 0;
    ::setpgid(0, 0);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) < 0 || ::getppid() != Parent) error = ECHILD;
    for (int signal = 1; error == 0 && signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int top = Ends.Shifted ? 5 : 2;
    if (!LiftDescriptor(Report, top)) ::_exit(127);
    if (error == 0 && !PlaceStreams(Ends, top)) error = errno;
    // Keep only the placed streams and the report pipe open across the exec.
    if (error == 0) CloseDescriptors(unsigned(top + 1), unsigned(Report - 1), Limit);
    if (error == 0) CloseDescriptors(unsigned(Report + 1), ~0U, Limit);
    if (error == 0 && Folder[0] != '\0' && ::chdir(Folder) < 0) error = errno;
    if (error == 0) {
        ::execve(File, Argv, Environment);
        error = errno;
    }
    [[maybe_unused]] const ssize_t put = ::write(Report, &error, sizeof error);
    ::_exit(127);
}

// Reads the child's start report: 0 once the exec has closed the pipe, else its errno.
int ReadStartReport(int Report) {
    int error = 0;
    ssize_t got;
    do got = ::read(Report, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    return got == ssize_t(sizeof error) ? error : 0;
}

// The most bytes of a program's file that CheckRunnable reads to tell its format.
constexpr std::size_t CheckedHeadSize = 255;

// Raises the errno that an exec of File (relative ones from Folder) in Folder would give
// when the folder or the program is missing or cannot be run, or when the program is a
// script whose interpreter (as its first line names it, a CR that ends the line included, as
// the system reads it) is missing or cannot be run.
void CheckRunnable(const std::string& File, const std::string& Folder) {
    struct stat info {};
    if (::stat(Folder.c_str(), &info) < 0) throw std::system_error(errno, std::generic_category());
    if (!S_ISDIR(info.st_mode)) throw std::system_error(ENOTDIR, std::generic_category());
    const std::string path = File.front() == '/' ? File : Folder + "/" + File;
    if (File.find('/') == std::string::npos || ::stat(path.c_str(), &info) < 0)
        throw std::system_error(File.find('/') == std::string::npos ? ENOENT : errno,
                                std::generic_category());
    if (S_ISDIR(info.st_mode)) throw std::system_error(EACCES, std::generic_category());
    if (::access(path.c_str(), X_OK) < 0) throw std::system_error(errno, std::generic_category());
    // The sandbox would run a file of no known format as a shell script; exec refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string head;
    ReadWhole(fd, head, CheckedHeadSize);
    ::close(fd);
    const TScriptLine line = ReadScriptLine(head);
    const bool binary = head.compare(0, 4, "\177ELF") == 0;
    if (!line.Script && !binary) throw std::system_error(ENOEXEC, std::generic_category());
    if (!line.Script) return;
    // The interpreter its first line names is missing or cannot be run: the system takes a
    // CR that ends the line for part of the interpreter's path.
    const std::string interpreter = line.Interpreter + (line.CrInInterpreter ? "\r" : "");
    if (interpreter.empty()) return;
    struct stat found {};
    if (::stat(interpreter.c_str(), &found) < 0 || S_ISDIR(found.st_mode))
        throw std::system_error(S_ISDIR(found.st_mode) ? EACCES : errno, std::generic_category());
    if (::access(interpreter.c_str(), X_OK) < 0)
        throw std::system_error(errno, std::generic_category());
}

// Argv as it is started from File, its program's file: as it is, or in the engines' sandbox
// (with File first) when Options ask for it and the system has one; File becomes the
// program to execute.
std::vector<std::string> StartedCommand(const std::vector<std::string>& Argv,
                                        const TChildOptions& Options, std::string& File,
                                        bool& Sandboxed) {
    Sandboxed = false;
    if (!Options.Sandboxed) return Argv;
    const TSandboxStatus& sandbox = EngineSandbox();
    if (!sandbox.Available()) return Argv;
    std::vector<std::string> command = Argv;
    command.front() = File;
    std::string folder = Options.Folder;
    if (folder.empty() || folder.front() != '/')
        folder = folder.empty() ? CurrentFolder() : CurrentFolder() + "/" + folder;
    // A folder the system cannot name by its path cannot be shown inside the sandbox.
    if (folder.size() >= PATH_MAX) return Argv;
    CheckRunnable(File, folder);
    File = sandbox.Program;
    Sandboxed = true;
    return SandboxedCommand(sandbox, command, folder, true);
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
    std::vector<char*> list;
    for (const std::string& item : Items) list.push_back(const_cast<char*>(item.c_str()));
    list.push_back(nullptr);
    return list;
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
        const std::lock_guard<std::mutex> lock(SandboxesGuard);
        if (Sandboxes.count(Child) == 0) return;
    }
    if (WaitForExit(Child, std::chrono::milliseconds(0))) return;
    std::string text;
    const std::string id = std::to_string(Child);
    if (!ReadProcFile("/proc/" + id + "/task/" + id + "/children", text)) return;
    std::istringstream list(text);
    for (long first; list >> first;) ::kill(pid_t(first), SIGKILL);
    WaitForExit(Child, SandboxEndWait);
}

} // namespace

pid_t SpawnChild(const std::vector<std::string>& Argv, const TChildOptions& Options,
                 TChildPipes& Pipes) {
    if (Argv.empty() || Argv.front().empty())
        throw std::system_error(ENOENT, std::generic_category());
    std::string file = FindProgram(Argv.front(), ProgramSearchPath());
    bool sandboxed = false;
    const std::vector<std::string> command = StartedCommand(Argv, Options, file, sandboxed);
    std::vector<char*> items = ExecList(command);
    // The sandbox's own processes hold /dev/null, not the child's streams, so that the child
    // alone can close them.
    const int null = sandboxed ? ::open("/dev/null", O_RDWR | O_CLOEXEC) : -1;
    if (sandboxed && null < 0) throw std::system_error(errno, std::generic_category());
    const TNullGuard nullGuard{null};

    TPipe input, output, report;
    std::unique_ptr<TPipe> error = Options.PipeError ? std::make_unique<TPipe>() : nullptr;
    const pid_t parent = ::getpid();
    rlimit files{};
    const unsigned limit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 1u << 20
                               ? unsigned(files.rlim_cur)
                               : 1u << 20;
    const pid_t child = ::fork();
    if (child < 0) throw std::system_error(errno, std::generic_category());
    if (child == 0)
        RunChild(
            file.c_str(), items.data(), environ, Options.Folder.c_str(), parent,
            TChildEnds{input.Ends[0], output.Ends[1], error ? error->Ends[1] : -1, null, sandboxed},
            report.Ends[1], limit);
    // Both sides set the group, so that it exists before anyone signals it.
    ::setpgid(child, child);
    CloseDescriptor(report.Ends[1]);
    if (const int failure = ReadStartReport(report.Ends[0])) {
        ReapChild(child);
        throw std::system_error(failure, std::generic_category());
    }
    Pipes.Input = input.Release(1);
    Pipes.Output = output.Release(0);
    Pipes.Error = error ? error->Release(0) : -1;
    if (sandboxed) {
        const std::lock_guard<std::mutex> lock(SandboxesGuard);
        Sandboxes.insert(child);
    }
    return child;
}

int WriteSome(int Fd, const char* Data, std::size_t Size, std::size_t& Written) {
    Written = 0;
    while (Written < Size) {
        // MSG_NOSIGNAL works on sockets only; pipes need SIGPIPE blocked around the write.
        sigset_t pipeSignal, old, pending;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
        sigpending(&pending);
        const bool wasPending = sigismember(&pending, SIGPIPE);
        const ssize_t put = ::write(Fd, Data + Written, Size - Written);
        const int error = put < 0 ? errno : 0;
        if (error == EPIPE && !wasPending) {
            const timespec zero{0, 0};
            while (::sigtimedwait(&pipeSignal, nullptr, &zero) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        if (error == EINTR) continue;
        if (error != 0) return error;
        Written += std::size_t(put);
    }
    return 0;
}

int WriteFully(int Fd, const char* Data, std::size_t Size) {
    std::size_t written = 0;
    return WriteSome(Fd, Data, Size, written);
}

bool WaitForExit(pid_t Child, std::chrono::milliseconds Timeout) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::max(Timeout, std::chrono::milliseconds(0));
    for (;;) {
        siginfo_t info{};
        const int result = ::waitid(P_PID, id_t(Child), &info, WEXITED | WNOHANG | WNOWAIT);
        if (result < 0 && errno != EINTR) return true;
        if (result == 0 && info.si_pid != 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        const timespec pause{0, 2'000'000};
        ::nanosleep(&pause, nullptr);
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
    pid_t reaped;
    do reaped = ::waitpid(Child, nullptr, 0);
    while (reaped < 0 && errno == EINTR);
    if (reaped == Child) {
        const std::lock_guard<std::mutex> lock(SandboxesGuard);
        Sandboxes.erase(Child);
    }
    return reaped < 0 ? errno : 0;
}

void CloseDescriptor(int& Fd) {
    if (Fd >= 0) ::close(std::exchange(Fd, -1));
}
