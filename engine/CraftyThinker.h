// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's opponent: an external engine driven through its standard streams.
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChessPosition.h"

class TConsoleIO;

// The engine has ended, stayed silent, answered nonsense or could not be started;
// what() is a text for the user.
class EEngineError : public std::runtime_error {
    using runtime_error::runtime_error;
};

// Runs crafty/crafty below the current folder, passes it the user's moves and reads its
// answers. The driver follows the game it has told the engine about, so that it can mark
// promotions and refuse answers the rules do not allow.
class TCraftyThinker {
  public:
    // Starts the engine and sets it up; raises EEngineError when it cannot.
    TCraftyThinker();
    // Tells the engine to quit, terminates it after 2 s and deletes the files it left.
    ~TCraftyThinker();
    TCraftyThinker(const TCraftyThinker&) = delete;
    TCraftyThinker& operator=(const TCraftyThinker&) = delete;

    // Starts a new game on the engine.
    void NewGame();
    // Sends the user's move (board orientation) as e2e4, or e7e8q for a promotion.
    void SendMove(TChessMove Move);
    // Waits for the engine's answer and stores it in Move in the flipped orientation;
    // Capture is kept. Raises EEngineError when no sound answer comes in time.
    void ReadReply(const TChessPosition& Position, TChessMove& Move);

    // Sets the engine's board to Fen, a position with White to move; Game is the same
    // position in the board orientation, which the driver follows from then on.
    void SetBoard(const std::string& Fen, const TChessPosition& Game);
    // Sends one more command line to the engine; "st <seconds>" also sets the reply timeout
    // to that move time and a margin.
    void SendCommand(const std::string& Line);
    // How long ReadReply waits at most (30 s at the very most).
    void SetReplyTimeout(std::chrono::milliseconds Timeout);
    std::chrono::milliseconds ReplyTimeout() const { return FReplyTimeout; }
    // The engine output collected since the last ReadReply began.
    const std::string& Output() const { return FOutput; }

  private:
    // Writes Text as it stands; raises EEngineError when the engine does not take it.
    void Send(const std::string& Text);
    // Handles events until the engine's end is handled (2 s at most).
    void AwaitEnd();
    // " Сообщение программы: «...»." with the engine's last line on standard error, or "".
    std::string EngineMessage() const;
    // Handles events until an answer has ended; raises EEngineError on end, flood or silence.
    void WaitForOutput();
    // The answer ending at Esc, flipped orientation, once the rules allow it.
    TChessMove CheckedReply(std::size_t Esc);
    // Ends the engine and deletes its files; safe to call more than once.
    void Shutdown();
    // Deletes the engine's files that did not exist when the driver was made.
    void DeleteEngineFiles() const;

    std::unique_ptr<TConsoleIO> FConsole;
    std::string FOutput;
    // The end of the engine's standard error, for error messages.
    std::string FErrors;
    // The game as the engine knows it, board orientation.
    TChessPosition FGame;
    std::string FFolder;
    std::vector<std::string> FFilesToDelete;
    std::chrono::milliseconds FReplyTimeout;
    bool FEngineEnded = false;
    bool FReading = false;
    // Cleared by the destructor; lets a wait that outlives the driver notice.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
