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
    TReplyWait Wait;
    bool Ready = false;
    int Looks = 0;
    TWaitOutcome Outcome = TWaitOutcome::Done;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [&] { GetParam().Meanwhile(Wait, Ready); });
        Outcome = Wait.Run(
            [&] {
                ++Looks;
                return Ready;
            },
            steady_clock::now() + 200ms);
        EXPECT_FALSE(Wait.Active());
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_EQ(Outcome, GetParam().Outcome);
    EXPECT_LE(Looks, 3);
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
    TReplyWait Wait;
    int Looks = 0;
    TWaitOutcome Outcome = TWaitOutcome::Done;
    QTimer::singleShot(0, [&] {
        QCoreApplication::quit();
        Outcome = Wait.Run(
            [&] {
                ++Looks;
                return false;
            },
            steady_clock::now() + 2s);
    });
    QCoreApplication::exec();
    EXPECT_EQ(Outcome, TWaitOutcome::Cancelled);
    EXPECT_EQ(Looks, 1);
}

TEST(ReplyWaitQuitTest, ADoneConditionEndsTheWaitWithoutEvents) {
    TReplyWait Wait;
    EXPECT_EQ(Wait.Run([] { return true; }, steady_clock::now() + 1h), TWaitOutcome::Done);
    EXPECT_EQ(Wait.Run([] { return false; }, steady_clock::now() - 1ms), TWaitOutcome::TimedOut);
    Wait.Cancel();
    EXPECT_EQ(Wait.Run([] { return true; }, steady_clock::now()), TWaitOutcome::Done)
        << "a cancel outside a wait is not kept";
}

} // namespace
