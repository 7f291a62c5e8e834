// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenText.h"

#include <charconv>
#include <vector>

#include "ChessThinker.h"

namespace {

// The blank-separated fields of Text.
std::vector<std::string_view> Fields(std::string_view Text) {
    // The views point into Text, which must outlive them. Only the space separates, so a tab stays
    // inside its field and fails that field's own check.
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        at = Text.find_first_not_of(' ', at);
        if (at == std::string_view::npos) return fields;
        const std::size_t end = Text.find(' ', at);
        // For the last field end is npos; the length is then larger than what remains, and substr
        // cuts it at the end of Text.
        fields.push_back(Text.substr(at, end - at));
        if (end == std::string_view::npos) return fields;
        at = end;
    }
}

// The piece code of a FEN letter of either case; cpEmpty for any other character.
std::uint8_t PieceCode(char Letter) {
    // Setting bit 0x20 turns an upper-case letter into its lower-case form, 'P' (0x50) into 'p'
    // (0x70). Nothing but the two cases of a letter reaches its label.
    switch (Letter | 0x20) {
    case 'p':
        return cpPawn;
    case 'r':
        return cpRook;
    case 'n':
        return cpKnight;
    case 'b':
        return cpBishop;
    case 'q':
        return cpQueen;
    case 'k':
        return cpKing;
    default:
        return cpEmpty;
    }
}

// The square holds that piece of that colour.
bool Holds(const TChessPosition& Position, int X, int Y, std::uint8_t Piece, std::uint8_t Color) {
    const TChessSquare square = Position.GetSquare({X, Y});
    return square.Piece == Piece && square.Color == Color;
}

// The piece placement, rank 8 first; empty squares keep the initial position's colour bytes.
bool ReadPlacement(std::string_view Text, TChessPosition& Position, std::string& Reason) {
    // Set in advance for every false return below. It stays set after a success, so Reason means
    // something only when ReadFen returns nothing.
    Reason = "the piece placement is not eight ranks of eight squares";
    for (TChessSquare& square : Position.Squares) square.Piece = cpEmpty;
    int x = 0, y = 7;
    for (const char c : Text) {
        if (c == '/') {
            // A slash is taken only after a full rank, and none after the lowest one, so a ninth
            // rank is refused.
            if (x != 8 || y == 0) return false;
            x = 0;
            --y;
            continue;
        }
        if (c >= '1' && c <= '8') {
            // Digits add up, so "44" fills a rank just as "8" does, while "p8" brings x to 9 and
            // is refused below.
            x += c - '0';
        } else if (PieceCode(c) != cpEmpty && x < 8) {
            const std::uint8_t color = c >= 'A' && c <= 'Z' ? 1 : 0;
            // The test x < 8 above keeps this square on the board; x moves on only after it has
            // been used.
            Position.SetSquare({x++, y}, TChessSquare{PieceCode(c), color});
        } else {
            return false;
        }
        if (x > 8) return false;
    }
    // Both conditions are needed: x shows that the last rank is full, y that seven slashes came
    // before it.
    return x == 8 && y == 0;
}

// Kings, counts and pawn ranks of one side.
bool CheckSide(const TChessPosition& Position, std::uint8_t Color, std::string& Reason) {
    int kings = 0, pawns = 0, pieces = 0;
    for (int i = 0; i < 64; ++i) {
        const TChessSquare square = Position.Squares[i];
        if (square.Piece == cpEmpty || square.Color != Color) continue;
        ++pieces;
        kings += square.Piece == cpKing;
        pawns += square.Piece == cpPawn;
        // Squares runs rank by rank, so indexes 0 to 7 and 56 to 63 are the two outer ranks.
        if (square.Piece == cpPawn && (i < 8 || i >= 56)) {
            Reason = "a pawn stands on the first or last rank";
            return false;
        }
    }
    const char* side = Color == 1 ? "White" : "Black";
    // The chain picks the message and the return below repeats its limits, so a changed limit has
    // to be changed in both.
    if (kings != 1)
        Reason = std::string(side) + " needs exactly one king";
    else if (pawns > 8)
        Reason = std::string(side) + " has more than eight pawns";
    else if (pieces > 16)
        Reason = std::string(side) + " has more than sixteen pieces";
    return kings == 1 && pawns <= 8 && pieces <= 16;
}

