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

void TRetiredEngines::Retire(std::unique_ptr<TEngineChannel> Channel,
                             std::chrono::milliseconds Grace, std::shared_ptr<void> Keep) {
    const std::uint64_t Id = ++FLastId;
    Channel->OnOutput = [](const std::string&) {};
    Channel->OnError = [](const std::string&) {};
    // A channel is not to be freed inside its own handler.
    Channel->OnEnded = [this, Id] { QTimer::singleShot(0, &FTimers, [this, Id] { Forget(Id); }); };
    FRuns.push_back(TRun{Id, std::move(Keep), std::move(Channel)});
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
