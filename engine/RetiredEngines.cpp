// SPDX-License-Identifier: GPL-3.0-or-later
#include "RetiredEngines.h"

#include <QTimer>

TRetiredEngines& TRetiredEngines::Instance() {
    static TRetiredEngines Engines;
    return Engines;
}

TRetiredEngines::~TRetiredEngines() {
    EndAll();
}

void TRetiredEngines::Retire(TEngineConsole Console, std::chrono::milliseconds Grace,
                             std::shared_ptr<void> Keep) {
    const std::uint64_t Id = ++FLastId;
    Console->OnReceiveOutput = [](TConsoleIO*, const std::string&) {};
    Console->OnReceiveError = [](TConsoleIO*, const std::string&) {};
    // A console is not to be freed inside its own handler.
    Console->OnProcessStatusChange = [this, Id](TConsoleIO*, bool Running) {
        if (!Running) QTimer::singleShot(0, &FTimers, [this, Id] { Forget(Id); });
    };
    FRuns.push_back(TRun{Id, std::move(Keep), std::move(Console)});
    QTimer::singleShot(Grace, &FTimers, [this, Id] { Forget(Id); });
}

void TRetiredEngines::EndAll() {
    // Freeing a run may release the last hold on a clean-up that must follow its end.
    std::list<TRun> Runs = std::move(FRuns);
    FRuns.clear();
    Runs.clear();
}

void TRetiredEngines::Forget(std::uint64_t Id) {
    {
        std::list<TRun> Gone;
        for (auto Run = FRuns.begin(); Run != FRuns.end(); ++Run)
            if (Run->Id == Id) {
                Gone.splice(Gone.begin(), FRuns, Run);
                break;
            }
        if (Gone.empty()) return;
    }
    if (FRuns.empty() && OnAllEnded) OnAllEnded();
}
