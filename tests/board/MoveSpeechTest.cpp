// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told, in Russian and, through the program's English translation,
// in English: every kind of move by both sides, the pieces, the moves of a piece, refusals.
#include <QTranslator>
#include <QtTest>
#include <functional>
#include <initializer_list>

#include "FenBoard.h"
#include "MoveEntry.h"
#include "MoveSpeech.h"

namespace {

// With White to move only pawns and knights can go anywhere, so this position also serves the rows
// about a rook, bishop, queen or king that has no move.
const char* const Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// After 1. e4, Black to move.
const char* const AfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
// A White queen on D4 that can take a piece of every kind, the queen with check.
const char* const QueenTakes = "1K6/6n1/1b1p4/7k/r2Q4/8/8/3q4 w - - 0 1";
// A Black bishop on G4 that takes the queen on D1 with check.
const char* const BishopTakes = "4k3/8/8/8/6b1/8/2K5/3Q4 b - - 0 1";
// Both sides may castle both ways, White or Black to move.
const char* const WhiteCastles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// The pieces stand as in WhiteCastles; only the side to move differs.
const char* const BlackCastles = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
// A pawn that takes en passant, for White and for Black.
const char* const WhiteEnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
// The en passant field names the square behind the pawn that has just advanced two steps: the
// White pawn is on E4, and the Black pawn on D4 ends its capture on E3.
const char* const BlackEnPassant = "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1";
// A White pawn whose promotion mates on the back rank, and one that mates taking a rook.
const char* const PromotionMates = "7k/4P1pp/8/8/8/8/8/4K3 w - - 0 1";
// After e7xd8 the new queen checks along the eighth rank. Black's own pawns fill G7 and H7, and
// the queen covers G8, so it is mate.
const char* const PromotionTakes = "3r3k/4P1pp/8/8/8/8/8/4K3 w - - 0 1";
// A Black pawn whose promotion gives check.
const char* const BlackPromotes = "4k3/8/8/8/8/8/3p4/K7 b - - 0 1";
// The White queen's move to G6 stalemates.
const char* const Stalemates = "7k/5K2/8/8/6Q1/8/8/8 w - - 0 1";
// 1. f3 e5 2. g4: Black mates with the queen on H4.
const char* const FoolsMate = "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2";
// The knight on E2 is pinned to the king by the rook on E7.
const char* const Pinned = "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1";
// The rook on H1 checks along the first rank; the rook on A1 cannot help.
const char* const RankCheck = "4k3/8/8/8/8/8/8/R3K2r w - - 0 1";

// A row of a question about a square or a move in a position, and the answers in Russian
// and English.
struct TSpeechRow {
    // The row's tag in Qt Test output, which tells which case failed.
    const char* Name;
    const char* Fen;
    const char* Asked; // the square ("e4") or the move ("e2e4") asked about
    // A UTF-16 literal, so the Cyrillic reaches QString::fromUtf16 whatever narrow encoding the
    // compiler uses.
    const char16_t* Russian;
    // Read as UTF-8 by AddRows.
    const char* English;
};

// Adds the columns fen, Asked (the square or move asked about), russian and english, and Rows.
void AddRows(const char* Asked, std::initializer_list<TSpeechRow> Rows) {
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>(Asked);
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    for (const TSpeechRow& r : Rows) {
        // The values go in by position, so their order and types must follow the addColumn calls
        // above.
        QTest::newRow(r.Name) << QString::fromLatin1(r.Fen) << QString::fromLatin1(r.Asked)
                              << QString::fromUtf16(r.Russian) << QString::fromUtf8(r.English);
    }
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot X with a matching X_data first has its table filled, then runs once for each row. A typical
// test builds a position from the row's FEN and hands CompareBoth a callable that asks MoveSpeech
// one question. A new test must be declared under private slots to be run at all.
class MoveSpeechTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanup();
    void Move_data();
    void Move();
    void Pieces_data();
    void Pieces();
    void MovesOf_data();
    void MovesOf();
    void PickRefusal_data();
    void PickRefusal();
    void DropRefusal_data();
    void DropRefusal();
    // Has no _data slot, so it runs once and cannot use CompareBoth, which needs a current row.
    void OffBoard();
    void EntryRefusal_data();
    void EntryRefusal();
    void GameEnd_data();
    void GameEnd();

  private:
    // Says Russian and English: the text in the sources, then under the English translation.
    void CompareBoth(const std::function<QString()>& Say);
    // Loaded once in initTestCase and installed only for the second half of CompareBoth. It is a
    // member because an installed translator is used by pointer and has to outlive its
    // installation.
    QTranslator FEnglish;
};

// Runs once before the tests. If the translation cannot be loaded, the failure here keeps Qt Test
// from running the test functions, and the path is shown as the message. CHESS_ENGLISH_QM must
// expand to a string literal, since QStringLiteral takes nothing else.
void MoveSpeechTest::initTestCase() {
    QVERIFY2(FEnglish.load(QStringLiteral(CHESS_ENGLISH_QM)), CHESS_ENGLISH_QM);
}

// Runs after every row. When the English comparison in CompareBoth fails, QCOMPARE returns before
// the translator is removed; without this, the next row would compare English speech with its
// Russian text. Removing a translator that is not installed does no harm.
void MoveSpeechTest::cleanup() {
    QCoreApplication::removeTranslator(&FEnglish);
}

// Takes a callable rather than a finished string because the words are chosen while the text is
// being built, so the question must be asked again once the translator is in place. QFETCH reads
// the current row, so this works only inside a test whose table has the columns russian and
// english. A failed QCOMPARE returns from this function only, not from the test, so callers make
// it their last statement.
void MoveSpeechTest::CompareBoth(const std::function<QString()>& Say) {
    QFETCH(QString, russian);
    QFETCH(QString, english);
    // Must come before installTranslator: with no translator installed the source texts, which are
    // Russian, come out unchanged.
    QCOMPARE(Say(), russian);
    QCoreApplication::installTranslator(&FEnglish);
    QCOMPARE(Say(), english);
    QCoreApplication::removeTranslator(&FEnglish);
}

// Fills its own table instead of using AddRows because each row also carries the side that moved.
// The capture rows cover a pawn, rook, knight, bishop and queen as victims, since Russian puts the
// taken piece in the accusative (ладью, коня), a different form from the mover's nominative.
void MoveSpeechTest::Move_data() {
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("move");
    // Agrees in every row with the side letter of its FEN; keep it so when adding rows, as the
    // test passes this flag to MoveSpeech separately from the position.
    QTest::addColumn<bool>("blackMoved");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    // A move is four characters, with no promotion letter; the promotion rows expect a queen. In
    // the en passant rows the victim is named on the square where the capture ends: e5d6 says D6,
    // though the taken pawn stood on D5. The step e1f1 from a castling position checks that a
    // king's one-file move is still spoken as an ordinary one. In "takes the queen with check" the
    // queen on D1 reaches the king on H5 through E2, F3 and G4.
    const struct {
        const char* Name;
        const char* Fen;
        const char* Move;
        bool Black;
        const char16_t* Russian;
        const char* English;
    } rows[] = {
        {"quiet pawn", Initial, "e2e4", false, u"Белые: пешка E2–E4", "White: pawn E2–E4"},
        {"quiet knight", Initial, "g1f3", false, u"Белые: конь G1–F3", "White: knight G1–F3"},
        {"black pawn", AfterE4, "e7e5", true, u"Чёрные: пешка E7–E5", "Black: pawn E7–E5"},
        {"black knight", AfterE4, "g8f6", true, u"Чёрные: конь G8–F6", "Black: knight G8–F6"},
        {"takes a pawn", QueenTakes, "d4d6", false, u"Белые: ферзь D4 берёт пешку D6",
         "White: queen D4 takes pawn D6"},
        {"takes a rook", QueenTakes, "d4a4", false, u"Белые: ферзь D4 берёт ладью A4",
         "White: queen D4 takes rook A4"},
        {"takes a knight", QueenTakes, "d4g7", false, u"Белые: ферзь D4 берёт коня G7",
         "White: queen D4 takes knight G7"},
        {"takes a bishop", QueenTakes, "d4b6", false, u"Белые: ферзь D4 берёт слона B6",
         "White: queen D4 takes bishop B6"},
        {"takes the queen with check", QueenTakes, "d4d1", false,
         u"Белые: ферзь D4 берёт ферзя D1, шах", "White: queen D4 takes queen D1, check"},
        {"black takes with check", BishopTakes, "g4d1", true,
         u"Чёрные: слон G4 берёт ферзя D1, шах", "Black: bishop G4 takes queen D1, check"},
        {"white castles short", WhiteCastles, "e1g1", false, u"Белые: рокировка в короткую сторону",
         "White: castles kingside"},
        {"white castles long", WhiteCastles, "e1c1", false, u"Белые: рокировка в длинную сторону",
         "White: castles queenside"},
        {"black castles short", BlackCastles, "e8g8", true, u"Чёрные: рокировка в короткую сторону",
         "Black: castles kingside"},
        {"black castles long", BlackCastles, "e8c8", true, u"Чёрные: рокировка в длинную сторону",
         "Black: castles queenside"},
        {"white king steps", WhiteCastles, "e1f1", false, u"Белые: король E1–F1",
         "White: king E1–F1"},
        {"white en passant", WhiteEnPassant, "e5d6", false,
         u"Белые: пешка E5 берёт пешку D6 на проходе", "White: pawn E5 takes pawn D6 en passant"},
        {"black en passant", BlackEnPassant, "d4e3", true,
         u"Чёрные: пешка D4 берёт пешку E3 на проходе", "Black: pawn D4 takes pawn E3 en passant"},
        {"promotion with mate", PromotionMates, "e7e8", false,
         u"Белые: пешка E7–E8, превращается в ферзя, мат",
         "White: pawn E7–E8, promotes to queen, checkmate"},
        {"promotion taking a rook", PromotionTakes, "e7d8", false,
         u"Белые: пешка E7 берёт ладью D8, превращается в ферзя, мат",
         "White: pawn E7 takes rook D8, promotes to queen, checkmate"},
        {"black promotion with check", BlackPromotes, "d2d1", true,
         u"Чёрные: пешка D2–D1, превращается в ферзя, шах",
         "Black: pawn D2–D1, promotes to queen, check"},
        {"stalemate", Stalemates, "g4g6", false, u"Белые: ферзь G4–G6, пат",
         "White: queen G4–G6, stalemate"},
        {"black mates", FoolsMate, "d8h4", true, u"Чёрные: ферзь D8–H4, мат",
         "Black: queen D8–H4, checkmate"},
    };
    for (const auto& r : rows) {
        // The moves and FENs are plain ASCII, so Latin-1 is enough for them; the English text
        // holds an en dash and must be read as UTF-8.
        QTest::newRow(r.Name) << QString::fromLatin1(r.Fen) << QString::fromLatin1(r.Move)
                              << r.Black << QString::fromUtf16(r.Russian)
                              << QString::fromUtf8(r.English);
    }
}

// MoveSpeech gets the position before the move, where a captured piece is still on its square and
// can be named. Check, mate and stalemate must therefore be worked out from that position and the
// move, as no position after it is passed.
void MoveSpeechTest::Move() {
    QFETCH(QString, fen);
    QFETCH(QString, move);
    QFETCH(bool, blackMoved);
    const TChessPosition before = BoardFromFen(fen.toStdString());
    CompareBoth([&] { return MoveSpeech::Move(before, MoveAt(move.toStdString()), blackMoved); });
}

// The expected order is White then Black, and within a side king, queens, rooks, bishops, knights,
// pawns, with the squares of one kind running from file A to H.
void MoveSpeechTest::Pieces_data() {
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    QTest::newRow("initial") << QString::fromLatin1(Initial)
                             << QStringLiteral(
                                    "Белые: король E1, ферзь D1, ладьи A1, H1, слоны C1, F1, "
                                    "кони B1, G1, пешки A2, B2, C2, D2, E2, F2, G2, H2. "
                                    "Чёрные: король E8, ферзь D8, ладьи A8, H8, слоны C8, F8, "
                                    "кони B8, G8, пешки A7, B7, C7, D7, E7, F7, G7, H7")
                             << QStringLiteral(
                                    "White: king E1, queen D1, rooks A1, H1, bishops C1, F1, "
                                    "knights B1, G1, pawns A2, B2, C2, D2, E2, F2, G2, H2. "
                                    "Black: king E8, queen D8, rooks A8, H8, bishops C8, F8, "
                                    "knights B8, G8, pawns A7, B7, C7, D7, E7, F7, G7, H7");
    // Kinds a side does not have are left out, and the noun follows the number: one rook is
    // "ладья", two pawns are "пешки".
    QTest::newRow("sparse") << QString::fromLatin1(PromotionTakes)
                            << QStringLiteral("Белые: король E1, пешка E7. "
                                              "Чёрные: король H8, ладья D8, пешки G7, H7")
                            << QStringLiteral("White: king E1, pawn E7. "
                                              "Black: king H8, rook D8, pawns G7, H7");
    // The bishop on H1 comes before the knight on G1, which shows that the kind of piece outranks
    // the square in the order.
    QTest::newRow("two queens, one knight, one bishop")
        << QStringLiteral("4k3/8/8/8/8/8/8/QQ2K1NB w - - 0 1")
        << QStringLiteral("Белые: король E1, ферзи A1, B1, слон H1, конь G1. "
                          "Чёрные: король E8")
        << QStringLiteral("White: king E1, queens A1, B1, bishop H1, knight G1. "
                          "Black: king E8");
    // A board without kings must still be described, each side with its own phrase.
    QTest::newRow("no pieces at all") << QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1")
                                      << QStringLiteral("Белые: нет фигур. Чёрные: нет фигур")
                                      << QStringLiteral("White: no pieces. Black: no pieces");
}

void MoveSpeechTest::Pieces() {
    QFETCH(QString, fen);
    const TChessPosition position = BoardFromFen(fen.toStdString());
    CompareBoth([&] { return MoveSpeech::Pieces(position); });
}

// Targets are sorted by file and then by rank, so the king on E1 gives D1, D2, E2, F1, F2 and not
// one rank after another. Castling appears as the king's own target squares, C1 and G1. In
// RankCheck D1 is missing along with F1: once the king leaves E1, the rook on H1 sees through to
// D1.
void MoveSpeechTest::MovesOf_data() {
    AddRows("square",
            {{"knight", Initial, "g1", u"конь G1: F3, H3", "knight G1: F3, H3"},
             {"pawn", Initial, "e2", u"пешка E2: E3, E4", "pawn E2: E3, E4"},
             {"king with castling", WhiteCastles, "e1", u"король E1: C1, D1, D2, E2, F1, F2, G1",
              "king E1: C1, D1, D2, E2, F1, F2, G1"},
             {"pinned knight", Pinned, "e2", u"у коня E2 нет ходов", "knight E2 has no moves"},
             {"blocked rook", Initial, "a1", u"у ладьи A1 нет ходов", "rook A1 has no moves"},
             {"black piece", Initial, "e7", u"это фигура чёрных", "that is a black piece"},
             {"empty square", Initial, "e4", u"пустое поле", "empty square"},
             {"king in check", RankCheck, "e1", u"король E1: D2, E2, F2", "king E1: D2, E2, F2"}});
}

void MoveSpeechTest::MovesOf() {
    QFETCH(QString, fen);
    QFETCH(QString, square);
    const TChessPosition position = BoardFromFen(fen.toStdString());
    CompareBoth([&] { return MoveSpeech::MovesOf(position, SquareAt(square.toStdString())); });
}

// The rows without a move go through the kinds of piece because Russian needs the genitive here
// ("у ладьи", "у коня"), unlike the nominative in MovesOf. Check is added only when the king is
// attacked now: the rook on A1 in RankCheck can reach neither F1 nor G1 to block, nor H1 to
// capture, so its text ends with "шах", while the pinned knight's does not.
void MoveSpeechTest::PickRefusal_data() {
    AddRows(
        "square",
        {{"a piece that moves", Initial, "g1", u"", ""},
         {"a king in check that moves", RankCheck, "e1", u"", ""},
         {"empty square", Initial, "e4", u"пустое поле", "empty square"},
         {"emptied square keeps its colour byte", AfterE4, "e2", u"пустое поле", "empty square"},
         {"black piece", Initial, "d8", u"это фигура чёрных", "that is a black piece"},
         {"rook with no move", Initial, "a1", u"у ладьи A1 нет ходов", "rook A1 has no moves"},
         {"queen with no move", Initial, "d1", u"у ферзя D1 нет ходов", "queen D1 has no moves"},
         {"bishop with no move", Initial, "c1", u"у слона C1 нет ходов", "bishop C1 has no moves"},
         {"king with no move", Initial, "e1", u"у короля E1 нет ходов", "king E1 has no moves"},
         {"pinned knight", Pinned, "e2", u"у коня E2 нет ходов", "knight E2 has no moves"},
         {"blocked pawn", "4k3/8/8/8/8/4p3/4P3/K7 w - - 0 1", "e2", u"у пешки E2 нет ходов",
          "pawn E2 has no moves"},
         {"no move in check", RankCheck, "a1", u"у ладьи A1 нет ходов, шах",
          "rook A1 has no moves, check"}});
}

// Only the position and the square are passed, with no side to move; the rows expect a Black piece
// to be refused as not the player's own.
void MoveSpeechTest::PickRefusal() {
    QFETCH(QString, fen);
    QFETCH(QString, square);
    const TChessPosition position = BoardFromFen(fen.toStdString());
    CompareBoth([&] { return MoveSpeech::PickRefusal(position, SquareAt(square.toStdString())); });
}

// Two kinds of refusal must stay apart. A piece that cannot reach the square by its own steps
// "cannot go there", as with g1e2 onto its own pawn. A move that fits the piece but leaves the
// king attacked is answered with the king in check: e2c3 is a proper knight's step, yet it opens
// the E file to the rook on E7. The source square is judged before the target.
void MoveSpeechTest::DropRefusal_data() {
    AddRows(
        "move",
        {{"legal", Initial, "e2e4", u"", ""},
         {"legal castling", WhiteCastles, "e1g1", u"", ""},
         {"queen blocked", Initial, "d1d5", u"ферзь D1 туда не ходит", "queen D1 cannot go there"},
         {"knight off its steps", Initial, "g1g3", u"конь G1 туда не ходит",
          "knight G1 cannot go there"},
         {"onto its own piece", Initial, "g1e2", u"конь G1 туда не ходит",
          "knight G1 cannot go there"},
         {"pinned piece", Pinned, "e2c3", u"король под шахом", "king in check"},
         {"king into check", RankCheck, "e1f1", u"король под шахом", "king in check"},
         {"ignores the check", RankCheck, "a1a2", u"король под шахом", "king in check"},
         {"from an empty square", Initial, "e4e5", u"пустое поле", "empty square"},
         {"a black piece", Initial, "e7e5", u"это фигура чёрных", "that is a black piece"}});
}

// A square off the board picks nothing, in every question about it.
void MoveSpeechTest::OffBoard() {
    // The expected knight on G1 below shows that a default-constructed position already has its
    // pieces set up.
    const TChessPosition position;
    // Coordinates count from 0, file first, so {8, 0} lies one file past H. Only Russian is
    // compared here.
    QCOMPARE(MoveSpeech::PickRefusal(position, {8, 0}), QStringLiteral("пустое поле"));
    QCOMPARE(MoveSpeech::MovesOf(position, {-1, 3}), QStringLiteral("пустое поле"));
    // The source is one rank above the eighth, while the target {4, 3} is E4, a valid square; the
    // bad source alone decides the answer.
    QCOMPARE(MoveSpeech::DropRefusal(position, {4, 8}, {4, 3}), QStringLiteral("пустое поле"));
    // Here the source {6, 0} is G1 and only the target is off the board, so the answer names the
    // knight instead of an empty square.
    QCOMPARE(MoveSpeech::DropRefusal(position, {6, 0}, {6, -1}),
             QStringLiteral("конь G1 туда не ходит"));
}

// MoveAt yields both ends of the move in one value, while DropRefusal takes them as two squares,
// so they are split here.
void MoveSpeechTest::DropRefusal() {
    QFETCH(QString, fen);
    QFETCH(QString, move);
    const TChessPosition position = BoardFromFen(fen.toStdString());
    const TChessMove m = MoveAt(move.toStdString());
    CompareBoth([&] {
        return MoveSpeech::DropRefusal(position, {m.FromX, m.FromY}, {m.ToX, m.ToY});
    });
}

// Typed text may give coordinates or piece notation, and refusals of the two differ in what they
// can name. "Qd4" with a single queen names her square, D1; with several knights or none of them
// able to go, the text speaks of the kind as a whole. In Russian that phrase also follows gender:
// "ни одна ладья" but "ни один конь".
void MoveSpeechTest::EntryRefusal_data() {
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    // Sources that could all make the move are listed rank by rank, unlike the targets in MovesOf:
    // the three queens come as H1, E4, H4. In "two pawns" the bishop on A5 could take on C3 as
    // well, but "xc3" has no piece letter and so asks about pawns only.
    const struct {
        const char* Name;
        const char* Fen;
        const char16_t* Text;
        const char16_t* Russian;
        const char* English;
    } rows[] = {
        {"a move", Initial, u"e2e4", u"", ""},
        {"junk", Initial, u"hello", u"неверный ход", "invalid move"},
        {"nothing typed", Initial, u"", u"неверный ход", "invalid move"},
        {"empty source", Initial, u"e3e4", u"пустое поле E3", "empty square E3"},
        {"black piece", Initial, u"e7e5", u"на E7 фигура чёрных", "a black piece stands on E7"},
        {"cannot go", Initial, u"e2e5", u"пешка E2 не ходит на E5", "pawn E2 cannot go to E5"},
        {"the one queen cannot go", Initial, u"Qd4", u"ферзь D1 не ходит на D4",
         "queen D1 cannot go to D4"},
        {"castling without the way", Initial, u"O-O", u"король E1 не ходит на G1",
         "king E1 cannot go to G1"},
        {"no pawn", Initial, u"xe4", u"ни одна пешка не ходит на E4", "no pawn can go to E4"},
        {"no rook", Initial, u"Ra3", u"ни одна ладья не ходит на A3", "no rook can go to A3"},
        {"no knight", Initial, u"Nd4", u"ни один конь не ходит на D4", "no knight can go to D4"},
        {"no bishop", Initial, u"Bb5", u"ни один слон не ходит на B5", "no bishop can go to B5"},
        {"no queen", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", u"Qd4", u"ни один ферзь не ходит на D4",
         "no queen can go to D4"},
        {"no king", "8/8/8/8/8/8/8/8 w - - 0 1", u"Kd4", u"ни один король не ходит на D4",
         "no king can go to D4"},
        {"pinned", Pinned, u"Nc3", u"король под шахом", "king in check"},
        {"two knights", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", u"Nd2",
         u"туда могут пойти кони B1 и F3", "knights B1 and F3 can go there"},
        {"three queens", "6k1/8/8/8/4Q2Q/K7/8/7Q w - - 0 1", u"Qe1",
         u"туда могут пойти ферзи H1, E4 и H4", "queens H1, E4 and H4 can go there"},
        {"two pawns", "4k3/8/8/B7/8/2n5/1P1P4/7K w - - 0 1", u"xc3",
         u"туда могут пойти пешки B2 и D2", "pawns B2 and D2 can go there"},
    };
    for (const auto& r : rows) {
        QTest::newRow(r.Name) << QString::fromLatin1(r.Fen) << QString::fromUtf16(r.Text)
                              << QString::fromUtf16(r.Russian) << QString::fromUtf8(r.English);
    }
}

// The text is read once, outside the callable, so both languages are worded from the same entry.
// EntryRefusal is given no position: whatever it names has to come from the entry that
// MoveEntry::Read produced.
void MoveSpeechTest::EntryRefusal() {
    QFETCH(QString, fen);
    QFETCH(QString, text);
    const TMoveEntry entry = MoveEntry::Read(text, BoardFromFen(fen.toStdString()));
    CompareBoth([&] { return MoveSpeech::EntryRefusal(entry); });
}

// The flag names the side that has to move and may have been mated, so the winner in the expected
// text is the other one. Three of the ended games are positions that rows of Move_data lead to:
// FoolsMate after d8h4, PromotionMates after e7e8, and Stalemates after g4g6.
void MoveSpeechTest::GameEnd_data() {
    QTest::addColumn<QString>("fen");
    QTest::addColumn<bool>("blackToMove");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    // RankCheck guards against taking check for mate: the king is attacked but can still go to D2,
    // E2 or F2.
    const struct {
        const char* Name;
        const char* Fen;
        bool Black;
        const char16_t* Russian;
        const char* English;
    } rows[] = {
        {"White mated", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", false,
         u"мат, чёрные выиграли", "checkmate, Black wins"},
        {"Black mated", "4Q2k/6pp/8/8/8/8/8/4K3 b - - 0 1", true, u"мат, белые выиграли",
         "checkmate, White wins"},
        {"White stalemated", "K7/2k5/1q6/8/8/8/8/8 w - - 0 1", false, u"пат, ничья",
         "stalemate, draw"},
        {"Black stalemated", "7k/5K2/6Q1/8/8/8/8/8 b - - 0 1", true, u"пат, ничья",
         "stalemate, draw"},
        {"game on, White to move", Initial, false, u"", ""},
        {"game on, Black to move", AfterE4, true, u"", ""},
        {"check is no end", RankCheck, false, u"", ""},
    };
    for (const auto& r : rows) {
        QTest::newRow(r.Name) << QString::fromLatin1(r.Fen) << r.Black
                              << QString::fromUtf16(r.Russian) << QString::fromUtf8(r.English);
    }
}

// The side to move comes from the row and not from the FEN, so a new row must keep the flag and
// the FEN's side letter in step.
void MoveSpeechTest::GameEnd() {
    QFETCH(QString, fen);
    QFETCH(bool, blackToMove);
    const TChessPosition position = BoardFromFen(fen.toStdString());
    CompareBoth([&] { return MoveSpeech::GameEnd(position, blackToMove); });
}

// A QCoreApplication is enough, since the tests only compare text and install a translator. The
// .moc include below is needed because a class with Q_OBJECT is defined in this .cpp and not in a
// header.
QTEST_GUILESS_MAIN(MoveSpeechTest)
#include "MoveSpeechTest.moc"
