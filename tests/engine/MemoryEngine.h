// SPDX-License-Identifier: GPL-3.0-or-later
// An engine in memory on a console of its own in place of the child process: what the
// driver writes is answered by a script, and the answer arrives chunk by chunk through the
// Qt event loop, as a real engine's output does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineRun.h"

// What the engine does for one line.
struct TFakeAnswer {
    std::vector<std::string> Output;
    // Text on standard error, before the output.
    std::string Errors;
    // The engine ends after the output.
    bool End = false;
};

// An answer of Chunks, with the engine's end after them when End.
inline TFakeAnswer Says(std::vector<std::string> Chunks, bool End = false) {
    return TFakeAnswer{std::move(Chunks), "", End};
}

// One start of the engine as the test sees it.
struct TFakeRun {
    // The lines the driver wrote, without their CR LF.
    std::vector<std::string> Input;
    // Text written without a line end at the end.
    std::string Unfinished;
    // Text sent while the engine did not read.
    std::string Unread;
    // The output given to the driver so far, in order.
    std::string Output;
    bool Running = true;
    // Freed by the driver while still running.
    bool Killed = false;
    // The driver lets output that comes too fast be dropped.
    bool DropAllowed = false;
};

// The script of one start: its first output and its answer to each line.
struct TFakeProcess {
    std::function<TFakeAnswer()> Begin = [] { return TFakeAnswer{}; };
    std::function<TFakeAnswer(const std::string& Line)> Answer = [](const std::string&) {
        return TFakeAnswer{};
    };
};

// Makes the consoles the driver starts, and keeps what each start saw.
class TMemoryEngine {
  public:
    // Makes the script of each start; the default ends at "quit" and says nothing.
    std::function<TFakeProcess()> NewProcess = [] { return TFakeProcess{}; };
    // "quit" ends the engine, unless the script has already ended it.
    bool EndsOnQuit = true;
    // Start fails with this errno when not 0.
    int StartError = 0;
    // Each chunk is cut into pieces of this many bytes (0: as the script gives them).
    std::size_t PieceSize = 0;
    // The engine reads its input; when false, what is sent stays unread (Unsent).
    bool Reads = true;
    std::vector<std::shared_ptr<TFakeRun>> Runs;

    // The console factory to hand to the driver.
    TConsoleFactory Factory();
    // The last start.
    TFakeRun& Last() { return *Runs.back(); }
};
