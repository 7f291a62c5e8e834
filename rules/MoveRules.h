// SPDX-License-Identifier: GPL-3.0-or-later
// The move rules of the program, each defined here and nowhere else in the
// program (tests keep independent readings to compare with): the steps and rays
// of the pieces, the pseudo-legal moves in the fixed order, castling (with the
// long-castling mend: B1 may be attacked), en passant, promotion to a queen, the
// attack test and the legality test; and perft. How a move is applied once
// chosen (the queen, the pawn taken en passant, the castling rook, the rights)
// is position/MoveMaking.h's, for this board and for TChessPosition::MakeMove.
//
// They work on TBoard, a 10x12 mailbox. Side Us is colour 1 of a TChessPosition
// and Them colour 0; each side moves by the rules as they read for colour 1
// after a Flip, so nothing is flipped. TChessThinker and TChessMover (colour 1 of
// a TChessPosition, loaded into a TBoard), the probe's perft and the built-in
// opponent's search (TSearchBoard, a TBoard that also keeps its score) all take
// their moves, attacks and legality from here.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "ChessPosition.h"
#include "MoveMaking.h"

namespace MoveRules {

// Us is colour 1 of the position loaded, Them colour 0.
enum TSide : int { Us = 0, Them = 1 };
template <int S> inline constexpr int Other = 1 - S;

// Per side: its colour bit on a square, its step toward the far side, its home
// row and its sign (Us +1, Them -1). OffBoard carries both colour bits.
constexpr std::uint8_t OwnBit[2] = {8, 16};
constexpr std::uint8_t OffBoard = 24;
constexpr int Forward[2] = {10, -10};
constexpr int HomeRow[2] = {0, 7};
constexpr int Sign[2] = {1, -1};

inline bool Inside(int x, int y) {
    return unsigned(x) < 8 && unsigned(y) < 8;
}

// The mailbox square of column x, row y: two border rows and one border column each side.
constexpr int Mailbox(int x, int y) {
    return 21 + x + 10 * y;
}

// Column and row of each mailbox square (meaningless on the border).
inline constexpr std::array<std::int8_t, 120> FileOf = [] {
    std::array<std::int8_t, 120> a{};
    for (int i = 0; i < 120; ++i) a[i] = std::int8_t((i - 21 + 100) % 10);
    return a;
}();
inline constexpr std::array<std::int8_t, 120> RowOf = [] {
    std::array<std::int8_t, 120> a{};
    for (int i = 0; i < 120; ++i) a[i] = std::int8_t(i / 10 - 2);
    return a;
}();
// Mailbox square of each square index y * 8 + x, and back.
inline constexpr std::array<std::uint8_t, 64> MailboxOf = [] {
    std::array<std::uint8_t, 64> a{};
    for (int i = 0; i < 64; ++i) a[i] = std::uint8_t(Mailbox(i % 8, i / 8));
    return a;
}();
inline constexpr int Bit64(int sq) {
    return RowOf[sq] * 8 + FileOf[sq];
}
// The bit y * 8 + x of each mailbox square; none on the border.
inline constexpr std::array<std::uint64_t, 120> SquareBit = [] {
    std::array<std::uint64_t, 120> a{};
    for (int i = 0; i < 64; ++i) a[MailboxOf[i]] = std::uint64_t(1) << i;
    return a;
}();
inline constexpr std::uint64_t BitOf(int sq) {
    return SquareBit[sq];
}

// ---- Steps and rays: the one table of each, (column, row) for colour 1, in the fixed order.

constexpr int KnightSteps[8][2] = {{-2, 1},  {2, 1},  {-1, 2},  {1, 2},
                                   {-1, -2}, {1, -2}, {-2, -1}, {2, -1}};
constexpr int KingSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
// The bishop's four rays, then the rook's four; the queen uses all eight in this order.
constexpr int RaySteps[8][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1},
                                {0, 1}, {0, -1}, {1, 0},   {-1, 0}};
