// SPDX-License-Identifier: GPL-3.0-or-later
// An xboard (protocol 2) engine: it plays Black on its own and is told the user's moves;
// the bridge checks every answer, since such an engine cannot be given the legal moves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ChessEngine.h"
#include "EngineLink.h"
#include "EngineOption.h"
#include "EngineProcess.h"

// The name=value pairs of a "feature" line (quoted values without their quotes);
// nothing for any other line.
std::optional<std::vector<std::pair<std::string, std::string>>>
ParseFeatures(std::string_view Line);

// The option's name in the value of an option feature, "<Name> -<type> ..."; the whole
// value when no known type follows a name.
std::string FeatureOptionName(std::string_view Value);

// What a line of the engine's output means to the bridge.
enum class TXboardAnswer { Other, Move, Illegal, Resign, Result, Pong };

// Reads one output line; Text gets the move (Move), the number (Pong) or the line.
TXboardAnswer ParseXboardLine(std::string_view Line, std::string& Text);

// Black's move of an xboard engine in the bridge's coordinate text: e7e5, e2e1q for the
// forms e2e1Q and e2e1=q, e8g8 and e8c8 for O-O and O-O-O; other text stays as it is.
std::string XboardMoveToCoordinates(std::string_view Move);

class TXboardEngine : public TChessEngine {
  public:
    // Link gives the engine's waits, what cuts them short and where its errors go.
    explicit TXboardEngine(const TEngineLink& Link)
        : FTimes(Link.Times), FProcess(Link, std::chrono::milliseconds(Link.Times.QuitGraceMs)) {}
    ~TXboardEngine() override { Quit(); }

    const char* Protocol() const override { return "xboard"; }
    bool Restricted() const override { return false; }
    bool TakesPositions() const override { return FSetBoard; }

    // Starts Argv and reads its features after "xboard" and "protover 2".
    bool Start(const std::vector<std::string>& Argv, int TimeoutMs, std::string& Error) override;
    // "option <Name>=<value>" for each option the engine offered in its features, with a
    // value it takes ("option <Name>" for a button).
    bool SetOptions(const TEngineOptions& Options, std::vector<std::string>& Skipped,
                    std::string& Error) override;
    // "memory <Megabytes>" where the engine takes it.
    bool SetHash(int Megabytes, std::string& Error) override;
    // "new", no pondering, no thinking output, and the start position by setboard.
    bool NewGame(const TBridgeGame& Game, std::string& Error) override;
    // Passes White's last move and waits for the engine's; a refusal of White's move,
    // a resignation or a result claimed instead of a move is an error.
    bool Reply(const TBridgeGame& Game, int MoveTimeMs, std::string& Move,
               std::string& Error) override;
    // Gives the engine Game's position by setboard, to play on after the next move.
    bool Correct(const TBridgeGame& Game, std::string& Error) override;
    // Sends "quit" and ends the engine's process group.
    void Quit() override { FProcess.Stop("quit"); }

  private:
    // What a feature line leaves: more to come, the last (done=1), or a failed answer.
    enum class TAccepted { More, Done, Failed };

    // A new game in the initial position: "new", no pondering, no thinking output.
    bool Begin(std::string& Error);
    // Answers one feature line's features, noting those the bridge uses.
    TAccepted Accept(const std::vector<std::pair<std::string, std::string>>& Features,
                     std::string& Error);
    // Waits until the engine has handled everything sent so far (ping, where it has it);
    // when Strict, a refusal, resignation or result on the way is an error.
    bool Sync(bool Strict, std::string& Error);
    // The meaning of an answer that is no move, as an error; false for harmless lines.
    bool Unwelcome(TXboardAnswer Kind, const std::string& Line, std::string& Error) const;
    // Sends the move time in whole seconds when it changed.
    bool SetMoveTime(int MoveTimeMs, std::string& Error);
    // Waits for the engine's move, urging it with "?" once its time is up.
    bool AwaitMove(int MoveTimeMs, std::string& Move, std::string& Error);

    TBridgeTimes FTimes;
    TEngineProcess FProcess;
    std::vector<TEngineOption> FOffered;
    bool FSetBoard = false;
    bool FPing = false;
    bool FUserMove = false;
    bool FMemory = false;
    bool FForced = false;
    int FPings = 0;
    int FSeconds = 0;
    std::string FLastSent;
};
