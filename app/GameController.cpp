// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameController.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <QCoreApplication>
#include <QString>

#include "ChessThinker.h"
#include "ChessThinker2.h"

namespace {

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

// Source translated in the controller's context, as UTF-8.
std::string Tr(const char* Source) {
    return QCoreApplication::translate("TGameController", Source).toStdString();
}

// True when Move's four coordinates are those of a legal move of colour 1 in Analyser.
bool IsLegalReply(TChessThinker& Analyser, const TChessMove& Move) {
    Analyser.LegalMoves();
    for (const TChessMove& legal : Analyser.Moves)
        if (SameSquares(legal, Move)) return true;
    return false;
}

} // namespace

TGameController::TGameController(TGameWindow& AWindow, THardOpponentFactory Factory)
    : Window(AWindow), EngineFactory(std::move(Factory)) {}

TGameController::~TGameController() = default;

void TGameController::TimerTimer() {
    if (!Window.ComputerToMove() || Busy || InBox) return;
    SetBusy(true);
    ComputerReply();
    Window.ClearLastMove();
    ShowPendingMessages();
    SetBusy(false);
    Settle();
}

int TGameController::TickDelay(std::int64_t SinceStart) {
    return int((TickInterval - SinceStart % TickInterval) % TickInterval);
}

void TGameController::SetBusy(bool Value) {
    Busy = Value;
    Window.SetBoardBusy(Value);
}

void TGameController::ComputerReply() {
    const TChessMove user = Window.BoardLastMove();
    TChessThinker analyser;
    analyser.Position.Assign(Window.BoardPosition());
    analyser.Position.Flip();
    if (analyser.IsDraw()) {
        GameOverText = Tr(DrawText);
        return;
    }
    if (analyser.IsCheckmate()) {
        GameOverText = Tr(WhiteWinsText);
        return;
    }
    TChessMove reply{};
    bool computed = !(Window.HardLevel() && Engine);
    if (!computed) {
        switch (EngineReply(user, reply)) {
        case TEngineTurn::Cancelled:
            ReleaseEngine();
            return;
        case TEngineTurn::Failed:
            computed = true;
            break;
        case TEngineTurn::Answered:
            // The one check of the engine's answer: the rules of the game's own position. An
            // engine that broke them no longer follows the game.
            if (!IsLegalReply(analyser, reply)) {
                LeaveHardLevel(Tr(IllegalReplyText), true);
                computed = true;
            }
            break;
        }
    }
    if (computed) reply = EasyReply();
    const TChessMove shown = TChessPosition::MirrorMove(reply);
    Window.AppendLog(TChessPosition::MoveToText(user) + " " + TChessPosition::MoveToText(shown));
    const TChessPosition before = Window.BoardPosition();
    analyser.Position.MakeMove(reply);
    analyser.Position.Flip();
    Window.SetBoardPosition(analyser.Position);
    Window.ReplyMade(before, shown);
    if (analyser.IsDraw())
        GameOverText = Tr(DrawText);
    else if (analyser.IsCheckmate())
        GameOverText = Tr(BlackWinsText);
}

TGameController::TEngineTurn TGameController::EngineReply(const TChessMove& User,
                                                          TChessMove& Reply) {
    try {
        Engine->SendMove(User);
        if (Engine->ReadReply(Window.BoardPosition(), Reply) == TReplyOutcome::Cancelled)
            return TEngineTurn::Cancelled;
    } catch (const std::exception& Error) {
        LeaveHardLevel(Error.what(), true);
        return TEngineTurn::Failed;
    }
    return TEngineTurn::Answered;
}

TChessMove TGameController::EasyReply() {
    TChessThinker2 opponent;
    opponent.Position.Assign(Window.BoardPosition());
    opponent.Position.Flip();
    TChessMove reply{};
    opponent.ChooseMove(reply);
    return reply;
}

void TGameController::ShowMessageText(const std::string& Text) {
    InBox = true;
    Window.ShowMessage(Text);
    InBox = false;
}

std::string TGameController::TakeMessage() {
    if (!PendingFailure.empty()) {
        const std::string failure = std::exchange(PendingFailure, std::string());
        // A failure that the reply has met already was told with it.
        if (Engine) LeaveHardLevel(failure, true);
    }
    if (!Notice.empty()) return std::exchange(Notice, std::string());
    if (!PendingNotes.empty()) {
        std::string text = Tr(NotesText);
        for (const std::string& note : std::exchange(PendingNotes, {})) text += "\n" + note;
        if (Window.HardLevel()) text += "\n" + Tr(HardLevelText);
        return text;
    }
    return std::exchange(GameOverText, std::string());
}

void TGameController::ShowPendingMessages() {
    if (InBox) return;
    while (!CloseRequested) {
        const std::string text = TakeMessage();
        if (text.empty()) break;
        ShowMessageText(text);
    }
    if (!CloseRequested) return;
    Notice.clear();
    PendingNotes.clear();
    GameOverText.clear();
}

void TGameController::Settle() {
    if (Busy || InBox) return;
    ShowPendingMessages();
    if (!CloseRequested) return;
    CloseRequested = false;
    Window.CloseWindow();
}

void TGameController::NewGame() {
    TChessPosition position = Window.BoardPosition();
    position.Reset();
    Window.SetBoardPosition(position);
    Window.ClearLog();
    if (!Engine) return;
    try {
        Engine->NewGame();
    } catch (const std::exception& Error) {
        LeaveHardLevel(Error.what(), true);
    }
}

void TGameController::NewGameCommand() {
    if (Busy || InBox) return;
    NewGame();
    Settle();
}

void TGameController::ChooseLevel(bool Hard) {
    if (Busy || InBox) return;
    Window.SetHardLevel(Hard);
    if (Hard && !Engine) StartEngine();
    NewGame();
    Settle();
}

void TGameController::StartEngine() {
    try {
        Engine = EngineFactory ? EngineFactory() : nullptr;
        if (!Engine) throw std::runtime_error(Tr(NoEngineText));
    } catch (const std::exception& Error) {
        LeaveHardLevel(Error.what(), true);
        return;
    }
    Engine->OnFailed = [this](const std::string& Message) { EngineFailed(Message); };
    Engine->OnNotes = [this](const std::vector<std::string>& Notes) { EngineNotes(Notes); };
}

// The engine is not ended inside its own call: the news is handled from the event loop.
void TGameController::EngineFailed(const std::string& Message) {
    PendingFailure = Message;
    Window.CallLater([this] { Settle(); });
}

void TGameController::EngineNotes(const std::vector<std::string>& Notes) {
    PendingNotes.insert(PendingNotes.end(), Notes.begin(), Notes.end());
    Window.CallLater([this] { Settle(); });
}

void TGameController::LeaveHardLevel(const std::string& Reason, bool DropEngine) {
    if (DropEngine) ReleaseEngine();
    Window.SetHardLevel(false);
    PendingNotes.clear();
    Notice = Reason + "\n" + Tr(EasyLevelText);
}

bool TGameController::RequestClose() {
    if (!Busy && !InBox) return true;
    CloseRequested = true;
    if (Engine) Engine->CancelWait();
    return false;
}

void TGameController::ReleaseEngine() {
    Engine.reset();
}