constexpr int BishopRays = 0, RookRays = 4; // where each piece's rays start in RaySteps
// A pawn takes one column to the left, then one to the right, one row forward.
constexpr int PawnTakes[2] = {-1, 1};

// The steps as mailbox offsets for side S: Them's rows run the other way.
constexpr std::array<int, 8> Offsets(const int (&Steps)[8][2], int S) {
    std::array<int, 8> a{};
    for (int i = 0; i < 8; ++i) a[i] = Steps[i][0] + 10 * Steps[i][1] * Sign[S];
    return a;
}
inline constexpr std::array<int, 8> KnightOffsets[2] = {Offsets(KnightSteps, Us),
                                                        Offsets(KnightSteps, Them)};
inline constexpr std::array<int, 8> KingOffsets[2] = {Offsets(KingSteps, Us),
                                                      Offsets(KingSteps, Them)};
inline constexpr std::array<int, 8> RayOffsets[2] = {Offsets(RaySteps, Us),
                                                     Offsets(RaySteps, Them)};

// The same steps as sets of squares, bit y * 8 + x: where a step from each square
// lands, and every square along each ray of side S from each square. They let the
// attack test skip what no piece of the attacker could use.
constexpr std::array<std::uint64_t, 64> StepSets(const int (&Steps)[8][2]) {
    std::array<std::uint64_t, 64> a{};
    for (int i = 0; i < 64; ++i)
        for (const auto& d : Steps)
            if (unsigned(i % 8 + d[0]) < 8 && unsigned(i / 8 + d[1]) < 8)
                a[i] |= std::uint64_t(1) << (i + d[0] + 8 * d[1]);
    return a;
}
inline constexpr std::array<std::uint64_t, 64> KnightSet = StepSets(KnightSteps);
inline constexpr std::array<std::uint64_t, 64> KingSet = StepSets(KingSteps);
inline constexpr std::array<std::array<std::uint64_t, 64>, 8> RaySets(int S) {
    std::array<std::array<std::uint64_t, 64>, 8> a{};
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 64; ++i)
            for (int x = i % 8 + RaySteps[k][0], y = i / 8 + RaySteps[k][1] * Sign[S];
                 unsigned(x) < 8 && unsigned(y) < 8;
                 x += RaySteps[k][0], y += RaySteps[k][1] * Sign[S])
                a[k][i] |= std::uint64_t(1) << (y * 8 + x);
    return a;
}
inline constexpr std::array<std::array<std::uint64_t, 64>, 8> RaySet[2] = {RaySets(Us),
                                                                           RaySets(Them)};
// The ray (mailbox offset) that leads from one square to another, by their
// difference To - From + 119; 0 when they share no line.
inline constexpr std::array<std::int8_t, 239> RayBetween = [] {
    std::array<std::int8_t, 239> a{};
    for (int dx = -7; dx <= 7; ++dx)
        for (int dy = -7; dy <= 7; ++dy)
            if ((dx != 0 || dy != 0) && (dx == 0 || dy == 0 || dx == dy || dx == -dy))
                a[dx + 10 * dy + 119] =
                    std::int8_t((dx > 0) - (dx < 0) + 10 * ((dy > 0) - (dy < 0)));
    return a;
}();

// ---- The board.

// The position on a 10x12 mailbox, with each side's squares as 64-bit sets.
struct TBoard {
    std::uint64_t Occupied[2]; // per side, bit y * 8 + x
    // Per side, the same bits for some kinds: knights, kings, the pieces that move
    // diagonally (bishops, queens) and straight (rooks, queens).
    std::uint64_t Knights[2], Kings[2], Diagonal[2], Straight[2];
    std::uint8_t Sq[120];   // piece code | OwnBit of its side; 0 empty; OffBoard around
    std::uint8_t EnPassant; // mailbox square, 0 for none
    std::uint8_t Rights;    // bit i holds CastlingRights[i]
    std::uint8_t KingCount[2];
    std::uint8_t King[2]; // the king's square while KingCount is 1

