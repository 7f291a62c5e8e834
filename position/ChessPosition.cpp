// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChessPosition.h"

#include "MoveMaking.h"

#include <utility>

// Holds the board's set-up, side flipping, move making, material scoring and move text. Squares
// are indexed y * 8 + x, with colour 1 starting on rows 0 and 1. MakeMove goes through an adapter
// that always moves for colour 1, so a caller flips the position before making a move of colour 0.
// Scoring needs no flip, because the row and home row are passed in as each side sees them.
const std::int32_t CentreBonus[8] = {0, 1, 2, 3, 3, 2, 1, 0};
// Indexed by rows from the pawn's own home row, so 30 is for a pawn one step from promotion.
const std::int32_t PawnRankBonus[8] = {0, 0, 0, 2, 4, 8, 30, 0};
const std::int32_t PawnFileWeight[8] = {0, 0, 2, 5, 6, 2, 0, 0};

namespace {

constexpr std::uint8_t BackRank[8] = {cpRook, cpKnight, cpBishop, cpQueen,
                                      cpKing, cpBishop, cpKnight, cpRook};

// Score of one piece of the side whose home row is HomeRow, seen from that side:
// X is the column, Y the row counted from its home row.
std::int32_t PieceValue(const TChessPosition& P, int X, int Y, std::uint8_t Piece,
                        std::uint8_t Colour, int HomeRow) {
    switch (Piece) {
    case cpPawn: {
        // The file weight grows with each step: a colour-1 pawn on E4 (X 4, Y 3) gets 100 + 6 * 5
        // + 2 = 132.
        std::int32_t v = 100 + PawnFileWeight[X] * (Y + 2) + PawnRankBonus[Y];
        const TChessSquare home = P.Squares[HomeRow * 8 + X];
        // Colour must match too, as an enemy rook may stand on this square. Pieces between rook
        // and pawn make no difference.
        if (home.Piece == cpRook && home.Color == Colour) v += 16;
        return v;
    }
    case cpRook:
        return 500 + 2 * (CentreBonus[X] + CentreBonus[Y]);
    case cpKnight:
    case cpBishop:
        return 300 + 2 * (CentreBonus[X] + CentreBonus[Y]);
    case cpQueen:
        return 900 + 2 * (CentreBonus[X] + CentreBonus[Y]);
    case cpKing:
        // Judged by the square alone, whether or not the king castled to get there.
        if (Y == 0 && X == 6) return 10012;
        if (Y == 0 && X == 2) return 10032;
        return 10000;
    default:
        return 0;
    }
}

} // namespace

void TChessPosition::Reset() {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            TChessSquare& s = Squares[y * 8 + x];
            s.Piece = (y == 1 || y == 6) ? cpPawn : cpEmpty;
            // Empty squares get a colour as well, so a colour byte alone never shows that a piece
            // is present.
            s.Color = y <= 3 ? 1 : 0;
            if (y == 0 || y == 7) s.Piece = BackRank[x];
        }
    }
    for (auto& right : CastlingRights) right = 1;
    EnPassant = TPoint{-1, -1};
}

void TChessPosition::Flip() {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            TChessSquare& a = Squares[y * 8 + x];
            TChessSquare& b = Squares[(7 - y) * 8 + x];
            // Rows are mirrored but files stay, so E1 trades with E8 and the king keeps its
            // column. Both squares change colour, which makes a second Flip restore the board.
            const TChessSquare t = SwapColor(a);
            a = SwapColor(b);
            b = t;
        }
    }
    // The rights follow their colours: long trades with long, short with short.
    std::swap(CastlingRights[0], CastlingRights[2]);
    std::swap(CastlingRights[1], CastlingRights[3]);
    // The -1 marker for no square must stay as it is; a real row 5 becomes 2.
    if (EnPassant.X >= 0) EnPassant.Y = 7 - EnPassant.Y;
}

