// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleIO.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QtGlobal>

#include "CommandLine.h"
#include "ConsoleWorkers.h"

extern char** environ;

std::function<void(const std::string&)> TConsoleIO::ExceptionReport;

namespace {

// A file descriptor closed when it goes out of scope unless released.
struct TFd {
    int Fd = -1;
    TFd() = default;
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() { Reset(); }
    void Reset() {
        if (Fd >= 0) ::close(std::exchange(Fd, -1));
    }
    int Release() { return std::exchange(Fd, -1); }
};

// Creates a pipe whose ends are not inherited by any child; raises the OS error.
void MakePipe(TFd& Read, TFd& Write) {
    int Ends[2];
    if (::pipe2(Ends, O_CLOEXEC) < 0) throw EOSError(errno);
    Read.Fd = Ends[0];
    Write.Fd = Ends[1];
}

// Closes Fd (when held) after setting the field to none.
void CloseFd(int& Fd) {
    if (Fd < 0) return;
    ::close(std::exchange(Fd, -1));
}

// Writes all of Data without letting a closed pipe raise SIGPIPE; 0 or the errno.
int WriteAll(int Fd, const char* Data, std::size_t Size) {
    sigset_t PipeSignal, Old, Pending;
    sigemptyset(&PipeSignal);
    sigaddset(&PipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &PipeSignal, &Old);
    sigpending(&Pending);
    const bool WasPending = sigismember(&Pending, SIGPIPE);
    int Error = 0;
    while (Size > 0) {
        const ssize_t Written = ::write(Fd, Data, Size);
        if (Written < 0) {
            if (errno == EINTR) continue;
            Error = errno;
            break;
        }
        Data += Written;
        Size -= std::size_t(Written);
    }
    if (Error == EPIPE && !WasPending) {
        const timespec Zero{0, 0};
        while (sigtimedwait(&PipeSignal, nullptr, &Zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &Old, nullptr);
    return Error;
}

// The current folder, raising the OS error when it cannot be read.
std::string CurrentFolder() {
    char Buffer[4096];
    if (::getcwd(Buffer, sizeof Buffer) == nullptr) throw EOSError(errno);
    return Buffer;
}

// Spawns Items (program first) in Folder with the three child ends as its standard streams,
// in a process group of its own with default signal handling; raises the OS error.
pid_t Spawn(const std::vector<std::string>& Items, const std::string& Folder, int Input, int Output,
            int Error) {
    std::vector<char*> Argv;
    for (const std::string& Item : Items) Argv.push_back(const_cast<char*>(Item.c_str()));
    Argv.push_back(nullptr);
    const std::string Program = ResolveProgram(Items.front(), CurrentFolder());

    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
    posix_spawn_file_actions_init(&Actions);
    posix_spawnattr_init(&Attributes);
    posix_spawn_file_actions_adddup2(&Actions, Input, 0);
    posix_spawn_file_actions_adddup2(&Actions, Output, 1);
    posix_spawn_file_actions_adddup2(&Actions, Error, 2);
    if (!Folder.empty()) posix_spawn_file_actions_addchdir_np(&Actions, Folder.c_str());
    sigset_t None, All;
    sigemptyset(&None);
    sigfillset(&All);
    posix_spawnattr_setsigmask(&Attributes, &None);
    posix_spawnattr_setsigdefault(&Attributes, &All);
    posix_spawnattr_setpgroup(&Attributes, 0);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    pid_t Child = 0;
    const bool Search = Program.find('/') == std::string::npos;
    const int Result =
        Search ? posix_spawnp(&Child, Program.c_str(), &Actions, &Attributes, Argv.data(), environ)
               : posix_spawn(&Child, Program.c_str(), &Actions, &Attributes, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributes);
    if (Result != 0) throw EOSError(Result);
    return Child;
}

} // namespace

TConsoleIO::TConsoleIO(QObject* Owner) : QObject(Owner) {}

TConsoleIO::~TConsoleIO() {
    if (StopProcessOnFree) {
        try {
            Stop();
        } catch (...) {
        }
    }
    Abandon(WaitTimeout);
    QCoreApplication::removePostedEvents(this);
}

void TConsoleIO::Start(const std::string& CommandLine, const std::string& Folder, bool Visible) {
    (void)Visible;
    if (IsRunning()) throw EAssertionFailed();
    for (std::thread& Worker : FWorkers) Worker.detach();
    FWorkers.clear();
    FRun.reset();

    const std::vector<std::string> Items = SplitCommandLine(CommandLine);
    if (Items.empty()) throw EOSError(ENOENT);
    TFd InputRead, InputWrite, OutputRead, OutputWrite, ErrorRead, ErrorWrite, WakeRead, WakeWrite;
    MakePipe(InputRead, InputWrite);
    MakePipe(OutputRead, OutputWrite);
    MakePipe(ErrorRead, ErrorWrite);
    MakePipe(WakeRead, WakeWrite);
    const pid_t Child = Spawn(Items, Folder, InputRead.Fd, OutputWrite.Fd, ErrorWrite.Fd);
    InputRead.Reset();
    OutputWrite.Reset();
    ErrorWrite.Reset();

    auto Run = std::make_shared<TConsoleRun>();
    Run->Receiver = this;
    Run->Process = Child;
    Run->WakeRead = WakeRead.Release();
    Run->WakeWrite = WakeWrite.Release();
    FRun = Run;
    FInputWrite = InputWrite.Release();
    FOutputRead = OutputRead.Release();
    FErrorRead = ErrorRead.Release();
    FProcess = Child;
    StartWorkers();
    // The child is held from here on; the workers run, so the change can be told.
    if (OnProcessStatusChange) OnProcessStatusChange(this, true);
}

// Starts the two readers and the waiter of FRun; when one cannot start, the child is let go.
void TConsoleIO::StartWorkers() {
    try {
        FWorkers.emplace_back(PipeReader, FRun, FOutputRead, hkOutput);
        FWorkers.emplace_back(PipeReader, FRun, FErrorRead, hkError);
        FWorkers.emplace_back(ProcessWaiter, FRun);
    } catch (const std::system_error& Failure) {
        Abandon(0);
        throw EOSError(Failure.code().value());
    }
}

void TConsoleIO::Stop() {
    if (!IsRunning()) return;
    if (!TerminateCommand.empty()) {
        try {
            SendLine(TerminateCommand);
        } catch (const EOSError&) {
            // A child that no longer reads its input is ended below or is ending already.
        }
    }
    if (!EnableKill) return;
    if (TerminateCommand.empty() || !WaitForEnd(WaitTimeout)) Terminate();
}

void TConsoleIO::SendLine(const std::string& Text) {
    const std::string Data = SplitSend ? Text + LineEnd(SplitMode, SplitChar) : Text;
    if (FInputWrite < 0) throw EOSError(EBADF);
    if (const int Error = WriteAll(FInputWrite, Data.data(), Data.size())) throw EOSError(Error);
}

bool TConsoleIO::event(QEvent* Event) {
    if (Event->type() != THandoffEvent::Type()) return QObject::event(Event);
    const auto* Handoff = static_cast<THandoffEvent*>(Event);
    if (Handoff->Run != FRun) return true;
    try {
        switch (Handoff->Kind) {
        case hkOutput:
            DoReceiveOutput(Handoff->Data, Handoff->Size);
            break;
        case hkError:
            DoReceiveError(Handoff->Data, Handoff->Size);
            break;
        case hkFailure:
            DoError(std::string(Handoff->Data));
            break;
        case hkExit:
            DoProcessEnd();
            break;
        }
    } catch (const std::exception& Failure) {
        if (ExceptionReport)
            ExceptionReport(Failure.what());
        else
            qWarning("%s", Failure.what());
    } catch (...) {
        if (ExceptionReport)
            ExceptionReport("Unknown exception");
        else
            qWarning("Unknown exception");
    }
    return true;
}

void TConsoleIO::DoReceiveOutput(const char* Bytes, std::size_t Count) {
    if (Count == 0) return;
    FReceived.append(Bytes, Count);
    if (!OnReceiveOutput) return;
    if (!SplitReceive || SplitMode == smNone) {
        const std::string Chunk = std::exchange(FReceived, std::string());
        OnReceiveOutput(this, Chunk);
        return;
    }
    std::string Line;
    while (OnReceiveOutput && TakeLine(FReceived, LineEnd(SplitMode, SplitChar), Line))
        OnReceiveOutput(this, Line);
}

void TConsoleIO::DoReceiveError(const char* Bytes, std::size_t Count) {
    if (Count > 0 && OnReceiveError) OnReceiveError(this, std::string(Bytes, Count));
}

void TConsoleIO::DoError(const std::string& Text) {
    if (OnError) OnError(this, Text);
}

void TConsoleIO::DoProcessEnd() {
    const std::string Last = std::exchange(FReceived, std::string());
    std::exception_ptr Failure;
    try {
        if (OnReceiveOutput) OnReceiveOutput(this, Last);
    } catch (...) {
        Failure = std::current_exception();
    }
    // The pipes go first, so that a status handler may start the next child at once.
    ClosePipes();
    CloseProcess();
    if (Failure) std::rethrow_exception(Failure);
}

void TConsoleIO::SetProcess(pid_t Process) {
    if (Process == FProcess) return;
    if (FProcess > 0 && Process > 0) throw EAssertionFailed();
    FProcess = Process;
    if (OnProcessStatusChange) OnProcessStatusChange(this, IsRunning());
}

void TConsoleIO::CloseProcess() {
    if (!IsRunning()) return;
    const pid_t Child = FProcess;
    int Status = 0;
    pid_t Reaped;
    do Reaped = ::waitpid(Child, &Status, 0);
    while (Reaped < 0 && errno == EINTR);
    const int Error = Reaped < 0 ? errno : 0;
    SetProcess(0);
    if (Error != 0) throw EOSError(Error);
}

void TConsoleIO::ClosePipes() {
    CloseFd(FInputWrite);
    CloseFd(FOutputRead);
    CloseFd(FErrorRead);
}

bool TConsoleIO::WaitForEnd(std::int32_t Milliseconds) const {
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(Milliseconds, 0));
    for (;;) {
        siginfo_t Info{};
        const int Result = ::waitid(P_PID, id_t(FProcess), &Info, WEXITED | WNOHANG | WNOWAIT);
        if (Result < 0 && errno != EINTR) return true;
        if (Result == 0 && Info.si_pid != 0) return true;
        if (std::chrono::steady_clock::now() >= Deadline) return false;
        const timespec Pause{0, 2'000'000};
        ::nanosleep(&Pause, nullptr);
    }
}

void TConsoleIO::Terminate() const {
    if (::kill(-FProcess, SIGKILL) < 0) ::kill(FProcess, SIGKILL);
}

// Closes the child's input, gives it GraceMilliseconds to end, terminates it, stops the
// workers and reaps it.
void TConsoleIO::Abandon(std::int32_t GraceMilliseconds) {
    if (IsRunning()) {
        CloseFd(FInputWrite);
        if (!WaitForEnd(GraceMilliseconds)) Terminate();
    }
    if (FRun) FRun->Close();
    for (std::thread& Worker : FWorkers) Worker.join();
    FWorkers.clear();
    FRun.reset();
    try {
        CloseProcess();
    } catch (const EOSError&) {
    }
    ClosePipes();
}
