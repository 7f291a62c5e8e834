// SPDX-License-Identifier: GPL-3.0-or-later
// What the bridge asks of a chess engine, whatever protocol the engine speaks.
#pragma once

#include <string>
#include <utility>
#include <vector>

class TBridgeGame;

// The user's engine options, name and value, in the order given.
using TEngineOptions = std::vector<std::pair<std::string, std::string>>;

class TChessEngine {
  public:
    virtual ~TChessEngine() = default;

    // The protocol's name in messages: "UCI" or "xboard".
    virtual const char* Protocol() const = 0;
    // True when the engine is told the legal moves and may answer only one of them.
    virtual bool Restricted() const = 0;
    // True when the engine can be given any position to play from.
    virtual bool TakesPositions() const = 0;

    // Starts Argv and completes the protocol's greeting within TimeoutMs.
    virtual bool Start(const std::vector<std::string>& Argv, int TimeoutMs, std::string& Error) = 0;
    // Passes the options the engine offers with values it takes; each option it does not
    // offer, and each value it does not take, adds a note for the user to Skipped.
    virtual bool SetOptions(const TEngineOptions& Options, std::vector<std::string>& Skipped,
                            std::string& Error) = 0;
    // Sets the size of the engine's hash table where the engine allows it.
    virtual bool SetHash(int Megabytes, std::string& Error) = 0;
    // Starts a game from Game's start: the initial position or its start FEN.
    virtual bool NewGame(const TBridgeGame& Game, std::string& Error) = 0;
    // Asks for Black's move in Game, where White has just moved; Move gets the engine's
    // answer in coordinate text, for the caller to check.
    virtual bool Reply(const TBridgeGame& Game, int MoveTimeMs, std::string& Move,
                       std::string& Error) = 0;
    // Gives the engine Game's position after Black's last move was played otherwise than
    // it answered; false where the engine cannot take a position.
    virtual bool Correct(const TBridgeGame& Game, std::string& Error) = 0;
    // Ends the engine and every process of its group.
    virtual void Quit() = 0;
};
