// SPDX-License-Identifier: GPL-3.0-or-later
#include "UciEngine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t MaxEngineLine = 1 << 20;
constexpr int HandshakeMs = 15000;
constexpr int ReadyMs = 30000;
// A search may overrun its time by as much again (a second at least) before it is
// stopped; a stopped search has one more second to answer.
constexpr int MinSearchMarginMs = 1000;
constexpr int StopMarginMs = 1000;

// A file this process may run.
bool IsExecutable(const std::string& Path) {
    return access(Path.c_str(), X_OK) == 0;
}

// A line is the answer Prefix when it is Prefix alone or Prefix followed by a blank.
bool StartsWithToken(std::string_view Line, std::string_view Prefix) {
    if (Line.substr(0, Prefix.size()) != Prefix) return false;
    return Line.size() == Prefix.size() || Line[Prefix.size()] == ' ' ||
           Line[Prefix.size()] == '\t';
}

// Pauses the thread for Ms milliseconds.
void SleepMs(int Ms) {
    timespec ts{Ms / 1000, long(Ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

} // namespace

std::string FindUciEngine(const char* Override, const char* Path) {
    if (Override != nullptr && *Override != '\0') return Override;
    std::string_view rest = Path != nullptr ? Path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/stockfish";
        if (IsExecutable(candidate)) return candidate;
    }
    const std::string fallback = "/usr/games/stockfish";
    return IsExecutable(fallback) ? fallback : std::string();
}

std::string PositionCommand(std::string_view Fen, const std::vector<std::string>& Moves) {
    std::string text = Fen.empty() ? "position startpos" : "position fen " + std::string(Fen);
    if (!Moves.empty()) text += " moves";
    for (const std::string& move : Moves) text += ' ' + move;
    return text;
}

std::string GoCommand(int MoveTimeMs, const std::vector<std::string>& SearchMoves) {
    std::string text = "go movetime " + std::to_string(MoveTimeMs);
    if (!SearchMoves.empty()) text += " searchmoves";
    for (const std::string& move : SearchMoves) text += ' ' + move;
    return text;
}

std::optional<std::string> ParseBestMove(std::string_view Line) {
    if (!StartsWithToken(Line, "bestmove")) return std::nullopt;
    std::string_view rest = Line.substr(8);
    const std::size_t begin = rest.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return std::string();
    rest = rest.substr(begin);
    std::string move(rest.substr(0, rest.find_first_of(" \t")));
    if (move == "(none)" || move == "0000") move.clear();
    return move;
}

TUciEngine::TUciEngine(int StopFd) : FStopFd(StopFd) {}

TUciEngine::~TUciEngine() {
    Quit();
}

bool TUciEngine::Spawn(const std::string& Program, std::string& Error) {
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        Error = std::strerror(errno);
        return false;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        Error = std::strerror(errno);
        close(input[0]);
        close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // The bridge ignores SIGPIPE and catches SIGTERM; the engine starts with the defaults.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, mask;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &mask);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* argv[] = {const_cast<char*>(Program.c_str()), nullptr};
    const int failure = posix_spawnp(&FPid, Program.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    if (failure != 0) {
        FPid = -1;
        close(input[1]);
        close(output[0]);
        Error = std::strerror(failure);
        return false;
    }
    FToEngine = input[1];
    FFromEngine = output[0];
    FReader = std::make_unique<TLineReader>(FFromEngine, FStopFd, MaxEngineLine);
    return true;
}

bool TUciEngine::Start(const std::string& Program, std::string& Error) {
    Quit();
    if (!Spawn(Program, Error)) return false;
    // A program that has already ended refuses the write; its end is read below.
    std::string ignored, line;
    Send("uci", ignored);
    if (WaitFor("uciok", HandshakeMs, line, Error) == TReadResult::Line) return true;
    Error = "it does not speak UCI (" + Error + ")";
    Quit();
    return false;
}

bool TUciEngine::SetHash(int Megabytes, std::string& Error) {
    std::string line;
    return Send("setoption name Hash value " + std::to_string(Megabytes), Error) &&
           Send("isready", Error) && WaitFor("readyok", ReadyMs, line, Error) == TReadResult::Line;
}

bool TUciEngine::NewGame(std::string& Error) {
    std::string line;
    return Send("ucinewgame", Error) && Send("isready", Error) &&
           WaitFor("readyok", ReadyMs, line, Error) == TReadResult::Line;
}

bool TUciEngine::BestMove(const std::string& Position, const std::vector<std::string>& SearchMoves,
                          int MoveTimeMs, std::string& Best, std::string& Error) {
    std::string line;
    if (!Send(Position, Error) || !Send(GoCommand(MoveTimeMs, SearchMoves), Error)) return false;
    const int margin = std::max(MinSearchMarginMs, MoveTimeMs);
    TReadResult got = WaitFor("bestmove", MoveTimeMs + margin, line, Error);
    // An engine that overruns its time gets one "stop" before it is given up.
    if (got == TReadResult::TimedOut && Send("stop", Error))
        got = WaitFor("bestmove", StopMarginMs, line, Error);
    if (got != TReadResult::Line) return false;
    Best = *ParseBestMove(line);
    if (Best.empty()) {
        Error = "the engine found no move";
        return false;
    }
    return true;
}

bool TUciEngine::Send(std::string_view Line, std::string& Error) {
    if (FToEngine < 0) {
        Error = "the engine is not running";
        return false;
    }
    std::string text(Line);
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(FToEngine, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            Error = std::string("cannot write to the engine: ") + std::strerror(errno);
            return false;
        }
        done += std::size_t(put);
    }
    return true;
}

TReadResult TUciEngine::WaitFor(std::string_view Prefix, int TimeoutMs, std::string& Line,
                                std::string& Error) {
    if (!FReader) {
        Error = "the engine is not running";
        return TReadResult::Failed;
    }
    // One deadline for the whole wait, so that a chatty engine cannot stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const TReadResult got = FReader->ReadLine(Line, std::max<int>(0, int(left.count())));
        switch (got) {
        case TReadResult::Line:
            if (StartsWithToken(Line, Prefix)) return got;
            continue;
        case TReadResult::TooLong:
            continue;
        case TReadResult::EndOfInput:
            Error = "the engine ended";
            break;
        case TReadResult::TimedOut:
            Error = "no answer \"" + std::string(Prefix) + "\" within " +
                    std::to_string(TimeoutMs) + " ms";
            break;
        case TReadResult::Stopped:
            Error = "interrupted";
            break;
        case TReadResult::Failed:
            Error = std::string("cannot read from the engine: ") + std::strerror(errno);
            break;
        }
        return got;
    }
}

bool TUciEngine::Reap(int TimeoutMs) {
    for (int waited = 0;; waited += 10) {
        const pid_t done = waitpid(FPid, nullptr, WNOHANG);
        if (done == FPid || (done < 0 && errno == ECHILD)) return true;
        if (waited >= TimeoutMs) return false;
        SleepMs(10);
    }
}

void TUciEngine::Quit() {
    if (FPid > 0) {
        std::string ignored;
        Send("quit", ignored);
        close(FToEngine);
        FToEngine = -1;
        if (!Reap(2000)) {
            kill(FPid, SIGTERM);
            if (!Reap(1000)) {
                kill(FPid, SIGKILL);
                while (waitpid(FPid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }
        }
        FPid = -1;
    }
    if (FToEngine >= 0) close(FToEngine);
    if (FFromEngine >= 0) close(FFromEngine);
    FToEngine = FFromEngine = -1;
    FReader.reset();
}
