// SPDX-License-Identifier: GPL-3.0-or-later
// Time to read a typed move and to word a move's notice in a middle-game position: the
// text side of a notice, a small part of its 50 ms budget to the accessibility bus.
#include <QCoreApplication>
#include <QString>
#include <cstdlib>
#include <string>

#include "FenReader.h"
#include "MoveEntry.h"
#include "MoveSpeech.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* MiddleGame =
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P1B2/2NBPN2/PP3PPP/R2QK2R w KQ - 0 1";

TChessPosition Board() {
    TFenPosition read;
    std::string error;
    if (!ParseFen(MiddleGame, read, error)) std::abort();
    return read.Board;
}

// Reads Text as White's move in the middle game.
void ReadText(benchmark::State& State, const char16_t* Text) {
    const TChessPosition position = Board();
    const QString text = QString::fromUtf16(Text);
    for (auto _ : State) benchmark::DoNotOptimize(MoveEntry::Read(text, position));
}
BENCHMARK_CAPTURE(ReadText, coordinates, u"e3e4");
BENCHMARK_CAPTURE(ReadText, san_capture, u"Nxd5");
BENCHMARK_CAPTURE(ReadText, castling, u"O-O");
BENCHMARK_CAPTURE(ReadText, russian_layout, u"Тсу2");
BENCHMARK_CAPTURE(ReadText, junk, u"hello");

// Words the notice of a capture (with the check test of the position after it).
void MoveNotice(benchmark::State& State) {
    const TChessPosition position = Board();
    const TChessMove capture{2, 2, 3, 4, 1}; // Nc3xd5
    for (auto _ : State) benchmark::DoNotOptimize(MoveSpeech::Move(position, capture, false));
}
BENCHMARK(MoveNotice);

// Words the list of every piece on the board.
void PiecesList(benchmark::State& State) {
    const TChessPosition position = Board();
    for (auto _ : State) benchmark::DoNotOptimize(MoveSpeech::Pieces(position));
}
BENCHMARK(PiecesList);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
