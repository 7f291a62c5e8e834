// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameController.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <QCoreApplication>
#include <QString>

#include "ChessThinker.h"
#include "ChessThinker2.h"
#include "Translator.h"

namespace {

// Runs the computer's side of the game as a state machine around FState. A timer tick takes the
// user's move, gets an answer from the engine or the built-in player, puts it on the board and
// shows the queued messages. Engine news and close requests can come while a turn or a box is
// still running, so they leave a note in FQueue or FState, and Settle acts on it once that work is
// done. Engine errors lead to LeaveHardLevel, after which the game goes on at the easy level.
const char* const DrawText = QT_TRANSLATE_NOOP("TGameController", "Ничья.");
const char* const WhiteWinsText = QT_TRANSLATE_NOOP("TGameController", "Белые выиграли.");
const char* const BlackWinsText = QT_TRANSLATE_NOOP("TGameController", "Чёрные выиграли.");
const char* const IllegalReplyText = QT_TRANSLATE_NOOP(
    "TGameController", "Шахматная программа ответила ходом, который не допускают правила.");
const char* const NoEngineText =
    QT_TRANSLATE_NOOP("TGameController", "Шахматная программа недоступна.");
const char* const EasyLevelText =
    QT_TRANSLATE_NOOP("TGameController", "Игра продолжается на уровне «Простой (Tervix)».");
const char* const NotesText =
    QT_TRANSLATE_NOOP("TGameController", "Замечания шахматной программы:");
const char* const HardLevelText =
    QT_TRANSLATE_NOOP("TGameController", "Игра продолжается на уровне «Сложный (Crafty)».");

// Texts in the controller's context.
constexpr TTranslator Texts("TGameController");

// True when Move's four coordinates are those of a legal move of colour 1 in Analyser.
bool IsLegalReply(TChessThinker& Analyser, const TChessMove& Move) {
    // Fills Analyser.Moves, which the loop below reads.
    Analyser.LegalMoves();
    for (const TChessMove& legal : Analyser.Moves)
        if (SameSquares(legal, Move)) return true;
    return false;
}

} // namespace

TGameController::TGameController(TGameWindow& AWindow, THardOpponentFactory Factory)
    : FWindow(AWindow), FEngineFactory(std::move(Factory)) {}

TGameController::~TGameController() = default;

// One tick carries a whole turn. A tick that arrives during it, say from a message box's event
// loop, finds FState other than Idle and returns. The last move is cleared only after
// ComputerReply has read it, and the board stays busy until the messages are gone.
void TGameController::TimerTimer() {
    if (!FWindow.ComputerToMove() || FState != TState::Idle) return;
    StartThinking();
    ComputerReply();
    FWindow.ClearLastMove();
    ShowQueuedMessages();
    StopThinking();
    Settle();
}

bool TGameController::TickWanted() const {
    // Wider than the test in TimerTimer: ticks stay wanted while Settle shows a box, though each
    // does nothing until the state is Idle again.
    return FWindow.ComputerToMove() && (FState == TState::Idle || FState == TState::ShowingBox);
}

int TGameController::TickDelay(std::int64_t SinceStart) {
    // Time left to the next whole multiple of TickInterval. Were the interval 100, 230 elapsed
    // would give 100 - 30 = 70; at exactly 200 the outer remainder turns 100 into 0.
    return int((TickInterval - SinceStart % TickInterval) % TickInterval);
}

void TGameController::StartThinking() {
    FState = TState::Thinking;
    FWindow.SetBoardBusy(true);
}

void TGameController::StopThinking() {
    FWindow.SetBoardBusy(false);
    // RequestClose may have set Closing during the turn; that state must survive for Settle to see
    // it.
    if (FState == TState::Thinking) FState = TState::Idle;
}