    // Takes the position with its colour 1 as Us.
    void Load(const TChessPosition& Position);
    // The position as TChessPosition would hold it (empty squares get colour 0).
    TChessPosition Store() const;

    // Puts Piece of Side on the empty square At.
    void Put(int Side, int At, std::uint8_t Piece);
    // Empties At; nothing when it is empty.
    void Clear(int At);
    // Copies the square From onto To and empties From: how castling moves its rook.
    void CopySquare(int From, int To);
    // Sets King[Side] to the square of one of Side's kings.
    void FindKing(int Side);

    // Plays a move of side S (see Play).
    template <int S> void Make(int From, int To);
};

// Fills B (a TBoard or a board built on it, whose Put keeps its own records)
// from Position; B's own records must start empty.
template <class B> void LoadInto(B& Board, const TChessPosition& Position) {
    for (std::uint8_t& v : Board.Sq) v = OffBoard;
    for (int side : {Us, Them})
        Board.Occupied[side] = Board.Knights[side] = Board.Kings[side] = Board.Diagonal[side] =
            Board.Straight[side] = 0;
    Board.KingCount[Us] = Board.KingCount[Them] = 0;
    Board.King[Us] = Board.King[Them] = 0;
    for (int i = 0; i < 64; ++i) Board.Sq[MailboxOf[i]] = 0;
    for (int i = 0; i < 64; ++i) {
        const TChessSquare s = Position.Squares[i];
        if (s.Piece >= cpPawn && s.Piece <= cpKing)
            Board.Put(s.Color == 1 ? Us : Them, MailboxOf[i], s.Piece);
    }
    if (Board.KingCount[Us] == 1) Board.FindKing(Us);
    if (Board.KingCount[Them] == 1) Board.FindKing(Them);
    Board.Rights = 0;
    for (int i = 0; i < 4; ++i)
        if (Position.CastlingRights[i] != 0) Board.Rights |= std::uint8_t(1 << i);
    const TPoint ep = Position.EnPassant;
    Board.EnPassant = Inside(ep.X, ep.Y) ? std::uint8_t(Mailbox(ep.X, ep.Y)) : 0;
}

inline void TBoard::Put(int Side, int At, std::uint8_t Piece) {
    Sq[At] = std::uint8_t(Piece | OwnBit[Side]);
    const std::uint64_t bit = BitOf(At);
    Occupied[Side] |= bit;
    if (Piece == cpKnight) Knights[Side] |= bit;
    if (Piece == cpBishop || Piece == cpQueen) Diagonal[Side] |= bit;
    if (Piece == cpRook || Piece == cpQueen) Straight[Side] |= bit;
    if (Piece == cpKing) {
        Kings[Side] |= bit;
        ++KingCount[Side];
        King[Side] = std::uint8_t(At);
    }
}

inline void TBoard::Clear(int At) {
    const std::uint8_t v = Sq[At];
    if (v == 0) return;
    const int side = (v & OwnBit[Them]) ? Them : Us;
    Sq[At] = 0;
    const std::uint64_t keep = ~BitOf(At);
    Occupied[side] &= keep;
    Knights[side] &= keep;
    Kings[side] &= keep;
    Diagonal[side] &= keep;
    Straight[side] &= keep;
    if ((v & 7) == cpKing) {
        --KingCount[side];
        if (KingCount[side] == 1) FindKing(side);
    }
}

inline void TBoard::CopySquare(int From, int To) {
    const std::uint8_t v = Sq[From];
    Clear(To);
    if (v == 0) return;
    Clear(From);
    Put((v & OwnBit[Them]) ? Them : Us, To, v & 7);
}