// The castling rights; each must match a king and rook on their home squares.
bool ReadCastling(std::string_view Text, TChessPosition& Position, std::string& Reason) {
    // The rights are cleared first, so that only those named in Text remain and a nonzero entry
    // further down can only come from an earlier letter.
    for (std::uint8_t& right : Position.CastlingRights) right = 0;
    if (Text == "-") return true;
    // Letter, right index, king row, rook column, colour.
    struct TRight {
        char Letter;
        int Index, Row, RookX;
        std::uint8_t Color;
    };
    // 'K', for example, sets right 1 and needs colour 1's king on column 4 and its rook on column
    // 7 of row 0, which are e1 and h1. The king's column is the same for all four and stands in
    // the check below. The letters may come in any order.
    static constexpr TRight rights[] = {
        {'K', 1, 0, 7, 1}, {'Q', 0, 0, 0, 1}, {'k', 3, 7, 7, 0}, {'q', 2, 7, 0, 0}};
    for (const char c : Text) {
        bool known = false;
        for (const TRight& r : rights) {
            if (c != r.Letter) continue;
            known = true;
            if (Position.CastlingRights[r.Index] != 0) {
                Reason = "a castling right is given twice";
                return false;
            }
            // This looks at the pieces on the board, so ReadPlacement must have run before.
            if (!Holds(Position, 4, r.Row, cpKing, r.Color) ||
                !Holds(Position, r.RookX, r.Row, cpRook, r.Color)) {
                Reason = std::string("castling right ") + c + " without its king and rook at home";
                return false;
            }
            Position.CastlingRights[r.Index] = 1;
        }
        if (!known) {
            Reason = "the castling rights are not KQkq or -";
            return false;
        }
    }
    return true;
}

// With White to move, the en-passant square lies on rank 6 behind a black pawn.
bool ReadEnPassant(std::string_view Text, TChessPosition& Position, std::string& Reason) {
    Position.EnPassant = TPoint{-1, -1};
    if (Text == "-") return true;
    if (Text.size() != 2 || Text[0] < 'a' || Text[0] > 'h' || Text[1] != '6') {
        Reason = "the en-passant square is not - or a square on rank 6";
        return false;
    }
    const int x = Text[0] - 'a';
    // For "e6" x is 4: a black pawn must stand on e5 (row 4), and both e6 (row 5) and e7 (row 6),
    // which it has just crossed or left, must be empty. Whether a white pawn can capture there is
    // not asked.
    if (!Holds(Position, x, 4, cpPawn, 0) || Position.GetSquare({x, 5}).Piece != cpEmpty ||
        Position.GetSquare({x, 6}).Piece != cpEmpty) {
        Reason = "no black pawn can just have passed the en-passant square";
        return false;
    }
    Position.EnPassant = TPoint{x, 5};
    return true;
}

// A whole number from Least to 100000, nothing else in Text.
bool ReadNumber(std::string_view Text, int Least, int& Value) {
    // from_chars skips no blanks and takes no plus sign, and it fails on empty or overflowing
    // text. Comparing end with the end of Text refuses leftovers such as the "x" of "12x"; a minus
    // sign is read, but the result falls below Least.
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    return error == std::errc() && end == Text.data() + Text.size() && Value >= Least &&
           Value <= 100000;
}

} // namespace

std::optional<TFenPosition> ReadFen(std::string_view Fen, std::string& Reason) {
    const std::vector<std::string_view> fields = Fields(Fen);
    if (fields.size() < 4 || fields.size() > 6) {
        Reason = "a FEN position has four to six fields";
        return std::nullopt;
    }
    TFenPosition result;
    TChessPosition& position = result.Position;
    // The order of the checks matters: castling, en passant and the check test all look at the
    // placed pieces, and the check test runs only once each side is known to have one king.
    if (!ReadPlacement(fields[0], position, Reason)) return std::nullopt;
    if (!CheckSide(position, 1, Reason) || !CheckSide(position, 0, Reason)) return std::nullopt;
    if (fields[1] != "w" && fields[1] != "b") {
        Reason = "the side to move is not w or b";
        return std::nullopt;
    }
    result.WhiteToMove = fields[1] == "w";
    if (!ReadCastling(fields[2], position, Reason)) return std::nullopt;
    // With Black to move only "-" gets past this, since ReadEnPassant knows rank 6 alone.
    if (!result.WhiteToMove && fields[3] != "-") {
        Reason = "an en-passant square with Black to move is not supported";
        return std::nullopt;
    }
    if (!ReadEnPassant(fields[3], position, Reason)) return std::nullopt;
    int halfMoves = 0;
    // Either counter may be left out; the half-moves then stay 0 and the move number keeps its
    // default of 1.
    if ((fields.size() > 4 && !ReadNumber(fields[4], 0, halfMoves)) ||
        (fields.size() > 5 && !ReadNumber(fields[5], 1, result.MoveNumber))) {
        Reason = "the move counters are not numbers";
        return std::nullopt;
    }
    // The side that is not to move may not stand in check.
    TChessThinker thinker;
    thinker.Position.Assign(position);
    // InCheck is asked about the side not to move. With Black to move that is White and the board
    // serves as it is; with White to move it is flipped, so that Black's king is the one tested.
    if (result.WhiteToMove) thinker.Position.Flip();
    if (thinker.InCheck()) {
        Reason = "the side not to move is in check";
        return std::nullopt;
    }
    // The first four fields go in as they were given, and the counters are written anew: a FEN of
    // four fields gains "0 1", and a counter "007" becomes "7".
    for (std::size_t i = 0; i < 4; ++i) result.Text += std::string(fields[i]) + ' ';
    result.Text += std::to_string(halfMoves) + ' ' + std::to_string(result.MoveNumber);
    return result;
}
