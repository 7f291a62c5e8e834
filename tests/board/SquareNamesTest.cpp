// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "SquareNames.h"

// Checks the Russian text for a square and its contents with a table of cases. Names_data lists
// coordinates, a piece code, a colour byte and the whole expected text, and Qt Test runs Names
// once for each row. Names cuts the two partial texts out of the same string, so one column serves
// three comparisons.
class SquareNamesTest : public QObject {
    Q_OBJECT
  private slots:
    void Names_data();
    void Names();
};

void SquareNamesTest::Names_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("name");
    const struct {
        int X, Y, Piece, Colour;
        const char16_t* Name;
    } rows[] = {
        {4, 3, cpEmpty, 0, u"E4, пусто"},
        {4, 3, cpEmpty, 1, u"E4, пусто"}, // an emptied square keeps its colour byte
        {0, 0, cpRook, 1, u"A1, белая ладья"},
        {4, 1, cpPawn, 1, u"E2, белая пешка"},
        {6, 0, cpKnight, 1, u"G1, белый конь"},
        {2, 0, cpBishop, 1, u"C1, белый слон"},
        {3, 0, cpQueen, 1, u"D1, белый ферзь"},
        {4, 0, cpKing, 1, u"E1, белый король"},
        {0, 6, cpPawn, 0, u"A7, чёрная пешка"},
        {7, 7, cpRook, 0, u"H8, чёрная ладья"},
        {1, 7, cpKnight, 0, u"B8, чёрный конь"},
        {5, 7, cpBishop, 0, u"F8, чёрный слон"},
        {3, 7, cpQueen, 0, u"D8, чёрный ферзь"},
        {4, 7, cpKing, 0, u"E8, чёрный король"},
        {7, 0, 7, 1, u"H1, пусто"}, // no such piece
    };
    for (const auto& r : rows) {
        const QString name = QString::fromUtf16(r.Name);
        QTest::newRow(qPrintable(name)) << r.X << r.Y << r.Piece << r.Colour << name;
    }
}

void SquareNamesTest::Names() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, piece);
    QFETCH(int, colour);
    QFETCH(QString, name);
    // Piece and colour travel through the table as int and are narrowed here to the bytes a square
    // holds.
    const TChessSquare value{std::uint8_t(piece), std::uint8_t(colour)};
    QCOMPARE(SquareNames::Cell({x, y}, value), name);
    // The text has a fixed layout: in "E4, пусто" characters 0 and 1 are the square, 2 and 3 the
    // comma and space, and the contents start at 4.
    QCOMPARE(SquareNames::Square({x, y}), name.left(2));
    QCOMPARE(SquareNames::Contents(value), name.mid(4));
}

QTEST_GUILESS_MAIN(SquareNamesTest)
#include "SquareNamesTest.moc"
