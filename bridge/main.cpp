// SPDX-License-Identifier: GPL-3.0-or-later
// crafty: plays Black for the chess game's hard level. It reads the game driver's
// lines on standard input and answers each move of the user with a move of a chess
// engine (UCI or xboard), held to the moves the program's own rules allow.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "BridgeCommand.h"
#include "BridgeGame.h"
#include "ChildProcess.h"
#include "EngineChoice.h"
#include "EngineStart.h"
#include "GameInput.h"
#include "LineReader.h"
#include "MoveText.h"
#include "PrintableText.h"

namespace {

constexpr std::size_t MaxInputLine = 4096;
constexpr int DefaultMoveTimeMs = 3000;
// Set in the environment of everything the bridge starts: the bridge's process id.
constexpr char BridgeMark[] = "CHESSTERVIX_BRIDGE";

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
    return WriteFully(Fd, Text.data(), Text.size()) == 0;
}

// Writes Text whole to the game, waiting for room only while no signal asks the bridge to
// end; false when the game has gone or a signal came.
bool Tell(std::string_view Text) {
    while (!Text.empty()) {
        pollfd ready[2] = {{STDOUT_FILENO, POLLOUT, 0}, {StopPipe[0], POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (ready[1].revents != 0) return false;
        // After POLLOUT a pipe takes up to PIPE_BUF bytes without waiting.
        const std::size_t size = std::min<std::size_t>(Text.size(), PIPE_BUF);
        if (!WriteAll(STDOUT_FILENO, Text.substr(0, size))) return false;
        Text.remove_prefix(size);
    }
    return true;
}

// Writes one line to the game; false when it has gone.
bool Say(std::string_view Line) {
    return Tell(std::string(Line) + '\n');
}

// Writes one message line to standard error.
void Complain(std::string_view Message) {
    WriteAll(STDERR_FILENO, "crafty: " + std::string(Message) + '\n');
}

// What follows a line: read on, end normally, or end after an engine failure.
enum class TStep { Go, Quit, Fail };

// The words of Argv, one blank apart, for messages.
std::string Joined(const std::vector<std::string>& Argv) {
    std::string text;
    for (const std::string& word : Argv) text += (text.empty() ? "" : " ") + word;
    return text;
}

// How the engine's start ended.
enum class TStart { Started, Failed, Stopped };

class TBridge {
  public:
    // Input cuts every wait for the engine short when the game or a signal asks.
    explicit TBridge(TGameInput& Input) : FInput(Input) {}

    // Starts the user's engine, or else the first known one installed that starts: Failed,
    // with a message on standard error, when none does; Stopped when the game or a signal
    // asked the bridge to end meanwhile.
    TStart Start() {
        const std::string path =
            EngineSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        TEngineSettings settings;
        TEngineSpec chosen;
        std::string error;
        if (!LoadEngineSettings(path, settings, error) ||
            !ChosenEngine(std::getenv("CHESSTERVIX_ENGINE"),
                          std::getenv("CHESSTERVIX_ENGINE_PROTOCOL"),
                          std::getenv("CHESS_UCI_ENGINE"), settings, chosen, error)) {
            Complain(error);
            return TStart::Failed;
        }
        ApplyKnownEngine(chosen, std::getenv("PATH"));
        std::vector<TEngineSpec> candidates{chosen};
        if (chosen.Argv.empty())
            candidates = InstalledEngines(std::getenv("PATH"), chosen.Protocol);
        if (candidates.empty()) {
            Complain("no chess engine found: install the stockfish package (or fairymax, "
                     "gnuchess...), or name the engine in CHESSTERVIX_ENGINE or in " +
                     (path.empty() ? std::string("engine.conf") : path));
            return TStart::Failed;
        }
        std::vector<std::string> failures;
        for (const TEngineSpec& candidate : candidates) {
            FEngine = StartEngine(candidate, &FInput, error);
            if (FEngine) return SetOptions(settings.Options);
            if (error == "interrupted") return TStart::Stopped;
            const std::string protocol = ProtocolName(candidate.Protocol);
            failures.push_back("cannot start the " + protocol + (protocol.empty() ? "" : " ") +
                               "chess engine " + Joined(candidate.Argv) + ": " + error);
        }
        for (const std::string& failure : failures) Complain(failure);
        return TStart::Failed;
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
            return FEngine->SetHash(command.Value, error) ? TStep::Go : EngineFailed(error);
        case TCommandKind::New:
            FGame.NewGame();
            return FEngine->NewGame(FGame, error) ? TStep::Go : EngineFailed(error);
        case TCommandKind::SetBoard:
        case TCommandKind::Move: {
            FInput.Answering(true);
            const TStep step =
                command.Kind == TCommandKind::Move ? Answer(command.Text) : SetBoard(command.Text);
            FInput.Answering(false);
            return step;
        }
        }
        return TStep::Go;
    }

    // Ends the engine.
    void Quit() {
        if (FEngine) FEngine->Quit();
    }

  private:
    // Passes the user's engine options; those the engine lacks, and values it does not
    // take, are left out with a note for the user.
    TStart SetOptions(const TEngineOptions& Options) {
        std::vector<std::string> skipped;
        std::string error;
        const bool set = FEngine->SetOptions(Options, skipped, error);
        for (const std::string& note : skipped) Complain("note: " + note);
        if (set) return TStart::Started;
        return EngineFailed(error) == TStep::Quit ? TStart::Stopped : TStart::Failed;
    }

    // Starts a game from the given position, or refuses it.
    TStep SetBoard(const std::string& Fen) {
        std::string reason, error;
        if (!FEngine->TakesPositions())
            reason = "Illegal position: the chess engine cannot be given a position";
        if (!reason.empty() || !FGame.SetBoard(Fen, reason))
            return Say(reason) ? TStep::Go : TStep::Quit;
        if (!FEngine->NewGame(FGame, error)) return EngineFailed(error);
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
        if (!FEngine->Reply(FGame, FMoveTimeMs, best, error)) return EngineFailed(error);
        const int number = FGame.MoveNumber();
        std::string announced;
        if (!FGame.PlayBlack(best, announced) && !PlayUnderPromotion(best, announced, error))
            return EngineFailed(error);
        if (!Tell(Announcement(number, announced))) return TStep::Quit;
        if (FGame.State() != TGameState::WhiteToMove && !Say(GameOverText(FGame.State())))
            return TStep::Quit;
        return TStep::Go;
    }

    // An engine that cannot be held to the legal moves may promote to another piece than
    // the queen: the move is played with a queen and the engine is given the position.
    // False, with Error, for any other move the rules do not allow.
    bool PlayUnderPromotion(const std::string& Move, std::string& Announced, std::string& Error) {
        const std::string answered = "it answered " + PrintableText(Move, 40);
        if (FEngine->Restricted()) {
            Error = answered + ", a move it was not offered";
            return false;
        }
        const auto parsed = ParseMoveText(Move);
        if (!parsed || parsed->Promotion == 0 || parsed->Promotion == 'q' ||
            !FGame.PlayBlack(Move.substr(0, 4) + 'q', Announced)) {
            Error = answered + ", which the rules do not allow";
            return false;
        }
        std::string why;
        if (FEngine->Correct(FGame, why)) return true;
        Error = answered + ", played here as a queen promotion, and " + why;
        return false;
    }

    // Reports an engine failure; a stop request is no failure.
    TStep EngineFailed(const std::string& Error) {
        if (Error == "interrupted") return TStep::Quit;
        Complain(std::string("the ") + FEngine->Protocol() + " chess engine failed: " + Error);
        return TStep::Fail;
    }

    TGameInput& FInput;
    std::unique_ptr<TChessEngine> FEngine;
    TBridgeGame FGame;
    int FMoveTimeMs = DefaultMoveTimeMs;
};

// Plays the game's conversation on standard input and output until it ends; the exit
// status: 0 at its end, 1 after an engine failure, 2 when no engine starts.
int Play() {
    TGameInput input(STDIN_FILENO, StopPipe[0], MaxInputLine);
    TBridge bridge(input);
    const TStart started = bridge.Start();
    if (started != TStart::Started) return started == TStart::Failed ? 2 : 0;
    TStep step = TStep::Go;
    std::string line;
    while (step == TStep::Go) {
        const TReadResult got = input.ReadLine(line);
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

} // namespace

int main() {
    // A bridge started, however indirectly, as the engine of a bridge would start another
    // in turn, without end.
    if (const char* outer = std::getenv(BridgeMark); outer != nullptr && *outer != '\0') {
        Complain("this bridge was started as the chess engine of another bridge (process " +
                 PrintableText(outer, 20) +
                 "): the engine named in CHESSTERVIX_ENGINE, CHESS_UCI_ENGINE or engine.conf "
                 "leads back to the bridge; name a chess engine such as stockfish instead");
        return 2;
    }
    if (!InstallSignals()) {
        Complain("cannot set up signal handling");
        return 2;
    }
    setenv(BridgeMark, std::to_string(getpid()).c_str(), 1);
    // What the engine leaves behind ends with the game's sandbox, which the bridge runs in.
    return Play();
}
