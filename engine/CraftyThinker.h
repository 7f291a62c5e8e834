// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's opponent: an external engine driven through its standard streams.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "ChessPosition.h"
#include "CraftyConversation.h"
#include "EngineError.h"
#include "EngineRun.h"
#include "HardOpponent.h"
#include "ReplyWait.h"

// How the driver runs the engine.
struct TCraftySettings {
    // The engine's program: crafty/crafty below the current folder, or another path.
    std::string Program = "crafty/crafty";
    // The lines each start of the engine is set up with; the last "st" gives the move time, and
    // a "setboard <FEN>" (White to move) the position the engine's game starts from.
    std::vector<std::string> Setup = {"log off",    "hash 64m",  "egtb",         "st 3",
                                      "ponder off", "alarm off", "draw nooffer", "output long"};
    // How long ReadReply waits at most; unset: the move time and 12 s (30 s at most).
    std::optional<std::chrono::milliseconds> ReplyTimeout;
    // How long an engine let go may take to end after "quit".
    std::chrono::milliseconds QuitWait{2000};
};

// Runs the engine in the current folder, passes it the user's moves and reads its answers.
// Nothing of it waits but ReadReply: an engine let go (at the driver's end, or when one that
// refuses "new" is started afresh for a new game) is told to quit and killed after the
// grace period, without being waited for, and its files in the folder are cleaned once it
// has ended. Trouble that comes between the controller's calls (the engine's end, an engine
// that does not read) is told once through OnFailed, and the engine's notes for the user
// ("crafty: note: <text>" lines on its standard error, each also copied to this program's)
// through OnNotes, gathered into one call; both always from the event loop and never
// during ReadReply.
class TCraftyThinker : public THardOpponent {
  public:
    // Starts Settings.Program and sets it up; raises EEngineError when it cannot.
    explicit TCraftyThinker(TCraftySettings Settings = {});
    // The same with the engine on the consoles that Factory makes.
    TCraftyThinker(TCraftySettings Settings, TConsoleFactory Factory);
    // Lets the engine go (see above). Not while ReadReply waits: the controller never frees
    // its engine then.
    ~TCraftyThinker() override;
    TCraftyThinker(const TCraftyThinker&) = delete;
    TCraftyThinker& operator=(const TCraftyThinker&) = delete;

    // Starts a new game on the engine: "new", or a fresh start of an engine that has
    // refused "new" once its game has begun.
    void NewGame() override;
    // Sends the user's move (board orientation) as e2e4, or e7e8q for a promotion. After an
    // answer that promoted to another piece than a queen (played as a queen, as the game's
    // rules have it), the game's position goes out first ("setboard"), so that the engine
    // judges the move on the game's board.
    void SendMove(TChessMove Move) override;
    // Waits for the engine's answer and stores it in Move in the flipped orientation;
    // Capture is kept. True with the answer; false, Move untouched, when the wait was
    // cancelled. Raises EEngineError when no readable answer comes in time or the engine
    // refuses the move, has ended or does not read.
    bool ReadReply(const TChessPosition& Position, TChessMove& Move) override;
    // Ends a ReadReply in progress at once, as cancelled; nothing otherwise.
    void CancelWait() override;

    // How long ReadReply waits at most: the move time and 12 s unless set (30 s at most).
    void SetReplyTimeout(std::chrono::milliseconds Timeout);
    std::chrono::milliseconds ReplyTimeout() const { return FReplyTimeout; }
    // How long an engine let go may take to end after "quit" (2 s unless set).
    void SetQuitWait(std::chrono::milliseconds Wait) { FRun.SetQuitWait(Wait); }
    std::chrono::milliseconds QuitWait() const { return FRun.QuitWait(); }

  private:
    // What has gone wrong with the engine, if anything.
    enum class TFault { None, Ended, NotReading, InputClosed };

    // Starts a run of the engine and sends it the set-up lines; raises EEngineError.
    void StartEngine();
    // Names on standard error the user's files that are too large to be kept safe.
    void WarnOfUnprotectedFiles() const;
    // Passes a line to the engine; raises EEngineError when it cannot. An engine that reads
    // no more is not an error here: its end is told when it comes.
    void SendLine(const std::string& Line);
    // Takes a chunk of the engine's standard error: keeps its lines, passes its notes on.
    void ReceiveErrors(const std::string& Chunk);
    // The run has ended by itself.
    void EngineEnded();
    // Watches the bytes the engine has not taken: an engine that takes none of them within
    // the reply bound has failed.
    void WatchInput();
    // Tells Fault (from the event loop, not during ReadReply).
    void TellFailure(TFault Fault);
    // The text for the user of Fault.
    std::string FaultText(TFault Fault) const;
    // " Сообщение программы: «...»." with the engine's last line on standard error (not a
    // note), or "".
    QString EngineMessage() const;
    // The error of a wait that ended without an answer.
    EEngineError WaitError() const;

    TCraftySettings FSettings;
    TEngineRun FRun;
    TCraftyConversation FTalk;
    TReplyWait FWait;
    TFault FFault = TFault::None;
    std::chrono::milliseconds FReplyTimeout;
    // The last complete line of the engine's standard error that is not a note, and the
    // line not yet complete.
    std::string FLastErrorLine;
    std::string FErrorLine;
    // Notes not yet told, and the short wait that gathers them into one call.
    std::vector<std::string> FNotes;
    QTimer FNoteGathering;
    // The watch of the engine's input, and how much it had taken when the watch began.
    QTimer FInputWatch;
    std::size_t FSent = 0;
    std::size_t FTakenAtWatch = 0;

    // The context of posted calls: they go with the driver.
    QObject FPosted;
};
