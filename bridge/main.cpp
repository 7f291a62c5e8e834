// SPDX-License-Identifier: GPL-3.0-or-later
// crafty: plays Black for the chess game's hard level. It reads the game driver's
// lines on standard input and answers each move of the user with a move of a chess
// engine (UCI or xboard), held to the moves the program's own rules allow.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "Bridge.h"
#include "BridgeMark.h"
#include "ChildProcess.h"

namespace {

constexpr std::size_t MaxInputLine = 4096;

// Written by the signal handler: a stop request that every wait notices.
int StopPipe[2] = {-1, -1};

// Asks every wait to end: one byte into the stop pipe (async-signal-safe).
void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t put = write(StopPipe[1], &byte, 1);
    errno = saved;
}

// SIGPIPE becomes a write error; SIGTERM, SIGINT and SIGHUP end the bridge cleanly.
bool InstallSignals() {
    if (pipe2(StopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    return true;
}

// Writes one message line to standard error.
void Complain(const std::string& Message) {
    const std::string line = "crafty: " + Message + '\n';
    WriteFully(STDERR_FILENO, line.data(), line.size());
}

} // namespace

int main() {
    // A bridge started, however indirectly, as the engine of a bridge would start another
    // in turn, without end.
    if (const auto outer = OuterBridge()) {
        Complain(OuterBridgeText(*outer));
        return 2;
    }
    if (!InstallSignals()) {
        Complain("cannot set up signal handling");
        return 2;
    }
    MarkAsBridge();
    const TBridgeTimes times;
    // What the engine leaves behind ends with the game's sandbox, which the bridge runs in.
    TGameInput input(STDIN_FILENO, StopPipe[0], MaxInputLine);
    return TBridge(input, STDOUT_FILENO, STDERR_FILENO, TBridgeEnvironment::OfThisProcess(), times)
        .Play();
}
