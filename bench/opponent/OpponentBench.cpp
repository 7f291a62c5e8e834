// Answer time of the built-in opponent over a suite of positions from real play,
// against the step-by-step reference measured in the same run, and its heap use.
//
//   build/bench/opponent/opponent_bench [suite.fen] [repeats]
//
// Every reply of the fast search is checked against the reference's choice.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "ChessThinker2.h"
#include "Fen.h"
#include "ReferenceThinker.h"

namespace {

// Heap use, counted by the replaced global allocation functions below.
struct THeap {
    std::size_t Live = 0;
    std::size_t Peak = 0;
    std::size_t Allocations = 0;
} heap;

struct THeapWatch {
    std::size_t LiveAtStart = heap.Live;
    std::size_t AllocationsAtStart = heap.Allocations;
    THeapWatch() { heap.Peak = heap.Live; }
    std::size_t PeakGrowth() const { return heap.Peak - LiveAtStart; }
    std::size_t Allocations() const { return heap.Allocations - AllocationsAtStart; }
};

} // namespace

void* operator new(std::size_t Size) {
    auto* block = static_cast<std::size_t*>(std::malloc(Size + 16));
    if (block == nullptr) throw std::bad_alloc();
    block[0] = Size;
    heap.Live += Size;
    heap.Peak = std::max(heap.Peak, heap.Live);
    ++heap.Allocations;
    return reinterpret_cast<char*>(block) + 16;
}
void* operator new[](std::size_t Size) {
    return operator new(Size);
}
void operator delete(void* Block) noexcept {
    if (Block == nullptr) return;
    auto* start = reinterpret_cast<std::size_t*>(static_cast<char*>(Block) - 16);
    heap.Live -= start[0];
    std::free(start);
}
void operator delete[](void* Block) noexcept {
    operator delete(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
    operator delete(Block);
}
void operator delete[](void* Block, std::size_t) noexcept {
    operator delete(Block);
}

namespace {

using Clock = std::chrono::steady_clock;

std::vector<TChessPosition> ReadSuite(const std::string& Path) {
    std::ifstream in(Path);
    if (!in) {
        std::cerr << "opponent_bench: cannot read " << Path << '\n';
        std::exit(2);
    }
    std::vector<TChessPosition> suite;
    std::string line, error;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        TFenPosition fen;
        if (!ParseFen(line, fen, error)) {
            std::cerr << "opponent_bench: " << Path << " line " << number << ": " << error << '\n';
            std::exit(2);
        }
        suite.push_back(fen.ToMove());
    }
    return suite;
}

// One reply from a fresh thinker and a fixed random state; microseconds.
template <class Thinker> double TimeReply(const TChessPosition& p, TChessMove& Move) {
    Thinker thinker;
    thinker.Position.Assign(p);
    RandSeed = 0;
    const auto start = Clock::now();
    thinker.ChooseMove(Move);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The median of Repeats timings of one reply.
template <class Thinker>
double MedianReply(const TChessPosition& p, int Repeats, TChessMove& Move) {
    std::vector<double> times;
    for (int i = 0; i < Repeats; ++i) times.push_back(TimeReply<Thinker>(p, Move));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct TSummary {
    double Median, P99, Max, Total;
};

TSummary Summarise(std::vector<double> Times) {
    std::sort(Times.begin(), Times.end());
    double total = 0;
    for (double t : Times) total += t;
    const std::size_t n = Times.size();
    const std::size_t p99 = std::min(n - 1, std::size_t((99 * n + 99) / 100) - 1);
    return {Times[n / 2], Times[p99], Times.back(), total};
}

void PrintRow(const char* Name, const TSummary& s) {
    std::printf("%-22s %10.1f %10.1f %10.1f %12.1f\n", Name, s.Median, s.P99, s.Max,
                s.Total / 1000);
}

// Peak heap growth and allocations of ChooseMove over the suite at MaxDepth.
void MeasureHeap(const std::vector<TChessPosition>& Suite, int MaxDepth) {
    std::size_t peak = 0, allocations = 0;
    for (std::size_t i = 0; i<Suite.size(); i += MaxDepth> 3 ? 10 : 1) {
        TChessThinker2 thinker;
        thinker.Position.Assign(Suite[i]);
        thinker.MaxDepth = MaxDepth;
        TChessMove move;
        const THeapWatch watch;
        thinker.ChooseMove(move);
        peak = std::max(peak, watch.PeakGrowth());
        allocations += watch.Allocations();
    }
    std::printf("heap, MaxDepth %d: peak growth %zu bytes, %zu allocations in all\n", MaxDepth,
                peak, allocations);
}

// A whole game of the opponent against itself: heap growth per reply stays flat.
void MeasureGame(int Plies) {
    TChessPosition position;
    std::size_t peak = 0, allocations = 0;
    const std::size_t liveAtStart = heap.Live;
    int played = 0;
    RandSeed = 0;
    for (; played < Plies; ++played) {
        TChessThinker2 thinker;
        thinker.Position.Assign(position);
        TChessMove move{-1, -1, -1, -1, 0};
        const THeapWatch watch;
        thinker.ChooseMove(move);
        peak = std::max(peak, watch.PeakGrowth());
        allocations += watch.Allocations();
        if (move.FromX < 0) break;
        position.MakeMove(move);
        position.Flip();
    }
    std::printf(
        "heap, self-play game of %d plies: peak growth per reply %zu bytes, %zu allocations, "
        "live bytes after the game %+lld\n",
        played, peak, allocations, (long long)(heap.Live) - (long long)liveAtStart);
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : CHESS_OPPONENT_SUITE;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const std::vector<TChessPosition> suite = ReadSuite(path);
    std::vector<double> fast, slow, ratio;
    int mismatches = 0;
    for (const TChessPosition& p : suite) {
        TChessMove a{}, b{};
        fast.push_back(MedianReply<TChessThinker2>(p, repeats, a));
        slow.push_back(MedianReply<TReferenceThinker>(p, std::max(1, repeats / 3), b));
        ratio.push_back(slow.back() / std::max(fast.back(), 1e-3));
        mismatches += !(a == b);
    }
    std::printf("%zu positions (%s), %d timings per fast reply; microseconds per reply\n",
                suite.size(), path.c_str(), repeats);
    std::printf("%-22s %10s %10s %10s %12s\n", "", "median", "p99", "max", "total ms");
    const TSummary f = Summarise(fast), s = Summarise(slow);
    PrintRow("ChooseMove (fast)", f);
    PrintRow("step-by-step reference", s);
    std::printf("speed-up over the suite (total time): %.1fx; median per-position speed-up %.1fx, "
                "smallest %.1fx\n",
                s.Total / f.Total, Summarise(ratio).Median,
                *std::min_element(ratio.begin(), ratio.end()));
    std::printf("choices differing from the reference: %d\n", mismatches);
    MeasureHeap(suite, 2);
    MeasureHeap(suite, 3);
    MeasureHeap(suite, 4);
    MeasureGame(400);
    return mismatches == 0 ? 0 : 1;
}
