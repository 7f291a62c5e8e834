// SPDX-License-Identifier: GPL-3.0-or-later
// The names a screen reader gives the squares: "E4", "E4, белая пешка", "E4, пусто".
#pragma once

#include <QString>

#include "ChessPosition.h"

namespace SquareNames {

// The square's file letter and rank digit, as the move log writes them: "E4".
QString Square(TPoint Square);
// What stands on a square, in the window's language: "белая пешка", "чёрный ферзь", "пусто".
QString Contents(TChessSquare Value);
// The square and what stands on it: "E4, белая пешка".
QString Cell(TPoint Square, TChessSquare Value);

} // namespace SquareNames
