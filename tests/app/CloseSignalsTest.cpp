// SPDX-License-Identifier: GPL-3.0-or-later
// The system's requests to end, taken from the event loop, and ending the program when the
// loop has not taken one for longer than the patience. Each case runs in a child process,
// as a signal may end it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>

#include "CloseSignals.h"

namespace {

using namespace std::chrono_literals;

// One step of a case: raise a signal, pause without running the event loop, or run it.
struct TStep {
    enum class TAction { Raise, Pause, Run } Kind;
    int Signal = 0;
    std::chrono::milliseconds For{0};
};

struct TSignalCase {
    const char* Name;
    std::vector<TStep> Steps;
    // The signal that ends the child, or 0 when it ends by itself having had Delivered.
    int EndedBy;
    int Delivered;
};

void PrintTo(const TSignalCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

constexpr auto Patience = 300ms;

// Runs the steps in a child with a patience of 300 ms; the child's wait status. A child
// that lives through them exits with the number of signals delivered to OnSignal.
int RunInChild(const std::vector<TStep>& Steps) {
    const pid_t child = ::fork();
    if (child == 0) {
        int argc = 1;
        char name[] = "close_signals_test";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        int delivered = 0;
        {
            const TCloseSignals handlers([&](int) { ++delivered; }, nullptr, Patience);
            for (const TStep& step : Steps) {
                if (step.Kind == TStep::TAction::Raise) ::raise(step.Signal);
                if (step.Kind == TStep::TAction::Pause) std::this_thread::sleep_for(step.For);
                if (step.Kind == TStep::TAction::Run) {
                    const auto until = std::chrono::steady_clock::now() + step.For;
                    while (std::chrono::steady_clock::now() < until)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                }
            }
        }
        ::_exit(delivered);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return status;
}

class CloseSignalsTest : public ::testing::TestWithParam<TSignalCase> {};

// Signals the loop takes in time reach OnSignal, however far apart; a second signal while
// the first has waited past the patience ends the program by the signal itself.
TEST_P(CloseSignalsTest, TheLoopTakesThemOrAStuckLoopEndsTheProgram) {
    const TSignalCase& c = GetParam();
    const int status = RunInChild(c.Steps);
    if (c.EndedBy != 0) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.EndedBy) << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.Delivered);
    }
}

const TStep Term{TStep::TAction::Raise, SIGTERM};
const TStep Hup{TStep::TAction::Raise, SIGHUP};
const TStep Run{TStep::TAction::Run, 0, 100ms};
const TStep Short{TStep::TAction::Pause, 0, 50ms};
const TStep Long{TStep::TAction::Pause, 0, 400ms};

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseSignalsTest,
    ::testing::Values(
        TSignalCase{"OneTaken", {Term, Run}, 0, 1},
        TSignalCase{"TakenFarApart", {Term, Run, Long, Term, Run}, 0, 2},
        TSignalCase{"SecondSoonAfterAStuckFirst", {Term, Short, Hup, Run}, 0, 2},
        TSignalCase{"SecondLongAfterAStuckFirst", {Term, Long, Term, Run}, SIGTERM, 0},
        TSignalCase{"HangUpAfterAStuckFirst", {Term, Long, Hup, Run}, SIGHUP, 0},
        TSignalCase{"StuckButTakenBeforeTheSecond", {Term, Long, Run, Term, Run}, 0, 2}),
    [](const ::testing::TestParamInfo<TSignalCase>& Info) { return std::string(Info.param.Name); });

} // namespace
