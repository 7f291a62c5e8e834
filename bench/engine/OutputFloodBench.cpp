// SPDX-License-Identifier: GPL-3.0-or-later
// The game's share of a core while its engine floods it with output between moves: an
// engine at crafty/crafty answers the first move, then writes lines to its standard output
// (or error) as fast as the pipe takes them, while the game only handles its events.
// Run from anywhere: bench/engine/output_flood_bench [seconds [stdout|stderr]]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CraftyThinker.h"
#include "RetiredEngine.h"

namespace {

// The engine: answers e2e4 with e7e5, then floods Stream (1: output, 2: error).
std::string FloodingEngine(int Stream) {
    return "#!/bin/sh\n"
           "while IFS= read -r line; do case \"$line\" in\n"
           "  e2e4*) printf 'Black(1): e7e5\\n'; exec yes "
           "'         17     1.28/3.00     2/22*  2. ... Ng8f6   (2.4Mnps)' >&" +
           std::to_string(Stream) +
           ";;\n"
           "esac; done\n";
}

// The process's processor time so far, all threads, in seconds.
double ProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const std::string stream = argc > 2 ? argv[2] : "stdout";
    QTemporaryDir folder;
    if (!folder.isValid() || ::chdir(folder.path().toLocal8Bit().constData()) != 0) return 1;
    ::mkdir("crafty", 0755);
    std::ofstream("crafty/crafty") << FloodingEngine(stream == "stderr" ? 2 : 1);
    ::chmod("crafty/crafty", 0755);
    double share = 0;
    {
        TCraftyThinker engine;
        engine.SetQuitWait(std::chrono::milliseconds(100));
        engine.NewGame();
        engine.SendMove(TChessMove{4, 1, 4, 3, 0});
        TChessMove reply;
        if (!engine.ReadReply(TChessPosition(), reply)) return 1;
        const double before = ProcessorSeconds();
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        share = (ProcessorSeconds() - before) / (double(clock.nsecsElapsed()) / 1e9);
    }
    TRetiredEngine::EndAll();
    std::printf("flood on %s for %.1f s between moves: the game used %.1f %% of a core\n",
                stream.c_str(), seconds, share * 100);
    return 0;
}
