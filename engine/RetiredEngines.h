// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of the engine that have been told to quit and are let go without being waited for.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include <QObject>

#include "EngineRun.h"

// The runs of every driver that have been told to quit: each is kept until it ends, or is
// killed with its process group once its grace period is over, and then freed with what
// waits for its end. Nothing here waits: the ends come through the event loop, and the
// program's end ends what is left at once. On the window's thread only.
class TRetiredEngines {
  public:
    // The one set of the program.
    static TRetiredEngines& Instance();
    // Ends what is left, as EndAll.
    ~TRetiredEngines();
    TRetiredEngines(const TRetiredEngines&) = delete;
    TRetiredEngines& operator=(const TRetiredEngines&) = delete;

    // Takes Console, already told to quit, and kills it once Grace has passed unless it has
    // ended by then. Keep is released when the run is freed, after its end.
    void Retire(TEngineConsole Console, std::chrono::milliseconds Grace,
                std::shared_ptr<void> Keep = nullptr);
    // Kills every run still kept, at once, and frees them with what waits for them; for the
    // program's end.
    void EndAll();
    // How many runs are kept.
    std::size_t Count() const { return FRuns.size(); }

    // Called (from the event loop) when the last run kept has been freed.
    std::function<void()> OnAllEnded;

  private:
    TRetiredEngines() = default;

    // A kept run; its console goes first, so that what waits for its end follows it.
    struct TRun {
        std::uint64_t Id = 0;
        std::shared_ptr<void> Keep;
        TEngineConsole Console;
    };

    // Frees the run Id, if it is still kept (killing it if it runs).
    void Forget(std::uint64_t Id);

    // The context of the timers: they go with the set.
    QObject FTimers;
    std::list<TRun> FRuns;
    std::uint64_t FLastId = 0;
};