// The board is kept from the user's side while the thinkers play from the computer's, so the
// position is flipped on the way in and out, and the reply is mirrored for the log and the window.
// The turn ends with a reply on the board, a GameOver message in the queue, or, when cancelled,
// neither.
void TGameController::ComputerReply() {
    const TChessMove user = FWindow.BoardLastMove();
    TChessThinker analyser;
    analyser.Position.Assign(FWindow.BoardPosition());
    analyser.Position.Flip();
    if (analyser.IsDraw()) {
        FQueue[TQueued::GameOver] = Texts.Utf8(DrawText);
        return;
    }
    // The computer is to move here, so mate means White has won. After the reply and the second
    // Flip the user is to move, and the same test means Black has won.
    if (analyser.IsCheckmate()) {
        FQueue[TQueued::GameOver] = Texts.Utf8(WhiteWinsText);
        return;
    }
    TChessMove reply{};
    // The hard level without an engine is answered by the easy player too.
    bool easyLevelAnswers = !(FWindow.HardLevel() && FEngine);
    if (!easyLevelAnswers) {
        switch (EngineReply(user, reply)) {
        case TEngineTurn::Cancelled:
            ReleaseEngine();
            return;
        case TEngineTurn::Failed:
            easyLevelAnswers = true;
            break;
        case TEngineTurn::Answered:
            // The one check of the engine's answer: the rules of the game's own position. An
            // engine that broke them no longer follows the game.
            if (!IsLegalReply(analyser, reply)) {
                // This also releases the engine; the illegal reply is then replaced by
                // EasyReply's.
                LeaveHardLevel(Texts.Utf8(IllegalReplyText));
                easyLevelAnswers = true;
            }
            break;
        }
    }
    if (easyLevelAnswers) reply = EasyReply();
    const TChessMove shown = TChessPosition::MirrorMove(reply);
    FWindow.AppendLog(TChessPosition::MoveToText(user) + " " + TChessPosition::MoveToText(shown));
    // A copy taken before the board changes, as ReplyMade needs the position the reply was made
    // from.
    const TChessPosition before = FWindow.BoardPosition();
    analyser.Position.MakeMove(reply);
    analyser.Position.Flip();
    FWindow.SetBoardPosition(analyser.Position);
    FWindow.ReplyMade(before, shown);
    if (analyser.IsDraw())
        FQueue[TQueued::GameOver] = Texts.Utf8(DrawText);
    else if (analyser.IsCheckmate())
        FQueue[TQueued::GameOver] = Texts.Utf8(BlackWinsText);
}

TGameController::TEngineTurn TGameController::EngineReply(const TChessMove& User,
                                                          TChessMove& Reply) {
    try {
        FEngine->SendMove(User);
        if (!FEngine->ReadReply(FWindow.BoardPosition(), Reply)) return TEngineTurn::Cancelled;
    } catch (const std::exception& error) {
        // FEngine is null after this, so the caller must not use it again in this turn.
        LeaveHardLevel(error.what());
        return TEngineTurn::Failed;
    }
    return TEngineTurn::Answered;
}

// Starts afresh from the board on each call and keeps nothing between moves, so it can take over
// in the middle of a game. Its Flip matches the one in ComputerReply, which lets the reply be
// played on the analyser's position.
TChessMove TGameController::EasyReply() {
    TChessThinker2 opponent;
    opponent.Position.Assign(FWindow.BoardPosition());
    opponent.Position.Flip();
    TChessMove reply{};
    opponent.ChooseMove(reply);
    return reply;
}

void TGameController::HandleEngineFailure() {
    const auto failure = FQueue.find(TQueued::EngineFailure);
    if (failure == FQueue.end()) return;
    const std::string message = std::move(failure->second);
    // Taken out first: a failure is not shown as it stands but becomes the LevelLeft message. If
    // the engine is already gone, it is dropped, so the user is not told twice.
    FQueue.erase(failure);
    if (!message.empty() && FEngine) LeaveHardLevel(message);
}

std::string TGameController::TakeMessage() {
    // The queue must not be empty here; ShowQueuedMessages checks that before each call.
    auto taken = FQueue.extract(FQueue.begin());
    if (taken.key() != TQueued::EngineNotes) return std::move(taken.mapped());
    // Each note already starts with a line break: notes "a" and "b" give the heading, then a line
    // for each.
    std::string text = Texts.Utf8(NotesText) + taken.mapped();
    if (FWindow.HardLevel()) text += "\n" + Texts.Utf8(HardLevelText);
    return text;
}

