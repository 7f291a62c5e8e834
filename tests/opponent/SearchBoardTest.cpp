// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <bit>
#include <random>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "Attacks.h"
#include "Legality.h"
#include "MoveGen.h"
#include "OpponentPositions.h"
#include "ScanRules.h"
#include "SearchBoard.h"

namespace {

using namespace Search;

// The position that State holds, as TChessPosition would hold it (empty squares get colour 0).
TChessPosition Stored(const MoveRules::TBoardState& State) {
    using namespace MoveRules;
    TChessPosition p;
    for (TChessSquare& s : p.Squares) s = TChessSquare{};
    for (int i = 0; i < 64; ++i) {
        const std::uint8_t v = State.Sq[MailboxOf[i]];
        if (v != 0)
            p.Squares[i] =
                TChessSquare{std::uint8_t(v & 7), std::uint8_t((v & OwnBit[Us]) ? 1 : 0)};
    }
    for (int i = 0; i < 4; ++i) p.CastlingRights[i] = (State.Rights >> i) & 1;
    p.EnPassant = State.EnPassant != 0 ? TPoint{FileOf[State.EnPassant], RowOf[State.EnPassant]}
                                       : TPoint{-1, -1};
    return p;
}

// The position with empty squares' colour bytes cleared, as Stored writes it.
TChessPosition Normalised(TChessPosition P) {
    for (TChessSquare& s : P.Squares)
        if (s.Piece == cpEmpty) s.Color = 0;
    const TPoint ep = P.EnPassant;
    if (!ScanRules::Inside(ep.X, ep.Y)) P.EnPassant = TPoint{-1, -1};
    return P;
}

struct TPlayed {
    TSearchMove Move;
    TChessPosition After; // in the orientation of the position searched
};

// Every pseudo-legal move of side S by the 8x8 reading of the rules, played as
// the game plays it: Them's moves after a Flip, then flipped back.
template <int S> std::vector<TPlayed> RuleMoves(const TChessPosition& P) {
    TChessPosition view = P;
    if (S == Them) view.Flip();
    std::vector<TPlayed> result;
    ScanRules::GenerateMoves(view, [&](const TChessMove& M) {
        TChessPosition after = view;
        after.MakeMove(M);
        const TChessMove real = S == Them ? TChessPosition::MirrorMove(M) : M;
        if (S == Them) after.Flip();
        result.push_back({{std::uint8_t(Mailbox(real.FromX, real.FromY)),
                           std::uint8_t(Mailbox(real.ToX, real.ToY))},
                          after});
    });
    return result;
}

template <int S> std::vector<TSearchMove> BoardMoves(const TSearchBoard& B) {
    std::vector<TSearchMove> result;
    MoveRules::ForEachMove<S>(B.State(), [&](int From, int To) {
        result.push_back({std::uint8_t(From), std::uint8_t(To)});
        return false;
    });
    return result;
}

std::vector<TNamedPosition> AllPositions() {
    std::vector<TNamedPosition> all = SuitePositions();
    for (auto& p : SpecialPositions()) all.push_back(p);
    for (auto& p : OddPositions()) all.push_back(p);
    for (auto& p : RandomGamePositions(8, 200, 11)) all.push_back(p);
    return all;
}

// Moves in their order, their application, the incremental score and the move's
// score change agree with the 8x8 reading and TChessPosition for side S: Them's
// moves come in the order the 8x8 reading gives them after a Flip.
template <int S> void CheckSide(const TChessPosition& P) {
    TSearchBoard board;
    board.Load(P);
    const std::vector<TPlayed> expected = RuleMoves<S>(P);
    std::vector<TSearchMove> want, got = BoardMoves<S>(board);
    for (const TPlayed& e : expected) want.push_back(e.Move);
    ASSERT_EQ(got, want) << "side " << S;
    for (const TPlayed& e : expected) {
        TSearchBoard after = board;
        after.Make<S>(e.Move.From, e.Move.To);
        ASSERT_EQ(Stored(after.State()), Normalised(e.After))
            << "side " << S << " move " << int(e.Move.From) << "-" << int(e.Move.To);
        ASSERT_TRUE(after.State().Agrees());
        ASSERT_EQ(after.Score().Value, e.After.Evaluate());
        ASSERT_EQ(Delta<S>(board, e.Move.From, e.Move.To),
                  after.Score().Value - board.Score().Value);
    }
}

TEST(SearchBoard, LoadKeepsThePositionAndItsScore) {
    for (const TNamedPosition& named : AllPositions()) {
        SCOPED_TRACE(named.Name);
        TSearchBoard board;
        board.Load(named.Position);
        ASSERT_EQ(Stored(board.State()), Normalised(named.Position));
        ASSERT_TRUE(board.State().Agrees());
        ASSERT_EQ(board.Score().Value, named.Position.Evaluate());
    }
}

TEST(SearchBoard, MovesScoresAndDeltasAgreeWithTheRules) {
    for (const TNamedPosition& named : AllPositions()) {
        SCOPED_TRACE(named.Name);
        CheckSide<Us>(named.Position);
        CheckSide<Them>(named.Position);
    }
}

// For every pseudo-legal move of either side, the same answer as the 8x8
// reading of the legality test (Them's moves asked on the flipped position). The
// positions without a king or with two, and the en-passant captures, take the
// legality test's way of playing the move and looking at the position after it.
TEST(SearchBoard, LegalityAgreesWithTheRules) {
    int refusedCastlings = 0, castlings = 0;
    for (const TNamedPosition& named : AllPositions()) {
        SCOPED_TRACE(named.Name);
        TChessPosition flipped = named.Position;
        flipped.Flip();
        const ScanRules::TLegalityTest ours(named.Position), theirs(flipped);
        TSearchBoard board;
        board.Load(named.Position);
        const MoveRules::TLegality<Us> usTest(board.State());
        const MoveRules::TLegality<Them> themTest(board.State());
        EXPECT_EQ(usTest.InCheck(), ours.InCheck());
        EXPECT_EQ(themTest.InCheck(), theirs.InCheck());
        auto check = [&](auto Side, const TChessPosition& View,
                         const ScanRules::TLegalityTest& Rules, const auto& Legality) {
            constexpr int side = decltype(Side)::value;
            ScanRules::GenerateMoves(View, [&](const TChessMove& M) {
                const TChessMove real = side == Them ? TChessPosition::MirrorMove(M) : M;
                const int from = Mailbox(real.FromX, real.FromY), to = Mailbox(real.ToX, real.ToY);
                const bool legal = Rules.IsLegal(M);
                ASSERT_EQ(Legality.IsLegal(from, to), legal)
                    << "side " << side << " " << TChessPosition::MoveToText(M);
                const bool castling = (board.State().Sq[from] & 7) == cpKing && M.FromX == 4 &&
                                      M.FromY == 0 && M.ToY == 0 && (M.ToX == 2 || M.ToX == 6);
                castlings += castling;
                refusedCastlings += castling && !legal;
            });
        };
        check(std::integral_constant<int, Us>{}, named.Position, ours, usTest);
        check(std::integral_constant<int, Them>{}, flipped, theirs, themTest);
    }
    EXPECT_GT(castlings, 20);
    EXPECT_GT(refusedCastlings, 5);
}

TEST(SearchBoard, AttacksAgreeWithTheRulesForEveryOccupiedSquare) {
    for (const TNamedPosition& named : AllPositions()) {
        SCOPED_TRACE(named.Name);
        TSearchBoard board;
        board.Load(named.Position);
        TChessPosition flipped = named.Position;
        flipped.Flip();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const TChessSquare s = named.Position.GetSquare(TPoint{x, y});
                if (s.Piece == cpEmpty) continue;
                if (s.Color == 1)
                    ASSERT_EQ(MoveRules::Attacks<Them>(board.State(), Mailbox(x, y)),
                              ScanRules::Attacked(named.Position, x, y));
                else
                    ASSERT_EQ(MoveRules::Attacks<Us>(board.State(), Mailbox(x, y)),
                              ScanRules::Attacked(flipped, x, 7 - y));
            }
        }
    }
}

