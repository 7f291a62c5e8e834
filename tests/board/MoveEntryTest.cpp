// SPDX-License-Identifier: GPL-3.0-or-later
// The typed-move reader on positions written as FEN: what each text is read as, and why not.
#include <QtTest>

#include "ChessThinker.h"
#include "FenBoard.h"
#include "MoveEntry.h"

Q_DECLARE_METATYPE(TEntryFault)

namespace {

const char* const Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Both sides may castle both ways.
const char* const Castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// Only Black keeps the rights.
const char* const NoRights = "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1";
// A rook on F2 guards F1, which short castling passes; the long side is free.
const char* const ThroughCheck = "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1";
// The rook on E8 gives check.
const char* const CastleInCheck = "4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1";
// The king stands on F1.
const char* const KingMoved = "4k3/8/8/8/8/8/8/5K2 w - - 0 1";
// A pawn on E7 to promote, and a rook on D8 for it to take.
const char* const Promotes = "k2r4/4P3/8/8/8/8/8/4K3 w - - 0 1";
// Knights on B1 and F3 that both reach D2.
const char* const TwoKnights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
// Rooks on A1 and A4 that both reach A2.
const char* const TwoRooks = "4k3/8/8/8/R7/8/8/R3K3 w - - 0 1";
// Queens on H1, E4 and H4 that all reach E1.
const char* const ThreeQueens = "6k1/8/8/8/4Q2Q/K7/8/7Q w - - 0 1";
// Pawns on B2 and D2 and a bishop on A5 that all reach the knight on C3.
const char* const PawnsTake = "4k3/8/8/B7/8/2n5/1P1P4/7K w - - 0 1";
// Black's D-pawn has just made its double step past White's pawn on E5.
const char* const EnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
// The knight on E2 is pinned to the king by the rook on E7.
const char* const Pinned = "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1";
// A rook on D2 guards the squares around the king.
const char* const RookNearKing = "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1";
// The rook on E5 gives check.
const char* const Checked = "4k3/8/8/4r3/8/8/P7/4K3 w - - 0 1";

// The squares of a blank-separated list: "b1 f3".
std::vector<TPoint> SquaresOf(const QString& Names) {
    std::vector<TPoint> squares;
    for (const QString& name : Names.split(u' ', Qt::SkipEmptyParts))
        squares.push_back(SquareAt(name.toStdString()));
    return squares;
}

} // namespace

// A square as the test's failures name it: "(x, y)".
char* toString(const TPoint& Square) {
    return QTest::toString(QStringLiteral("(%1, %2)").arg(Square.X).arg(Square.Y));
}

class MoveEntryTest : public QObject {
    Q_OBJECT
  private slots:
    void Latin_data();
    void Latin();
    void IsSquare_data();
    void IsSquare();
    void Read_data();
    void Read();
    void JudgeOffBoard();
};

void MoveEntryTest::Latin_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("latin");
    const struct {
        const char16_t* Typed;
        const char* Latin;
    } rows[] = {
        {u"у2у4", "e2e4"},       {u"Тf3", "Nf3"},     {u"ТА3", "Nf3"},     {u"т", "n"},
        {u"Тf3№", "Nf3#"},       {u"Щ-Щ-Щ", "O-O-O"}, {u"щ-щ", "o-o"},     {u"учв5", "exd5"},
        {u"Ичс3", "Bxc3"},       {u"ичс3", "bxc3"},   {u"у8=Й", "e8=Q"},   {u"КФ1у1", "Ra1e1"},
        {u"Лd2", "Kd2"},         {u"e2e4", "e2e4"},   {u"Nbd2+", "Nbd2+"}, {u"", ""},
        {u"ЁЖЭХЪБЮ", "`;'[],."},
    };
    for (const auto& r : rows) {
        const QString typed = QString::fromUtf16(r.Typed);
        QTest::newRow(qPrintable(typed.isEmpty() ? QStringLiteral("empty") : typed))
            << typed << QString::fromLatin1(r.Latin);
    }
}

void MoveEntryTest::Latin() {
    QFETCH(QString, typed);
    QFETCH(QString, latin);
    QCOMPARE(MoveEntry::Latin(typed), latin);
}

