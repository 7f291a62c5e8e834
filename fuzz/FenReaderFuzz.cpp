// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as FEN and checks the round trip: whatever reads is written in
// the usual form, which reads back to the same position and is written the same again;
// a failed read says why and leaves the result alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FenReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string input(reinterpret_cast<const char*>(Data), Size);
    TFenPosition fen;
    fen.MoveNumber = 0;
    std::string error;
    if (!ParseFen(input, fen, error)) {
        if (error.empty() || fen.MoveNumber != 0) std::abort();
        return 0;
    }
    const std::string written = WriteFen(fen);
    TFenPosition again;
    if (!ParseFen(written, again, error)) std::abort();
    if (!(again.Board == fen.Board) || again.BlackToMove != fen.BlackToMove ||
        again.HalfMoves != fen.HalfMoves || again.MoveNumber != fen.MoveNumber)
        std::abort();
    if (WriteFen(again) != written) std::abort();
    std::string first, second;
    if (CheckFenPosition(fen, first) != CheckFenPosition(again, second) || first != second)
        std::abort();
    return 0;
}
