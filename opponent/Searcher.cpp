// SPDX-License-Identifier: GPL-3.0-or-later
#include "Searcher.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Legality.h"
#include "MoveGen.h"

namespace Search {

// A move with the static score its side expects from it (higher is better for the mover).
struct TKeyedMove {
    TSearchMove Move;
    std::int32_t Key;
};

// The moves of one node, handed out best key first. Like TChessMoveList it
// counts at most 999 moves; unlike it, its slots start uninitialised.
struct TNodeMoves {
    static constexpr int Capacity = 1000;
    TKeyedMove Items[Capacity];
    int Count = 0;

    void Add(const TKeyedMove& Move) {
        Items[Count] = Move;
        // At the limit Count stays at 999, so further moves overwrite the last slot instead of
        // running past the array.
        if (Count < Capacity - 1) ++Count;
    }
    // Swaps the best of the moves from Slot on into Slot and returns it.
    const TKeyedMove& Pick(int Slot) {
        // Sorting one slot at a time saves work when a cut-off ends the node early. Slots before
        // Slot are already handed out and must not be touched; among equal keys the first found
        // wins.
        int best = Slot;
        for (int i = Slot + 1; i < Count; ++i)
            if (Items[i].Key > Items[best].Key) best = i;
        std::swap(Items[Slot], Items[best]);
        return Items[Slot];
    }
};

template <int S>
std::int32_t TSearcher::Node(const TSearchBoard& Board, std::int32_t Depth, std::int32_t Alpha,
                             std::int32_t Beta) {
    if (Depth >= FMaxDepth) return Board.Score().Value;
    const bool filtered = S == Them && Depth == 1;
    // With FMaxDepth 3, depth 2 is scored by LeafParent and depth 1 goes through Inner. Them's
    // level at depth 1 uses Inner even when it is the last one, because LeafParent does not test
    // legality.
    if (Depth + 1 >= FMaxDepth && !filtered) return LeafParent<S>(Board, Alpha, Beta);
    return Inner<S>(Board, Depth, Alpha, Beta);
}

template <int S>
std::int32_t TSearcher::LeafParent(const TSearchBoard& Board, std::int32_t Alpha,
                                   std::int32_t Beta) {
    const std::int32_t base = Board.Score().Value;
    // Without any move this sentinel is the result.
    std::int32_t best = S == Us ? -Infinity : Infinity;
    MoveRules::ForEachMove<S>(Board.State(), [&](int From, int To) {
        // With base 20 and a Delta of 100, the move scores 120 with no child board made; for Us
        // and a Beta of 110, the true returned below then stops the generator.
        const std::int32_t v = base + Delta<S>(Board, From, To);
        if (S == Us ? v <= best : v >= best) return false;
        best = v;
        return S == Us ? best >= Beta : best <= Alpha;
    });
    return best;
}

template <int S>
void TSearcher::Collect(const TSearchBoard& Board, std::int32_t Depth, TNodeMoves& Moves) const {
    // An empty killer has equal From and To, so it matches no real move.
    const TSearchMove first = Depth < KillerSlots ? FKiller[Depth] : TSearchMove{};
    MoveRules::ForEachMove<S>(Board.State(), [&](int From, int To) {
        const TSearchMove m{std::uint8_t(From), std::uint8_t(To)};
        // Sign turns the score to the mover's view: a score of -30 becomes key 30 for Them. The
        // killer's Unbounded key lies above any score and puts it first.
        const std::int32_t key =
            m == first ? Unbounded : Sign[S] * (Board.Score().Value + Delta<S>(Board, From, To));
        Moves.Add(TKeyedMove{m, key});
        return false;
    });
}

template <int S>
std::int32_t TSearcher::Inner(const TSearchBoard& Board, std::int32_t Depth, std::int32_t Alpha,
                              std::int32_t Beta) {
    const bool filtered = S == Them && Depth == 1;
    TNodeMoves moves;
    Collect<S>(Board, Depth, moves);
    std::int32_t best = S == Us ? -Infinity : Infinity;
    std::optional<MoveRules::TLegality<S>> legal;
    // The legality test is built from the board before any move is made, and only where it is
    // needed.
    if (filtered) legal.emplace(Board.State());
    for (int k = 0; k < moves.Count; ++k) {
        const TSearchMove m = moves.Pick(k).Move;
        // Testing a move only once it is picked spares the test for moves behind a cut-off. If
        // none is legal, best stays at Infinity.
        if (filtered && !legal->IsLegal(m.From, m.To)) continue;
        TSearchBoard child = Board;
        child.Make<S>(m.From, m.To);
        const std::int32_t v = Node<Other<S>>(child, Depth + 1, Alpha, Beta);
        if (S == Us ? v <= best : v >= best) continue;
        best = v;
        if (S == Us ? best >= Beta : best <= Alpha) {
            // A killer changes only the order of moves: Collect raises its key only if the move is
            // generated here too, so one from another position does no harm.
            if (Depth < KillerSlots) FKiller[Depth] = m;
            return best;
        }
        // The score found so far narrows the window for the remaining siblings, letting their
        // subtrees stop sooner.
        if (S == Us)
            Alpha = std::max(Alpha, best);
        else
            Beta = std::min(Beta, best);
    }
    return best;
}

// The template bodies live in this source file, so both sides are instantiated here for callers
// elsewhere to link against.
template std::int32_t TSearcher::Node<Us>(const TSearchBoard&, std::int32_t, std::int32_t,
                                          std::int32_t);
template std::int32_t TSearcher::Node<Them>(const TSearchBoard&, std::int32_t, std::int32_t,
                                            std::int32_t);

} // namespace Search
