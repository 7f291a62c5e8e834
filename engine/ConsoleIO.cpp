// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleIO.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtGlobal>

#include <sys/ioctl.h>

#include "ChildProcess.h"
#include "CommandWords.h"
#include "ConsoleWorkers.h"
#include "ProgramFile.h"

std::function<void(const std::string&)> TConsoleIO::ExceptionReport;

namespace {

// The words of CommandLine; raises the OS error ENOENT when it names no program.
std::vector<std::string> CommandItems(const std::string& CommandLine) {
    std::vector<std::string> Items;
    std::string Error;
    if (!SplitCommandWords(CommandLine, Items, Error)) throw EOSError(ENOENT);
    return Items;
}

// The program file of Program: a bare name in the current folder first, then on PATH; a
// relative path made absolute when the child starts in another Folder.
std::string ProgramFile(const std::string& Program, const std::string& Folder) {
    const std::string File = FindProgram(Program, ":" + ProgramSearchPath());
    if (Folder.empty() || File.empty() || File.front() == '/' ||
        File.find('/') == std::string::npos)
        return File;
    return CurrentFolder() + "/" + File;
}

// Spawns Items (program first) in Folder on three new pipes, whose owner's ends go to
// Pipes, in the engines' sandbox where the system has it; raises the OS error.
pid_t Spawn(std::vector<std::string> Items, const std::string& Folder, TChildPipes& Pipes) {
    try {
        Items.front() = ProgramFile(Items.front(), Folder);
        return SpawnChild(Items, TChildOptions{Folder, true, true}, Pipes);
    } catch (const std::system_error& Failure) {
        throw EOSError(Failure.code().value());
    }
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

    const std::vector<std::string> Items = CommandItems(CommandLine);
    auto Run = std::make_shared<TConsoleRun>();
    int Wake[2];
    if (::pipe2(Wake, O_CLOEXEC) < 0) throw EOSError(errno);
    Run->WakeRead = Wake[0];
    Run->WakeWrite = Wake[1];
    TChildPipes Pipes;
    Run->Process = Spawn(Items, Folder, Pipes);
    Run->Receiver = this;
    FRun = Run;
    FInputWrite = Pipes.Input;
    FOutputRead = Pipes.Output;
    FErrorRead = Pipes.Error;
    FProcess = Run->Process;
    FUnsent.clear();
    FWriteError = 0;
    // Only this end of the pipe: the child's end keeps blocking reads.
    ::fcntl(FInputWrite, F_SETFL, ::fcntl(FInputWrite, F_GETFL) | O_NONBLOCK);
    FInputRoom = new QSocketNotifier(FInputWrite, QSocketNotifier::Write, this);
    FInputRoom->setEnabled(false);
    connect(FInputRoom, &QSocketNotifier::activated, this, [this] { Flush(); });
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
    if (TerminateCommand.empty() || !WaitForExit(FProcess, std::chrono::milliseconds(WaitTimeout)))
        KillProcessGroup(FProcess);
}

void TConsoleIO::SendLine(const std::string& Text) {
    if (FInputWrite < 0) throw EOSError(EBADF);
    if (FWriteError == 0) {
        FUnsent += SplitSend ? Text + LineEnd(SplitMode, SplitChar) : Text;
        Flush();
    }
    if (FWriteError != 0) throw EOSError(FWriteError);
}

void TConsoleIO::Flush() {
    std::size_t Written = 0;
    const int Error =
        FUnsent.empty() ? 0 : WriteSome(FInputWrite, FUnsent.data(), FUnsent.size(), Written);
    FUnsent.erase(0, Written);
    if (Error != 0 && Error != EAGAIN) {
        FWriteError = Error;
        FUnsent.clear();
    }
    if (FInputRoom) FInputRoom->setEnabled(!FUnsent.empty());
}

void TConsoleIO::AllowDropping(bool Allowed) {
    if (FRun) FRun->DropAllowed = Allowed;
}

bool TConsoleIO::InputClosed() const {
    if (FWriteError == EPIPE) return true;
    if (FInputWrite < 0) return false;
    pollfd fd{FInputWrite, 0, 0};
    return ::poll(&fd, 1, 0) == 1 && (fd.revents & POLLERR) != 0;
}

bool TConsoleIO::OutputPending() const {
    int Waiting = 0;
    if (FOutputRead >= 0 && ::ioctl(FOutputRead, FIONREAD, &Waiting) == 0 && Waiting > 0)
        return true;
    return FRun && FRun->Unhandled > 0;
}

bool TConsoleIO::event(QEvent* Event) {
    MarkReceived(Event);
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

// The child's group goes with it: a helper it left behind is not to outlive it.
void TConsoleIO::CloseProcess() {
    if (!IsRunning()) return;
    const int Error = ReapChildGroup(FProcess);
    SetProcess(0);
    if (Error != 0) throw EOSError(Error);
}

void TConsoleIO::ClosePipes() {
    delete std::exchange(FInputRoom, nullptr);
    FUnsent.clear();
    CloseDescriptor(FInputWrite);
    CloseDescriptor(FOutputRead);
    CloseDescriptor(FErrorRead);
}

// Closes the child's input, gives it GraceMilliseconds to end, terminates it, stops the
// workers and reaps it.
void TConsoleIO::Abandon(std::int32_t GraceMilliseconds) {
    if (IsRunning()) {
        delete std::exchange(FInputRoom, nullptr);
        CloseDescriptor(FInputWrite);
        if (!WaitForExit(FProcess, std::chrono::milliseconds(GraceMilliseconds)))
            KillProcessGroup(FProcess);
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
