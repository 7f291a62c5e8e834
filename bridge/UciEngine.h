// SPDX-License-Identifier: GPL-3.0-or-later
// A UCI engine: start, options, and searches among the legal moves the bridge gives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChessEngine.h"
#include "EngineLink.h"
#include "EngineOption.h"
#include "EngineProcess.h"

// "position startpos moves ..." or, with a start text, "position fen <Fen> moves ...".
std::string PositionCommand(std::string_view Fen, const std::vector<std::string>& Moves);

// "go movetime <ms> searchmoves <moves>": searchmoves last, since it takes the rest of the line.
std::string GoCommand(int MoveTimeMs, const std::vector<std::string>& SearchMoves);

// The move of a "bestmove <move> [ponder <move>]" line; empty for "(none)" or "0000";
// nothing when the line is not a bestmove line.
std::optional<std::string> ParseBestMove(std::string_view Line);

class TUciEngine : public TChessEngine {
  public:
    // Link gives the engine's waits, what cuts them short and where its errors go.
    explicit TUciEngine(const TEngineLink& Link)
        : FTimes(Link.Times), FProcess(Link, std::chrono::milliseconds(Link.Times.QuitGraceMs)) {}
    ~TUciEngine() override { Quit(); }

    const char* Protocol() const override { return "UCI"; }
    bool Restricted() const override { return true; }
    bool TakesPositions() const override { return true; }

    // Starts Argv and waits for its "uciok", noting the options it offers.
    bool Start(const std::vector<std::string>& Argv, int TimeoutMs, std::string& Error) override;
    // "setoption" for each option the engine offers with a value it takes.
    bool SetOptions(const TEngineOptions& Options, std::vector<std::string>& Skipped,
                    std::string& Error) override;
    // The Hash option, kept within the range the engine declares for it.
    bool SetHash(int Megabytes, std::string& Error) override;
    bool NewGame(const TBridgeGame& Game, std::string& Error) override;
    // Searches Game's position for MoveTimeMs among Black's legal moves only; what the
    // engine said before it was ready for this search (a late or extra "bestmove" of an
    // earlier one) is passed over.
    bool Reply(const TBridgeGame& Game, int MoveTimeMs, std::string& Move,
               std::string& Error) override;
    // Every search carries the whole game, so there is nothing to correct.
    bool Correct(const TBridgeGame&, std::string&) override { return true; }
    // Sends "quit" and ends the engine's process group.
    void Quit() override { FProcess.Stop("quit"); }

  private:
    // The option the engine offers by the name Name (in any case); nullptr when none.
    const TEngineOption* Offered(std::string_view Name) const;
    // Sends "isready" and waits for "readyok".
    bool Ready(std::string& Error);

    TBridgeTimes FTimes;
    TEngineProcess FProcess;
    std::vector<TEngineOption> FOffered;
};