// An en-passant square that no double step left behind (an occupied one, one
// in front of a pawn, one behind an own piece) still plays as MakeMove plays it.
TEST(SearchBoard, OddEnPassantSquaresPlayAsMakeMove) {
    const TChessPosition base = FromFen("4k3/8/2p1q3/1P1PpP2/8/8/8/4K3 w - - 0 1");
    for (const TPoint ep : {TPoint{2, 5}, TPoint{4, 5}, TPoint{3, 5}, TPoint{4, 4}, TPoint{7, 2}}) {
        SCOPED_TRACE(ep.X * 10 + ep.Y);
        TChessPosition p = base;
        p.EnPassant = ep;
        CheckSide<Us>(p);
        CheckSide<Them>(p);
    }
}

// Pawn-and-rook bonuses come and go with the rook on the home square.
TEST(SearchBoard, RookLeavingItsHomeSquareTakesThePawnBonusAlong) {
    const TChessPosition p = FromFen("4k3/8/8/8/8/2P5/2P5/2R1K3 w - - 0 1");
    TSearchBoard board;
    board.Load(p);
    const int from = Mailbox(2, 0), to = Mailbox(1, 0);
    TChessPosition after = p;
    after.MakeMove(TChessMove{2, 0, 1, 0, 0});
    EXPECT_EQ(Delta<Us>(board, from, to), after.Evaluate() - p.Evaluate());
    EXPECT_EQ(p.Evaluate() - after.Evaluate(), 2 * 16 + 2);
}

