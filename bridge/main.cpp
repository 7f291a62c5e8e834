// SPDX-License-Identifier: GPL-3.0-or-later
// crafty: plays Black for the chess game's hard level. It reads the game driver's
// lines on standard input and answers each move of the user with a move of a UCI
// engine (Stockfish), chosen among the moves the program's own rules allow.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "BridgeCommand.h"
#include "BridgeGame.h"
#include "LineReader.h"
#include "MoveText.h"
#include "UciEngine.h"

namespace {

constexpr std::size_t MaxInputLine = 4096;
constexpr int DefaultMoveTimeMs = 3000;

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

// Writes Text whole to Fd; false when the reader has gone.
bool WriteAll(int Fd, std::string_view Text) {
    while (!Text.empty()) {
        const ssize_t put = write(Fd, Text.data(), Text.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        Text.remove_prefix(std::size_t(put));
    }
    return true;
}

// Writes one line to the driver; false when it has gone.
bool Say(std::string_view Line) {
    return WriteAll(STDOUT_FILENO, std::string(Line) + '\n');
}

// Writes one message line to standard error.
void Complain(std::string_view Message) {
    WriteAll(STDERR_FILENO, "crafty: " + std::string(Message) + '\n');
}

// What follows a line: read on, end normally, or end after an engine failure.
enum class TStep { Go, Quit, Fail };

class TBridge {
  public:
    explicit TBridge(int StopFd) : FEngine(StopFd) {}

    // Starts the engine; false, with a message on standard error, when it cannot.
    bool Start() {
        const std::string program =
            FindUciEngine(std::getenv("CHESS_UCI_ENGINE"), std::getenv("PATH"));
        if (program.empty()) {
            Complain("no UCI chess engine found: install the stockfish package, or name the "
                     "engine program in CHESS_UCI_ENGINE");
            return false;
        }
        std::string error;
        if (FEngine.Start(program, error)) return true;
        Complain("cannot start the UCI chess engine " + program + ": " + error);
        return false;
    }

    // Carries out one line of the driver.
    TStep Handle(const std::string& Line) {
        const TCommand command = ParseCommand(Line);
        std::string error;
        switch (command.Kind) {
        case TCommandKind::Empty:
        case TCommandKind::Quiet:
            return TStep::Go;
        case TCommandKind::Invalid:
            return Say(command.Text) ? TStep::Go : TStep::Quit;
        case TCommandKind::MoveTime:
            FMoveTimeMs = command.Value;
            return TStep::Go;
        case TCommandKind::Quit:
            return TStep::Quit;
        case TCommandKind::Hash:
            return FEngine.SetHash(command.Value, error) ? TStep::Go : EngineFailed(error);
        case TCommandKind::New:
            FGame.NewGame();
            return FEngine.NewGame(error) ? TStep::Go : EngineFailed(error);
        case TCommandKind::SetBoard:
            return SetBoard(command.Text);
        case TCommandKind::Move:
            return Answer(command.Text);
        }
        return TStep::Go;
    }

    // Ends the engine.
    void Quit() { FEngine.Quit(); }

  private:
    // Starts a game from the given position, or refuses it.
    TStep SetBoard(const std::string& Fen) {
        std::string reason, error;
        if (!FGame.SetBoard(Fen, reason)) return Say(reason) ? TStep::Go : TStep::Quit;
        if (!FEngine.NewGame(error)) return EngineFailed(error);
        if (FGame.State() != TGameState::WhiteToMove && !Say(GameOverText(FGame.State())))
            return TStep::Quit;
        return TStep::Go;
    }

    // Plays the user's move and the engine's reply, or refuses the move.
    TStep Answer(const std::string& Text) {
        std::string reason;
        if (!FGame.PlayWhite(Text, reason)) return Say(reason) ? TStep::Go : TStep::Quit;
        if (FGame.State() != TGameState::BlackToMove)
            return Say(GameOverText(FGame.State())) ? TStep::Go : TStep::Quit;
        std::string best, error;
        if (!FEngine.BestMove(PositionCommand(FGame.StartFen(), FGame.History()),
                              FGame.BlackChoices(), FMoveTimeMs, best, error))
            return EngineFailed(error);
        const int number = FGame.MoveNumber();
        std::string announced;
        if (!FGame.PlayBlack(best, announced))
            return EngineFailed("it answered " + Printable(best) + ", a move it was not offered");
        if (!WriteAll(STDOUT_FILENO, Announcement(number, announced))) return TStep::Quit;
        if (FGame.State() != TGameState::WhiteToMove && !Say(GameOverText(FGame.State())))
            return TStep::Quit;
        return TStep::Go;
    }

    // Reports an engine failure; a stop request is no failure.
    TStep EngineFailed(const std::string& Error) {
        if (Error == "interrupted") return TStep::Quit;
        Complain("the UCI chess engine failed: " + Error);
        return TStep::Fail;
    }

    TUciEngine FEngine;
    TBridgeGame FGame;
    int FMoveTimeMs = DefaultMoveTimeMs;
};

} // namespace

int main() {
    if (!InstallSignals()) {
        Complain("cannot set up signal handling");
        return 2;
    }
    TBridge bridge(StopPipe[0]);
    if (!bridge.Start()) return 2;
    TLineReader input(STDIN_FILENO, StopPipe[0], MaxInputLine);
    TStep step = TStep::Go;
    std::string line;
    while (step == TStep::Go) {
        const TReadResult got = input.ReadLine(line, -1);
        if (got == TReadResult::TooLong) {
            if (!Say("Illegal move: a line of more than 4096 characters, ignored")) break;
            continue;
        }
        if (got != TReadResult::Line) break;
        step = bridge.Handle(line);
    }
    bridge.Quit();
    return step == TStep::Fail ? 1 : 0;
}
