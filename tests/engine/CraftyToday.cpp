// SPDX-License-Identifier: GPL-3.0-or-later
#include "CraftyToday.h"

#include <algorithm>
#include <cstdlib>

#include "ChessThinker.h"

namespace {

// Plays one side of an engine dialogue: Input gives a canned answer to a known command and hands a
// line that starts like a board square to PlayUser, which makes the user's move, chooses a reply,
// words it and then applies it. Between calls FGame stands in the user's orientation with the user
// to move, so Black's moves are looked up and made on a flipped copy and mirrored back. The
// position, move number, move time and place in the reply list carry over from line to line, even
// after "new".
const char* const PieceLetters = "  RNBQK";

// The legal moves of colour 1 in Position.
std::vector<TChessMove> LegalMovesOf(const TChessPosition& Position) {
    TChessThinker rules;
    rules.Position.Assign(Position);
    rules.LegalMoves();
    return rules.Moves;
}

// Coordinate text of a board-orientation move: e2e4.
std::string Coordinates(const TChessMove& Move) {
    return {char('a' + Move.FromX), char('1' + Move.FromY), char('a' + Move.ToX),
            char('1' + Move.ToY)};
}

// The legal move of colour 1 whose coordinates Text (e2e4, e7e8q) names, board
// orientation of the mover; false when there is none.
bool FindMove(const TChessPosition& Position, const std::string& Text, TChessMove& Move) {
    // A fifth character, as in e7e8q, is accepted but not compared: the first legal move between
    // the two squares is taken.
    if (Text.size() < 4 || Text.size() > 5) return false;
    for (const TChessMove& legal : LegalMovesOf(Position))
        if (Coordinates(legal) == Text.substr(0, 4)) {
            Move = legal;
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
    // Only the first square is tested here, which keeps commands such as "egtb" apart from moves;
    // a text like "e2zz" still goes to PlayUser and is refused there as illegal.
    if (Line.size() >= 4 && Line[0] >= 'a' && Line[0] <= 'h' && Line[1] >= '1' && Line[1] <= '8')
        return PlayUser(Line);
    return {Prompt()};
}

std::vector<std::string> TCraftyToday::PlayUser(const std::string& Text) {
    TChessMove user;
    // A refusal returns before anything changes, so the prompt repeats the same move number.
    if (!FindMove(FGame, Text, user)) return {"Illegal move: " + Text + "\n", Prompt()};
    FGame.MakeMove(user);
    const TChessMove reply = ChooseReply();
    // The text has to be made before the reply is applied below, because LongText reads the moving
    // piece and the target square from FGame.
    const std::string move = LongText(reply);
    const std::string number = std::to_string(FMoveNumber);
    std::vector<std::string> out = {"              time used:   0.40\n",
                                    "        time surplus   0.00  ", "time limit " + FMoveTime,
                                    " (" + FMoveTime + ")\n",
                                    "        depth     time       score   variation (1)\n"};
    for (const char* variation : {"a7a6", "h7h6", "c7c6"})
        out.push_back("         15     1.01/3.00     9/20*  " + number + ". ... " + variation +
                      "    (2.0Mnps)             \r");
    // One output line comes in three chunks, so a reader has to join them before it can find the
    // move.
    out.push_back("         ");
    out.push_back("15->   1.02/3.00     0.18   ");
    out.push_back(number + ". ... " + move + " " + std::to_string(FMoveNumber + 1) +
                  ". Ng1f3 e7e5 3. Bf1c4 Ng8f6\n");
    out.push_back("                                     4. Nb1c3 Bf8c5 5. O-O O-O\n");
    out.push_back("        time=3.00(100%)  nodes=7192260(7.2M)  fh1=92%  pred=0  nps=2.4M\n");
    if (FMoveNumber == FResignAt) out.push_back("1-0 {Black resigns}\n");
    out.push_back("Black(" + number + "): " + move + "\n");
    out.push_back("              time used:   3.01\n");
    // The reply is made as a move of colour 1: flip the board, mirror the move to match, then flip
    // back to the user's orientation.
    TChessPosition flipped = FGame;
    flipped.Flip();
    flipped.MakeMove(TChessPosition::MirrorMove(reply));
    flipped.Flip();
    FGame = flipped;
    ++FMoveNumber;
    out.push_back(Prompt());
    return out;
}

TChessMove TCraftyToday::ChooseReply() {
    TChessPosition flipped = FGame;
    flipped.Flip();
    TChessMove move;
    // Each text is used up when it is tried, so one that is illegal now is skipped for good and
    // not tried again later.
    while (FNextReply < FReplies.size()) {
        const std::string text = FReplies[FNextReply++];
        // Ranks are mirrored and files kept: e7e5 gives FromX 4, FromY 7 - 6 = 1, ToX 4, ToY 7 - 4
        // = 3, which is e2e4 on the flipped board. The text needs at least four characters.
        const TChessMove mirrored{text[0] - 'a', 7 - (text[1] - '1'), text[2] - 'a',
                                  7 - (text[3] - '1'), 0};
        if (FindMove(flipped, Coordinates(mirrored), move)) return TChessPosition::MirrorMove(move);
    }
    const std::vector<TChessMove> legal = LegalMovesOf(flipped);
    return legal.empty() ? TChessMove{} : TChessPosition::MirrorMove(legal.front());
}

std::string TCraftyToday::LongText(const TChessMove& Move) const {
    const TChessSquare piece = FGame.GetSquare({Move.FromX, Move.FromY});
    std::string text;
    if (piece.Piece == cpKing && std::abs(Move.ToX - Move.FromX) == 2) {
        text = Move.ToX > Move.FromX ? "O-O" : "O-O-O";
    } else {
        // A pawn that changes file captures even when its target square is empty, as in en
        // passant.
        const bool captures = FGame.GetSquare({Move.ToX, Move.ToY}).Piece != cpEmpty ||
                              (piece.Piece == cpPawn && Move.ToX != Move.FromX);
        // The piece value is the index into PieceLetters, so the order of that string must follow
        // the piece enumeration.
        if (piece.Piece != cpPawn) text += PieceLetters[piece.Piece];
        text += std::string{char('a' + Move.FromX), char('1' + Move.FromY)};
        if (captures) text += 'x';
        text += std::string{char('a' + Move.ToX), char('1' + Move.ToY)};
        // Black's pawns promote on the first rank, which is ToY 0 in board orientation.
        if (piece.Piece == cpPawn && Move.ToY == 0) text += "=Q";
    }
    TChessPosition after = FGame;
    after.Flip();
    after.MakeMove(TChessPosition::MirrorMove(Move));
    after.Flip();
    TChessThinker rules;
    rules.Position.Assign(after);
    // Mate is asked first because a mated king is also in check and would otherwise get '+'.
    if (rules.IsCheckmate())
        text += '#';
    else if (rules.InCheck())
        text += '+';
    return text;
}