namespace {

// The 8x8 position as MoveMaking::Apply's board: squares y * 8 + x, colour 1 moving.
// An emptied square keeps its colour byte.
struct TPositionMaker {
    TChessPosition& P;
    static int Square(int X, int Y) { return Y * 8 + X; }
    static int Col(int S) { return S % 8; }
    static int Row(int S) { return S / 8; }
    std::uint8_t Piece(int S) const { return P.Squares[S].Piece; }
    void Move(int From, int To, bool Promotes) {
        P.Squares[To] = P.Squares[From];
        P.Squares[From].Piece = cpEmpty;
        // Runs after the copy, replacing the pawn that just arrived with a queen. The colour is
        // fixed at 1, the moving side.
        if (Promotes) P.Squares[To] = TChessSquare{cpQueen, 1};
    }
    void Clear(int S) { P.Squares[S].Piece = cpEmpty; }
    void CopySquare(int From, int To) {
        P.Squares[To] = P.Squares[From];
        P.Squares[From].Piece = cpEmpty;
    }
    // With no en-passant square the stored point is (-1, -1), which equals no square from 0 to 63.
    bool IsEnPassant(int S) const { return P.EnPassant == TPoint{S % 8, S / 8}; }
    void SetEnPassant(int S) { P.EnPassant = TPoint{S % 8, S / 8}; }
    void NoEnPassant() { P.EnPassant = TPoint{-1, -1}; }
    // CastlingRights holds colour 1's long and short, then colour 0's: TRight's order.
    void DropRight(int I) { P.CastlingRights[I] = 0; }
};

} // namespace

void TChessPosition::MakeMove(const TChessMove& Move) {
    TPositionMaker maker{*this};
    MoveMaking::Apply(maker, Move.FromY * 8 + Move.FromX, Move.ToY * 8 + Move.ToX);
}

std::int32_t TChessPosition::SideValue() const {
    std::int32_t sum = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const TChessSquare s = Squares[y * 8 + x];
            // The piece test is needed beside the colour test, since emptied squares keep their
            // old colour.
            if (s.Color == 1 && s.Piece != cpEmpty) sum += PieceValue(*this, x, y, s.Piece, 1, 0);
        }
    }
    return sum;
}

// Equal to Flip, SideValue, Flip, without touching the position: colour 0's
// rows are counted from row 7.
std::int32_t TChessPosition::OpponentValue() const {
    std::int32_t sum = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const TChessSquare s = Squares[y * 8 + x];
            if (s.Color == 0 && s.Piece != cpEmpty)
                sum += PieceValue(*this, x, 7 - y, s.Piece, 0, 7);
        }
    }
    return sum;
}

bool SameSquares(const TChessMove& A, const TChessMove& B) {
    // Capture is left out, so moves that differ only in that flag count as the same.
    return A.FromX == B.FromX && A.FromY == B.FromY && A.ToX == B.ToX && A.ToY == B.ToY;
}

std::string MoveToCoordinates(const TChessMove& Move, char Promotion) {
    std::string text{char('a' + Move.FromX), char('1' + Move.FromY), char('a' + Move.ToX),
                     char('1' + Move.ToY)};
    if (Promotion != 0) text += Promotion;
    return text;
}

std::string TChessPosition::MoveToText(const TChessMove& Move) {
    std::string text(5, ' ');
    text[0] = char('A' + Move.FromX);
    text[1] = char('1' + Move.FromY);
    // The separator comes from the move's flag, not from the board: E2-E4 or E4:D5.
    text[2] = Move.Capture != 0 ? ':' : '-';
    text[3] = char('A' + Move.ToX);
    text[4] = char('1' + Move.ToY);
    return text;
}

TChessMove TChessPosition::MirrorMove(const TChessMove& Move) {
    // The copy keeps columns and Capture; only rows change, so mirroring twice gives the move
    // back.
    TChessMove m = Move;
    m.FromY = 7 - Move.FromY;
    m.ToY = 7 - Move.ToY;
    return m;
}
