// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: board, move log, advert strip, menus and the game controller.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "BoardKeys.h"
#include "GameController.h"
#include "GameWindow.h"
#include "MainFormServices.h"

class QTimer;
class TAnnouncer;
class TBoardControl;

namespace Ui {
class TMainForm;
}

// The program's one lasting window. It owns the board, the timer of the turn hand-off and
// the game controller (which keeps the engine); the board fills the area the log panel
// and the advert strip leave. The timer is set only while a tick has work to do, for the
// next point of the 100 ms grid that FormCreate starts, so that an idle game never wakes.
class TMainForm : public QMainWindow, private TGameWindow {
    Q_OBJECT
  public:
    // Builds the window from its layout with Services (the window's own where they are
    // empty) and runs FormCreate.
    explicit TMainForm(TMainFormServices Services = {}, QWidget* Parent = nullptr);
    // Runs FormDestroy.
    ~TMainForm() override;

  protected:
    // Closes now, ending the engine, or hides the window until the controller closes it.
    void closeEvent(QCloseEvent* Event) override;
    // A left click on the advert strip opens the maker's site.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private slots:
    // Opens the maker's site.
    void pnADClick();
    // "Выйти": closes the window, which ends the program.
    void N2Click();
    // "Новая": a new game, unless the computer is thinking.
    void N6Click();
    // Shows the log panel exactly while "Список ходов" has its check mark.
    void aMoveListExecute();
    // Shows a new About box modally.
    void aAboutExecute();
    // The marble skin.
    void Alexa1Click();
    // The wood skin.
    void oboe1Click();
    // A tick of the grid: the controller's turn hand-off, then the next tick if one is wanted.
    void TimerTimer();
    // Sets the timer for the next tick of the grid when the controller wants one and none
    // is set; stops it when none is wanted.
    void ArmTimer();
    // The hard level, its engine made on first choice, and a new game.
    void miLvlHardClick();
    // The easy level and a new game.
    void miLvlEasyClick();

  private:
    // The board, object name "Board".
    TBoardControl* FBoard = nullptr;
    // Speaks to screen readers: every move, a new game, what the board's keys say; object
    // name "Announcer".
    TAnnouncer* FAnnouncer = nullptr;
    // Single shot, aimed at the next tick of the grid; inactive while nothing is to do;
    // object name "Timer".
    QTimer* FTimer = nullptr;
    TGameController FController;
    std::unique_ptr<Ui::TMainForm> ui;
    TMainFormServices::TMessageBox FMessageBox;
    // True when the hard level could be chosen: its engine program was found at start-up.
    bool FEngineFound = false;
    // The hard level's engine program, found at start-up; empty when none was.
    std::string FEngineProgram;
    // The level whose mark miLvlHard shows; the actions flip their marks on their own.
    bool FHardSelected = false;
    // The level the last new game was announced at.
    bool FAnnouncedHard = false;
    // The notices of the last two moves, the older first.
    QStringList FMoveNotices;
    // How the game ended ("мат, белые выиграли"); empty while it goes on.
    QString FGameEnd;
    // Time since the grid of ticks began; invalid until FormCreate.
    QElapsedTimer FTickGrid;

    // Board, new game, the tick grid started, hard level enabled when its engine is found.
    void FormCreate();
    // Looks for the engine program and offers the hard level, or says why it cannot.
    void FindEngine();
    // The hard level's engine, started.
    std::unique_ptr<THardOpponent> MakeEngine();
    // Engine ended, timer off, board freed.
    void FormDestroy();
    // Connects the menu items and actions to their handlers.
    void ConnectHandlers();
    // Names the log and the advert for screen readers, makes the log readable line by line
    // with the keys, puts the board first in the focus chain (board, log) and gives it the
    // focus, and makes the announcer.
    void SetUpAccessibility();
    // Has screen readers speak a move's notice, kept for the key l, and keeps how the game
    // ended, if it did.
    void AnnounceMove(const QString& Notice, const QString& End);
    // Speaks White's move that the board has just made, and arms the timer for the reply.
    void AnnounceUserMove();
    // Answers the board's keys l (the last two moves) and s (the game's state).
    void AnswerBoard(TBoardCommand Command);
    // The state of the game for the key s: whose move, check, the level; or how it ended.
    QString GameState() const;
    // Has screen readers hear that a new game has begun, with its level when that changed.
    void AnnounceNewGame();
    // The modal "Шахматы" box with Text and an OK button.
    void DefaultMessageBox(const QString& Text);
    // Text as a message box shows it: whole, or shortened when it has too many lines.
    static QString ShortenedText(const QString& Text);

    // The controller's services (see TGameWindow).
    void SetBoardBusy(bool Busy) override;
    const TChessPosition& BoardPosition() const override;
    void SetBoardPosition(const TChessPosition& Position) override;
    TChessMove BoardLastMove() const override;
    bool ComputerToMove() const override;
    void ClearLastMove() override;
    void ReplyMade(const TChessPosition& Before, const TChessMove& Move) override;
    void AppendLog(const std::string& Line) override;
    void ClearLog() override;
    void ShowMessage(const std::string& Text) override;
    bool HardLevel() const override;
    void SetHardLevel(bool Hard) override;
    void CloseWindow() override;
    void CallLater(std::function<void()> Call) override;
};
