// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceThinker.h"

#include <utility>

// Generates colour-1 moves by scanning the board, filters them by playing each one, and runs a
// fixed-depth minimax on top. GenerateList must come before FilterLegal, because it leaves
// Position set for the filter to play on. Generation only knows colour 1, so the searcher and the
// filter call Flip whenever the other side has to move. Each search level restores the shared
// Position from its own copy before returning, which lets the caller go on with its next move.
std::unique_ptr<TChessMoveList> TReferenceMover::GenerateList(TChessPosition& APosition) {
    auto list = std::make_unique<TChessMoveList>();
    List = list.get();
    Position = &APosition;
    GenerateMoves();
    List = nullptr;
    return list;
}

namespace {

bool Inside(std::int32_t X, std::int32_t Y) {
    return X >= 0 && X < 8 && Y >= 0 && Y < 8;
}

} // namespace

// Has no bounds test of its own: callers check Inside first or use coordinates that cannot leave
// the board.
TChessSquare TReferenceMover::At(std::int32_t X, std::int32_t Y) const {
    return Position->GetSquare(TPoint{X, Y});
}

// The piece is tested before the colour because an empty square may carry Color 1, as those on the
// lower four rows do after FEN parsing.
bool TReferenceMover::Open(std::int32_t X, std::int32_t Y) const {
    return At(X, Y).Piece == cpEmpty || At(X, Y).Color == 0;
}

void TReferenceMover::AddMove(TPoint Origin, std::int32_t Dx, std::int32_t Dy) {
    const std::int32_t tx = Origin.X + Dx, ty = Origin.Y + Dy;
    // Capture reflects the target square before the move, so an en passant move onto an empty
    // square counts as quiet and is not sorted among the captures.
    List->Add(TChessMove{Origin.X, Origin.Y, tx, ty, std::uint8_t(At(tx, ty).Piece != cpEmpty)});
}

void TReferenceMover::StepMove(TPoint Origin, std::int32_t Dx, std::int32_t Dy) {
    if (Inside(Origin.X + Dx, Origin.Y + Dy) && Open(Origin.X + Dx, Origin.Y + Dy))
        AddMove(Origin, Dx, Dy);
}

void TReferenceMover::SlideMoves(TPoint Origin, std::int32_t Dx, std::int32_t Dy) {
    std::int32_t x = Origin.X + Dx, y = Origin.Y + Dy;
    while (Inside(x, y)) {
        // The move is added before the stop test, so a hostile blocker is still captured, while an
        // own blocker fails Open and only ends the ray.
        if (Open(x, y)) AddMove(Origin, x - Origin.X, y - Origin.Y);
        if (At(x, y).Piece != cpEmpty) return;
        x += Dx;
        y += Dy;
    }
}

void TReferenceMover::PawnMoves(TPoint Origin) {
    const std::int32_t x = Origin.X, y = Origin.Y;
    // A pawn on (4, 1) reaches (4, 3) only if (4, 2) is empty too. The double step comes before
    // the single one, and this order later settles equal scores.
    if (y == 1 && At(x, 2).Piece == cpEmpty && At(x, 3).Piece == cpEmpty) AddMove(Origin, 0, 2);
    if (y < 7 && At(x, y + 1).Piece == cpEmpty) AddMove(Origin, 0, 1);
    for (std::int32_t dx : {-1, 1}) {
        const TPoint target{x + dx, y + 1};
        if (Inside(target.X, target.Y) && At(target.X, target.Y).Piece != cpEmpty &&
            At(target.X, target.Y).Color == 0)
            AddMove(Origin, dx, 1);
        // Needs no Inside test: the target row is at least 1, so it can never equal the (-1, -1)
        // that stands for no en passant square.
        if (target == Position->EnPassant) AddMove(Origin, dx, 1);
    }
}

void TReferenceMover::KingMoves(TPoint Origin) {
    static const std::int32_t steps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                             {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& s : steps) StepMove(Origin, s[0], s[1]);
    if (!(Origin == TPoint{4, 0})) return;
    const TChessSquare rook{cpRook, 1};
    // Slot 1 is the short side and slot 0 the long side. Attacked squares are not looked at here;
    // FilterLegal refuses those castlings.
    if (Position->CastlingRights[1] != 0 && At(5, 0).Piece == cpEmpty &&
        At(6, 0).Piece == cpEmpty && At(7, 0) == rook)
        AddMove(Origin, 2, 0);
    // (1, 0) must be empty although the king does not cross it, because the rook does.
    if (Position->CastlingRights[0] != 0 && At(1, 0).Piece == cpEmpty &&
        At(2, 0).Piece == cpEmpty && At(3, 0).Piece == cpEmpty && At(0, 0) == rook)
        AddMove(Origin, -2, 0);
}

