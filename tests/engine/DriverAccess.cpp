// SPDX-License-Identifier: GPL-3.0-or-later
#include "DriverAccess.h"

#include <gtest/gtest.h>

#include "FenReader.h"
#include "TestSupport.h"

// Lets tests set up a driver, play through it and write down the answers they expect. SetBoard
// changes the engine's board and the driver's own record together, since the two must agree on the
// game. Play waits for the answer to each move before sending the next.
const std::string& TCraftyThinkerAccess::Output(const TCraftyThinker& Driver) {
    return Driver.FTalk.FOutput;
}

void TCraftyThinkerAccess::SetBoard(TCraftyThinker& Driver, const std::string& Fen) {
    TFenPosition Read;
    std::string Error;
    // A FEN that does not parse ends SetBoard here, with nothing sent or changed.
    ASSERT_TRUE(ParseFen(Fen, Read, Error)) << Fen << ": " << Error;
    Driver.SendLine("setboard " + Fen);
    Driver.FTalk.FGame = Read.Board;
    // Counts the moves already completed: a FEN at move 12 gives 11.
    Driver.FTalk.FMoves = Read.MoveNumber - 1;
    Driver.FTalk.FStage = TGameStage::Begun;
}

TCraftySettings WithMoveTime(const std::string& Seconds, TCraftySettings Settings) {
    for (std::string& Line : Settings.Setup)
        if (Line.rfind("st ", 0) == 0) Line = "st " + Seconds;
    return Settings;
}

std::vector<TChessMove> Play(TCraftyThinker& Engine, const std::vector<std::string>& Moves) {
    std::vector<TChessMove> Replies;
    const TChessPosition Ignored;
    for (const std::string& Move : Moves) {
        Engine.SendMove(Coordinates(Move));
        TChessMove Reply{};
        EXPECT_TRUE(Engine.ReadReply(Ignored, Reply))
            << "the wait for " << Move << " was cancelled";
        Replies.push_back(Reply);
    }
    return Replies;
}

TChessMove Flipped(const std::string& Text) {
    return TChessPosition::MirrorMove(Coordinates(Text));
}