void MoveEntryTest::IsSquare_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("square");
    const struct {
        const char16_t* Text;
        bool Square;
    } rows[] = {
        {u"e4", true},   {u"E4", true},    {u"h8", true},  {u"a1", true},  {u"у4", true},
        {u" e4 ", true}, {u"e2e4", false}, {u"e9", false}, {u"i4", false}, {u"", false},
        {u"Nf3", false}, {u"4e", false},   {u"e", false},  {u"e0", false},
    };
    for (const auto& r : rows) {
        const QString text = QString::fromUtf16(r.Text);
        QTest::newRow(qPrintable(u'"' + text + u'"')) << text << r.Square;
    }
}

void MoveEntryTest::IsSquare() {
    QFETCH(QString, text);
    QFETCH(bool, square);
    QCOMPARE(MoveEntry::IsSquare(text), square);
}

void MoveEntryTest::Read_data() {
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TEntryFault>("fault");
    QTest::addColumn<int>("piece");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("candidates");
    using enum TEntryFault;
    const struct {
        const char* Name;
        const char* Fen;
        const char16_t* Text;
        TEntryFault Fault;
        TChessPiece Piece;
        const char* From;
        const char* Target;
        const char* Candidates;
    } rows[] = {
        // Coordinates, in every spelling.
        {"e2e4", Initial, u"e2e4", None, cpPawn, "e2", "e4", ""},
        {"e2-e4", Initial, u"e2-e4", None, cpPawn, "e2", "e4", ""},
        {"e2:e4", Initial, u"e2:e4", None, cpPawn, "e2", "e4", ""},
        {"e2xe4", Initial, u"e2xe4", None, cpPawn, "e2", "e4", ""},
        {"e2 e4", Initial, u"e2 e4", None, cpPawn, "e2", "e4", ""},
        {"e2–e4 en dash", Initial, u"e2–e4", None, cpPawn, "e2", "e4", ""},
        {"E2:E4 as the log writes it", Initial, u"E2:E4", None, cpPawn, "e2", "e4", ""},
        {"capitals", Initial, u"E2E4", None, cpPawn, "e2", "e4", ""},
        {"blanks around", Initial, u"  g1f3 ", None, cpKnight, "g1", "f3", ""},
        {"B1c3 is the knight's move", Initial, u"B1c3", None, cpKnight, "b1", "c3", ""},
        // Algebraic notation.
        {"e4", Initial, u"e4", None, cpPawn, "e2", "e4", ""},
        {"e3", Initial, u"e3", None, cpPawn, "e2", "e3", ""},
        {"Nf3", Initial, u"Nf3", None, cpKnight, "g1", "f3", ""},
        {"nf3", Initial, u"nf3", None, cpKnight, "g1", "f3", ""},
        {"Nc3", Initial, u"Nc3", None, cpKnight, "b1", "c3", ""},
        {"Nxf3 takes nothing", Initial, u"Nxf3", None, cpKnight, "g1", "f3", ""},
        // Marks after the move.
        {"Nf3+", Initial, u"Nf3+", None, cpKnight, "g1", "f3", ""},
        {"Nf3#", Initial, u"Nf3#", None, cpKnight, "g1", "f3", ""},
        {"Nf3!?", Initial, u"Nf3!?", None, cpKnight, "g1", "f3", ""},
        {"e4?? ", Initial, u"e4?? ", None, cpPawn, "e2", "e4", ""},
        {"e2e4+", Initial, u"e2e4+", None, cpPawn, "e2", "e4", ""},
        // Disambiguation by file, rank and square, and ambiguity.
        {"Nd2 two knights", TwoKnights, u"Nd2", Ambiguous, cpKnight, "", "d2", "b1 f3"},
        {"Nbd2", TwoKnights, u"Nbd2", None, cpKnight, "b1", "d2", ""},
        {"Nfd2", TwoKnights, u"Nfd2", None, cpKnight, "f3", "d2", ""},
        {"N1d2", TwoKnights, u"N1d2", None, cpKnight, "b1", "d2", ""},
        {"N3d2", TwoKnights, u"N3d2", None, cpKnight, "f3", "d2", ""},
        {"Nf3d2", TwoKnights, u"Nf3d2", None, cpKnight, "f3", "d2", ""},
        {"Nh4 one knight of two", TwoKnights, u"Nh4", None, cpKnight, "f3", "h4", ""},
        {"Ra2 two rooks", TwoRooks, u"Ra2", Ambiguous, cpRook, "", "a2", "a1 a4"},
        {"R1a2", TwoRooks, u"R1a2", None, cpRook, "a1", "a2", ""},
        {"R4a2", TwoRooks, u"R4a2", None, cpRook, "a4", "a2", ""},
        {"Qe1 three queens", ThreeQueens, u"Qe1", Ambiguous, cpQueen, "", "e1", "h1 e4 h4"},
        {"Qhe1", ThreeQueens, u"Qhe1", Ambiguous, cpQueen, "", "e1", "h1 h4"},
        {"Q4e1", ThreeQueens, u"Q4e1", Ambiguous, cpQueen, "", "e1", "e4 h4"},
        {"Qh4e1", ThreeQueens, u"Qh4e1", None, cpQueen, "h4", "e1", ""},
        {"Qh1e1", ThreeQueens, u"Qh1e1", None, cpQueen, "h1", "e1", ""},
        // Pawn captures and the bishop, told apart by the case of B.
        {"bxc3", PawnsTake, u"bxc3", None, cpPawn, "b2", "c3", ""},
        {"dxc3", PawnsTake, u"dxc3", None, cpPawn, "d2", "c3", ""},
        {"bc3", PawnsTake, u"bc3", None, cpPawn, "b2", "c3", ""},
        {"Bxc3", PawnsTake, u"Bxc3", None, cpBishop, "a5", "c3", ""},
        {"xc3 two pawns", PawnsTake, u"xc3", Ambiguous, cpPawn, "", "c3", "b2 d2"},
        {"Xe4 no pawn takes there", Initial, u"Xe4", NoneCanGo, cpPawn, "", "e4", ""},
        {"c3 is no pawn's step", PawnsTake, u"c3", NoneCanGo, cpPawn, "", "c3", ""},
        // Castling.
        {"O-O", Castles, u"O-O", None, cpKing, "e1", "g1", ""},
        {"0-0", Castles, u"0-0", None, cpKing, "e1", "g1", ""},
        {"o-o", Castles, u"o-o", None, cpKing, "e1", "g1", ""},
        {"OO", Castles, u"OO", None, cpKing, "e1", "g1", ""},
        {"O-O+", Castles, u"O-O+", None, cpKing, "e1", "g1", ""},
        {"e1g1", Castles, u"e1g1", None, cpKing, "e1", "g1", ""},
        {"Kg1", Castles, u"Kg1", None, cpKing, "e1", "g1", ""},
        {"O-O-O", Castles, u"O-O-O", None, cpKing, "e1", "c1", ""},
        {"0-0-0", Castles, u"0-0-0", None, cpKing, "e1", "c1", ""},
        {"e1c1", Castles, u"e1c1", None, cpKing, "e1", "c1", ""},
        {"O-O without the right", NoRights, u"O-O", CannotGo, cpKing, "e1", "g1", ""},
        {"O-O-O without the right", NoRights, u"O-O-O", CannotGo, cpKing, "e1", "c1", ""},
        {"O-O in the way", Initial, u"O-O", CannotGo, cpKing, "e1", "g1", ""},
        {"O-O through check", ThroughCheck, u"O-O", KingInCheck, cpKing, "e1", "g1", ""},
        {"O-O-O beside the guarded file", ThroughCheck, u"O-O-O", None, cpKing, "e1", "c1", ""},
        {"O-O out of check", CastleInCheck, u"O-O", KingInCheck, cpKing, "e1", "g1", ""},
        {"O-O with the king moved", KingMoved, u"O-O", CannotGo, cpKing, "f1", "g1", ""},
        // Promotion: the queen is played whatever piece is named.
        {"e8=Q", Promotes, u"e8=Q", None, cpPawn, "e7", "e8", ""},
        {"e8Q", Promotes, u"e8Q", None, cpPawn, "e7", "e8", ""},
        {"e8=q", Promotes, u"e8=q", None, cpPawn, "e7", "e8", ""},
        {"e8=N", Promotes, u"e8=N", None, cpPawn, "e7", "e8", ""},
        {"e8", Promotes, u"e8", None, cpPawn, "e7", "e8", ""},
        {"exd8=Q+", Promotes, u"exd8=Q+", None, cpPawn, "e7", "d8", ""},
        {"e7e8q", Promotes, u"e7e8q", None, cpPawn, "e7", "e8", ""},
        {"e7e8=R", Promotes, u"e7e8=R", None, cpPawn, "e7", "e8", ""},
        {"e7e8", Promotes, u"e7e8", None, cpPawn, "e7", "e8", ""},
        // En passant.
        {"exd6", EnPassant, u"exd6", None, cpPawn, "e5", "d6", ""},
        {"e5d6", EnPassant, u"e5d6", None, cpPawn, "e5", "d6", ""},
        {"exd6 e.p.", EnPassant, u"exd6 e.p.", None, cpPawn, "e5", "d6", ""},
        {"exd6e.p.+", EnPassant, u"exd6e.p.+", None, cpPawn, "e5", "d6", ""},
        {"E5:D6 E.P.", EnPassant, u"E5:D6 E.P.", None, cpPawn, "e5", "d6", ""},
        {"exd6 ep", EnPassant, u"exd6 ep", None, cpPawn, "e5", "d6", ""},
        {"exd6+ e.p.", EnPassant, u"exd6+ e.p.", None, cpPawn, "e5", "d6", ""},
        {"e.p. alone", EnPassant, u"e.p.", Junk, cpEmpty, "", "", ""},
        // The Russian layout.
        {"у2у4", Initial, u"у2у4", None, cpPawn, "e2", "e4", ""},
        {"у4", Initial, u"у4", None, cpPawn, "e2", "e4", ""},
        {"Тf3", Initial, u"Тf3", None, cpKnight, "g1", "f3", ""},
        {"ТА3", Initial, u"ТА3", None, cpKnight, "g1", "f3", ""},
        {"ТА3№", Initial, u"ТА3№", None, cpKnight, "g1", "f3", ""},
        {"Щ-Щ", Castles, u"Щ-Щ", None, cpKing, "e1", "g1", ""},
        {"Щ-Щ-Щ", Castles, u"Щ-Щ-Щ", None, cpKing, "e1", "c1", ""},
        {"у8=Й", Promotes, u"у8=Й", None, cpPawn, "e7", "e8", ""},
        {"Ичс3", PawnsTake, u"Ичс3", None, cpBishop, "a5", "c3", ""},
        {"ичс3", PawnsTake, u"ичс3", None, cpPawn, "b2", "c3", ""},
        // Text that is no move.
        {"empty", Initial, u"", Junk, cpEmpty, "", "", ""},
        {"blanks", Initial, u"   ", Junk, cpEmpty, "", "", ""},
        {"z9", Initial, u"z9", Junk, cpEmpty, "", "", ""},
        {"Nf9", Initial, u"Nf9", Junk, cpEmpty, "", "", ""},
        {"e2e", Initial, u"e2e", Junk, cpEmpty, "", "", ""},
        {"hello", Initial, u"hello", Junk, cpEmpty, "", "", ""},
        {"e2e4e6", Initial, u"e2e4e6", Junk, cpEmpty, "", "", ""},
        {"O-O-O-O", Castles, u"O-O-O-O", Junk, cpEmpty, "", "", ""},
        {"O-0 mixed", Castles, u"O-0", Junk, cpEmpty, "", "", ""},
        {"Pe4", Initial, u"Pe4", Junk, cpEmpty, "", "", ""},
        {"promotion short of the last rank", Initial, u"e4=Q", Junk, cpEmpty, "", "", ""},
        {"promotion of a knight", Initial, u"g1f3q", Junk, cpEmpty, "", "", ""},
        {"Nf3=Q", Initial, u"Nf3=Q", Junk, cpEmpty, "", "", ""},
        // The source square is empty or Black's.
        {"e3e4 empty", Initial, u"e3e4", NoPiece, cpEmpty, "e3", "e4", ""},
        {"e7e5 Black's", Initial, u"e7e5", NotYourPiece, cpPawn, "e7", "e5", ""},
        {"g8f6 Black's", Initial, u"g8f6", NotYourPiece, cpKnight, "g8", "f6", ""},
        // The piece cannot go there, or none of its kind can.
        {"e2e5", Initial, u"e2e5", CannotGo, cpPawn, "e2", "e5", ""},
        {"d1d5 blocked", Initial, u"d1d5", CannotGo, cpQueen, "d1", "d5", ""},
        {"e2e2", Initial, u"e2e2", CannotGo, cpPawn, "e2", "e2", ""},
        {"e5 one pawn on the file", Initial, u"e5", CannotGo, cpPawn, "e2", "e5", ""},
        {"Qd4 the one queen", Initial, u"Qd4", CannotGo, cpQueen, "d1", "d4", ""},
        {"Nd4 two knights", Initial, u"Nd4", NoneCanGo, cpKnight, "", "d4", ""},
        {"Bb5 two bishops", Initial, u"Bb5", NoneCanGo, cpBishop, "", "b5", ""},
        {"Qe2 no queen", TwoKnights, u"Qe2", NoneCanGo, cpQueen, "", "e2", ""},
        {"Nad2 no such knight", TwoKnights, u"Nad2", NoneCanGo, cpKnight, "", "d2", ""},
        // Moves that leave or keep the king in check.
        {"pinned Nc3", Pinned, u"Nc3", KingInCheck, cpKnight, "e2", "c3", ""},
        {"pinned e2c3", Pinned, u"e2c3", KingInCheck, cpKnight, "e2", "c3", ""},
        {"king into check Kd1", RookNearKing, u"Kd1", KingInCheck, cpKing, "e1", "d1", ""},
        {"king into check e1f2", RookNearKing, u"e1f2", KingInCheck, cpKing, "e1", "f2", ""},
        {"king takes the rook", RookNearKing, u"Kxd2", None, cpKing, "e1", "d2", ""},
        {"a3 ignores the check", Checked, u"a3", KingInCheck, cpPawn, "a2", "a3", ""},
        {"a2a4 ignores the check", Checked, u"a2a4", KingInCheck, cpPawn, "a2", "a4", ""},
        {"Kf1 leaves the check", Checked, u"Kf1", None, cpKing, "e1", "f1", ""},
    };
    for (const auto& r : rows) {
        QTest::newRow(r.Name) << QString::fromLatin1(r.Fen) << QString::fromUtf16(r.Text) << r.Fault
                              << int(r.Piece) << QString::fromLatin1(r.From)
                              << QString::fromLatin1(r.Target) << QString::fromLatin1(r.Candidates);
    }
}

