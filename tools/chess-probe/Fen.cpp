// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fen.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {

// Turns one FEN line into a board with White as colour 1 on the low rows, whichever side is to
// move. ParseFen splits the line and passes each field to its own parser, stopping at the first
// that fails and leaves a message. ToMove then gives the board from the mover's side, as colour-1
// move generation expects.
std::vector<std::string> SplitFields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

bool PieceFromLetter(char c, TChessSquare& square) {
    static const std::string letters = "prnbqk";
    // The cast matters because std::tolower is undefined for negative char values other than EOF.
    const auto at = letters.find(char(std::tolower(static_cast<unsigned char>(c))));
    if (at == std::string::npos) return false;
    // The letters must stay in the order of the piece constants from cpPawn on: 'n' is at index 2
    // and becomes cpPawn + 2.
    square.Piece = std::uint8_t(cpPawn + at);
    square.Color = std::isupper(static_cast<unsigned char>(c)) ? 1 : 0;
    return true;
}

// Fills one rank (0..7) from its text; false when it is not exactly 8 squares.
bool ParseRank(const std::string& text, int rank, TChessPosition& p, std::string& error) {
    // Counts on past 8 while the writes stop there, so nothing lands in the next rank and the
    // message gives the true width: nine letters report 9 squares.
    int file = 0;
    for (char c : text) {
        // Empty squares get Color 1 on the lower four rows and 0 above. The digits 0 and 9 fall
        // through and are refused as piece letters.
        if (c >= '1' && c <= '8') {
            for (int i = 0; i < c - '0'; ++i, ++file)
                if (file < 8)
                    p.Squares[rank * 8 + file] = TChessSquare{cpEmpty, std::uint8_t(rank <= 3)};
            continue;
        }
        TChessSquare s;
        if (!PieceFromLetter(c, s)) {
            error = std::string("bad piece letter '") + c + "'";
            return false;
        }
        if (file < 8) p.Squares[rank * 8 + file] = s;
        ++file;
    }
    if (file != 8) {
        error = "rank " + std::to_string(rank + 1) + " holds " + std::to_string(file) +
                " squares instead of 8";
        return false;
    }
    return true;
}

// Fills the squares from the placement field, rank 8 first.
bool ParsePlacement(const std::string& field, TChessPosition& p, std::string& error) {
    // Starting with one empty rank, seven slashes make eight; a trailing slash makes a ninth and
    // fails.
    std::vector<std::string> ranks(1);
    for (char c : field) {
        if (c == '/')
            ranks.emplace_back();
        else
            ranks.back() += c;
    }
    if (ranks.size() != 8) {
        error = "the piece placement has " + std::to_string(ranks.size()) + " ranks instead of 8";
        return false;
    }
    // The text begins with rank 8, so its first part fills row 7 and its last fills row 0.
    for (int i = 0; i < 8; ++i)
        if (!ParseRank(ranks[i], 7 - i, p, error)) return false;
    return true;
}

bool ParseCastling(const std::string& field, TChessPosition& p, std::string& error) {
    // The slots must start at zero because a slot already set is how a repeated letter is caught
    // below.
    for (auto& r : p.CastlingRights) r = 0;
    if (field == "-") return true;
    static const std::string letters = "QKqk"; // index = CastlingRights slot
    for (char c : field) {
        // "KQkq" sets slots 1, 0, 3 and 2 in turn; the order of the letters in the field is free.
        const auto at = letters.find(c);
        if (at == std::string::npos || p.CastlingRights[at] != 0) {
            error = "bad castling field '" + field + "'";
            return false;
        }
        p.CastlingRights[at] = 1;
    }
    return true;
}

bool ParseEnPassant(const std::string& field, bool blackToMove, TChessPosition& p,
                    std::string& error) {
    p.EnPassant = TPoint{-1, -1};
    if (field == "-") return true;
    // The square lies behind the pawn that has just moved two steps, so it is on rank 3 when Black
    // is to move and on rank 6 when White is.
    const char rank = blackToMove ? '3' : '6';
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] != rank) {
        error = "bad en-passant field '" + field + "'";
        return false;
    }
    // "e3" becomes (4, 2), counted from White's side like the board.
    p.EnPassant = TPoint{field[0] - 'a', field[1] - '1'};
    return true;
}

bool IsCount(const std::string& s) {
    // Nine digits give at most 999999999, which fits a signed 32-bit integer.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

TChessPosition TFenPosition::ToMove() const {
    // Works on a copy, so Board keeps White's view after the flip.
    TChessPosition p = Board;
    if (BlackToMove) p.Flip();
    return p;
}

bool ParseFen(const std::string& Line, TFenPosition& Result, std::string& Error) {
    const auto fields = SplitFields(Line);
    // The two move counters may be missing, so four or five fields are accepted as well as six.
    if (fields.size() < 4 || fields.size() > 6) {
        Error = "expected 4 to 6 fields, found " + std::to_string(fields.size());
        return false;
    }
    // Parsed into a local so that Result keeps its old value when any field fails.
    TFenPosition r;
    if (!ParsePlacement(fields[0], r.Board, Error)) return false;
    if (fields[1] != "w" && fields[1] != "b") {
        Error = "bad side to move '" + fields[1] + "'";
        return false;
    }
    r.BlackToMove = fields[1] == "b";
    if (!ParseCastling(fields[2], r.Board, Error)) return false;
    if (!ParseEnPassant(fields[3], r.BlackToMove, r.Board, Error)) return false;
    // The counters are only checked for form; their values are not stored.
    for (std::size_t i = 4; i < fields.size(); ++i) {
        if (!IsCount(fields[i])) {
            Error = "bad move counter '" + fields[i] + "'";
            return false;
        }
    }
    Result = r;
    return true;
}
