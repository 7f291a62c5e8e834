// SPDX-License-Identifier: GPL-3.0-or-later
// A run of the engine that has been told to quit and is let go without being waited for.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include <QObject>

#include "EngineRun.h"

// One run let go: a child of the application object, which outlives every driver, until it
// ends, or until its grace period is over and it is killed with its process group; it is
// then freed with what waits for its end. Nothing here waits but LetAllEnd, at the program's
// end; without an application object a run let go is killed at once. On the window's thread
// only.
class TRetiredEngine : public QObject {
    Q_OBJECT

  public:
    // Takes Console, already told to quit, and kills it once Grace has passed unless it has
    // ended by then. Keep is released when the run is freed, after its end.
    static void Retire(TEngineConsole Console, std::chrono::milliseconds Grace,
                       std::shared_ptr<void> Keep = nullptr);
    // How many runs let go are still held.
    static std::size_t Count();
    // Kills every run still held, at once, and frees them with what waits for them.
    static void EndAll();
    // Lets every run held end on its own, each for its grace period at most (it is killed
    // then), and ends what is left; at once when there is none. For the program's end.
    static void LetAllEnd();

  private:
    TRetiredEngine(TEngineConsole Console, std::shared_ptr<void> Keep);
    // Frees the run (killing it if it runs) from the event loop, unless it is gone by then.
    void FreeLater(std::chrono::milliseconds Delay);

    // Declared first so that it is released after the console.
    std::shared_ptr<void> FKeep;
    TEngineConsole FConsole;
};
