// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenReader.h"

#include <charconv>
#include <vector>

namespace {

// Turns FEN text into a position and back. ParseFen splits the line into fields and reads them in
// order into a local position, which reaches the caller only when every field was good.
// CheckFenPosition judges the result in a separate step, so a position that parsed may still be an
// impossible one. The field readers and the checks return false after setting Error. One table of
// castling rights serves reading, checking and writing alike.
constexpr std::string_view Blanks = " \t";
// The order must follow the piece codes: PieceFromLetter adds the index to cpPawn and LetterOf
// subtracts cpPawn again, so 'n' at index 2 stands for cpPawn + 2.
constexpr std::string_view PieceLetters = "prnbqk"; // index + 1 is the piece code
// The highest value, itself allowed, for both move counters.
constexpr int MaxCounter = 100000;

// One castling right: its letter, its slot in CastlingRights, the home row and the rook's column.
struct TRight {
    char Letter;
    int Slot;
    int Row;
    int RookX;
    std::uint8_t Color;
};
// WriteFen goes through this table from the start, so its order gives the usual KQkq. The slots
// run differently, long side before short: 'Q' has slot 0 and 'K' slot 1.
constexpr TRight Rights[] = {
    {'K', 1, 0, 7, 1}, {'Q', 0, 0, 0, 1}, {'k', 3, 7, 7, 0}, {'q', 2, 7, 0, 0}};

// The fields of Text apart by blanks or tabs.
std::vector<std::string_view> Fields(std::string_view Text) {
    std::vector<std::string_view> fields;
    // Blanks in runs or at either end yield no empty fields. After a last field without a blank
    // behind it, at is npos, from where the search finds nothing and the loop ends.
    for (std::size_t at = Text.find_first_not_of(Blanks); at != std::string_view::npos;
         at = Text.find_first_not_of(Blanks, at)) {
        const std::size_t end = Text.find_first_of(Blanks, at);
        // The views point into the caller's text and are good only as long as it lives. When no
        // blank follows, end is npos and substr cuts the oversized count at the end of Text.
        fields.push_back(Text.substr(at, end - at));
        at = end;
    }
    return fields;
}

// The square for a FEN piece letter of either case; false for any other character.
bool PieceFromLetter(char Letter, TChessSquare& Square) {
    const bool white = Letter >= 'A' && Letter <= 'Z';
    // Only capitals are lowered, so 'N' is looked up as 'n'. When nothing is found, Square stays
    // as it was.
    const std::size_t at = PieceLetters.find(white ? char(Letter - 'A' + 'a') : Letter);
    if (at == std::string_view::npos) return false;
    Square = TChessSquare{std::uint8_t(cpPawn + at), std::uint8_t(white ? 1 : 0)};
    return true;
}

// The FEN letter of an occupied square.
char LetterOf(TChessSquare Square) {
    // Needs a code from cpPawn to cpKing, as others would index outside the letters; PlacementText
    // sorts those out before calling.
    const char letter = PieceLetters[Square.Piece - cpPawn];
    return Square.Color == 1 ? char(letter - 'a' + 'A') : letter;
}

// The square holds that piece of that colour.
bool Holds(const TChessPosition& Board, int X, int Y, std::uint8_t Piece, std::uint8_t Color) {
    const TChessSquare square = Board.GetSquare({X, Y});
    return square.Piece == Piece && square.Color == Color;
}

// Fills one row (0..7) from its rank text.
bool ReadRank(std::string_view Text, int Row, TChessPosition& Board, std::string& Error) {
    int x = 0;
    for (const char c : Text) {
        TChessSquare square;
        if (c >= '1' && c <= '8') {
            // A digit only moves on, since ReadPlacement has emptied the squares beforehand. For
            // "3p4" x becomes 3, then 4 after the pawn on column 3, then 8.
            x += c - '0';
            continue;
        }
        if (!PieceFromLetter(c, square)) {
            Error = std::string("bad piece letter '") + c + "'";
            return false;
        }
        // Surplus pieces are counted but not stored, which keeps the write on the board and lets
        // the message give the true length, such as 9 for nine pawns.
        if (x < 8) Board.SetSquare({x, Row}, square);
        ++x;
    }
    if (x == 8) return true;
    Error =
        "rank " + std::to_string(Row + 1) + " holds " + std::to_string(x) + " squares instead of 8";
    return false;
}

// Fills the squares from the placement field, rank 8 first.
bool ReadPlacement(std::string_view Text, TChessPosition& Board, std::string& Error) {
    std::vector<std::string_view> ranks;
    for (std::size_t at = 0;;) {
        const std::size_t slash = Text.find('/', at);
        // What follows the last slash counts as a rank even when empty, so a slash after the
        // eighth rank makes nine and is refused.
        ranks.push_back(Text.substr(at, slash - at));
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    if (ranks.size() != 8) {
        Error = "the piece placement has " + std::to_string(ranks.size()) + " ranks instead of 8";
        return false;
    }
    // Must come before ReadRank, which steps over empty squares without clearing them.
    for (TChessSquare& square : Board.Squares) square.Piece = cpEmpty;
    for (int i = 0; i < 8; ++i)
        if (!ReadRank(ranks[std::size_t(i)], 7 - i, Board, Error)) return false;
    return true;
}

// Sets the castling rights from "-" or a set of the letters KQkq.
bool ReadCastling(std::string_view Text, TChessPosition& Board, std::string& Error) {
    for (std::uint8_t& right : Board.CastlingRights) right = 0;
    if (Text == "-") return true;
    for (const char c : Text) {
        bool known = false;
        for (const TRight& right : Rights) {
            // A right that is already set is passed over and leaves the letter unknown, so "KK" is
            // refused. The order of the letters is free: "qK" is accepted.
            if (c != right.Letter || Board.CastlingRights[right.Slot] != 0) continue;
            Board.CastlingRights[right.Slot] = 1;
            known = true;
        }
        if (!known) {
            Error = "bad castling field '" + std::string(Text) + "'";
            return false;
        }
    }
    return true;
}

// Sets the en-passant square from "-" or a square on rank 6 (White to move) or 3.
bool ReadEnPassant(std::string_view Text, bool BlackToMove, TChessPosition& Board,
                   std::string& Error) {
    Board.EnPassant = TPoint{-1, -1};
    if (Text == "-") return true;
    const char rank = BlackToMove ? '3' : '6';
    if (Text.size() != 2 || Text[0] < 'a' || Text[0] > 'h' || Text[1] != rank) {
        Error = "bad en-passant field '" + std::string(Text) + "'";
        return false;
    }
    // Column and row both count from 0, so "e3" becomes {4, 2}.
    Board.EnPassant = TPoint{Text[0] - 'a', Text[1] - '1'};
    return true;
}

// A move counter from Least to MaxCounter, nothing else in Text.
bool ReadCounter(std::string_view Text, int Least, int& Value, std::string& Error) {
    int value = 0;
    // from_chars takes no leading blank or plus sign and fails on a number too big for int. It
    // stops at the first character that is no digit, so the test on end is what refuses "12x".
    const auto [end, failure] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    if (failure == std::errc() && end == Text.data() + Text.size() && value >= Least &&
        value <= MaxCounter) {
        Value = value;
        return true;
    }
    Error = "bad move counter '" + std::string(Text) + "'";
    return false;
}

// Kings, counts and pawn ranks of one side.
bool CheckSide(const TChessPosition& Board, std::uint8_t Color, std::string& Error) {
    int kings = 0, pawns = 0, pieces = 0;
    bool pawnAtEdge = false;
    for (int i = 0; i < 64; ++i) {
        const TChessSquare square = Board.Squares[i];
        if (square.Piece == cpEmpty || square.Color != Color) continue;
        ++pieces;
        kings += square.Piece == cpKing;
        pawns += square.Piece == cpPawn;
        // Squares run row by row: 0 to 7 is the first rank, 56 to 63 the last.
        pawnAtEdge = pawnAtEdge || (square.Piece == cpPawn && (i < 8 || i >= 56));
    }
    const std::string side = Color == 1 ? "White" : "Black";
    if (kings != 1)
        Error = side + " needs exactly one king";
    else if (pawns > 8)
        Error = side + " has more than eight pawns";
    else if (pieces > 16)
        Error = side + " has more than sixteen pieces";
    else if (pawnAtEdge)
        Error = side + " has a pawn on the first or last rank";
    else
        return true;
    return false;
}

// Every castling right has its king and rook on their home squares.
bool CheckCastling(const TChessPosition& Board, std::string& Error) {
    for (const TRight& right : Rights) {
        if (Board.CastlingRights[right.Slot] == 0) continue;
        // For example, 'q' needs a black king on {4, 7} and a black rook on {0, 7}.
        if (Holds(Board, 4, right.Row, cpKing, right.Color) &&
            Holds(Board, right.RookX, right.Row, cpRook, right.Color))
            continue;
        Error =
            std::string("castling right ") + right.Letter + " without its king and rook at home";
        return false;
    }
    return true;
}

// The en-passant square was passed by a pawn of the side not to move in a double step:
// that pawn stands right beyond it, and the square and the one behind it are empty.
bool CheckEnPassant(const TChessPosition& Board, bool BlackToMove, std::string& Error) {
    if (Board.EnPassant.X < 0) return true;
    // step points from the passed square to where the pawn landed. For e3 with Black to move y is
    // 2, so the white pawn must stand on row 3 with rows 2 and 1 empty. ReadEnPassant yields only
    // rows 2 and 5, which keeps both neighbours on the board.
    const int x = Board.EnPassant.X, step = BlackToMove ? 1 : -1, y = Board.EnPassant.Y;
    const std::uint8_t color = BlackToMove ? 1 : 0;
    if (Holds(Board, x, y + step, cpPawn, color) && Board.GetSquare({x, y}).Piece == cpEmpty &&
        Board.GetSquare({x, y - step}).Piece == cpEmpty)
        return true;
    Error = std::string("no ") + (BlackToMove ? "white" : "black") +
            " pawn can just have passed the en-passant square";
    return false;
}

// The placement field of Board, rank 8 first.
std::string PlacementText(const TChessPosition& Board) {
    std::string text;
    for (int y = 7; y >= 0; --y) {
        int empty = 0;
        for (int x = 0; x < 8; ++x) {
            const TChessSquare square = Board.GetSquare({x, y});
            // Codes above cpKing have no letter and are written as empty squares.
            if (square.Piece == cpEmpty || square.Piece > cpKing) {
                ++empty;
                continue;
            }
            if (empty > 0) text += char('0' + empty);
            empty = 0;
            text += LetterOf(square);
        }
        // Writes the run that reaches the end of the row; a lone pawn on column 3 gives "3p4" and
        // an empty row "8".
        if (empty > 0) text += char('0' + empty);
        if (y > 0) text += '/';
    }
    return text;
}

} // namespace

TChessPosition TFenPosition::ToMove() const {
    TChessPosition position = Board;
    if (BlackToMove) position.Flip();
    return position;
}

bool ParseFen(std::string_view Line, TFenPosition& Result, std::string& Error) {
    const std::vector<std::string_view> fields = Fields(Line);
    if (fields.size() < 4 || fields.size() > 6) {
        Error = "expected 4 to 6 fields, found " + std::to_string(fields.size());
        return false;
    }
    // Filled in place of Result, so that a failure in a later field cannot leave the caller with
    // half a position.
    TFenPosition read;
    TChessPosition& board = read.Board;
    if (!ReadPlacement(fields[0], board, Error)) return false;
    if (fields[1] != "w" && fields[1] != "b") {
        Error = "bad side to move '" + std::string(fields[1]) + "'";
        return false;
    }
    // Has to be set before ReadEnPassant, which picks the permitted rank by it.
    read.BlackToMove = fields[1] == "b";
    if (!ReadCastling(fields[2], board, Error) ||
        !ReadEnPassant(fields[3], read.BlackToMove, board, Error))
        return false;
    // The size tests come first, so an absent counter is not looked up and keeps its default from
    // TFenPosition.
    if ((fields.size() > 4 && !ReadCounter(fields[4], 0, read.HalfMoves, Error)) ||
        (fields.size() > 5 && !ReadCounter(fields[5], 1, read.MoveNumber, Error)))
        return false;
    Result = read;
    return true;
}

bool CheckFenPosition(const TFenPosition& Position, std::string& Error) {
    const TChessPosition& board = Position.Board;
    return CheckSide(board, 1, Error) && CheckSide(board, 0, Error) &&
           CheckCastling(board, Error) && CheckEnPassant(board, Position.BlackToMove, Error);
}

std::string WriteFen(const TFenPosition& Position) {
    const TChessPosition& board = Position.Board;
    std::string castling;
    for (const TRight& right : Rights)
        if (board.CastlingRights[right.Slot] != 0) castling += right.Letter;
    std::string passant = "-";
    // A square off the board in either coordinate, such as the {-1, -1} that stands for none, is
    // written as "-".
    if (board.EnPassant.X >= 0 && board.EnPassant.X < 8 && board.EnPassant.Y >= 0 &&
        board.EnPassant.Y < 8)
        passant = {char('a' + board.EnPassant.X), char('1' + board.EnPassant.Y)};
    return PlacementText(board) + (Position.BlackToMove ? " b " : " w ") +
           (castling.empty() ? "-" : castling) + ' ' + passant + ' ' +
           std::to_string(Position.HalfMoves) + ' ' + std::to_string(Position.MoveNumber);
}
