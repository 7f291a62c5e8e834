// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's one wait: woken by news, bounded by its deadline, cancelled on request and by
// the application's quit, and never spinning.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QTimer>

#include "ReplyWait.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

struct TWaitCase {
    const char* Name;
    // What happens 20 ms into the wait (the wait and a flag the condition reads).
    std::function<void(TReplyWait&, bool&)> Meanwhile;
    TWaitOutcome Outcome;
};

void PrintTo(const TWaitCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ReplyWaitTest : public ::testing::TestWithParam<TWaitCase> {};

// The condition is looked at once at the start and once for each wake, never in a loop
// of its own; a wait ended by the application's quit (inside its event loop) ends at once.
TEST_P(ReplyWaitTest, EndsAsItShouldAndLooksOnlyWhenWoken) {
    TReplyWait wait;
    bool ready = false;
    int looks = 0;
    TWaitOutcome outcome = TWaitOutcome::Done;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [&] { GetParam().Meanwhile(wait, ready); });
        outcome = wait.Run(
            [&] {
                ++looks;
                return ready;
            },
            steady_clock::now() + 200ms);
        EXPECT_FALSE(wait.Active());
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_EQ(outcome, GetParam().Outcome);
    EXPECT_LE(looks, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyWaitTest,
    ::testing::Values(TWaitCase{"Woken",
                                [](TReplyWait& Wait, bool& Ready) { Ready = true, Wait.Wake(); },
                                TWaitOutcome::Done},
                      TWaitCase{"Deadline", [](TReplyWait&, bool&) {}, TWaitOutcome::TimedOut},
                      TWaitCase{"Cancelled", [](TReplyWait& Wait, bool&) { Wait.Cancel(); },
                                TWaitOutcome::Cancelled},
                      TWaitCase{"Quit", [](TReplyWait&, bool&) { QCoreApplication::quit(); },
                                TWaitOutcome::Cancelled}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Once the application has been told to quit, its event loops no longer run: a wait begun
// then ends as cancelled at once, rather than spinning to its deadline.
TEST(ReplyWaitQuitTest, AWaitBegunWhileTheApplicationQuitsEndsAtOnce) {
    TReplyWait wait;
    int looks = 0;
    TWaitOutcome outcome = TWaitOutcome::Done;
    QTimer::singleShot(0, [&] {
        QCoreApplication::quit();
        outcome = wait.Run(
            [&] {
                ++looks;
                return false;
            },
            steady_clock::now() + 2s);
    });
    QCoreApplication::exec();
    EXPECT_EQ(outcome, TWaitOutcome::Cancelled);
    EXPECT_EQ(looks, 1);
}

TEST(ReplyWaitQuitTest, ADoneConditionEndsTheWaitWithoutEvents) {
    TReplyWait wait;
    EXPECT_EQ(wait.Run([] { return true; }, steady_clock::now() + 1h), TWaitOutcome::Done);
    EXPECT_EQ(wait.Run([] { return false; }, steady_clock::now() - 1ms), TWaitOutcome::TimedOut);
    wait.Cancel();
    EXPECT_EQ(wait.Run([] { return true; }, steady_clock::now()), TWaitOutcome::Done)
        << "a cancel outside a wait is not kept";
}

} // namespace
