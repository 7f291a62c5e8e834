// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the running game: from start to the first painted board, the wake-ups and CPU
// of the idle game at the start position and after ten moves, from the user's drop to the
// reply on the board at the easy level, and resident memory after ten moves.
// Run from the build folder: bench/app/app_bench [idle seconds, default 10] (headless unless
// QT_QPA_PLATFORM is set; under X: xvfb-run -a env QT_QPA_PLATFORM=xcb bench/app/app_bench).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMetaEnum>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "BoardControl.h"
#include "ChessThinker2.h"
#include "MainForm.h"
#include "MainFormParts.h"
#include "Statistics.h"
#include "WindowPlay.h"

namespace {

// Notes when Watched first gets a paint event, and when the one after it has been handled.
class TPaintWatch : public QObject {
  public:
    bool Painted = false;
    qint64 PaintedAt = 0;

    TPaintWatch(QObject* Watched, const QElapsedTimer& AClock) : FClock(AClock) {
        Watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            QTimer::singleShot(0, this, [this] {
                PaintedAt = FClock.nsecsElapsed();
                Painted = true;
            });
        }
        return false;
    }

  private:
    const QElapsedTimer& FClock;
    bool FSeen = false;
};

// Counts the events that reach objects on the window's thread, by kind and receiver.
class TEventCensus : public QObject {
  public:
    std::map<std::string, int> Counts;

    TEventCensus() { QCoreApplication::instance()->installEventFilter(this); }
    ~TEventCensus() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        const char* kind = QMetaEnum::fromType<QEvent::Type>().valueToKey(Event->type());
        const QString name = Watched->objectName();
        ++Counts[std::string(kind ? kind : "event") + " to " + Watched->metaObject()->className() +
                 (name.isEmpty() ? "" : " " + name.toStdString())];
        return false;
    }
};

// Context switches and CPU time so far: of the whole process and of the window's thread.
struct TUsage {
    long Switches = 0, ThreadSwitches = 0;
    double CpuMs = 0;

    static TUsage Now() {
        rusage self{}, thread{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_THREAD, &thread);
        TUsage usage;
        usage.Switches = self.ru_nvcsw + self.ru_nivcsw;
        usage.ThreadSwitches = thread.ru_nvcsw + thread.ru_nivcsw;
        usage.CpuMs = (self.ru_utime.tv_sec + self.ru_stime.tv_sec) * 1e3 +
                      (self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e3;
        return usage;
    }
};

// Runs the message loop for Milliseconds; its only timer is the one that ends it.
void RunLoop(int Milliseconds) {
    QEventLoop loop;
    QTimer end;
    end.setTimerType(Qt::PreciseTimer);
    end.setSingleShot(true);
    end.setObjectName(QStringLiteral("bench end"));
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(Milliseconds);
    loop.exec();
}

// Lets the idle game run its message loop for Seconds, once the last repaint has settled
// (half a second), and prints the context switches, the CPU time and every event meanwhile;
// the loop's own end is one wake-up and one timer event.
void MeasureIdle(const char* Where, int Seconds) {
    RunLoop(500);
    TEventCensus census;
    const TUsage before = TUsage::Now();
    RunLoop(Seconds * 1000);
    const TUsage after = TUsage::Now();
    std::printf("idle %d s %s: %ld context switches (window's thread %ld), CPU %.1f ms\n", Seconds,
                Where, after.Switches - before.Switches,
                after.ThreadSwitches - before.ThreadSwitches, after.CpuMs - before.CpuMs);
    for (const auto& [event, count] : census.Counts)
        std::printf("  %s: %d\n", event.c_str(), count);
}

// A value of /proc/self/status in MB, such as VmRSS.
double StatusMegabytes(const char* Key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(Key))
            return line.mid(qstrlen(Key) + 1).trimmed().split(' ')[0].toDouble() / 1024;
    return -1;
}

double Ms(qint64 Nanoseconds) {
    return Nanoseconds / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    TMainForm window({.MessageBox = [](const QString&) {}});
    TPaintWatch paint(BoardOf(window), clock);
    window.show();
    while (!paint.Painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("start to first painted board: %.1f ms\n", Ms(paint.PaintedAt));
    MeasureIdle("at the start position", idleSeconds);

    TTickWatch ticks(TimerOf(window), clock);
    std::vector<double> total, reply;
    for (int i = 0; i < 10; ++i) {
        const TChessMove move = WhiteMove(BoardOf(window)->Position());
        if (move.FromX < 0) break;
        // The user's drops fall anywhere between two ticks: spread them over the period.
        QTest::qWait(i * 10);
        Drag(*BoardOf(window), move);
        if (!BoardOf(window)->ComputerToMove())
            return std::fprintf(stderr, "move %d refused\n", i), 1;
        const qint64 dropped = clock.nsecsElapsed();
        while (BoardOf(window)->ComputerToMove())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 done = clock.nsecsElapsed();
        total.push_back(Ms(done - dropped));
        reply.push_back(Ms(done - ticks.LastTick));
    }
    std::printf("drop to reply on the board, easy level, %zu moves at spread times between two "
                "ticks: mean %.1f ms, max %.1f ms\n",
                total.size(), Mean(total), *std::max_element(total.begin(), total.end()));
    std::printf("  of which the reply after the tick: mean %.1f ms, max %.1f ms\n", Mean(reply),
                *std::max_element(reply.begin(), reply.end()));
    MeasureIdle("after ten moves", idleSeconds);
    std::printf("resident memory after %zu moves: %.1f MB (peak %.1f MB)\n", total.size(),
                StatusMegabytes("VmRSS:"), StatusMegabytes("VmHWM:"));
    return 0;
}
