// SPDX-License-Identifier: GPL-3.0-or-later
// The chess position as a value, the move record and the move text.
#pragma once

#include <cstdint>
#include <string>

// Piece codes of a square's Piece byte.
enum TChessPiece : std::uint8_t {
    cpEmpty = 0,
    cpPawn = 1,
    cpRook = 2,
    cpKnight = 3,
    cpBishop = 4,
    cpQueen = 5,
    cpKing = 6,
};

// A board square: X is the column (files A..H), Y the row (ranks 1..8); -1 means none.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// One square: the piece code and the colour byte (1 = the side moving up the board).
struct TChessSquare {
    std::uint8_t Piece = cpEmpty;
    std::uint8_t Color = 0;
    // The square read as one 16-bit value: Piece + 256 * Color.
    constexpr std::uint16_t Value() const { return std::uint16_t(Piece + 256 * Color); }
    friend bool operator==(const TChessSquare&, const TChessSquare&) = default;
};

// A move in the orientation of the side that makes it; Capture is 1 when the
// target held a piece when the move was generated.
struct TChessMove {
    std::int32_t FromX = 0;
    std::int32_t FromY = 0;
    std::int32_t ToX = 0;
    std::int32_t ToY = 0;
    std::uint8_t Capture = 0;
    friend bool operator==(const TChessMove&, const TChessMove&) = default;
};

// True when A and B lead from the same square to the same square, whatever their Capture.
bool SameSquares(const TChessMove& A, const TChessMove& B);

// The move as engines write it, in the orientation it is given in: e2e4, or e7e8q
// with Promotion 'q' (0: none).
std::string MoveToCoordinates(const TChessMove& Move, char Promotion = 0);

// Score tables of SideValue, indexed by column or row.
extern const std::int32_t CentreBonus[8];
extern const std::int32_t PawnRankBonus[8];
extern const std::int32_t PawnFileWeight[8];

// The 64 squares, the four castling rights and the en-passant square. Colour 1 is
// always the side to move and moves toward row 7; Flip hands the turn over.
class TChessPosition {
  public:
    TChessSquare Squares[64];
    // [0] colour 1 long, [1] colour 1 short, [2] colour 0 long, [3] colour 0 short.
    std::uint8_t CastlingRights[4];
    TPoint EnPassant;

    // A new position stands in the initial set-up.
    TChessPosition() { Reset(); }

    // Sets up the initial position with White as colour 1.
    void Reset();
    // Copies squares, castling rights and the en-passant square from Source.
    void Assign(const TChessPosition& Source) { *this = Source; }

    TChessSquare GetSquare(TPoint Square) const { return Squares[Square.Y * 8 + Square.X]; }
    void SetSquare(TPoint Square, TChessSquare Value) { Squares[Square.Y * 8 + Square.X] = Value; }
    // Empties a square; its colour byte stays as it was.
    void ClearSquare(TPoint Square) { Squares[Square.Y * 8 + Square.X].Piece = cpEmpty; }
    // The same piece with the other colour.
    static TChessSquare SwapColor(TChessSquare Value) {
        return TChessSquare{Value.Piece, std::uint8_t(Value.Color == 0 ? 1 : 0)};
    }

    // Mirrors the rows, exchanges the colours and the rights: the other side's view.
    void Flip();
    // Applies a move of colour 1 without checking it (castling, en passant, promotion to
    // queen) by MoveMaking::Apply, as the rules' board applies its moves.
    void MakeMove(const TChessMove& Move);

    // Material and placement score of colour 1.
    std::int32_t SideValue() const;
    // The same score for colour 0, measured from its own side.
    std::int32_t OpponentValue() const;
    // SideValue - OpponentValue: positive is good for colour 1.
    std::int32_t Evaluate() const { return SideValue() - OpponentValue(); }

    // "E2-E4" or "E7:E5": source, ':' for a capture or '-', target.
    static std::string MoveToText(const TChessMove& Move);
    // The move carried between the two orientations (rows mirrored).
    static TChessMove MirrorMove(const TChessMove& Move);

    friend bool operator==(const TChessPosition&, const TChessPosition&) = default;
};
