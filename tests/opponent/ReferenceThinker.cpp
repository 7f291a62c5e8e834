/*
 * Picks a move by a plain fixed-depth minimax that plays every move on a full TChessPosition and
 * restores it from a saved copy. Moves are generated for colour 1, so the board is flipped
 * whenever the other side has to move or its attacks are needed. The root moves and the first
 * replies are filtered for legality and sorted with captures in front; deeper levels take the
 * generated moves as they come, and a lost king shows up in the score. ChooseMove calls MinScore,
 * which alternates with MaxScore until MaxDepth.
 */
#include "ReferenceThinker.h"

#include <utility>

#include "MoveRules.h"

std::unique_ptr<TChessMoveList> TReferenceMover::GenerateList(TChessPosition& APosition) {
    auto list = std::make_unique<TChessMoveList>();
    List = list.get();
    // Position stays set after the return, and FilterLegal and InCheck work on it. GenerateList
    // must therefore run first, and APosition must outlive those calls.
    Position = &APosition;
    GenerateMoves();
    List = nullptr;
    return list;
}

void TReferenceMover::GenerateMoves() {
    List->Count = 0;
    if (Position == nullptr) return;
    MoveRules::GenerateMoves(*Position, [this](const TChessMove& m) { List->Add(m); });
}

bool TReferenceMover::InCheck() {
    // FilterLegal calls this while List points to its own scratch list, so the pointer is put back
    // at the end.
    TChessMoveList* kept = List;
    auto scratch = std::make_unique<TChessMoveList>();
    List = scratch.get();
    Position->Flip();
    GenerateMoves();
    bool check = false;
    for (std::int32_t i = 0; i < List->Count && !check; ++i) {
        const TChessMove& m = List->Items[i];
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
    // Castling out of check is refused below, so this is found before any move changes the board.
    const bool check = InCheck();
    auto result = std::make_unique<TChessMoveList>();
    for (std::int32_t i = 0; i < AList.Count; ++i) {
        const TChessMove m = AList.Items[i];
        // Read before MakeMove, which empties the source square.
        const std::uint8_t piece = Position->GetSquare(TPoint{m.FromX, m.FromY}).Piece;
        Position->MakeMove(m);
        const bool fromE1 = piece == cpKing && m.FromX == 4 && m.FromY == 0 && m.ToY == 0;
        const bool isShort = fromE1 && m.ToX == 6;
        const bool isLong = fromE1 && m.ToX == 2;
        Position->Flip();
        GenerateMoves();
        // A king leaving E1 with an ordinary step can't reach C1 or G1, so those targets mean
        // castling. After the flip its home row is row 7, and king and rook stand on files 2 and 3
        // or on 6 and 5. A reply landing there means that the king's path or target was attacked.
        // An attack on B1 alone refuses nothing.
        bool refused = (isShort || isLong) && check;
        for (std::int32_t j = 0; j < List->Count && !refused; ++j) {
            const TChessMove& r = List->Items[j];
            if (Position->GetSquare(TPoint{r.ToX, r.ToY}).Piece == cpKing) refused = true;
            if (isLong && r.ToY == 7 && (r.ToX == 2 || r.ToX == 3)) refused = true;
            if (isShort && r.ToY == 7 && (r.ToX == 5 || r.ToX == 6)) refused = true;
        }
        if (!refused) result->Add(m);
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
    // Closes in from both ends and doesn't keep the order. Moves a, b, c, d with captures b and d
    // become d, b, c, a. The order matters, since the earlier of two equal scores wins in
    // ChooseMove.
    while (j > i) {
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
    // Without a legal move, Result is left untouched and LastChoice.Count is 0.
    if (list->Count == 0) return;
    std::int32_t best = -999999, bestIndex = 0, second = -999999, secondIndex = 0;
    for (std::int32_t i = 0; i < list->Count; ++i) {
        // A reply scoring below the second-best move settles that this move can't enter the top
        // two, so MinScore may stop there. Both stored scores stay exact.
        CutOff = second;
        Position.MakeMove(list->Items[i]);
        const std::int32_t e = MinScore(1);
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
    // Scores 30 and -10 are 40 apart and lead to a draw of lots; 30 and -20 are 50 apart and
    // don't. The second move is taken for 51 to 99, which is 49 of 100 values. Random is called in
    // no other case, so its state advances just here.
    if (best - second < 50) {
        LastChoice.Drawn = true;
        if (Random(100) > 50) bestIndex = secondIndex;
    }
    Result = list->Items[bestIndex];
}

std::int32_t TReferenceThinker::MinScore(std::int32_t Depth) {
    // Tested before the flip, so the score is seen from the root side's view. MaxDepth must be at
    // least 1, as the test is for equality.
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
    // Stays 999999 when there is no reply, the best result for the root side.
    std::int32_t m = 999999;
    for (std::int32_t i = 0; i < list->Count; ++i) {
        Position.Assign(saved);
        Position.MakeMove(list->Items[i]);
        Position.Flip();
        const std::int32_t v = MaxScore(Depth + 1);
        Position.Flip();
        if (v < m) {
            m = v;
            if (Depth == 1 && m < CutOff) break;
        }
    }
    // Also reached after the break; together with the flip it gives the caller its position back.
    Position.Assign(saved);
    Position.Flip();
    return m;
}

std::int32_t TReferenceThinker::MaxScore(std::int32_t Depth) {
    if (Depth == MaxDepth) return Position.Evaluate();
    TChessPosition saved;
    saved.Assign(Position);
    TReferenceMover mover;
    auto list = mover.GenerateList(Position);
    std::int32_t m = -999999;
    for (std::int32_t i = 0; i < list->Count; ++i) {
        Position.MakeMove(list->Items[i]);
        const std::int32_t v = MinScore(Depth + 1);
        Position.Assign(saved);
        if (v > m) m = v;
    }
    return m;
}
