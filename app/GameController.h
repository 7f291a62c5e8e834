// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller: hands the turn between the user and the computer.
#pragma once

#include <cstdint>
#include <functional>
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

    TGameController(TGameWindow& Window, THardOpponentFactory Factory);
    ~TGameController();

    // The game-end message waiting to be shown; empty except inside TimerTimer.
    std::string GameOverText;
    // The hard level's engine, or none.
    std::unique_ptr<THardOpponent> Engine;

    // The turn hand-off, run on every tick: replies when the user has moved.
    void TimerTimer();
    // Computes, applies and logs the computer's reply; sets GameOverText at the end. A
    // wait for the engine that is cancelled ends the engine and leaves the game as it is.
    void ComputerReply();
    // Shows Text in the "Шахматы" box and returns when the user has closed it.
    void ShowMessageText(const std::string& Text);
    // Initial position, repaint, empty log, and the engine told when there is one.
    void NewGame();

    // True while a reply is computed or its message is shown: the re-entry guard of
    // TimerTimer, shown over the board as the hourglass.
    bool Thinking() const { return Busy; }
    // True when the next tick has work to do: the user has moved and no reply is under way.
    bool TickWanted() const { return Window.ComputerToMove() && !Busy; }
    // Milliseconds from SinceStart (milliseconds since the grid began, not negative) to the
    // next tick of the grid; 0 when SinceStart falls on one.
    static int TickDelay(std::int64_t SinceStart);
    // "Новая": a new game, refused while the computer thinks.
    void NewGameCommand();
    // A level choice: sets the marks, makes the engine for the hard level when there is
    // none yet, and starts a new game; refused while the computer thinks.
    void ChooseLevel(bool Hard);
    // True when the window may close now. Otherwise (a reply under way, or a box open) the
    // engine's wait is cut short and the close is carried out as soon as that is over.
    bool RequestClose();
    // Ends the engine, if there is one.
    void ReleaseEngine();
    // Replaces the engine maker (the window passes the real one; tests pass fakes).
    void SetEngineFactory(THardOpponentFactory Factory) { EngineFactory = std::move(Factory); }

  private:
    // How the engine's part of a reply went.
    enum class TEngineTurn { Answered, Failed, Cancelled };

    TGameWindow& Window;
    THardOpponentFactory EngineFactory;
    // Why the hard level was left, waiting to be shown.
    std::string Notice;
    // The engine's failure and notes, as they came, waiting to be handled.
    std::string PendingFailure;
    std::vector<std::string> PendingNotes;
    bool CloseRequested = false;
    bool Busy = false;
    // A box of the controller's is open.
    bool InBox = false;

    // The engine's reply to User in Reply; on failure the easy level is selected and Notice
    // set.
    TEngineTurn EngineReply(const TChessMove& User, TChessMove& Reply);
    // The built-in opponent's reply to the game's position, flipped orientation.
    TChessMove EasyReply();
    // Raises or lowers the busy state and shows it over the board.
    void SetBusy(bool Value);
    // Ends the engine when asked, selects the easy level and keeps Reason for the user.
    void LeaveHardLevel(const std::string& Reason, bool DropEngine);
    // Makes the engine and listens to it; on failure leaves the hard level.
    void StartEngine();
    // The engine failed on its own.
    void EngineFailed(const std::string& Message);
    // The engine has notes for the user.
    void EngineNotes(const std::vector<std::string>& Notes);
    // The next message to show (the reason the hard level was left, the engine's notes, the
    // game's end), taken; empty when none waits.
    std::string TakeMessage();
    // Shows every message that waits, one box at a time, including those that come
    // meanwhile; nothing once a close is pending.
    void ShowPendingMessages();
    // Handles what came meanwhile and carries out a close asked for, once nothing is under
    // way.
    void Settle();
};
