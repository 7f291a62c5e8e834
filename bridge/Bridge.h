// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge's core: it starts the engine and carries out the game driver's lines, with
// its streams, its environment and its waits passed in.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "BridgeEnvironment.h"
#include "BridgeGame.h"
#include "BridgeTimes.h"
#include "ChessEngine.h"
#include "GameInput.h"

// How the engine's start ended.
enum class TStart { Started, Failed, Stopped };

// What follows a line: read on, end normally, or end after an engine failure.
enum class TStep { Go, Quit, Fail };

class TBridge {
  public:
    // Input gives the game's lines and cuts every wait for the engine short when the game
    // or a signal asks; the answers go to OutFd, messages ("crafty: ...") and what the
    // engine writes to its standard error to ErrorFd.
    TBridge(TGameInput& Input, int OutFd, int ErrorFd, const TBridgeEnvironment& Environment,
            const TBridgeTimes& Times);
    ~TBridge();
    TBridge(const TBridge&) = delete;
    TBridge& operator=(const TBridge&) = delete;

    // Plays the game's conversation until it ends; the exit status: 0 at its end, 1 after
    // an engine failure, 2 when no engine starts.
    int Play();
    // Starts the user's engine, or else the first known one installed that starts: Failed,
    // with a message, when none does; Stopped when the game or a signal asked the bridge
    // to end meanwhile.
    TStart Start();
    // Carries out one line of the driver: Quit also when the game or a signal cut a wait
    // for the engine short.
    TStep Handle(const std::string& Line);
    // Ends the engine.
    void Quit();

  private:
    // Passes the user's engine options; those the engine lacks, and values it does not
    // take, are left out with a note for the user.
    TStart SetOptions(const TEngineOptions& Options);
    // Starts a game from the given position, or refuses it.
    TStep SetBoard(const std::string& Fen);
    // Plays the user's move and the engine's reply, or refuses the move.
    TStep Answer(const std::string& Text);
    // An engine that cannot be held to the legal moves may promote to another piece than
    // the queen: the move is played with a queen and the engine is given the position.
    // False, with Error, for any other move the rules do not allow.
    bool PlayUnderPromotion(const std::string& Move, std::string& Announced, std::string& Error);
    // Reports an engine failure.
    TStep EngineFailed(const std::string& Error);
    // Carries out one line of the driver; raises EBridgeStopped when a stop cuts a wait
    // for the engine short.
    TStep Carry(const std::string& Line);
    // Writes Text whole to the game, waiting for room only while no signal asks the
    // bridge to end; false when the game has gone or a signal came.
    bool Tell(std::string_view Text);
    // Writes one line to the game; false when it has gone.
    bool Say(std::string_view Line);
    // Writes one message line, "crafty: " and Message.
    void Complain(std::string_view Message);

    TGameInput& FInput;
    int FOut;
    int FError;
    TBridgeEnvironment FEnvironment;
    TBridgeTimes FTimes;
    std::unique_ptr<TChessEngine> FEngine;
    TBridgeGame FGame;
    int FMoveTimeMs;
};
