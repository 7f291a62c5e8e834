// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge's game: the user's moves and the engine's replies are held to the
// program's own rules, promotions are to a queen, the game's end is recognised.
#include <gtest/gtest.h>

#include <algorithm>

#include "BridgeGame.h"

namespace {

// Plays Moves alternately for White and Black; the announced text of the last
// Black move goes to LastText.
void Play(TBridgeGame& Game, const std::vector<std::string>& Moves,
          std::string* LastText = nullptr) {
    // The first move is taken as White's, so the game must have White to move when Play is called.
    bool white = true;
    for (const std::string& move : Moves) {
        std::string text;
        if (white) {
            // An ASSERT needs a function that returns nothing, which is why the announced text
            // comes back through LastText.
            ASSERT_TRUE(Game.PlayWhite(move, text)) << move << ": " << text;
        } else {
            ASSERT_TRUE(Game.PlayBlack(move, text)) << move;
            // Overwritten at each Black move, so the last one remains.
            if (LastText != nullptr) *LastText = text;
        }
        white = !white;
    }
}

bool Offers(const TBridgeGame& Game, const std::string& Move) {
    const auto choices = Game.BlackChoices();
    return std::find(choices.begin(), choices.end(), Move) != choices.end();
}

TChessSquare At(const TBridgeGame& Game, const char* Square) {
    // Column and row count from 0: "e4" gives {4, 3} and "a1" gives {0, 0}. Square must have at
    // least two characters.
    return Game.Position().GetSquare({Square[0] - 'a', Square[1] - '1'});
}

// The second value is the colour, 1 for White and 0 for Black.
constexpr TChessSquare WhiteQueen{cpQueen, 1}, BlackQueen{cpQueen, 0};

TEST(BridgeGame, FirstMoveGivesBlackItsTwentyReplies) {
    TBridgeGame game;
    EXPECT_TRUE(game.BlackChoices().empty()) << "Black has no choice while White is to move";
    std::string reason;
    ASSERT_TRUE(game.PlayWhite("e2e4", reason));
    EXPECT_EQ(game.State(), TGameState::BlackToMove);
    EXPECT_EQ(game.History(), std::vector<std::string>{"e2e4"});
    const auto choices = game.BlackChoices();
    EXPECT_EQ(choices.size(), 20u);
    EXPECT_TRUE(Offers(game, "e7e5"));
    EXPECT_TRUE(Offers(game, "g8f6"));
    EXPECT_FALSE(Offers(game, "e2e4"));
    std::string text;
    // The refused e7e4 must leave Black to move, or the e7e5 that follows would fail.
    EXPECT_FALSE(game.PlayBlack("e7e4", text));
    ASSERT_TRUE(game.PlayBlack("e7e5", text));
    EXPECT_EQ(text, "e7e5");
    // The number rises once Black has replied, so it names the move White is about to make.
    EXPECT_EQ(game.MoveNumber(), 2);
    EXPECT_EQ(game.History(), (std::vector<std::string>{"e2e4", "e7e5"}));
    EXPECT_EQ(game.State(), TGameState::WhiteToMove);
}

TEST(BridgeGame, RefusedMovesChangeNothing) {
    struct TCase {
        const char* Move;
        const char* Reason;
    };
    // The first four are proper coordinate text but not legal here: e1g1 is blocked by bishop and
    // knight, e7e5 is Black's pawn, and e2e4q promotes nothing. The others do not have that form
    // and get the hint as well, with the escape character written out as text.
    const TCase cases[] = {
        {"e2e5", "Illegal move: e2e5"},
        {"e1g1", "Illegal move: e1g1"},
        {"e7e5", "Illegal move: e7e5"},
        {"e2e4q", "Illegal move: e2e4q"},
        {"xyz", "Illegal move: xyz (not a move in coordinate text such as e2e4)"},
        {"", "Illegal move:  (not a move in coordinate text such as e2e4)"},
        {"e2e4\x1b[0m", "Illegal move: e2e4\\x1b[0m (not a move in coordinate text such as e2e4)"},
    };
    for (const TCase& c : cases) {
        TBridgeGame game;
        // This is a copy, so it keeps the old position for the comparison even if PlayWhite
        // changes the game.
        const TChessPosition before = game.Position();
        std::string reason;
        EXPECT_FALSE(game.PlayWhite(c.Move, reason)) << c.Move;
        EXPECT_EQ(reason, c.Reason);
        EXPECT_EQ(game.Position(), before) << c.Move;
        EXPECT_TRUE(game.History().empty()) << c.Move;
        EXPECT_EQ(game.State(), TGameState::WhiteToMove) << c.Move;
    }
}

TEST(BridgeGame, BlackMoveOutOfTurnIsRefused) {
    TBridgeGame game;
    std::string text;
    EXPECT_FALSE(game.PlayBlack("e7e5", text));
    EXPECT_TRUE(game.History().empty());
}

// Both sides promote: White by h-pawn takes on h8, Black by a-pawn takes on a1.
const std::vector<std::string> PromotionRace = {"h2h4", "a7a5", "h4h5", "a5a4",
                                                "h5h6", "a4a3", "h6g7", "a3b2"};

TEST(BridgeGame, PromotionBothWaysIsToAQueen) {
    // The letter may be missing, small or capital; the history always holds the one form g7h8q.
    for (const char* white : {"g7h8", "g7h8q", "g7h8Q"}) {
        TBridgeGame game;
        Play(game, PromotionRace);
        std::string reason;
        ASSERT_TRUE(game.PlayWhite(white, reason)) << white << ": " << reason;
        EXPECT_EQ(game.History().back(), "g7h8q") << white;
        EXPECT_EQ(At(game, "h8"), WhiteQueen) << white;
        EXPECT_TRUE(Offers(game, "b2a1q"));
        EXPECT_TRUE(Offers(game, "b2c1q"));
        // Black's moves are matched more strictly than White's: plain b2a1 is refused, as the
        // queen letter is required. b2b1q fails for another reason, since White's knight still
        // stands on b1.
        for (const char* refused : {"b2a1", "b2a1n", "b2a1r", "b2a1b", "b2b1q"}) {
            EXPECT_FALSE(Offers(game, refused)) << refused;
            std::string text;
            EXPECT_FALSE(game.PlayBlack(refused, text)) << refused;
        }
        std::string text;
        ASSERT_TRUE(game.PlayBlack("b2a1q", text));
        EXPECT_EQ(text, "b2a1q");
        EXPECT_EQ(At(game, "a1"), BlackQueen);
        // The race is four moves by each side and the promotions are the fifth, so move 6 comes
        // next.
        EXPECT_EQ(game.MoveNumber(), 6);
    }
}

TEST(BridgeGame, UnderPromotionOfTheUserIsRefused) {
    for (const char* move : {"g7h8n", "g7h8r", "g7h8b"}) {
        TBridgeGame game;
        Play(game, PromotionRace);
        std::string reason;
        EXPECT_FALSE(game.PlayWhite(move, reason)) << move;
        EXPECT_EQ(reason,
                  std::string("Illegal move: ") + move + " (a pawn is promoted to a queen only)");
        // The pawn is still on g7, so the refusal came before the board was touched.
        EXPECT_EQ(At(game, "g7").Piece, cpPawn) << move;
    }
}

TEST(BridgeGame, BlackCastlingIsAnnouncedAsOO) {
    struct TCase {
        std::vector<std::string> Moves;
        const char* Text;
        const char* King;
        const char* Rook;
    };
    // Castling is played as the king's move, e8g8 or e8c8. Only the announced text changes to O-O
    // or O-O-O; the history keeps the coordinates, and the rook must have moved along with the
    // king.
    const TCase cases[] = {
        {{"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5", "d2d3", "e8g8"}, "O-O", "g8", "f8"},
        {{"e2e3", "d7d5", "a2a3", "b8c6", "h2h3", "c8f5", "g2g3", "d8d7", "b2b3", "e8c8"},
         "O-O-O",
         "c8",
         "d8"},
    };
    for (const TCase& c : cases) {
        TBridgeGame game;
        std::string text;
        Play(game, c.Moves, &text);
        EXPECT_EQ(text, c.Text);
        EXPECT_EQ(game.History().back(), c.Moves.back());
        EXPECT_EQ(At(game, c.King), (TChessSquare{cpKing, 0}));
        EXPECT_EQ(At(game, c.Rook), (TChessSquare{cpRook, 0}));
    }
}

TEST(BridgeGame, EnPassantBothWays) {
    TBridgeGame game;
    // White's e5d6 takes the pawn that has just gone from d7 to d5. Then e5e4 and d2d4 set up the
    // same capture for Black. The list has nine moves, so Black is to move when Play returns.
    Play(game, {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "e7e5", "a2a3", "e5e4", "d2d4"});
    EXPECT_EQ(At(game, "d5").Piece, cpEmpty) << "White took en passant";
    ASSERT_TRUE(Offers(game, "e4d3"));
    std::string text;
    ASSERT_TRUE(game.PlayBlack("e4d3", text));
    EXPECT_EQ(At(game, "d4").Piece, cpEmpty) << "Black took en passant";
}

TEST(BridgeGame, GameEnds) {
    struct TCase {
        std::vector<std::string> Moves;
        TGameState State;
    };
    // The state names the side that is mated: d8h4 mates White, h5f7 mates Black. The third game
    // runs to 19 single moves, and after White's c8e6 Black has no legal move without being in
    // check.
    const TCase cases[] = {
        {{"f2f3", "e7e5", "g2g4", "d8h4"}, TGameState::WhiteMated},
        {{"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"}, TGameState::BlackMated},
        {{"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7",
          "e8f7", "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"},
         TGameState::Stalemate},
    };
    for (const TCase& c : cases) {
        TBridgeGame game;
        Play(game, c.Moves);
        EXPECT_EQ(game.State(), c.State);
        EXPECT_FALSE(GameOverText(game.State()).empty());
        EXPECT_TRUE(game.BlackChoices().empty());
        std::string reason;
        EXPECT_FALSE(game.PlayWhite("a2a3", reason));
        EXPECT_EQ(reason, "Illegal move: a2a3 (the game is over; \"new\" starts another)");
        game.NewGame();
        EXPECT_TRUE(game.PlayWhite("a2a3", reason)) << "a new game accepts moves again";
    }
}

TEST(BridgeGame, SetBoardStartsFromTheGivenPosition) {
    TBridgeGame game;
    std::string reason;
    ASSERT_TRUE(game.SetBoard("6Nk/P4K1p/7P/8/8/8/1p6/8 w - - 0 37", reason)) << reason;
    EXPECT_EQ(game.StartFen(), "6Nk/P4K1p/7P/8/8/8/1p6/8 w - - 0 37");
    EXPECT_EQ(game.MoveNumber(), 37);
    // The move is given without a letter and makes a queen. Black's king on h8 is then shut in:
    // its own pawn on h7 is blocked by h6, and White's king guards g7 and g8. That leaves only the
    // pawn on b2.
    ASSERT_TRUE(game.PlayWhite("a7a8", reason));
    EXPECT_EQ(game.BlackChoices(), std::vector<std::string>{"b2b1q"}) << "the only move left";
    game.NewGame();
    // An empty start text means the usual starting position.
    EXPECT_TRUE(game.StartFen().empty());
    EXPECT_EQ(game.Position(), TChessPosition());
}

TEST(BridgeGame, SetBoardRefusesBlackToMoveAndKeepsTheGame) {
    TBridgeGame game;
    std::string reason;
    // Something must have been played first, so that the check of the history can tell a kept game
    // from a fresh one.
    ASSERT_TRUE(game.PlayWhite("e2e4", reason));
    EXPECT_FALSE(game.SetBoard("4k3/8/8/8/8/8/8/4K3 b - - 0 1", reason));
    EXPECT_EQ(reason, "Illegal position: only positions with White to move can be played");
    EXPECT_EQ(game.History(), std::vector<std::string>{"e2e4"});
}

TEST(BridgeGame, SetBoardOfAFinishedPositionIsOver) {
    TBridgeGame game;
    std::string reason;
    // The end is judged as soon as the position is set, without a move. The rook on a1 mates along
    // the first rank, as White's own pawns close the way up.
    ASSERT_TRUE(game.SetBoard("7k/8/8/8/8/8/5PPP/r5K1 w - - 0 1", reason));
    EXPECT_EQ(game.State(), TGameState::WhiteMated);
    // A finished game does not prevent a new position. The queen on c2 covers a2, b1 and b2 but
    // not a1, so White is not in check and cannot move.
    ASSERT_TRUE(game.SetBoard("k7/8/8/8/8/8/2q5/K7 w - - 0 1", reason));
    EXPECT_EQ(game.State(), TGameState::Stalemate);
}

// The reader's own refusals are tested with it; these are the game's.
TEST(BridgeGame, SetBoardRefusesWhatCannotBePlayedAndKeepsTheGame) {
    // In the third position the rook on e2 already attacks the king on e8 with White to move. In
    // the last there is no rook on h1 for the right K.
    const std::pair<const char*, const char*> cases[] = {
        {"4k3/8/8/8/8/8/8/4K3", "Illegal position: expected 4 to 6 fields, found 1"},
        {"4k3/8/8/8/8/8/8/4X3 w - - 0 1", "Illegal position: bad piece letter 'X'"},
        {"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", "Illegal position: the side not to move is in check"},
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1",
         "Illegal position: castling right K without its king and rook at home"},
    };
    for (const auto& [fen, text] : cases) {
        TBridgeGame game;
        std::string reason;
        ASSERT_TRUE(game.PlayWhite("e2e4", reason));
        EXPECT_FALSE(game.SetBoard(fen, reason)) << fen;
        EXPECT_EQ(reason, text);
        EXPECT_EQ(game.History(), std::vector<std::string>{"e2e4"}) << fen;
        EXPECT_EQ(game.State(), TGameState::BlackToMove) << fen;
    }
}

TEST(BridgeGame, SetBoardKeepsTheStartInTheUsualForm) {
    TBridgeGame game;
    std::string reason;
    ASSERT_TRUE(game.SetBoard("r3k3/8/8/3pP3/8/8/8/R3K2R w qKQ d6 3 12", reason)) << reason;
    // The castling letters qKQ come back in the order KQq, and the other fields are kept.
    EXPECT_EQ(game.StartFen(), "r3k3/8/8/3pP3/8/8/8/R3K2R w KQq d6 3 12");
    // d6 is column 3 and row 5, both counted from 0.
    EXPECT_EQ(game.Position().EnPassant, (TPoint{3, 5}));
    ASSERT_TRUE(game.PlayWhite("e5d6", reason)) << "the en-passant capture is allowed";
    ASSERT_TRUE(game.SetBoard("4k3/8/8/8/8/8/8/4K3 w - -", reason));
    // The two missing fields are filled in with 0 and 1.
    EXPECT_EQ(game.StartFen(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

} // namespace
