// SPDX-License-Identifier: GPL-3.0-or-later
#include "RetiredEngine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

// The runs let go that the application object holds.
QList<TRetiredEngine*> Held() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return {};
    return application->findChildren<TRetiredEngine*>(Qt::FindDirectChildrenOnly);
}

} // namespace

TRetiredEngine::TRetiredEngine(TEngineConsole Console, std::shared_ptr<void> Keep)
    : QObject(QCoreApplication::instance()), FKeep(std::move(Keep)), FConsole(std::move(Console)) {
    // Replaces the former owner's handlers, so late output no longer reaches it.
    FConsole->OnReceiveOutput = [](TConsoleIO*, const std::string&) {};
    FConsole->OnReceiveError = [](TConsoleIO*, const std::string&) {};
    // A console is not to be freed inside its own handler.
    FConsole->OnProcessStatusChange = [this](TConsoleIO*, bool Running) {
        // Even a zero delay defers the deletion until the event loop runs again, after this
        // handler has returned.
        if (!Running) FreeLater(std::chrono::milliseconds(0));
    };
}

void TRetiredEngine::Retire(TEngineConsole Console, std::chrono::milliseconds Grace,
                            std::shared_ptr<void> Keep) {
    if (QCoreApplication::instance() == nullptr) return;
    (new TRetiredEngine(std::move(Console), std::move(Keep)))->FreeLater(Grace);
}

void TRetiredEngine::FreeLater(std::chrono::milliseconds Delay) {
    // The QPointer is null once the run is gone, and deleting null does nothing, so the grace
    // timer and the one set at the process's end may both fire.
    QTimer::singleShot(Delay, QCoreApplication::instance(),
                       [run = QPointer<TRetiredEngine>(this)] { delete run.data(); });
}

std::size_t TRetiredEngine::Count() {
    return std::size_t(Held().size());
}

void TRetiredEngine::EndAll() {
    // Held returns a separate list, so deleting the children does not disturb the iteration.
    for (TRetiredEngine* run : Held()) delete run;
}

void TRetiredEngine::LetAllEnd() {
    const QList<TRetiredEngine*> runs = Held();
    if (!runs.isEmpty()) {
        QEventLoop loop;
        auto left = runs.size();
        for (TRetiredEngine* run : runs)
            QObject::connect(run, &QObject::destroyed, &loop, [&loop, &left] {
                // With three runs held, the third destruction brings left to 0 and ends the loop.
                if (--left == 0) loop.quit();
            });
        // Needs no timer of its own: the one Retire started for each run bounds the wait.
        loop.exec();
    }
    // Runs remain if the loop ended early; it is destroyed by now along with its connections, so
    // these deletions no longer touch left.
    EndAll();
}
