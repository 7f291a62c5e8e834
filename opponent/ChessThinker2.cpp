#include "ChessThinker2.h"

#include <algorithm>
#include <utility>

#include "SearchBoard.h"

namespace {

using namespace Search;

// Above every score and every sentinel: an open window bound.
constexpr std::int32_t Unbounded = Infinity + 1;

// A move with the static score its side expects from it (higher is better for the mover).
struct TKeyedMove {
    TSearchMove Move;
    std::int32_t Key;
};

// The moves of one node, handed out best key first. Like TChessMoveList it
// counts at most 999 moves.
struct TNodeMoves {
    static constexpr int Capacity = 1000;
    TKeyedMove Items[Capacity];
    int Count = 0;

    void Add(const TKeyedMove& Move) {
        Items[Count] = Move;
        if (Count < Capacity - 1) ++Count;
    }
    // Swaps the best of the moves from k on into slot k and returns it.
    const TKeyedMove& Pick(int k) {
        int best = k;
        for (int i = k + 1; i < Count; ++i)
            if (Items[i].Key > Items[best].Key) best = i;
        std::swap(Items[k], Items[best]);
        return Items[k];
    }
};

// Alpha-beta over the tree of MinScore and MaxScore. A node's result is exact
// inside its window; at or below alpha it is an upper bound of the true score,
// at or above beta a lower bound, so the root's Best and Second stay exact.
class TSearcher {
  public:
    explicit TSearcher(std::int32_t MaxDepth) : maxDepth(MaxDepth) {}

    // The score of the level Depth with side S to move (Us maximises, Them minimises).
    template <int S>
    std::int32_t Node(const TSearchBoard& b, std::int32_t Depth, std::int32_t Alpha,
                      std::int32_t Beta);

  private:
    template <int S>
    std::int32_t LeafParent(const TSearchBoard& b, std::int32_t Alpha, std::int32_t Beta);
    template <int S>
    std::int32_t Inner(const TSearchBoard& b, std::int32_t Depth, std::int32_t Alpha,
                       std::int32_t Beta);
    template <int S>
    void Collect(const TSearchBoard& b, std::int32_t Depth, TNodeMoves& Moves) const;

    static constexpr int KillerSlots = 16;
    std::int32_t maxDepth;
    TSearchMove killer[KillerSlots];
};

template <int S>
std::int32_t TSearcher::Node(const TSearchBoard& b, std::int32_t Depth, std::int32_t Alpha,
                             std::int32_t Beta) {
    if (Depth >= maxDepth) return b.Score;
    const bool filtered = S == Them && Depth == 1;
    if (Depth + 1 >= maxDepth && !filtered) return LeafParent<S>(b, Alpha, Beta);
    return Inner<S>(b, Depth, Alpha, Beta);
}

// The last level before Evaluate: each move is scored by its Delta, nothing is made.
template <int S>
std::int32_t TSearcher::LeafParent(const TSearchBoard& b, std::int32_t Alpha, std::int32_t Beta) {
    const std::int32_t base = b.Score;
    std::int32_t best = S == Us ? -Infinity : Infinity;
    ForEachMove<S>(b, [&](int From, int To) {
        const std::int32_t v = base + b.Delta<S>(From, To);
        if (S == Us ? v <= best : v >= best) return false;
        best = v;
        return S == Us ? best >= Beta : best <= Alpha;
    });
    return best;
}

// Every move of S, keyed by the score it leaves (the last refutation at this depth first).
template <int S>
void TSearcher::Collect(const TSearchBoard& b, std::int32_t Depth, TNodeMoves& Moves) const {
    const TSearchMove first = Depth < KillerSlots ? killer[Depth] : TSearchMove{};
    ForEachMove<S>(b, [&](int From, int To) {
        const TSearchMove m{std::uint8_t(From), std::uint8_t(To)};
        const std::int32_t key =
            m == first ? Unbounded : Sign[S] * (b.Score + b.Delta<S>(From, To));
        Moves.Add(TKeyedMove{m, key});
        return false;
    });
}

// A level that makes its moves, best key first; Them's replies at depth 1 must be legal.
template <int S>
std::int32_t TSearcher::Inner(const TSearchBoard& b, std::int32_t Depth, std::int32_t Alpha,
                              std::int32_t Beta) {
    const bool filtered = S == Them && Depth == 1;
    TNodeMoves moves;
    Collect<S>(b, Depth, moves);
    std::int32_t best = S == Us ? -Infinity : Infinity;
    int inCheck = -1;
    for (int k = 0; k < moves.Count; ++k) {
        const TSearchMove m = moves.Pick(k).Move;
        TSearchBoard child = b;
        child.Make<S>(m.From, m.To);
        if (filtered && !b.IsLegal<S>(child, m.From, m.To, inCheck)) continue;
        const std::int32_t v = Node<Other<S>>(child, Depth + 1, Alpha, Beta);
        if (S == Us ? v <= best : v >= best) continue;
        best = v;
        if (S == Us ? best >= Beta : best <= Alpha) {
            if (Depth < KillerSlots) killer[Depth] = m;
            return best;
        }
        if (S == Us)
            Alpha = std::max(Alpha, best);
        else
            Beta = std::min(Beta, best);
    }
    return best;
}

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

} // namespace

TChessThinker2::TChessThinker2() = default;

TChessThinker2::~TChessThinker2() = default;

void TChessThinker2::ChooseMove(TChessMove& Result) {
    TChessMover mover;
    TChessMoveList list = mover.GenerateList(Position);
    mover.FilterLegal(list);
    TChessMover::CapturesFirst(list);
    LastChoice = TRootChoice{};
    LastChoice.Count = list.Count;
    if (list.Count == 0) return;

    TSearchBoard root;
    root.Load(Position);
    TSearcher searcher(MaxDepth);
    std::int32_t best = -Infinity, second = -Infinity, bestIndex = 0, secondIndex = 0;
    for (std::int32_t i = 0; i < list.Count; ++i) {
        CutOff = second;
        const TChessMove& m = list.Items[i];
        TSearchBoard child = root;
        child.Make<Us>(Mailbox(m.FromX, m.FromY), Mailbox(m.ToX, m.ToY));
        // A score at or below Second can change nothing, so that is all that must be known.
        const std::int32_t e = searcher.Node<Them>(child, 1, second, Unbounded);
        if (e <= second) continue;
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
    LastChoice.Best = best;
    LastChoice.Second = second;
    LastChoice.BestIndex = bestIndex;
    LastChoice.SecondIndex = secondIndex;
    LastChoice.BestMove = list.Items[bestIndex];
    LastChoice.SecondMove = list.Items[secondIndex];
    if (best - second < 50) {
        LastChoice.Drawn = true;
        if (Random(100) > 50) bestIndex = secondIndex;
    }
    Result = list.Items[bestIndex];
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
