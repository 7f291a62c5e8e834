// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChessThinker2.h"

#include "Searcher.h"

namespace {

using namespace Search;

// MinScore (1) asked on its own: colour 0's legal replies, captures first, each
// scored in full; the first minimum below CutOff ends the level and is returned.
std::int32_t FirstReplyLevel(const TChessPosition& Position, std::int32_t CutOff,
                             TSearcher& Searcher) {
    TSearchBoard board;
    board.Load(Position);
    TChessPosition flipped = Position;
    flipped.Flip();
    TChessMover mover;
    TChessMoveList replies = mover.GenerateList(flipped);
    mover.FilterLegal(replies);
    TChessMover::CapturesFirst(replies);
    std::int32_t m = Infinity;
    for (std::int32_t i = 0; i < replies.Count; ++i) {
        const TChessMove r = TChessPosition::MirrorMove(replies.Items[i]);
        TSearchBoard child = board;
        child.Make<Them>(Mailbox(r.FromX, r.FromY), Mailbox(r.ToX, r.ToY));
        const std::int32_t v = Searcher.Node<Us>(child, 2, -Unbounded, Unbounded);
        if (v >= m) continue;
        m = v;
        if (m < CutOff) break;
    }
    return m;
}

// The legal moves of colour 1 of Position, captures first.
TChessMoveList RootMoves(const TChessPosition& Position) {
    TChessMover mover;
    TChessMoveList list = mover.GenerateList(Position);
    mover.FilterLegal(list);
    TChessMover::CapturesFirst(list);
    return list;
}

// Takes score E of root move I: above Best it becomes Best and Best becomes
// Second; otherwise, above Second, it becomes Second. Ties change nothing.
void Rank(TRootChoice& Choice, std::int32_t E, std::int32_t I) {
    if (E <= Choice.Second) return;
    if (E > Choice.Best) {
        Choice.Second = Choice.Best;
        Choice.SecondIndex = Choice.BestIndex;
        Choice.Best = E;
        Choice.BestIndex = I;
    } else {
        Choice.Second = E;
        Choice.SecondIndex = I;
    }
}

} // namespace

TChessThinker2::TChessThinker2() = default;

TChessThinker2::~TChessThinker2() = default;

void TChessThinker2::ChooseMove(TChessMove& Result) {
    const TChessMoveList list = RootMoves(Position);
    LastChoice = TRootChoice{};
    LastChoice.Count = list.Count;
    if (list.Count == 0) return;
    ScoreRootMoves(list);
    LastChoice.BestMove = list.Items[LastChoice.BestIndex];
    LastChoice.SecondMove = list.Items[LastChoice.SecondIndex];
    std::int32_t chosen = LastChoice.BestIndex;
    if (LastChoice.Best - LastChoice.Second < 50) {
        LastChoice.Drawn = true;
        if (Random(100) > 50) chosen = LastChoice.SecondIndex;
    }
    Result = list.Items[chosen];
}

void TChessThinker2::ScoreRootMoves(const TChessMoveList& List) {
    TSearchBoard root;
    root.Load(Position);
    TSearcher searcher(MaxDepth);
    for (std::int32_t i = 0; i < List.Count; ++i) {
        CutOff = LastChoice.Second;
        const TChessMove& m = List.Items[i];
        TSearchBoard child = root;
        child.Make<Us>(Mailbox(m.FromX, m.FromY), Mailbox(m.ToX, m.ToY));
        // A score at or below Second can change nothing, so that is all that must be known.
        Rank(LastChoice, searcher.Node<Them>(child, 1, CutOff, Unbounded), i);
    }
}

std::int32_t TChessThinker2::MinScore(std::int32_t Depth) {
    TSearcher searcher(MaxDepth);
    if (Depth == 1 && Depth < MaxDepth) return FirstReplyLevel(Position, CutOff, searcher);
    TSearchBoard board;
    board.Load(Position);
    return searcher.Node<Them>(board, Depth, -Unbounded, Unbounded);
}

std::int32_t TChessThinker2::MaxScore(std::int32_t Depth) {
    TSearchBoard board;
    board.Load(Position);
    TSearcher searcher(MaxDepth);
    return searcher.Node<Us>(board, Depth, -Unbounded, Unbounded);
}
