// SPDX-License-Identifier: GPL-3.0-or-later
// Test runner: the channel hands its events to the thread of a Qt application object.
#include <gtest/gtest.h>

#include <clocale>

#include <QCoreApplication>

#include "RetiredEngine.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The application object takes the user's locale; the expected system error texts
    // are the untranslated ones.
    std::setlocale(LC_MESSAGES, "C");
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Engines let go by the last tests end with the program, as in the game.
    TRetiredEngine::EndAll();
    return result;
}