void TGameController::ShowQueuedMessages() {
    // State and queue are looked at again after every box, since news or a close request may
    // arrive while one is open. On closing, the remaining messages are discarded.
    while (FState != TState::Closing) {
        HandleEngineFailure();
        if (FQueue.empty()) break;
        FWindow.ShowMessage(TakeMessage());
    }
    if (FState == TState::Closing) FQueue.clear();
}

void TGameController::Settle() {
    if (FState == TState::Idle) {
        FState = TState::ShowingBox;
        ShowQueuedMessages();
        if (FState == TState::ShowingBox) FState = TState::Idle;
    }
    if (FState != TState::Closing) return;
    // Idle must come before CloseWindow, so that a RequestClose made while the window closes
    // answers true instead of putting the close off again.
    FState = TState::Idle;
    FWindow.CloseWindow();
}

void TGameController::SettleLater() {
    FWindow.CallLater([this] {
        // In another state nothing is lost: the turn or the box in progress empties the queue
        // itself before it ends.
        if (FState == TState::Idle) Settle();
    });
}

void TGameController::NewGame() {
    TChessPosition position = FWindow.BoardPosition();
    position.Reset();
    FWindow.SetBoardPosition(position);
    FWindow.ClearLog();
    // An engine kept while the easy level plays is told as well. It has not been sent those games'
    // moves, and this brings it back in step with the board.
    if (!FEngine) return;
    try {
        FEngine->NewGame();
    } catch (const std::exception& error) {
        LeaveHardLevel(error.what());
    }
}

void TGameController::NewGameCommand() {
    if (FState != TState::Idle) return;
    NewGame();
    Settle();
}

void TGameController::ChooseLevel(bool Hard) {
    if (FState != TState::Idle) return;
    // Set before StartEngine, whose failure path switches the level back to easy; the other order
    // would undo that.
    FWindow.SetHardLevel(Hard);
    if (Hard && !FEngine) StartEngine();
    NewGame();
    Settle();
}

void TGameController::StartEngine() {
    try {
        // No factory and a factory that returns null both become the exception below, so they
        // share the path of an engine that fails to start.
        FEngine = FEngineFactory ? FEngineFactory() : nullptr;
        if (!FEngine) throw std::runtime_error(Texts.Utf8(NoEngineText));
    } catch (const std::exception& error) {
        LeaveHardLevel(error.what());
        return;
    }
    FEngine->OnFailed = [this](const std::string& Message) { EngineFailed(Message); };
    FEngine->OnNotes = [this](const std::vector<std::string>& Notes) { EngineNotes(Notes); };
}

// The engine is not ended inside its own call: the news is handled from the event loop.
void TGameController::EngineFailed(const std::string& Message) {
    FQueue[TQueued::EngineFailure] = Message;
    SettleLater();
}

void TGameController::EngineNotes(const std::vector<std::string>& Notes) {
    if (!Notes.empty()) {
        // Notes from several calls gather in one entry until it is shown. The check above keeps an
        // empty list from creating an entry with no text.
        std::string& text = FQueue[TQueued::EngineNotes];
        for (const std::string& note : Notes) text += "\n" + note;
    }
    SettleLater();
}

// Reason must not refer to a string owned by the engine, as the engine is destroyed before Reason
// is read. Notes still waiting go with it, and a later reason replaces one not yet shown.
void TGameController::LeaveHardLevel(const std::string& Reason) {
    ReleaseEngine();
    FWindow.SetHardLevel(false);
    FQueue.erase(TQueued::EngineNotes);
    FQueue[TQueued::LevelLeft] = Reason + "\n" + Texts.Utf8(EasyLevelText);
}

// True lets the window close at once. Otherwise the close is only noted and the engine's wait
// cancelled; Settle calls CloseWindow when the running turn or box has ended.
bool TGameController::RequestClose() {
    if (FState == TState::Idle) return true;
    FState = TState::Closing;
    if (FEngine) FEngine->CancelWait();
    return false;
}

void TGameController::ReleaseEngine() {
    FEngine.reset();
}