inline void TBoard::FindKing(int Side) {
    for (std::uint64_t b = Occupied[Side]; b != 0; b &= b - 1) {
        const int at = MailboxOf[std::countr_zero(b)];
        if ((Sq[at] & 7) == cpKing) King[Side] = std::uint8_t(at);
    }
}

// ---- Castling, en passant and promotion.

// The castling right bits of side S in TBoard::Rights.
template <int S> inline constexpr std::uint8_t LongRight = std::uint8_t(1 << (2 * S));
template <int S> inline constexpr std::uint8_t ShortRight = std::uint8_t(2 << (2 * S));
// Column of the king's home square, and where castling takes it.
constexpr int KingColumn = 4, ShortColumn = 6, LongColumn = 2;

// A king of side S on its home square E may castle short while the right holds,
// F and G are empty and its own rook stands on H.
template <int S> bool ShortCastlingOpen(const TBoard& b) {
    constexpr int home = Mailbox(0, HomeRow[S]);
    return (b.Rights & ShortRight<S>)&&b.Sq[home + 5] == 0 && b.Sq[home + 6] == 0 &&
           b.Sq[home + 7] == (cpRook | OwnBit[S]);
}
// Long: the right holds, B, C and D are empty and its own rook stands on A.
template <int S> bool LongCastlingOpen(const TBoard& b) {
    constexpr int home = Mailbox(0, HomeRow[S]);
    return (b.Rights & LongRight<S>)&&b.Sq[home + 1] == 0 && b.Sq[home + 2] == 0 &&
           b.Sq[home + 3] == 0 && b.Sq[home] == (cpRook | OwnBit[S]);
}
// The king's move From-To of side S is castling: from E two columns along the home row.
template <int S> constexpr bool IsCastling(std::uint8_t Piece, int From, int To) {
    constexpr int e = Mailbox(KingColumn, HomeRow[S]);
    return Piece == cpKing && From == e && (To == e + 2 || To == e - 2);
}
// A pawn of side S moving onto the en-passant square takes the piece one row behind it.
template <int S> constexpr bool IsEnPassant(const TBoard& b, std::uint8_t Piece, int To) {
    return Piece == cpPawn && To == b.EnPassant;
}
// A pawn of side S reaching the far row becomes a queen.
template <int S> constexpr bool Promotes(std::uint8_t Piece, int To) {
    return Piece == cpPawn && RowOf[To] == HomeRow[Other<S>];
}

// A board of B (TBoard, or a board built on it whose Put, Clear and CopySquare
// keep records of their own) seen by side S as MoveMaking::Apply sees a board:
// rows counted from S's home row.
template <int S, class B> struct TMailboxMaker {
    B& Board;
    static constexpr int Square(int x, int y) { return Mailbox(x, S == Us ? y : 7 - y); }
    static int Col(int s) { return FileOf[s]; }
    static int Row(int s) { return S == Us ? RowOf[s] : 7 - RowOf[s]; }
    std::uint8_t Piece(int s) const { return Board.Sq[s] & 7; }
    void Move(int From, int To, bool Promotes) {
        const std::uint8_t piece = Board.Sq[From] & 7;
        Board.Clear(To);
        Board.Clear(From);
        Board.Put(S, To, Promotes ? std::uint8_t(cpQueen) : piece);
    }
    void Clear(int s) { Board.Clear(s); }
    void CopySquare(int From, int To) { Board.CopySquare(From, To); }
    bool IsEnPassant(int s) const { return s == Board.EnPassant; }
    void SetEnPassant(int s) { Board.EnPassant = std::uint8_t(s); }
    void NoEnPassant() { Board.EnPassant = 0; }
    void DropRight(int i) {
        constexpr std::uint8_t bits[4] = {LongRight<S>, ShortRight<S>, LongRight<Other<S>>,
                                          ShortRight<Other<S>>};
        Board.Rights &= std::uint8_t(~bits[i]);
    }
};

