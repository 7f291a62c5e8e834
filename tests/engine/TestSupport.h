// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the engine tests: temporary folders, scripts, event pumping, process checks;
// with the shared FEN positions and folder guard.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "ChessPosition.h"
#include "FenBoard.h"
#include "FolderGuard.h"

class QTimer;

// A fresh folder below the system's temporary folder, removed with all it holds.
class TTempFolder {
  public:
    TTempFolder();
    ~TTempFolder();
    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

  private:
    std::string FPath;
};

// Writes Text to Path, creating missing folders; Executable adds the execute permission.
void WriteFile(const std::string& Path, const std::string& Text, bool Executable = false);
// The whole file, or an empty string when it cannot be read.
std::string ReadFile(const std::string& Path);
bool FileExists(const std::string& Path);
// The lines of Text cut at LF.
std::vector<std::string> SplitAtLf(const std::string& Text);

// Handles Qt events until Done() is true; false when it is not true within 20 s.
bool PumpUntil(const std::function<bool()>& Done);
// Waits (without handling events) until Done() is true; false after 20 s.
bool WaitUntil(const std::function<bool()>& Done);

// The number of file descriptors this process holds open.
int OpenFileCount();
// The process id written as text into Path by a script, as seen from here (HostPid), or 0.
pid_t ReadPid(const std::string& Path);
// True while the process exists in any state (a zombie included).
bool ProcessExists(pid_t Pid);
// True while the process exists and has not ended (a zombie counts as ended).
bool ProcessRunning(pid_t Pid);

// Stops this whole process, all its threads, once the event loop has run for After (inside
// the engine's wait, say): SIGSTOP from the window's thread itself, so that the stop has
// begun by then however busy the machine is, and SIGCONT after Stopped from a child started
// just before (the game stopped by its user). The destructor reaps the child.
class TProcessStop {
  public:
    TProcessStop(std::chrono::milliseconds Stopped, std::chrono::milliseconds After);
    ~TProcessStop();
    TProcessStop(const TProcessStop&) = delete;
    TProcessStop& operator=(const TProcessStop&) = delete;

    // True once the process has been stopped and continued.
    bool Happened() const { return FChild > 0; }

  private:
    std::unique_ptr<QTimer> FTimer;
    pid_t FChild = 0;
};

// Coordinates of a move written as e2e4, board orientation.
TChessMove Coordinates(const std::string& Text);
// Runs Action and checks that it raises an EEngineError whose text holds Part.
void ExpectEngineError(const std::function<void()>& Action, const std::string& Part);