// The board changes only through Load and Make, which keep the score: nothing
// else can write a square, and the search board converts to no board or state
// reference through which one could.
template <class TBoard>
concept PutsPieces = requires(TBoard& Board) {
    Board.Put(0, 21, std::uint8_t(cpPawn));
};
template <class TBoard>
concept ClearsSquares = requires(TBoard& Board) {
    Board.Clear(21);
};
template <class TBoard>
concept CopiesSquares = requires(TBoard& Board) {
    Board.CopySquare(21, 22);
};
template <class TBoard>
concept WritesState = requires(TBoard& Board) {
    Board.State().Sq[21] = 0;
};
template <class TBoard>
concept MakesMoves = requires(TBoard& Board, const TChessPosition& P) {
    Board.Load(P);
    Board.template Make<Us>(31, 41);
    Board.State().Sq[21];
    Board.Score().Value;
};
// A board open to writing, which the concepts above must see as such.
struct TOpenBoard {
    void Put(int, int, std::uint8_t);
    void Clear(int);
    void CopySquare(int, int);
    MoveRules::TBoardState& State();
};
static_assert(PutsPieces<TOpenBoard> && ClearsSquares<TOpenBoard> && CopiesSquares<TOpenBoard> &&
              WritesState<TOpenBoard>);
static_assert(MakesMoves<TSearchBoard>);
static_assert(!PutsPieces<TSearchBoard> && !ClearsSquares<TSearchBoard> &&
              !CopiesSquares<TSearchBoard> && !WritesState<TSearchBoard>);
static_assert(!PutsPieces<MoveRules::TBoard> && !WritesState<MoveRules::TBoard>);
static_assert(!std::is_convertible_v<TSearchBoard*, MoveRules::TBoard*> &&
              !std::is_convertible_v<TSearchBoard*, MoveRules::TBoardState*>);
static_assert(!std::is_constructible_v<TSearchBoard, const MoveRules::TBoardState&>);

// Plays a random legal move of side S on Board; false when there is none.
template <int S> bool PlayRandomMove(TSearchBoard& Board, std::mt19937& Random) {
    const MoveRules::TLegality<S> legal(Board.State());
    std::vector<TSearchMove> moves;
    MoveRules::ForEachMove<S>(Board.State(), [&](int From, int To) {
        if (legal.IsLegal(From, To)) moves.push_back({std::uint8_t(From), std::uint8_t(To)});
        return false;
    });
    if (moves.empty()) return false;
    const TSearchMove m =
        moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(Random)];
    Board.Make<S>(m.From, m.To);
    return true;
}

// Whole games made move after move on one board, both sides: the score kept
// piece by piece stays Evaluate of the position all along.
TEST(SearchBoard, ScoreFollowsWholeGamesOnOneBoard) {
    std::mt19937 random(21);
    int plies = 0, promotions = 0;
    for (int game = 0; game < 24; ++game) {
        SCOPED_TRACE(game);
        TSearchBoard board;
        board.Load(TChessPosition{});
        for (int ply = 0; ply < 300; ++ply) {
            const int queens =
                std::popcount(board.State().Diagonal[Us] & board.State().Straight[Us]);
            const bool moved = ply % 2 == 0 ? PlayRandomMove<Us>(board, random)
                                            : PlayRandomMove<Them>(board, random);
            if (!moved) break;
            ++plies;
            promotions +=
                std::popcount(board.State().Diagonal[Us] & board.State().Straight[Us]) > queens;
            ASSERT_EQ(board.Score().Value, Stored(board.State()).Evaluate()) << "ply " << ply;
            ASSERT_TRUE(board.State().Agrees()) << "ply " << ply;
        }
    }
    EXPECT_GT(plies, 3000);
    EXPECT_GT(promotions, 5);
}

} // namespace
