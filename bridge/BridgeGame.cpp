// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeGame.h"

#include "ChessThinker.h"
#include "FenReader.h"
#include "MoveText.h"
#include "PrintableText.h"

namespace {

// The legal moves of colour 1 in Position.
TChessMoveArray LegalMovesOf(const TChessPosition& Position) {
    // The rules are worked out on a thinker's own copy, so Position stays as it was. Moves are
    // generated for colour 1, so a caller asking for Black must flip the board first.
    TChessThinker thinker;
    thinker.Position.Assign(Position);
    thinker.LegalMoves();
    return thinker.Moves;
}

// A pawn of colour 1 reaching the last row.
bool Promotes(const TChessPosition& Position, const TChessMove& Move) {
    // Reads the piece on the starting square, so it must run before the move is made. Rows count
    // from 0, and 7 is the last row for Black too once the board is flipped.
    return Position.GetSquare({Move.FromX, Move.FromY}).Piece == cpPawn && Move.ToY == 7;
}

// Black's move (flipped orientation) in the engine's text, real ranks.
std::string BlackText(const TChessPosition& Flipped, const TChessMove& Move) {
    // Promotion is tested with the unmirrored move, because Flipped and Move share one
    // orientation; the mirrored move serves just for the text. Black's e7e5 runs from row 1 to row
    // 3 here and is mirrored back to real ranks.
    return MoveToCoordinates(TChessPosition::MirrorMove(Move), Promotes(Flipped, Move) ? 'q' : 0);
}

// Black stands in check in Board (board orientation).
bool BlackInCheck(const TChessPosition& Board) {
    TChessThinker thinker;
    thinker.Position.Assign(Board);
    thinker.Position.Flip();
    return thinker.InCheck();
}

} // namespace

std::string GameOverText(TGameState State) {
    switch (State) {
    case TGameState::BlackMated:
        return "Checkmate: White wins (1-0)";
    case TGameState::WhiteMated:
        return "Checkmate: Black wins (0-1)";
    case TGameState::Stalemate:
        return "Stalemate: the game is drawn (1/2-1/2)";
    default:
        // Both states with a side to move end here, so an empty result tells the caller that play
        // goes on.
        return std::string();
    }
}

void TBridgeGame::NewGame() {
    FPosition.Reset();
    FState = TGameState::WhiteToMove;
    FNumber = 1;
    FHistory.clear();
    FStartFen.clear();
}

bool TBridgeGame::SetBoard(std::string_view Fen, std::string& Reason) {
    TFenPosition fen;
    std::string why;
    // The tests run in order and the first failure gives the reason; CheckFenPosition is reached
    // only when the text has parsed. Everything is read into locals, so a refused text leaves the
    // running game untouched.
    if (!ParseFen(Fen, fen, why) || !CheckFenPosition(fen, why))
        Reason = "Illegal position: " + why;
    else if (fen.BlackToMove)
        Reason = "Illegal position: only positions with White to move can be played";
    else if (BlackInCheck(fen.Board))
        Reason = "Illegal position: the side not to move is in check";
    else {
        FPosition = fen.Board;
        // The position may already be mate or stalemate for White. It is still accepted, and the
        // game is then over before any move.
        FState = StateFor(FPosition, true);
        FNumber = fen.MoveNumber;
        FHistory.clear();
        FStartFen = WriteFen(fen);
        return true;
    }
    return false;
}

TGameState TBridgeGame::StateFor(const TChessPosition& Mover, bool White) {
    TChessThinker thinker;
    thinker.Position.Assign(Mover);
    // Mate must be asked first: Moves is read afterwards and relies on that call having filled it.
    // No moves without mate is stalemate. White names the real side, since Mover shows the side to
    // move as colour 1 either way.
    if (thinker.IsCheckmate()) return White ? TGameState::WhiteMated : TGameState::BlackMated;
    if (thinker.Moves.empty()) return TGameState::Stalemate;
    return White ? TGameState::WhiteToMove : TGameState::BlackToMove;
}

bool TBridgeGame::PlayWhite(std::string_view Text, std::string& Reason) {
    const std::string echo = "Illegal move: " + PrintableText(Text, 40);
    if (FState != TGameState::WhiteToMove) {
        Reason = echo + " (the game is over; \"new\" starts another)";
        return false;
    }
    const auto parsed = ParseMoveText(Text);
    if (!parsed) {
        Reason = echo + " (not a move in coordinate text such as e2e4)";
        return false;
    }
    for (const TChessMove& move : LegalMovesOf(FPosition)) {
        // Matching goes by squares alone; the promotion letter is judged separately below, so e7e8
        // and e7e8q both find the same pawn move.
        if (!SameSquares(move, parsed->Move)) continue;
        // Taken before MakeMove, while the pawn still stands on its starting square.
        const bool promotes = Promotes(FPosition, move);
        if (promotes && parsed->Promotion != 0 && parsed->Promotion != 'q') {
            Reason = echo + " (a pawn is promoted to a queen only)";
            return false;
        }
        // A promotion letter on a move that does not promote, as in e2e4q, leaves the loop for the
        // plain message at the end.
        if (!promotes && parsed->Promotion != 0) break;
        FHistory.push_back(MoveToCoordinates(move, promotes ? 'q' : 0));
        FPosition.MakeMove(move);
        // FPosition keeps the board orientation; a flipped copy presents Black as colour 1 for
        // StateFor. FNumber stays, because Black's reply belongs to the same move number.
        TChessPosition flipped = FPosition;
        flipped.Flip();
        FState = StateFor(flipped, false);
        return true;
    }
    Reason = echo;
    return false;
}

std::vector<std::string> TBridgeGame::BlackChoices() const {
    std::vector<std::string> choices;
    // Empty whenever Black is not to move, including after the game has ended.
    if (FState != TGameState::BlackToMove) return choices;
    TChessPosition flipped = FPosition;
    flipped.Flip();
    for (const TChessMove& move : LegalMovesOf(flipped))
        choices.push_back(BlackText(flipped, move));
    return choices;
}

bool TBridgeGame::PlayBlack(std::string_view Move, std::string& Text) {
    if (FState != TGameState::BlackToMove) return false;
    TChessPosition flipped = FPosition;
    flipped.Flip();
    for (const TChessMove& move : LegalMovesOf(flipped)) {
        const std::string text = BlackText(flipped, move);
        // The comparison is exact and uses the same text as BlackChoices, so a promotion needs its
        // letter: e2e1q matches, e2e1 does not.
        if (text != Move) continue;
        // Read before the move is made, while the king is still on its starting square. A legal
        // king move from file 4 to file 6 or 2 covers two files, which only castling does.
        const bool castles = flipped.GetSquare({move.FromX, move.FromY}).Piece == cpKing &&
                             move.FromX == 4 && move.FromY == 0 &&
                             (move.ToX == 6 || move.ToX == 2) && move.ToY == 0;
        Text = castles ? (move.ToX == 6 ? "O-O" : "O-O-O") : text;
        // The history keeps the coordinate form even for castling: e8g8 is stored while Text gets
        // O-O.
        FHistory.push_back(text);
        // The move is in flipped orientation, so it is made on the flipped board, which is then
        // turned back. That also makes White colour 1 again for StateFor.
        flipped.MakeMove(move);
        flipped.Flip();
        FState = StateFor(flipped, true);
        FPosition = flipped;
        ++FNumber;
        return true;
    }
    return false;
}
