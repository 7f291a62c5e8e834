// SPDX-License-Identifier: GPL-3.0-or-later
// Answer time of the built-in opponent over a suite of positions from real play,
// against the step-by-step reference measured in the same run, and its heap use.
//
//   build/bench/opponent/opponent_bench [suite.fen] [repeats]
//
// Every reply of the fast search is checked against the reference's choice. Times
// are given twice: the thread's CPU time (steady on a busy machine) and wall time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

#include "ChessThinker2.h"
#include "FenReader.h"
#include "ReferenceThinker.h"
#include "Statistics.h"

namespace {

// Heap use, counted by the replaced global allocation functions below.
struct THeap {
    // Bytes held right now. Each operator new adds the usable size of its block and each operator
    // delete takes the same figure off again.
    std::size_t Live = 0;
    // The highest Live since the last THeapWatch was made, as its constructor lowers this mark.
    std::size_t Peak = 0;
    std::size_t Allocations = 0;
} Heap;

struct THeapWatch {
    std::size_t LiveAtStart = Heap.Live;
    std::size_t AllocationsAtStart = Heap.Allocations;
    THeapWatch() { Heap.Peak = Heap.Live; }
    std::size_t PeakGrowth() const { return Heap.Peak - LiveAtStart; }
    std::size_t Allocations() const { return Heap.Allocations - AllocationsAtStart; }
};

} // namespace

// Live bytes are counted as the allocator's usable size of each block.
void* operator new(std::size_t Size) {
    void* block = std::malloc(Size == 0 ? 1 : Size);
    if (block == nullptr) throw std::bad_alloc();
    Heap.Live += malloc_usable_size(block);
    Heap.Peak = std::max(Heap.Peak, Heap.Live);
    ++Heap.Allocations;
    return block;
}
void* operator new[](std::size_t Size) {
    return operator new(Size);
}
void operator delete(void* Block) noexcept {
    if (Block == nullptr) return;
    Heap.Live -= malloc_usable_size(Block);
    std::free(Block);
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

using TClock = std::chrono::steady_clock;

// Reads one position per line in file order. An unreadable file or a bad line ends the program
// with status 2, which keeps it apart from status 1 for differing choices.
std::vector<TChessPosition> ReadSuite(const std::string& Path) {
    std::ifstream in(Path);
    if (!in) {
        std::cerr << "opponent_bench: cannot read " << Path << '\n';
        std::exit(2);
    }
    std::vector<TChessPosition> suite;
    std::string line, error;
    // Skipped lines are numbered too, so an error names the true line of the file.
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

// CPU time of the calling thread in microseconds.
double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become microseconds: 2 s and 500000 ns give 2000500.
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

struct TTiming {
    double Cpu = 0;
    double Wall = 0;
};

// One reply from a fresh thinker and a fixed random state; microseconds.
template <class Thinker> TTiming TimeReply(const TChessPosition& P, TChessMove& Move) {
    Thinker thinker;
    thinker.Position.Assign(P);
    RandSeed = 0;
    const double cpu = ThreadMicroseconds();
    const auto start = TClock::now();
    thinker.ChooseMove(Move);
    const auto end = TClock::now();
    return {ThreadMicroseconds() - cpu,
            std::chrono::duration<double, std::micro>(end - start).count()};
}

// The medians of Repeats timings of one reply.
template <class Thinker>
TTiming MedianReply(const TChessPosition& P, int Repeats, TChessMove& Move) {
    std::vector<double> cpu, wall;
    for (int i = 0; i < Repeats; ++i) {
        const TTiming t = TimeReply<Thinker>(P, Move);
        cpu.push_back(t.Cpu);
        wall.push_back(t.Wall);
    }
    return {Median(cpu), Median(wall)};
}

struct TSummary {
    double Median, P99, Max, Total;
};

// Sorts its own copy, so the caller's times stay in suite order, which Report needs to pair them.
// Times must not be empty.
TSummary Summarise(std::vector<double> Times) {
    std::sort(Times.begin(), Times.end());
    double total = 0;
    for (double t : Times) total += t;
    const std::size_t n = Times.size();
    // The 99th percentile by nearest rank, which is 99 n / 100 rounded up, less one for the index.
    // With 200 times that is rank 198, index 197; with 50 it is rank 50, the maximum.
    const std::size_t p99 = std::min(n - 1, std::size_t((99 * n + 99) / 100) - 1);
    return {Times[n / 2], Times[p99], Times.back(), total};
}

void PrintRow(const char* Name, const TSummary& S) {
    std::printf("%-40s %10.1f %10.1f %10.1f %12.1f\n", Name, S.Median, S.P99, S.Max,
                S.Total / 1000);
}

// Peak heap growth and allocations of a thinker over the suite at MaxDepth.
template <class Thinker>
void MeasureHeap(const char* Name, const std::vector<TChessPosition>& Suite, int MaxDepth) {
    std::size_t peak = 0, allocations = 0;
    // Beyond depth 3 only every tenth position is searched. The count printed below rounds up to
    // match: 95 positions give indices 0 to 90, so 10 replies.
    const std::size_t step = MaxDepth > 3 ? 10 : 1;
    for (std::size_t i = 0; i < Suite.size(); i += step) {
        Thinker thinker;
        thinker.Position.Assign(Suite[i]);
        thinker.MaxDepth = MaxDepth;
        TChessMove move;
        // Made after the thinker is set up, so only what ChooseMove allocates is counted.
        const THeapWatch watch;
        thinker.ChooseMove(move);
        // The peak is the worst single reply, while allocations add up over all replies.
        peak = std::max(peak, watch.PeakGrowth());
        allocations += watch.Allocations();
    }
    std::printf(
        "heap of %s, MaxDepth %d: peak growth %zu bytes, %zu allocations over %zu replies\n", Name,
        MaxDepth, peak, allocations, (Suite.size() + step - 1) / step);
}

// A whole game of the opponent against itself: heap growth per reply stays flat.
void MeasureGame(int Plies) {
    TChessPosition position;
    std::size_t peak = 0, allocations = 0;
    const std::size_t liveAtStart = Heap.Live;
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
        played, peak, allocations,
        static_cast<long long>(Heap.Live) - static_cast<long long>(liveAtStart));
}

} // namespace

