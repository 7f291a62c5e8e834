// SPDX-License-Identifier: GPL-3.0-or-later
// A console program run as a child process, talked to through its standard streams.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include <QObject>

#include "LineSplit.h"
#include "OSError.h"
#include "WriteQueue.h"

class QSocketNotifier;
class TConsoleIO;
struct TConsoleRun;

// Text from the child (a line, a chunk or an error message).
using TReceiveEvent = std::function<void(TConsoleIO* Sender, const std::string& Cmd)>;
// IsRunning has changed.
using TProcessStatusChangeEvent = std::function<void(TConsoleIO* Sender, bool IsRunning)>;

// Runs one child at a time with three pipes. Worker threads read its standard output and
// error and wait for its end; everything they find is handled on the owner's thread, and
// only while that thread processes its Qt events. What a user of the child calls is virtual,
// so that a program in memory can stand in for the child.
class TConsoleIO : public QObject {
    Q_OBJECT

  public:
    explicit TConsoleIO(QObject* Owner = nullptr);
    // Stops the child when StopProcessOnFree, gives it WaitTimeout ms to end, then
    // terminates it; ends the workers and closes every pipe. Not to be called from one of
    // the channel's own event handlers.
    ~TConsoleIO() override;

    TReceiveEvent OnReceiveOutput;
    TReceiveEvent OnReceiveError;
    TReceiveEvent OnError;
    TProcessStatusChangeEvent OnProcessStatusChange;
    std::string TerminateCommand = "quit";
    bool StopProcessOnFree = true;
    bool EnableKill = false;
    std::int32_t WaitTimeout = 1000;
    TSplitMode SplitMode = sm0D0A;
    char SplitChar = '\n';
    bool SplitReceive = true;
    bool SplitSend = true;

    // True while a child is held (from Start until its end has been handled).
    bool IsRunning() const { return FProcess > 0; }
    // The held child's process id, 0 when none is held.
    pid_t ProcessId() const { return FProcess; }
    // The bytes sent that the child has not taken yet.
    virtual std::size_t Unsent() const { return FUnsent.Size(); }
    // Lets the readers of the current child drop the output and error text that come faster
    // than their budget (ReadWindowBudget), or stops them; they only pause unless allowed.
    virtual void AllowDropping(bool Allowed);
    // True when the child's standard input has no reader any more (the child closed it, or
    // ended), as far as a look at the pipe tells; nothing is waited for.
    virtual bool InputClosed() const;
    // True while standard output the child has written is on its way to OnReceiveOutput:
    // still in the pipe, or read and waiting for the owner's thread to handle it.
    virtual bool OutputPending() const;

    // Starts the program named first in CommandLine (words as SplitCommandWords reads them)
    // in Folder (empty: the current folder); a program path without '/' is looked for in
    // the current folder, then on PATH, and a relative path is taken from the current
    // folder. Visible has no effect here. The child is killed when the calling thread ends,
    // even when this program is killed.
    virtual void Start(const std::string& CommandLine, const std::string& Folder, bool Visible);
    // Sends TerminateCommand; with EnableKill waits up to WaitTimeout ms, then terminates.
    void Stop();
    // Sends Text and the line end of the settings to the child's standard input without
    // blocking: what the child does not take at once waits, in order, and goes out as the
    // child reads (on the owner's thread). Raises the OS error of a failed write, also of one
    // that failed while its bytes waited (EPIPE once the child reads no more).
    virtual void SendLine(const std::string& Text);

    // Receives the messages of exceptions raised by event handlers; a warning when empty.
    static std::function<void(const std::string& Message)> ExceptionReport;

  protected:
    bool event(QEvent* Event) override;

  private:
    // Collects standard output and delivers it as lines or chunks.
    void DoReceiveOutput(const char* Bytes, std::size_t Count);
    // Delivers one chunk of standard error.
    void DoReceiveError(const char* Bytes, std::size_t Count);
    // Delivers the message of a failed read.
    void DoError(const std::string& Text);
    // The child has ended and all its output is delivered: the rest goes out, all is released.
    void DoProcessEnd();
    // Holds Process (0: none) and tells OnProcessStatusChange; a second child is refused.
    void SetProcess(pid_t Process);
    // Reaps the held child and lets go of it.
    void CloseProcess();
    // Closes the owner's ends of the three pipes.
    void ClosePipes();
    // Writes what waits in FUnsent as far as the child takes it, and watches the pipe for
    // room while anything is left.
    void Flush();
    // Starts the workers of the child just spawned.
    void StartWorkers();
    // Ends child, workers and pipes (destruction, failed start); of the events only the
    // status change is told.
    void Abandon(std::int32_t GraceMilliseconds);

    // The owner's ends of the three pipes; the child's ends are closed once it runs.
    int FInputWrite = -1;
    int FOutputRead = -1;
    int FErrorRead = -1;
    pid_t FProcess = 0;
    std::string FReceived;
    // Bytes sent that the child has not taken yet, and the failure of the last write.
    TWriteQueue FUnsent;
    int FWriteError = 0;
    // Watches the input pipe for room while FUnsent is not empty.
    QSocketNotifier* FInputRoom = nullptr;
    std::shared_ptr<TConsoleRun> FRun;
    std::vector<std::thread> FWorkers;
};