// Plays a move of side S on Board by MoveMaking::Apply, the rule TChessPosition::MakeMove
// follows too: as MakeMove plays it after the flips that make S colour 1.
// From holds a piece of side S.
template <int S, class B> void Play(B& Board, int From, int To) {
    TMailboxMaker<S, B> maker{Board};
    MoveMaking::Apply(maker, From, To);
}

template <int S> void TBoard::Make(int From, int To) {
    Play<S>(*this, From, To);
}

// ---- Pseudo-legal moves.

// Calls Visit(From, To) for every pseudo-legal move of side S in the fixed order:
// S's pieces by rows from S's home row outward, columns A to H inside a row;
// each piece's moves in the order of its steps (a pawn: double step, single
// step, then left and right, each a capture and then en passant; a king: its
// steps, then short and long castling). For Us this is the order of
// TChessThinker; for Them that order after a Flip. Stops early and returns true
// as soon as Visit does. Attacks are the legality test's business. Only the
// pieces on Pieces (bit y * 8 + x) move.
template <int S, class F>
bool ForEachMove(const TBoard& b, F&& Visit, std::uint64_t Pieces = ~std::uint64_t(0)) {
    constexpr std::uint8_t own = OwnBit[S];
    constexpr std::uint8_t enemy = OwnBit[Other<S>];
    // Along each ray: every square up to the first piece, that one when it is not S's.
    auto slide = [&](int from, int first, int last) {
        for (int k = first; k < last; ++k) {
            const int d = RayOffsets[S][k];
            for (int t = from + d;; t += d) {
                const std::uint8_t v = b.Sq[t];
                if (v & own) break;
                if (Visit(from, t)) return true;
                if (v != 0) break;
            }
        }
        return false;
    };
    // Them's rows are read from row 7 down: the byte-swapped set, bit i ^ 56.
    const std::uint64_t mine = b.Occupied[S] & Pieces;
    const std::uint64_t pieces = S == Us ? mine : __builtin_bswap64(mine);
    for (std::uint64_t bits = pieces; bits != 0; bits &= bits - 1) {
        const int from = MailboxOf[std::countr_zero(bits) ^ (S == Us ? 0 : 56)];
        const std::uint8_t piece = b.Sq[from] & 7;
        switch (piece) {
        case cpPawn: {
            const int ahead = from + Forward[S];
            if (RowOf[from] == HomeRow[S] + Sign[S] && b.Sq[ahead] == 0 &&
                b.Sq[ahead + Forward[S]] == 0)
                if (Visit(from, ahead + Forward[S])) return true;
            if (b.Sq[ahead] == 0 && Visit(from, ahead)) return true;
            for (int dx : PawnTakes) {
                const int t = ahead + dx;
                if ((b.Sq[t] & OffBoard) == enemy && Visit(from, t)) return true;
                if (IsEnPassant<S>(b, piece, t) && Visit(from, t)) return true;
            }
            break;
        }
        case cpKnight:
            for (int d : KnightOffsets[S])
                if (!(b.Sq[from + d] & own) && Visit(from, from + d)) return true;
            break;
        case cpBishop:
            if (slide(from, BishopRays, RookRays)) return true;
            break;
        case cpRook:
            if (slide(from, RookRays, 8)) return true;
            break;
        case cpQueen:
            if (slide(from, BishopRays, 8)) return true;
            break;
        case cpKing: {
            for (int d : KingOffsets[S])
                if (!(b.Sq[from + d] & own) && Visit(from, from + d)) return true;
            if (from != Mailbox(KingColumn, HomeRow[S])) break;
            if (ShortCastlingOpen<S>(b) && Visit(from, from + 2)) return true;
            if (LongCastlingOpen<S>(b) && Visit(from, from - 2)) return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

// ---- The attack test.

// True when a pseudo-legal move of side S could end on Target (an occupied
// square, or one a king would stand on): S's pawns take toward the far side,
// from one row behind Target. Rays pass through Through as if it were empty
// (a king's own square while its moves are tested; 0 for none).
template <int S> bool Attacks(const TBoard& b, int Target, int Through = 0) {
    constexpr std::uint8_t own = OwnBit[S];
    const int behind = Target - Forward[S];
    if (b.Sq[behind - 1] == (cpPawn | own) || b.Sq[behind + 1] == (cpPawn | own)) return true;
    const int at = Bit64(Target);
    if ((KnightSet[at] & b.Knights[S]) || (KingSet[at] & b.Kings[S])) return true;
    for (int k = 0; k < 8; ++k) {
        const std::uint64_t sliders = k < RookRays ? b.Diagonal[S] : b.Straight[S];
        if (!(RaySet[S][k][at] & sliders)) continue;
        const int d = RayOffsets[S][k];
        int t = Target + d;
        while (b.Sq[t] == 0 || t == Through) t += d;
        if (sliders & BitOf(t)) return true;
    }
    return false;
}

// True when side S attacks any king of the other side.
template <int S> bool AttacksKing(const TBoard& b) {
    constexpr int victim = Other<S>;
    if (b.KingCount[victim] == 1) return Attacks<S>(b, b.King[victim]);
    for (std::uint64_t bits = b.Occupied[victim]; bits != 0; bits &= bits - 1) {
        const int at = MailboxOf[std::countr_zero(bits)];
        if ((b.Sq[at] & 7) == cpKing && Attacks<S>(b, at)) return true;
    }
    return false;
}

// ---- Legality.

// The legality rule, read by playing the move: After is Before after the move
// From-To of side S. The move is legal when no reply can then land on a king of
// S; castling may not start in check, and after it no reply may land on the
// squares the king and rook pass (F and G; C and D: B may be attacked). InCheck
// caches whether S is in check in Before (-1: not yet known).
template <int S>
bool LegalAfter(const TBoard& Before, const TBoard& After, int From, int To, int& InCheck) {
    constexpr int enemy = Other<S>;
    if (AttacksKing<enemy>(After)) return false;
    if (!IsCastling<S>(Before.Sq[From] & 7, From, To)) return true;
    if (InCheck < 0) InCheck = AttacksKing<enemy>(Before) ? 1 : 0;
    if (InCheck != 0) return false;
    constexpr int home = Mailbox(0, HomeRow[S]);
    if (To == home + ShortColumn)
        return !Attacks<enemy>(After, home + 5) && !Attacks<enemy>(After, home + 6);
    return !Attacks<enemy>(After, home + 2) && !Attacks<enemy>(After, home + 3);
}

// The legality rule of LegalAfter for the moves of side S in one position,
// answered without playing them where S has exactly one king: the checks on it
// and the own pieces pinned to it are found once. A king's step is legal when
// its target is not attacked with the king gone from its square; castling, when
// S is not in check and the squares the king and rook pass are not attacked with
// the king gone from E (the same answers as after the move); another move, when
// it leaves no check standing and a pinned piece stays on its line. En passant,
// and every move on a board without exactly one king of S, is played.
template <int S> class TLegality {
  public:
    explicit TLegality(const TBoard& b);
    // S is in check: some king of S is attacked.
    bool InCheck() const { return inCheck != 0; }
    // The answer of LegalAfter for a pseudo-legal move of S on the board.
    bool IsLegal(int From, int To) const;
    // The squares (bit y * 8 + x) whose pieces' moves need a look; every move
    // of another piece is legal.
    std::uint64_t Careful() const { return careful; }

  private:
    bool Looked(int From, int To) const;
    bool Played(int From, int To) const;
    bool KingMove(int From, int To) const;
    bool Pinned(int From, int To) const;

    const TBoard& board;
    // The squares whose moves need a look: all while S is in check or has not
    // exactly one king; else the king, the pinned pieces and the pawns that may
    // take en passant. Every other move is legal.
    std::uint64_t careful = ~std::uint64_t(0);
    int inCheck = 0;
    int checkers = 0;           // pieces giving check (one king of S only)
    std::uint64_t evasion = ~0; // while one piece checks: the squares that end the check
    std::uint64_t pinned = 0;   // own pieces pinned to the king
    int pins = 0;
    std::uint8_t pinSquare[8];
    std::int8_t pinRay[8]; // the ray from the king through the pinned piece
};

template <int S> TLegality<S>::TLegality(const TBoard& b) : board(b) {
    constexpr std::uint8_t own = OwnBit[S];
    constexpr std::uint8_t them = OwnBit[Other<S>];
    if (b.KingCount[S] != 1) {
        inCheck = AttacksKing<Other<S>>(b) ? 1 : 0;
        return;
    }
    const int k = b.King[S];
    const int at = Bit64(k);
    std::uint64_t evade = 0;
    // Them's pawns stand one row ahead of the king to take it.
    for (int dx : PawnTakes)
        if (b.Sq[k + Forward[S] + dx] == (cpPawn | them)) {
            ++checkers;
            evade |= BitOf(k + Forward[S] + dx);
        }
    if (const std::uint64_t knights = KnightSet[at] & b.Knights[Other<S>]) {
        checkers += std::popcount(knights);
        evade |= knights;
    }
    if (const std::uint64_t kings = KingSet[at] & b.Kings[Other<S>]) {
        checkers += std::popcount(kings);
        evade |= kings;
    }
    for (int r = 0; r < 8; ++r) {
        const std::uint64_t sliders = r < RookRays ? b.Diagonal[Other<S>] : b.Straight[Other<S>];
        if (!(RaySet[S][r][at] & sliders)) continue;
        const int d = RayOffsets[S][r];
        int t = k + d;
        while (b.Sq[t] == 0) t += d;
        if (sliders & BitOf(t)) {
            ++checkers;
            for (int s = k + d; s != t; s += d) evade |= BitOf(s);
            evade |= BitOf(t);
            continue;
        }
        if ((b.Sq[t] & OffBoard) != own) continue; // a piece of Them's that does not pin
        const int shield = t;
        for (t += d; b.Sq[t] == 0; t += d) {
        }
        if (sliders & BitOf(t)) {
            pinned |= BitOf(shield);
            pinSquare[pins] = std::uint8_t(shield);
            pinRay[pins++] = std::int8_t(d);
        }
    }
    inCheck = checkers > 0 ? 1 : 0;
    if (checkers == 1) evasion = evade;
    if (checkers != 0) return;
    careful = pinned | BitOf(k);
    if (b.EnPassant != 0)
        for (int dx : PawnTakes)
            if (b.Sq[b.EnPassant - Forward[S] + dx] == (cpPawn | own))
                careful |= BitOf(b.EnPassant - Forward[S] + dx);
}

template <int S> bool TLegality<S>::Played(int From, int To) const {
    TBoard after = board;
    after.Make<S>(From, To);
    int check = inCheck;
    return LegalAfter<S>(board, after, From, To, check);
}

template <int S> bool TLegality<S>::KingMove(int From, int To) const {
    constexpr int enemy = Other<S>;
    if (!IsCastling<S>(cpKing, From, To)) return !Attacks<enemy>(board, To, From);
    if (checkers != 0) return false;
    constexpr int home = Mailbox(0, HomeRow[S]);
    if (To == home + ShortColumn)
        return !Attacks<enemy>(board, home + 5, From) && !Attacks<enemy>(board, home + 6, From);
    return !Attacks<enemy>(board, home + 2, From) && !Attacks<enemy>(board, home + 3, From);
}

// A pinned piece may move only along the ray from its king through it.
template <int S> bool TLegality<S>::Pinned(int From, int To) const {
    for (int i = 0; i < pins; ++i)
        if (pinSquare[i] == From) return RayBetween[To - board.King[S] + 119] == pinRay[i];
    return true;
}

template <int S> inline bool TLegality<S>::IsLegal(int From, int To) const {
    return !(careful & BitOf(From)) || Looked(From, To);
}

template <int S> bool TLegality<S>::Looked(int From, int To) const {
    if (board.KingCount[S] != 1) return Played(From, To);
    const std::uint8_t piece = board.Sq[From] & 7;
    if (piece == cpKing) return KingMove(From, To);
    if (IsEnPassant<S>(board, piece, To)) return Played(From, To);
    if (checkers != 0 && (checkers > 1 || !(evasion & BitOf(To)))) return false;
    return !(pinned & BitOf(From)) || Pinned(From, To);
}

// Leaves at Depth plies below Board with side S to move: the legal moves of the
// last ply are counted, not played.
template <int S> std::uint64_t Perft(const TBoard& Board, int Depth) {
    if (Depth <= 0) return 1;
    const TLegality<S> legal(Board);
    std::uint64_t leaves = 0;
    if (Depth == 1) {
        // The moves of the pieces that need no look are all legal: only counted,
        // a knight's at once as its step targets that hold no piece of S.
        const std::uint64_t careful = legal.Careful();
        const std::uint64_t knights = Board.Knights[S] & ~careful;
        for (std::uint64_t bits = knights; bits != 0; bits &= bits - 1)
            leaves += std::popcount(KnightSet[std::countr_zero(bits)] & ~Board.Occupied[S]);
        ForEachMove<S>(
            Board,
            [&](int, int) {
                ++leaves;
                return false;
            },
            ~careful & ~knights);
        ForEachMove<S>(
            Board,
            [&](int From, int To) {
                leaves += legal.IsLegal(From, To);
                return false;
            },
            careful);
        return leaves;
    }
    ForEachMove<S>(Board, [&](int From, int To) {
        if (legal.IsLegal(From, To)) {
            TBoard next = Board;
            next.Make<S>(From, To);
            leaves += Perft<Other<S>>(next, Depth - 1);
        }
        return false;
    });
    return leaves;
}

// ---- Colour 1 of a TChessPosition.

// The move From-To of Us on b as TChessMove: Capture is 1 when the target holds a piece.
inline TChessMove ToChessMove(const TBoard& b, int From, int To) {
    return TChessMove{FileOf[From], RowOf[From], FileOf[To], RowOf[To],
                      std::uint8_t(b.Sq[To] != 0)};
}

// Hands every pseudo-legal move of colour 1 of p to Add as a TChessMove, in the fixed order.
template <class Add> void GenerateMoves(const TChessPosition& p, Add&& add) {
    TBoard b;
    b.Load(p);
    ForEachMove<Us>(b, [&](int From, int To) {
        add(ToChessMove(b, From, To));
        return false;
    });
}

// True when a colour-1 king stands where a reply of colour 0 could land.
bool InCheck(const TChessPosition& p);

// The legality rule (LegalAfter) for the moves of colour 1 of one position, in
// TChessMove terms. Built once per position, asked once per candidate; the
// position must outlive it and not change.
class LegalityTest {
  public:
    explicit LegalityTest(const TChessPosition& p) : test(Loaded(board, p)) {}
    LegalityTest(const LegalityTest&) = delete;
    LegalityTest& operator=(const LegalityTest&) = delete;
    bool InCheck() const { return test.InCheck(); }
    // m must be a pseudo-legal move of colour 1 of the position.
    bool IsLegal(const TChessMove& m) const {
        return test.IsLegal(Mailbox(m.FromX, m.FromY), Mailbox(m.ToX, m.ToY));
    }

  private:
    static const TBoard& Loaded(TBoard& b, const TChessPosition& p) {
        b.Load(p);
        return b;
    }
    TBoard board;
    TLegality<Us> test;
};

} // namespace MoveRules
