// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's opponent: an external engine driven through its standard streams.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChessPosition.h"
#include "CraftyReply.h"
#include "EngineChannel.h"

class QEventLoop;
class QObject;

// The engine has ended, stayed silent, answered nonsense or could not be started;
// what() is a text for the user.
class EEngineError : public std::runtime_error {
    using runtime_error::runtime_error;
};

// Runs crafty/crafty below the current folder, passes it the user's moves and reads its
// answers. The driver follows the game it has told the engine about, so that it can mark
// promotions and refuse answers the rules do not allow. An engine that answers "new" with
// its notice that it cannot start a new game is started afresh for the next game.
class TCraftyThinker {
  public:
    // Starts crafty/crafty and sets it up; raises EEngineError when it cannot.
    TCraftyThinker();
    // The same with the engine behind the channels that Factory makes.
    explicit TCraftyThinker(TEngineChannelFactory Factory);
    // Tells the engine to quit, handles events for up to 2 s while it ends, then
    // terminates it, and deletes the files it left.
    ~TCraftyThinker();
    TCraftyThinker(const TCraftyThinker&) = delete;
    TCraftyThinker& operator=(const TCraftyThinker&) = delete;

    // Starts a new game on the engine: "new", or a fresh start of an engine that has
    // refused "new" once its game has begun.
    void NewGame();
    // Sends the user's move (board orientation) as e2e4, or e7e8q for a promotion.
    void SendMove(TChessMove Move);
    // Waits for the engine's answer and stores it in Move in the flipped orientation;
    // Capture is kept. Raises EEngineError when no sound answer comes in time, when the
    // engine refuses the move, or when the wait is cancelled.
    void ReadReply(const TChessPosition& Position, TChessMove& Move);
    // Ends a ReadReply in progress at once with an EEngineError; nothing otherwise.
    void CancelWait();

    // Sets the engine's board to Fen, a position with White to move; Game is the same
    // position in the board orientation, which the driver follows from then on.
    void SetBoard(const std::string& Fen, const TChessPosition& Game);
    // Sends one more command line to the engine, and again after each fresh start;
    // "st <seconds>" also sets the reply timeout to that move time and a margin.
    void SendCommand(const std::string& Line);
    // How long ReadReply waits at most (30 s at the very most).
    void SetReplyTimeout(std::chrono::milliseconds Timeout);
    std::chrono::milliseconds ReplyTimeout() const { return FReplyTimeout; }
    // The engine output collected since the last ReadReply began.
    const std::string& Output() const { return FOutput; }
    // How many times the engine has been started.
    int Starts() const { return FStarts; }

  private:
    // Starts a run of the engine and sends it the set-up lines; raises EEngineError.
    void StartEngine();
    // Asks the engine and any retired one to quit, handles events until they have ended
    // (2 s at most), then ends what is left of them.
    void StopEngine();
    // A new run of the engine in place of the old one, which is retired.
    void Restart();
    // Asks the running engine to quit and lets it end on its own, for 2 s at most, while
    // the driver goes on.
    void Retire();
    // Ends and forgets the retired run Channel.
    void Forget(const TEngineChannel* Channel);
    // Takes a chunk of the engine's output.
    void Receive(const std::string& Chunk);
    // Writes Text as it stands; raises EEngineError when the engine does not take it.
    void Send(const std::string& Text);
    // Handles events until Done() is true, the deadline passes or the driver is freed;
    // true when Done() became true.
    bool WaitUntil(const std::function<bool()>& Done,
                   std::chrono::steady_clock::time_point Deadline);
    // Makes every wait in progress look at its condition again.
    void Wake();
    // " Сообщение программы: «...»." with the engine's last line on standard error, or "".
    std::string EngineMessage() const;
    // Handles events until an answer or a refusal has come; raises EEngineError on end,
    // flood, silence, refusal or cancel. Returns the answer's move text.
    std::string AwaitAnswer();
    // The answer's move in the flipped orientation, once the rules allow it.
    TChessMove CheckedReply(const std::string& Text);
    // Deletes the engine's files that did not exist when the driver was made.
    void DeleteEngineFiles() const;

    TEngineChannelFactory FFactory;
    std::unique_ptr<TEngineChannel> FChannel;
    // Runs told to quit that may not have ended yet, and whether each has.
    std::vector<std::pair<std::unique_ptr<TEngineChannel>, bool>> FRetired;
    // The context of the driver's timers: they go with it.
    std::unique_ptr<QObject> FTimers;
    std::string FOutput;
    // Where the scan of FOutput goes on.
    TScanPoint FScanAt;
    // The end of the engine's standard error, for error messages.
    std::string FErrors;
    // The end of the output, where the notice about "new" may begin.
    std::string FTail;
    // The lines each run of the engine is set up with.
    std::vector<std::string> FSettings;
    // The game as the engine knows it, board orientation.
    TChessPosition FGame;
    // The last move sent, as sent.
    std::string FLastMove;
    std::string FFolder;
    std::vector<std::string> FFilesToDelete;
    std::chrono::milliseconds FReplyTimeout;
    std::vector<QEventLoop*> FWaits;
    int FStarts = 0;
    bool FEngineEnded = false;
    bool FReading = false;
    bool FCancelled = false;
    // The engine has said that it does not implement "new".
    bool FNewRefused = false;
    // The engine's game has left the position it started with.
    bool FGameBegun = false;
    // "new" went out to an engine whose game had begun.
    bool FNewSentMidGame = false;
    // Cleared by the destructor; lets a wait that outlives the driver notice.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
