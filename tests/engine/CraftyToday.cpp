// SPDX-License-Identifier: GPL-3.0-or-later
#include "CraftyToday.h"

#include <algorithm>
#include <cstdlib>

#include "ChessThinker.h"

namespace {

// Talks like a chess engine while following a real game, so its answers to moves depend on the
// position. FGame keeps the board orientation with the user as colour 1. As the move rules are
// asked for colour 1, the engine's own moves are found and made on a flipped copy, with mirrored
// coordinates. Input answers set-up commands itself and passes move-like texts to PlayUser, which
// makes the user's move, lets ChooseReply pick an answer and LongText spell it, and only then
// makes that answer. PieceLetters is indexed by the piece's value, so its order must match those
// values.
const char* const PieceLetters = "  RNBQK";

// The legal moves of colour 1 in Position.
std::vector<TChessMove> LegalMovesOf(const TChessPosition& Position) {
    TChessThinker Rules;
    Rules.Position.Assign(Position);
    Rules.LegalMoves();
    return Rules.Moves;
}

// Coordinate text of a board-orientation move: e2e4.
std::string Coordinates(const TChessMove& Move) {
    return {char('a' + Move.FromX), char('1' + Move.FromY), char('a' + Move.ToX),
            char('1' + Move.ToY)};
}

// The legal move of colour 1 whose coordinates Text (e2e4, e7e8q) names, board
// orientation of the mover; false when there is none.
bool FindMove(const TChessPosition& Position, const std::string& Text, TChessMove& Move) {
    // A fifth character, the q of e7e8q, is let in but not compared, so the first legal move
    // between the two squares is taken.
    if (Text.size() < 4 || Text.size() > 5) return false;
    for (const TChessMove& Legal : LegalMovesOf(Position))
        if (Coordinates(Legal) == Text.substr(0, 4)) {
            Move = Legal;
            return true;
        }
    return false;
}

} // namespace

TCraftyToday::TCraftyToday(std::vector<std::string> Replies, int ResignAt)
    : FReplies(std::move(Replies)), FResignAt(ResignAt) {}

std::vector<std::string> TCraftyToday::Begin() const {
    return {"unable to open book file [./book.bin].\n", "book is disabled\n",
            "unable to open book file [./books.bin].\n", "\nCrafty v25.2\n\n",
            "machine has 2 processors\n\n" + Prompt()};
}

std::string TCraftyToday::Prompt() const {
    return "White(" + std::to_string(FMoveNumber) + "): ";
}

std::vector<std::string> TCraftyToday::Input(const std::string& Line, bool& Quit) {
    Quit = Line == "quit";
    if (Quit) return {};
    if (Line == "new")
        return {"NOTICE:  new command not implemented, please exit and\n",
                "restart crafty to re-initialize everything for a new game\n", Prompt()};
    if (Line.rfind("st ", 0) == 0) {
        FMoveTime = Line.substr(3) + ".00";
        return {"search time set to " + FMoveTime + ".\n", Prompt()};
    }
    if (Line == "hash 64m") return {"hash table memory = 64M bytes (4M entries).\n", Prompt()};
    if (Line == "egtb") return {"SYZYGY EGTB access disabled.\n", Prompt()};
    if (Line == "ponder off") return {"pondering disabled.\n", Prompt()};
    if (Line == "draw nooffer") return {"do not offer draws\n", Prompt()};
    if (Line == "output long") return {"output moves in long algebraic format\n", Prompt()};
    // Two characters decide: "e2zz" goes to PlayUser and is refused there as illegal, while "draw"
    // fails on its r and gets the bare prompt.
    if (Line.size() >= 4 && Line[0] >= 'a' && Line[0] <= 'h' && Line[1] >= '1' && Line[1] <= '8')
        return PlayUser(Line);
    return {Prompt()};
}

