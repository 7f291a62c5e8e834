// SPDX-License-Identifier: GPL-3.0-or-later
// From a move on the board to its notice at the accessibility layer (the announcer's event,
// which Qt's bridge turns into the bus's signal): White's move typed with Enter, and the easy
// level's reply, in the real window, offscreen. Goal: at most 50 ms each.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <algorithm>

#include "Announcer.h"
#include "BoardControl.h"
#include "MainForm.h"
#include "MainFormParts.h"

#include <benchmark/benchmark.h>

namespace {

// When the board last changed a cell's name (a move shown on it) and when the announcer
// last said something, in nanoseconds of one clock.
QElapsedTimer Clock;
qint64 BoardChangedAt = -1, NoticeAt = -1;

void Watch(QAccessibleEvent* Event) {
    if (Event->type() == QAccessible::NameChanged && qobject_cast<TBoardControl*>(Event->object()))
        BoardChangedAt = Clock.nsecsElapsed();
    if (Event->type() == QAccessible::ObjectShow && qobject_cast<TAnnouncer*>(Event->object()))
        NoticeAt = Clock.nsecsElapsed();
}

// Types Text on Board, then Enter.
void Type(TBoardControl& Board, const QString& Text) {
    for (const QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&Board, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&Board, &enter);
}

// Runs the event loop until Done, at most five seconds.
template <class TDone> void Until(TDone Done) {
    QElapsedTimer waited;
    waited.start();
    while (!Done() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// One move and its reply a game: the time from each on the board to its notice.
void BmMoveToNotice(benchmark::State& State) {
    TMainForm window({.MessageBox = [](const QString&) {}});
    window.show();
    double whiteWorst = 0, replyWorst = 0;
    for (auto _ : State) {
        State.PauseTiming();
        window.findChild<QAction*>(QStringLiteral("N6"))->trigger();
        BoardChangedAt = NoticeAt = -1;
        State.ResumeTiming();
        Type(*BoardOf(window), QStringLiteral("e2e4"));
        const double white = (NoticeAt - BoardChangedAt) / 1e6;
        const qint64 whiteNotice = NoticeAt;
        Until([&] { return !BoardOf(window)->ComputerToMove() && NoticeAt != whiteNotice; });
        const double reply = (NoticeAt - BoardChangedAt) / 1e6;
        if (BoardChangedAt < 0 || NoticeAt < BoardChangedAt) {
            State.SkipWithError("no notice after the move");
            break;
        }
        whiteWorst = std::max(whiteWorst, white);
        replyWorst = std::max(replyWorst, reply);
    }
    State.counters["white_notice_ms_worst"] = whiteWorst;
    State.counters["reply_notice_ms_worst"] = replyWorst;
}
BENCHMARK(BmMoveToNotice)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock.start();
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform) return 1;
    QAccessible::installUpdateHandler(Watch);
    platform->setActive(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
