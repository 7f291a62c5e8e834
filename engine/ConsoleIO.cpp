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
    std::vector<std::string> items;
    std::string error;
    if (!SplitCommandWords(CommandLine, items, error)) throw EOSError(ENOENT);
    return items;
}

// The program file of Program: a bare name in the current folder first, then on PATH; a
// relative path made absolute when the child starts in another Folder.
std::string ProgramFile(const std::string& Program, const std::string& Folder) {
    const std::string file = FindProgram(Program, ":" + ProgramSearchPath());
    if (Folder.empty() || file.empty() || file.front() == '/' ||
        file.find('/') == std::string::npos)
        return file;
    return CurrentFolder() + "/" + file;
}

// Spawns Items (program first) in Folder on three new pipes, whose owner's ends go to
// Pipes, in the engines' sandbox where the system has it; raises the OS error.
pid_t Spawn(std::vector<std::string> Items, const std::string& Folder, TChildPipes& Pipes) {
    try {
        Items.front() = ProgramFile(Items.front(), Folder);
        return SpawnChild(Items, TChildOptions{Folder, true, true}, Pipes);
    } catch (const std::system_error& failure) {
        throw EOSError(failure.code().value());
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
    for (std::thread& worker : FWorkers) worker.detach();
    FWorkers.clear();
    FRun.reset();

    const std::vector<std::string> items = CommandItems(CommandLine);
    auto run = std::make_shared<TConsoleRun>();
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) < 0) throw EOSError(errno);
    run->WakeRead = wake[0];
    run->WakeWrite = wake[1];
    TChildPipes pipes;
    run->Process = Spawn(items, Folder, pipes);
    run->Receiver = this;
    FRun = run;
    FInputWrite = pipes.Input;
    FOutputRead = pipes.Output;
    FErrorRead = pipes.Error;
    FProcess = run->Process;
    FUnsent.Clear();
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
    } catch (const std::system_error& failure) {
        Abandon(0);
        throw EOSError(failure.code().value());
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
        FUnsent.Add(SplitSend ? Text + LineEnd(SplitMode, SplitChar) : Text);
        Flush();
    }
    if (FWriteError != 0) throw EOSError(FWriteError);
}

void TConsoleIO::Flush() {
    const int error = FUnsent.Flush(FInputWrite);
    if (error != 0) FWriteError = error;
    if (FInputRoom) FInputRoom->setEnabled(!FUnsent.Empty());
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
    int waiting = 0;
    if (FOutputRead >= 0 && ::ioctl(FOutputRead, FIONREAD, &waiting) == 0 && waiting > 0)
        return true;
    // Reading before Unhandled: a reader counts its hand-off as unhandled before it stops
    // counting itself as reading.
    return FRun && (FRun->Reading > 0 || FRun->Unhandled > 0);
}

bool TConsoleIO::event(QEvent* Event) {
    MarkReceived(Event);
    if (Event->type() != THandoffEvent::Type()) return QObject::event(Event);
    const auto* handoff = static_cast<THandoffEvent*>(Event);
    if (handoff->Run != FRun) return true;
    try {
        switch (handoff->Kind) {
        case hkOutput:
            DoReceiveOutput(handoff->Data, handoff->Size);
            break;
        case hkError:
            DoReceiveError(handoff->Data, handoff->Size);
            break;
        case hkFailure:
            DoError(std::string(handoff->Data));
            break;
        case hkExit:
            DoProcessEnd();
            break;
        }
    } catch (const std::exception& failure) {
        if (ExceptionReport)
            ExceptionReport(failure.what());
        else
            qWarning("%s", failure.what());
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
        const std::string chunk = std::exchange(FReceived, std::string());
        OnReceiveOutput(this, chunk);
        return;
    }
    std::string line;
    while (OnReceiveOutput && TakeLine(FReceived, LineEnd(SplitMode, SplitChar), line))
        OnReceiveOutput(this, line);
}

void TConsoleIO::DoReceiveError(const char* Bytes, std::size_t Count) {
    if (Count > 0 && OnReceiveError) OnReceiveError(this, std::string(Bytes, Count));
}

void TConsoleIO::DoError(const std::string& Text) {
    if (OnError) OnError(this, Text);
}

void TConsoleIO::DoProcessEnd() {
    const std::string last = std::exchange(FReceived, std::string());
    std::exception_ptr failure;
    try {
        if (OnReceiveOutput) OnReceiveOutput(this, last);
    } catch (...) {
        failure = std::current_exception();
    }
    // The pipes go first, so that a status handler may start the next child at once.
    ClosePipes();
    CloseProcess();
    if (failure) std::rethrow_exception(failure);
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
    const int error = ReapChildGroup(FProcess);
    SetProcess(0);
    if (error != 0) throw EOSError(error);
}

void TConsoleIO::ClosePipes() {
    delete std::exchange(FInputRoom, nullptr);
    FUnsent.Clear();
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
    for (std::thread& worker : FWorkers) worker.join();
    FWorkers.clear();
    FRun.reset();
    try {
        CloseProcess();
    } catch (const EOSError&) {
    }
    ClosePipes();
}
