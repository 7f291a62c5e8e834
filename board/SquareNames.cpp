// SPDX-License-Identifier: GPL-3.0-or-later
#include "SquareNames.h"

#include <QCoreApplication>

namespace {

// The pieces by piece code (pawn 1 .. king 6) and colour, agreeing in gender with the piece.
const char* const WhitePieces[] = {
    QT_TRANSLATE_NOOP("SquareNames", "белая пешка"),
    QT_TRANSLATE_NOOP("SquareNames", "белая ладья"),
    QT_TRANSLATE_NOOP("SquareNames", "белый конь"),
    QT_TRANSLATE_NOOP("SquareNames", "белый слон"),
    QT_TRANSLATE_NOOP("SquareNames", "белый ферзь"),
    QT_TRANSLATE_NOOP("SquareNames", "белый король"),
};
const char* const BlackPieces[] = {
    QT_TRANSLATE_NOOP("SquareNames", "чёрная пешка"),
    QT_TRANSLATE_NOOP("SquareNames", "чёрная ладья"),
    QT_TRANSLATE_NOOP("SquareNames", "чёрный конь"),
    QT_TRANSLATE_NOOP("SquareNames", "чёрный слон"),
    QT_TRANSLATE_NOOP("SquareNames", "чёрный ферзь"),
    QT_TRANSLATE_NOOP("SquareNames", "чёрный король"),
};

const char* const EmptyText = QT_TRANSLATE_NOOP("SquareNames", "пусто");

QString Translated(const char* Text) {
    return QCoreApplication::translate("SquareNames", Text);
}

} // namespace

namespace SquareNames {

QString Square(TPoint Square) {
    return QString(QChar(u'A' + Square.X)) + QChar(u'1' + Square.Y);
}

QString Contents(TChessSquare Value) {
    if (Value.Piece < cpPawn || Value.Piece > cpKing) return Translated(EmptyText);
    const auto& pieces = Value.Color == 1 ? WhitePieces : BlackPieces;
    return Translated(pieces[Value.Piece - cpPawn]);
}

QString Cell(TPoint Square, TChessSquare Value) {
    //: A square of the board and what stands on it, as "E4, белая пешка".
    return QCoreApplication::translate("SquareNames", "%1, %2")
        .arg(SquareNames::Square(Square), Contents(Value));
}

} // namespace SquareNames
