// SPDX-License-Identifier: GPL-3.0-or-later
// What the engines' sandbox costs at the start of the hard level: the time from choosing
// "Сложный (Crafty)" (the engine bridge at crafty/crafty, playing through Stockfish) to the
// engine's first reply on the board, with the engine in its sandbox and without it (bwrap
// taken off PATH), side by side: each run is a fresh program, the two kinds in turn. Also
// the one probe of the sandbox that the program makes at its start.
// Run from the build folder: bench/engine/sandbox_start_bench [runs of each]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BoardControl.h"
#include "CraftyThinker.h"
#include "MainForm.h"
#include "MainFormParts.h"
#include "ProcessScan.h"
#include "Sandbox.h"
#include "Statistics.h"
#include "WindowPlay.h"

namespace {

// The engine's move time for the first reply, the same in both kinds of run.
const char MoveTime[] = "st 0.05";

// One run in this program: chooses the hard level, drops E2-E4 at once and prints the
// milliseconds until the reply is on the board, and whether the engine was sandboxed.
int RunOnce(int Argc, char* Argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(Argc, Argv);
    QTemporaryDir folder;
    QFile::link(QStringLiteral(CHESS_BUILD_DIR "/crafty"),
                folder.filePath(QStringLiteral("crafty")));
    QDir::setCurrent(folder.path());
    QStringList boxes;
    TMainForm window({.EngineFactory =
                          [] {
                              TCraftySettings settings;
                              for (std::string& line : settings.Setup)
                                  if (line.rfind("st ", 0) == 0) line = MoveTime;
                              return std::make_unique<TCraftyThinker>(settings);
                          },
                      .MessageBox = [&](const QString& Text) { boxes << Text; }});
    window.show();
    QElapsedTimer clock;
    clock.start();
    window.findChild<QAction*>(QStringLiteral("miLvlHard"))->trigger();
    Drag(*BoardOf(window), WhiteMove(BoardOf(window)->Position()));
    while (BoardOf(window)->ComputerToMove() && boxes.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = clock.nsecsElapsed() * 1e-6;
    if (!boxes.isEmpty()) return std::fprintf(stderr, "%s\n", qPrintable(boxes.join('\n'))), 1;
    std::printf("%.3f %d\n", ms, EngineSandbox().Available() ? 1 : 0);
    return 0;
}

// The time and the sandbox's presence of one run of this program with PATH set to Path.
bool RunChild(const std::string& Self, const std::string& Path, double& Ms, bool& Sandboxed) {
    const std::string command = "env 'PATH=" + Path + "' '" + Self + "' --once 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    int sandboxed = -1;
    const int read = std::fscanf(pipe, "%lf %d", &Ms, &sandboxed);
    const int status = ::pclose(pipe);
    Sandboxed = sandboxed == 1;
    return read == 2 && status == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::string(argv[1]) == "--once") return RunOnce(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!QFile::exists(QStringLiteral(CHESS_BUILD_DIR "/crafty/crafty")))
        return std::fprintf(stderr, "the engine bridge crafty/crafty is not built\n"), 1;
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    const char* path = std::getenv("PATH");
    const std::string withBwrap = path != nullptr ? path : "/usr/bin:/bin";
    const TPathWithout withoutBwrap("bwrap");
    std::vector<double> inSandbox, without;
    for (int i = 0; i < runs; ++i) {
        double ms = 0;
        bool sandboxed = false;
        if (!RunChild(self, withBwrap, ms, sandboxed) || !sandboxed)
            return std::fprintf(stderr, "run %d: the engine did not play in its sandbox\n", i), 1;
        inSandbox.push_back(ms);
        if (!RunChild(self, withoutBwrap.Path(), ms, sandboxed) || sandboxed)
            return std::fprintf(stderr, "run %d: the engine did not play without it\n", i), 1;
        without.push_back(ms);
    }
    std::printf("choosing the hard level to the engine's first reply (%s), %d runs of each:\n",
                MoveTime, runs);
    std::printf("  %-16s median %7.1f ms  mean %7.1f ms\n", "in the sandbox", Median(inSandbox),
                Mean(inSandbox));
    std::printf("  %-16s median %7.1f ms  mean %7.1f ms\n", "without it", Median(without),
                Mean(without));
    std::vector<double> probes;
    const char* home = std::getenv("HOME");
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        ProbeSandbox(withBwrap, home != nullptr ? home : "");
        probes.push_back(clock.nsecsElapsed() * 1e-6);
    }
    std::printf("  %-16s median %7.1f ms  (once, when the program starts)\n", "the probe",
                Median(probes));
    const double more = Median(inSandbox) - Median(without);
    std::printf("  the sandbox costs %.1f ms (median), the bound is 20 ms: %s\n", more,
                more <= 20 ? "within" : "OVER");
    return more <= 20 ? 0 : 2;
}
