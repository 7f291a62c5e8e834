// SPDX-License-Identifier: GPL-3.0-or-later
#include "DriverSupport.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

// Prepares driver settings and plays moves through a driver for the tests. Settings are taken by
// value, so the caller's object stays unchanged; a set-up without an "st " line gets none added.
TCraftySettings WithMoveTime(const std::string& Seconds, TCraftySettings Settings) {
    for (std::string& line : Settings.Setup)
        if (line.rfind("st ", 0) == 0) line = "st " + Seconds;
    return Settings;
}

TCraftySettings FromPosition(const std::string& Fen, TCraftySettings Settings) {
    Settings.Setup.push_back("setboard " + Fen);
    return Settings;
}

std::vector<TChessMove> Play(TCraftyThinker& Engine, const std::vector<std::string>& Moves) {
    std::vector<TChessMove> replies;
    const TChessPosition ignored;
    for (const std::string& move : Moves) {
        Engine.SendMove(Coordinates(move));
        TChessMove reply{};
        // A failed read is recorded without stopping the loop, so the result still has one entry
        // for each move.
        EXPECT_TRUE(Engine.ReadReply(ignored, reply))
            << "the wait for " << move << " was cancelled";
        replies.push_back(reply);
    }
    return replies;
}

TChessMove Flipped(const std::string& Text) {
    return TChessPosition::MirrorMove(Coordinates(Text));
}