void TReferenceMover::PieceMoves(TPoint Origin, std::uint8_t Piece) {
    static const std::int32_t knight[8][2] = {{-2, 1},  {2, 1},  {-1, 2},  {1, 2},
                                              {-1, -2}, {1, -2}, {-2, -1}, {2, -1}};
    static const std::int32_t diagonal[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    static const std::int32_t straight[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    // The tests are separate rather than chained so that a queen matches two of them: diagonals
    // first, then straight lines. An empty square of Color 1 matches none and adds nothing.
    if (Piece == cpPawn) PawnMoves(Origin);
    if (Piece == cpKnight)
        for (const auto& s : knight) StepMove(Origin, s[0], s[1]);
    if (Piece == cpBishop || Piece == cpQueen)
        for (const auto& r : diagonal) SlideMoves(Origin, r[0], r[1]);
    if (Piece == cpRook || Piece == cpQueen)
        for (const auto& r : straight) SlideMoves(Origin, r[0], r[1]);
    if (Piece == cpKing) KingMoves(Origin);
}

void TReferenceMover::GenerateMoves() {
    // The reset lets InCheck and FilterLegal reuse one scratch list. List must be set even when
    // Position is null.
    List->Count = 0;
    if (Position == nullptr) return;
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 8; ++x)
            if (At(x, y).Color == 1) PieceMoves(TPoint{x, y}, At(x, y).Piece);
}

bool TReferenceMover::InCheck() {
    // The caller's List is put aside and restored at the end, since GenerateMoves overwrites
    // whatever List points to.
    TChessMoveList* kept = List;
    auto scratch = std::make_unique<TChessMoveList>();
    List = scratch.get();
    Position->Flip();
    GenerateMoves();
    bool check = false;
    for (std::int32_t i = 0; i < List->Count && !check; ++i) {
        const TChessMove& m = List->Items[i];
        // Piece alone is enough: generated moves end only on open squares, so a king found there
        // belongs to the side that was to move before the flip.
        check = Position->GetSquare(TPoint{m.ToX, m.ToY}).Piece == cpKing;
    }
    Position->Flip();
    List = kept;
    return check;
}

void TReferenceMover::FilterLegal(TChessMoveList& AList) {
    TChessPosition saved;
    saved.Assign(*Position);
    TChessMoveList* kept = List;
    auto scratch = std::make_unique<TChessMoveList>();
    List = scratch.get();
    // Must be known before any candidate is played, as it describes the position castling would
    // start from.
    const bool check = InCheck();
    auto result = std::make_unique<TChessMoveList>();
    for (std::int32_t i = 0; i < AList.Count; ++i) {
        const TChessMove m = AList.Items[i];
        // Read before MakeMove, which moves the piece off its origin square.
        const std::uint8_t piece = Position->GetSquare(TPoint{m.FromX, m.FromY}).Piece;
        Position->MakeMove(m);
        // A king leaving column 4 for column 6 or 2 on its own row moves two squares, which only
        // castling does.
        const bool fromE1 = piece == cpKing && m.FromX == 4 && m.FromY == 0 && m.ToY == 0;
        const bool isShort = fromE1 && m.ToX == 6;
        const bool isLong = fromE1 && m.ToX == 2;
        Position->Flip();
        GenerateMoves();
        bool refused = (isShort || isLong) && check;
        for (std::int32_t j = 0; j < List->Count && !refused; ++j) {
            const TChessMove& r = List->Items[j];
            if (Position->GetSquare(TPoint{r.ToX, r.ToY}).Piece == cpKing) refused = true;
            // After the flip the mover's row 0 is row 7 with columns unchanged, so C1 and D1 are
            // (2, 7) and (3, 7). B1 is left out, since an attack there does not forbid castling.
            if (isLong && r.ToY == 7 && (r.ToX == 2 || r.ToX == 3)) refused = true;
            if (isShort && r.ToY == 7 && (r.ToX == 5 || r.ToX == 6)) refused = true;
        }
        if (!refused) result->Add(m);
        // Undoes the move and the flip together.
        Position->Assign(saved);
    }
    List = kept;
    AList.Count = result->Count;
    for (std::int32_t i = 0; i < result->Count; ++i) AList.Items[i] = result->Items[i];
}

void TReferenceMover::CapturesFirst(TChessMoveList& AList) {
    const std::int32_t n = AList.Count;
    if (n < 2) return;
    std::int32_t i = 0, j = n - 1;
    while (j > i) {
        // Neither index moves on a swap; the next pass steps over the exchanged items. With flags
        // 0 1 0 1 for a b c d, a and d swap, giving d b c a, so the original order is not kept
        // within either group.
        if (AList.Items[i].Capture != 0)
            ++i;
        else if (AList.Items[j].Capture == 0)
            --j;
        else
            std::swap(AList.Items[i], AList.Items[j]);
    }
}

void TReferenceThinker::ChooseMove(TChessMove& Result) {
    TChessPosition saved;
    saved.Assign(Position);
    TReferenceMover mover;
    auto list = mover.GenerateList(Position);
    mover.FilterLegal(*list);
    TReferenceMover::CapturesFirst(*list);
    LastChoice = TRootChoice{};
    LastChoice.Count = list->Count;
    // With no legal move Result stays untouched, and LastChoice.Count of 0 is the sign of it.
    if (list->Count == 0) return;
    std::int32_t best = -Search::Infinity, bestIndex = 0, second = -Search::Infinity,
                 secondIndex = 0;
    for (std::int32_t i = 0; i < list->Count; ++i) {
        // A move scoring no higher than the second best cannot change either place, so MinScore
        // may stop as soon as it falls below this.
        CutOff = second;
        Position.MakeMove(list->Items[i]);
        const std::int32_t e = MinScore(1);
        // Strict comparisons keep the earlier move on ties. Scores 10, 30, 20 give best 30 with
        // second 10, then second 20.
        if (e > second) {
            if (e > best) {
                second = best;
                secondIndex = bestIndex;
                best = e;
                bestIndex = i;
            } else {
                second = e;
                secondIndex = i;
            }
        }
        Position.Assign(saved);
    }
    LastChoice.Best = best;
    LastChoice.Second = second;
    LastChoice.BestIndex = bestIndex;
    LastChoice.SecondIndex = secondIndex;
    LastChoice.BestMove = list->Items[bestIndex];
    LastChoice.SecondMove = list->Items[secondIndex];
    // LastChoice is already filled, so BestMove remains the top-scored move even if the draw makes
    // Result the second one.
    if (best - second < 50) {
        LastChoice.Drawn = true;
        if (Random(100) > 50) bestIndex = secondIndex;
    }
    Result = list->Items[bestIndex];
}

std::int32_t TReferenceThinker::MinScore(std::int32_t Depth) {
    // The leaf is scored before any flip, so the root mover is still colour 1. With MaxDepth 3
    // that is after root move, reply and one more move.
    if (Depth == MaxDepth) return Position.Evaluate();
    Position.Flip();
    TChessPosition saved;
    saved.Assign(Position);
    TReferenceMover mover;
    auto list = mover.GenerateList(Position);
    if (Depth == 1) {
        mover.FilterLegal(*list);
        TReferenceMover::CapturesFirst(*list);
    }
    // Stays at this value when there is no reply, the highest score for the root mover.
    std::int32_t m = Search::Infinity;
    for (std::int32_t i = 0; i < list->Count; ++i) {
        Position.Assign(saved);
        Position.MakeMove(list->Items[i]);
        Position.Flip();
        const std::int32_t v = MaxScore(Depth + 1);
        Position.Flip();
        if (v < m) {
            m = v;
            // Stopping early returns a value below CutOff, which ChooseMove rejects, so the
            // inexact minimum does no harm.
            if (Depth == 1 && m < CutOff) break;
        }
    }
    // The copy was taken after the flip, so restoring it and flipping once more returns the
    // position exactly as the caller passed it, also after a break.
    Position.Assign(saved);
    Position.Flip();
    return m;
}

// Needs no flip, because MinScore hands over the position with the root mover as colour 1. It has
// no cut-off, so every move is searched.
std::int32_t TReferenceThinker::MaxScore(std::int32_t Depth) {
    if (Depth == MaxDepth) return Position.Evaluate();
    TChessPosition saved;
    saved.Assign(Position);
    TReferenceMover mover;
    auto list = mover.GenerateList(Position);
    std::int32_t m = -Search::Infinity;
    for (std::int32_t i = 0; i < list->Count; ++i) {
        Position.MakeMove(list->Items[i]);
        const std::int32_t v = MinScore(Depth + 1);
        Position.Assign(saved);
        if (v > m) m = v;
    }
    return m;
}
