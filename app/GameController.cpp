// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameController.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "ChessThinker.h"
#include "ChessThinker2.h"

namespace {

const std::string DrawText = "Ничья.";
const std::string WhiteWinsText = "Белые выиграли.";
const std::string BlackWinsText = "Чёрные выиграли.";
const std::string IllegalReplyText =
    "Шахматная программа ответила ходом, который не допускают правила.";
const std::string NoEngineText = "Шахматная программа недоступна.";
const std::string EasyLevelText = "Игра продолжается на уровне «Простой (Tervix)».";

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
    if (!Window.ComputerToMove() || Busy) return;
    SetBusy(true);
    ComputerReply();
    Window.ClearLastMove();
    ShowPendingMessages();
    SetBusy(false);
    if (!CloseRequested) return;
    CloseRequested = false;
    Window.CloseWindow();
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
        GameOverText = DrawText;
        return;
    }
    if (analyser.IsCheckmate()) {
        GameOverText = WhiteWinsText;
        return;
    }
    TChessMove reply{};
    const bool hard = Window.HardLevel() && Engine;
    if (!hard || !EngineReply(user, analyser, reply)) reply = EasyReply();
    const TChessMove shown = TChessPosition::MirrorMove(reply);
    Window.AppendLog(TChessPosition::MoveToText(user) + " " + TChessPosition::MoveToText(shown));
    analyser.Position.MakeMove(reply);
    analyser.Position.Flip();
    Window.SetBoardPosition(analyser.Position);
    if (analyser.IsDraw())
        GameOverText = DrawText;
    else if (analyser.IsCheckmate())
        GameOverText = BlackWinsText;
}

bool TGameController::EngineReply(const TChessMove& User, TChessThinker& Analyser,
                                  TChessMove& Reply) {
    try {
        Engine->SendMove(User);
        Engine->ReadReply(Window.BoardPosition(), Reply);
    } catch (const std::exception& Error) {
        LeaveHardLevel(Error.what(), true);
        return false;
    }
    if (IsLegalReply(Analyser, Reply)) return true;
    LeaveHardLevel(IllegalReplyText, false);
    return false;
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
    Window.ShowMessage(Text);
}

void TGameController::ShowPendingMessages() {
    for (std::string* text : {&Notice, &GameOverText}) {
        const std::string taken = std::exchange(*text, std::string());
        if (!taken.empty() && !CloseRequested) ShowMessageText(taken);
    }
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
    if (Thinking()) return;
    NewGame();
    ShowPendingMessages();
}

void TGameController::ChooseLevel(bool Hard) {
    if (Thinking()) return;
    Window.SetHardLevel(Hard);
    if (Hard && !Engine) StartEngine();
    NewGame();
    ShowPendingMessages();
}

void TGameController::StartEngine() {
    try {
        Engine = EngineFactory ? EngineFactory() : nullptr;
        if (!Engine) throw std::runtime_error(NoEngineText);
    } catch (const std::exception& Error) {
        LeaveHardLevel(Error.what(), true);
    }
}

void TGameController::LeaveHardLevel(const std::string& Reason, bool DropEngine) {
    if (DropEngine) ReleaseEngine();
    Window.SetHardLevel(false);
    Notice = Reason + "\n" + EasyLevelText;
}

bool TGameController::RequestClose() {
    if (!Thinking()) return true;
    CloseRequested = true;
    return false;
}

void TGameController::ReleaseEngine() {
    Engine.reset();
}
