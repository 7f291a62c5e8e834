// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller: hands the turn between the user and the computer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameWindow.h"
#include "HardOpponent.h"

class TChessThinker;

// Makes the hard level's engine; throws std::runtime_error when it cannot start.
using THardOpponentFactory = std::function<std::unique_ptr<THardOpponent>()>;

// Answers each user move at the chosen level on a tick of the window's 100 ms grid, writes
// the move log, announces the game's end and starts new games. It holds the hard level's
// engine; an engine that fails hands the game to the easy level. Messages are shown one box
// at a time, never while a reply is computed.
class TGameController {
  public:
    // The period of the tick grid, in milliseconds.
    static constexpr int TickInterval = 100;

    // A controller for Window whose hard level's engine Factory makes.
    TGameController(TGameWindow& Window, THardOpponentFactory Factory);
    ~TGameController();

    // The turn hand-off, run on every tick: replies when the user has moved and nothing
    // else is under way, then shows the messages that wait.
    void TimerTimer();
    // Initial position, repaint, empty log, and the engine told when there is one.
    void NewGame();

    // True while a reply is computed or its messages are shown.
    bool Thinking() const { return FState == TState::Thinking; }
    // True when the next tick has work to do: the user has moved, no reply is under way and
    // no close waits.
    bool TickWanted() const;
    // Milliseconds from SinceStart (milliseconds since the grid began, not negative) to the
    // next tick of the grid; 0 when SinceStart falls on one.
    static int TickDelay(std::int64_t SinceStart);
    // "Новая": a new game, refused unless the controller is idle.
    void NewGameCommand();
    // A level choice: sets the marks, makes the engine for the hard level when there is
    // none yet, and starts a new game; refused unless the controller is idle.
    void ChooseLevel(bool Hard);
    // True when the window may close now. Otherwise (a reply under way, or a box open) the
    // engine's wait is cut short and the close is carried out as soon as that is over.
    bool RequestClose();
    // Ends the engine, if there is one.
    void ReleaseEngine();

  private:
    // What the controller is doing; one thing at a time, as its work never nests.
    enum class TState {
        // Nothing under way: ticks, commands and a close are carried out at once.
        Idle,
        // A reply is computed or its messages are shown; the board shows the hourglass.
        Thinking,
        // Messages that came outside a reply are shown, one box at a time.
        ShowingBox,
        // A close waits for the reply or the box under way; nothing more is shown or started.
        Closing,
    };
    // How the engine's part of a reply went.
    enum class TEngineTurn { Answered, Failed, Cancelled };
    // The kinds of what waits in the queue, in the order they are taken.
    enum class TQueued {
        // The engine's failure on its own, to be handled before anything is shown.
        EngineFailure,
        // Why the hard level was left.
        LevelLeft,
        // The engine's notes, gathered into one box.
        EngineNotes,
        // How the game ended.
        GameOver,
    };

    TGameWindow& FWindow;
    THardOpponentFactory FEngineFactory;
    // The hard level's engine, or none.
    std::unique_ptr<THardOpponent> FEngine;
    TState FState = TState::Idle;
    // What waits to be handled or shown, taken kind by kind: the notes gathered, each line
    // after a line break; of the other kinds the latest text.
    std::map<TQueued, std::string> FQueue;

    // Computes, applies and logs the computer's reply; queues the game's end. A wait for the
    // engine that is cancelled ends the engine and leaves the game as it is.
    void ComputerReply();
    // The engine's reply to User in Reply; on failure the hard level is left.
    TEngineTurn EngineReply(const TChessMove& User, TChessMove& Reply);
    // The built-in opponent's reply to the game's position, flipped orientation.
    TChessMove EasyReply();
    // Enters the thinking state and raises the hourglass.
    void StartThinking();
    // Lowers the hourglass and returns to idle, unless a close waits.
    void StopThinking();
    // Ends the engine, selects the easy level and queues Reason for the user in place of
    // the engine's notes and an earlier reason.
    void LeaveHardLevel(const std::string& Reason);
    // Makes the engine and listens to it; on failure leaves the hard level.
    void StartEngine();
    // Queues the engine's failure on its own, handled from the event loop.
    void EngineFailed(const std::string& Message);
    // Queues the engine's notes for the user, shown from the event loop.
    void EngineNotes(const std::vector<std::string>& Notes);
    // Has Settle run from the event loop, when the controller is idle then.
    void SettleLater();
    // Handles a queued failure: an engine still in the game is ended and the hard level
    // left; a failure that the reply has met already was told with it and is dropped.
    void HandleEngineFailure();
    // Removes the first message that waits and returns its text; one waits, no failure.
    std::string TakeMessage();
    // Shows every message that waits, one box at a time, including those that come
    // meanwhile; once a close waits, drops the rest.
    void ShowQueuedMessages();
    // Once nothing is under way: shows what came meanwhile and carries out a close that
    // waits.
    void Settle();
};
