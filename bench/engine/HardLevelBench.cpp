// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's overhead: from the user's drop to the engine's reply on the board, less
// the engine's own move time ("st"), through the real window with the engine bridge at
// crafty/crafty (which plays through Stockfish). Each drop is split into the wait for the
// window's next tick, the controller's work before the engine is asked, the engine's turn
// (the driver's send and wait, the bridge and the engine) and the rest of the tick.
// The first drop comes 1.5 s after the level is chosen, when the engine has loaded.
// Run from the build folder: bench/engine/hard_level_bench [moves [seconds a move]]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BoardControl.h"
#include "ChessThinker2.h"
#include "CraftyThinker.h"
#include "MainForm.h"
#include "MainFormParts.h"
#include "Statistics.h"
#include "WindowPlay.h"

namespace {

// When each part of the engine's turn began and ended.
struct TTurnClock {
    qint64 Asked = 0;
    qint64 Answered = 0;
};

// The real engine with the times of its turn noted.
class TTimedOpponent : public THardOpponent {
  public:
    TTimedOpponent(const QElapsedTimer& AClock, TTurnClock& ATurn, const std::string& MoveTime)
        : FClock(AClock), FTurn(ATurn), FCrafty(WithMoveTime(MoveTime)) {}
    void NewGame() override { FCrafty.NewGame(); }
    void SendMove(TChessMove Move) override {
        FTurn.Asked = FClock.nsecsElapsed();
        FCrafty.SendMove(Move);
    }
    bool ReadReply(const TChessPosition& Position, TChessMove& Move) override {
        const bool outcome = FCrafty.ReadReply(Position, Move);
        FTurn.Answered = FClock.nsecsElapsed();
        return outcome;
    }
    void CancelWait() override { FCrafty.CancelWait(); }

  private:
    // The default set-up with the move time "st <Seconds>".
    static TCraftySettings WithMoveTime(const std::string& Seconds) {
        TCraftySettings settings;
        for (std::string& line : settings.Setup)
            if (line.rfind("st ", 0) == 0) line = "st " + Seconds;
        return settings;
    }

    const QElapsedTimer& FClock;
    TTurnClock& FTurn;
    TCraftyThinker FCrafty;
};

double Max(const std::vector<double>& Values) {
    return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int moves = argc > 1 ? std::max(1, atoi(argv[1])) : 8;
    const std::string seconds = argc > 2 ? argv[2] : "1";
    const double moveTimeMs = std::stod(seconds) * 1000;
    if (!QFile::exists(QStringLiteral(CHESS_BUILD_DIR "/crafty/crafty")))
        return std::fprintf(stderr, "the engine bridge crafty/crafty is not built\n"), 1;
    QTemporaryDir folder;
    QFile::link(QStringLiteral(CHESS_BUILD_DIR "/crafty"),
                folder.filePath(QStringLiteral("crafty")));
    QDir::setCurrent(folder.path());

    QElapsedTimer clock;
    clock.start();
    TTurnClock turn;
    QStringList boxes;
    TMainForm window(
        {.EngineFactory = [&] { return std::make_unique<TTimedOpponent>(clock, turn, seconds); },
         .MessageBox = [&](const QString& Text) { boxes << Text; }});
    window.show();
    window.findChild<QAction*>(QStringLiteral("miLvlHard"))->trigger();
    if (!boxes.isEmpty()) return std::fprintf(stderr, "%s\n", qPrintable(boxes.join('\n'))), 1;
    TTickWatch ticks(TimerOf(window), clock);
    // The engine loads while the user looks at the board; the first drop comes later.
    QTest::qWait(1500);

    std::vector<double> overhead, toTick, beforeAsk, engineOver, afterAnswer;
    for (int i = 0; i < moves; ++i) {
        const TChessMove move = WhiteMove(BoardOf(window)->Position());
        if (move.FromX < 0) break;
        // The drops fall anywhere between two ticks: spread them over the period.
        QTest::qWait(100 + (i * 37) % 100);
        Drag(*BoardOf(window), move);
        if (!BoardOf(window)->ComputerToMove())
            return std::fprintf(stderr, "move %d refused\n", i), 1;
        const qint64 dropped = clock.nsecsElapsed();
        while (BoardOf(window)->ComputerToMove())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 done = clock.nsecsElapsed();
        if (!boxes.isEmpty()) return std::fprintf(stderr, "%s\n", qPrintable(boxes.join('\n'))), 1;
        const double ms = 1e-6;
        overhead.push_back((done - dropped) * ms - moveTimeMs);
        // The tick that ran the reply is the last one before the engine was asked.
        const qint64 tick = std::min(ticks.LastTick, turn.Asked);
        toTick.push_back((tick - dropped) * ms);
        beforeAsk.push_back((turn.Asked - tick) * ms);
        engineOver.push_back((turn.Answered - turn.Asked) * ms - moveTimeMs);
        afterAnswer.push_back((done - turn.Answered) * ms);
    }
    std::printf("hard level, bridge with st %s, %zu moves; ms, mean / max\n", seconds.c_str(),
                overhead.size());
    std::printf("  overhead of each move:");
    for (const double v : overhead) std::printf(" %.0f", v);
    std::printf("\n");
    std::printf("  overhead, drop to reply on the board less the move time: %.1f / %.1f\n",
                Mean(overhead), Max(overhead));
    std::printf("    drop to the window's tick (the 100 ms timer):        %.1f / %.1f\n",
                Mean(toTick), Max(toTick));
    std::printf("    tick to the move sent:                                %.1f / %.1f\n",
                Mean(beforeAsk), Max(beforeAsk));
    std::printf("    move sent to answer read, less the move time:         %.1f / %.1f\n",
                Mean(engineOver), Max(engineOver));
    std::printf("    answer read to reply on the board:                    %.1f / %.1f\n",
                Mean(afterAnswer), Max(afterAnswer));
    return 0;
}