// Median, 99th percentile, maximum and total of both timings, and the speed-up.
void Report(const char* Clock, const std::vector<double>& Fast, const std::vector<double>& Slow) {
    std::printf("\n%s, microseconds per reply  %10s %10s %10s %12s\n", Clock, "median", "p99",
                "max", "total ms");
    const TSummary f = Summarise(Fast), s = Summarise(Slow);
    PrintRow("ChooseMove (fast)", f);
    PrintRow("step-by-step reference", s);
    // Index i is the same position in both lists. The floor of 0.001 microseconds keeps a fast
    // time of zero from dividing.
    std::vector<double> ratio;
    for (std::size_t i = 0; i < Fast.size(); ++i)
        ratio.push_back(Slow[i] / std::max(Fast[i], 1e-3));
    // The total ratio is dominated by the slow positions, whereas the median of the ratios gives
    // each position equal weight.
    std::printf("speed-up over the whole suite (total time) %.1fx; per position: median %.1fx, "
                "smallest %.1fx\n",
                s.Total / f.Total, Median(ratio), *std::min_element(ratio.begin(), ratio.end()));
}

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : CHESS_OPPONENT_SUITE;
    // Text that is not a number reads as 0 and is raised to 1, so there is always a timing to take
    // the median of.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const std::vector<TChessPosition> suite = ReadSuite(path);
    std::vector<double> fastCpu, slowCpu, fastWall, slowWall;
    int mismatches = 0;
    for (const TChessPosition& p : suite) {
        TChessMove a{}, b{};
        const TTiming f = MedianReply<TChessThinker2>(p, repeats, a);
        // The reference gets a third of the repeats, but at least one: 9 become 3, and 2 become 1.
        const TTiming s = MedianReply<TReferenceThinker>(p, std::max(1, repeats / 3), b);
        fastCpu.push_back(f.Cpu);
        fastWall.push_back(f.Wall);
        slowCpu.push_back(s.Cpu);
        slowWall.push_back(s.Wall);
        mismatches += !(a == b);
    }
    std::printf(
        "%zu positions (%s); medians of %d timings per fast reply, %d per reference reply\n",
        suite.size(), path.c_str(), repeats, std::max(1, repeats / 3));
    Report("thread CPU time", fastCpu, slowCpu);
    Report("wall time      ", fastWall, slowWall);
    std::printf("\nchoices differing from the reference: %d\n", mismatches);
    for (int depth : {2, 3, 4}) MeasureHeap<TChessThinker2>("ChooseMove", suite, depth);
    MeasureHeap<TReferenceThinker>("the reference", suite, 3);
    MeasureGame(400);
    // Only differing choices fail the run; the times never affect the exit status.
    return mismatches == 0 ? 0 : 1;
}