// Each text is read in its position: the fault and the squares and piece named, and for a
// move, the very move the rules list (its capture mark included).
void MoveEntryTest::Read() {
    QFETCH(QString, fen);
    QFETCH(QString, text);
    QFETCH(TEntryFault, fault);
    QFETCH(int, piece);
    QFETCH(QString, from);
    QFETCH(QString, target);
    QFETCH(QString, candidates);
    const TChessPosition position = BoardFromFen(fen.toStdString());
    const TMoveEntry entry = MoveEntry::Read(text, position);
    QCOMPARE(entry.Fault, fault);
    QCOMPARE(int(entry.Piece), piece);
    QCOMPARE(entry.From, SquareAt(from.toStdString()));
    QCOMPARE(entry.Target, SquareAt(target.toStdString()));
    QCOMPARE(entry.Candidates, SquaresOf(candidates));
    if (fault != TEntryFault::None) return;
    TChessThinker rules;
    rules.Position.Assign(position);
    rules.LegalMoves();
    QVERIFY(std::find(rules.Moves.begin(), rules.Moves.end(), entry.Move) != rules.Moves.end());
    const TPoint moveFrom{entry.Move.FromX, entry.Move.FromY};
    const TPoint moveTo{entry.Move.ToX, entry.Move.ToY};
    QCOMPARE(moveFrom, SquareAt(from.toStdString()));
    QCOMPARE(moveTo, SquareAt(target.toStdString()));
}

// Squares off the board are no move, not a read beyond the squares.
void MoveEntryTest::JudgeOffBoard() {
    const TChessPosition position;
    for (const auto& [from, to] :
         {std::pair<TPoint, TPoint>{{-1, -1}, {4, 3}}, {{4, 1}, {4, 8}}, {{8, 0}, {0, 0}}}) {
        QCOMPARE(MoveEntry::Judge(position, from, to).Fault, TEntryFault::Junk);
    }
    QCOMPARE(MoveEntry::Judge(position, {4, 1}, {4, 3}).Fault, TEntryFault::None);
}

QTEST_GUILESS_MAIN(MoveEntryTest)
#include "MoveEntryTest.moc"