std::vector<std::string> TCraftyToday::PlayUser(const std::string& Text) {
    TChessMove User;
    if (!FindMove(FGame, Text, User)) return {"Illegal move: " + Text + "\n", Prompt()};
    FGame.MakeMove(User);
    const TChessMove Reply = ChooseReply();
    // LongText needs FGame as it stands before the reply, with the piece still on its start
    // square.
    const std::string Move = LongText(Reply);
    const std::string Number = std::to_string(FMoveNumber);
    std::vector<std::string> Out = {"              time used:   0.40\n",
                                    "        time surplus   0.00  ", "time limit " + FMoveTime,
                                    " (" + FMoveTime + ")\n",
                                    "        depth     time       score   variation (1)\n"};
    for (const char* Try : {"a7a6", "h7h6", "c7c6"})
        Out.push_back("         15     1.01/3.00     9/20*  " + Number + ". ... " + Try +
                      "    (2.0Mnps)             \r");
    Out.push_back("         ");
    Out.push_back("15->   1.02/3.00     0.18   ");
    Out.push_back(Number + ". ... " + Move + " " + std::to_string(FMoveNumber + 1) +
                  ". Ng1f3 e7e5 3. Bf1c4 Ng8f6\n");
    Out.push_back("                                     4. Nb1c3 Bf8c5 5. O-O O-O\n");
    Out.push_back("        time=3.00(100%)  nodes=7192260(7.2M)  fh1=92%  pred=0  nps=2.4M\n");
    // The move line follows even here, and the reply is still made on the board. With FResignAt 0
    // this is never reached, as move numbers start at 1 and grow.
    if (FMoveNumber == FResignAt) Out.push_back("1-0 {Black resigns}\n");
    Out.push_back("Black(" + Number + "): " + Move + "\n");
    Out.push_back("              time used:   3.01\n");
    // On the flipped board e7e5 is made as e2e4; the second flip restores the user's view.
    TChessPosition Flipped = FGame;
    Flipped.Flip();
    Flipped.MakeMove(TChessPosition::MirrorMove(Reply));
    Flipped.Flip();
    FGame = Flipped;
    ++FMoveNumber;
    Out.push_back(Prompt());
    return Out;
}

TChessMove TCraftyToday::ChooseReply() {
    TChessPosition Flipped = FGame;
    Flipped.Flip();
    TChessMove Move;
    while (FNextReply < FReplies.size()) {
        // The index also moves past a reply that is not legal now, so that reply is not tried
        // again.
        const std::string Text = FReplies[FNextReply++];
        // Turns the ranks over: e7e5 gives FromY 7 - 6 = 1 and ToY 7 - 4 = 3, which reads e2e4.
        // Each listed text must have at least four characters.
        const TChessMove Mirrored{Text[0] - 'a', 7 - (Text[1] - '1'), Text[2] - 'a',
                                  7 - (Text[3] - '1'), 0};
        if (FindMove(Flipped, Coordinates(Mirrored), Move)) return TChessPosition::MirrorMove(Move);
    }
    const std::vector<TChessMove> Legal = LegalMovesOf(Flipped);
    return Legal.empty() ? TChessMove{} : TChessPosition::MirrorMove(Legal.front());
}

std::string TCraftyToday::LongText(const TChessMove& Move) const {
    const TChessSquare Piece = FGame.GetSquare({Move.FromX, Move.FromY});
    std::string Text;
    if (Piece.Piece == cpKing && std::abs(Move.ToX - Move.FromX) == 2) {
        Text = Move.ToX > Move.FromX ? "O-O" : "O-O-O";
    } else {
        // A pawn that changes file captures even when its target square is empty, as in en
        // passant.
        const bool Captures = FGame.GetSquare({Move.ToX, Move.ToY}).Piece != cpEmpty ||
                              (Piece.Piece == cpPawn && Move.ToX != Move.FromX);
        if (Piece.Piece != cpPawn) Text += PieceLetters[Piece.Piece];
        Text += std::string{char('a' + Move.FromX), char('1' + Move.FromY)};
        if (Captures) Text += 'x';
        Text += std::string{char('a' + Move.ToX), char('1' + Move.ToY)};
        // The move is Black's in board orientation, so its last rank is y 0.
        if (Piece.Piece == cpPawn && Move.ToY == 0) Text += "=Q";
    }
    TChessPosition After = FGame;
    After.Flip();
    After.MakeMove(TChessPosition::MirrorMove(Move));
    After.Flip();
    TChessThinker Rules;
    Rules.Position.Assign(After);
    // Mate is asked first because it is also a check; asked second, it would be marked + instead
    // of #.
    if (Rules.IsCheckmate())
        Text += '#';
    else if (Rules.InCheck())
        Text += '+';
    return Text;
}
