// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoveSpeech.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

#include "ChessThinker.h"
#include "SquareNames.h"
#include "Translator.h"
#include "WhiteMoves.h"

namespace {

// The pieces by piece code (pawn 1 .. king 6): as the subject, as the piece taken, several.
const char* const Nominative[] = {
    QT_TRANSLATE_NOOP("MoveSpeech", "пешка"), QT_TRANSLATE_NOOP("MoveSpeech", "ладья"),
    QT_TRANSLATE_NOOP("MoveSpeech", "конь"),  QT_TRANSLATE_NOOP("MoveSpeech", "слон"),
    QT_TRANSLATE_NOOP("MoveSpeech", "ферзь"), QT_TRANSLATE_NOOP("MoveSpeech", "король"),
};
const char* const Accusative[] = {
    QT_TRANSLATE_NOOP("MoveSpeech", "пешку"), QT_TRANSLATE_NOOP("MoveSpeech", "ладью"),
    QT_TRANSLATE_NOOP("MoveSpeech", "коня"),  QT_TRANSLATE_NOOP("MoveSpeech", "слона"),
    QT_TRANSLATE_NOOP("MoveSpeech", "ферзя"), QT_TRANSLATE_NOOP("MoveSpeech", "короля"),
};
const char* const Plural[] = {
    QT_TRANSLATE_NOOP("MoveSpeech", "пешки"), QT_TRANSLATE_NOOP("MoveSpeech", "ладьи"),
    QT_TRANSLATE_NOOP("MoveSpeech", "кони"),  QT_TRANSLATE_NOOP("MoveSpeech", "слоны"),
    QT_TRANSLATE_NOOP("MoveSpeech", "ферзи"), QT_TRANSLATE_NOOP("MoveSpeech", "короли"),
};
// A piece that cannot move, by piece code; %1 is its square.
const char* const NoMoves[] = {
    QT_TRANSLATE_NOOP("MoveSpeech", "у пешки %1 нет ходов"),
    QT_TRANSLATE_NOOP("MoveSpeech", "у ладьи %1 нет ходов"),
    QT_TRANSLATE_NOOP("MoveSpeech", "у коня %1 нет ходов"),
    QT_TRANSLATE_NOOP("MoveSpeech", "у слона %1 нет ходов"),
    QT_TRANSLATE_NOOP("MoveSpeech", "у ферзя %1 нет ходов"),
    QT_TRANSLATE_NOOP("MoveSpeech", "у короля %1 нет ходов"),
};
// No piece of a kind can go to the square %1, by piece code.
const char* const NoneGoes[] = {
    QT_TRANSLATE_NOOP("MoveSpeech", "ни одна пешка не ходит на %1"),
    QT_TRANSLATE_NOOP("MoveSpeech", "ни одна ладья не ходит на %1"),
    QT_TRANSLATE_NOOP("MoveSpeech", "ни один конь не ходит на %1"),
    QT_TRANSLATE_NOOP("MoveSpeech", "ни один слон не ходит на %1"),
    QT_TRANSLATE_NOOP("MoveSpeech", "ни один ферзь не ходит на %1"),
    QT_TRANSLATE_NOOP("MoveSpeech", "ни один король не ходит на %1"),
};

// The order in which Pieces names the kinds.
const TChessPiece SpokenOrder[] = {cpKing, cpQueen, cpRook, cpBishop, cpKnight, cpPawn};

// Texts in the speech's context.
constexpr TTranslator Tr("MoveSpeech");

// The word of Piece from one of the tables above; empty for no piece.
QString Word(const char* const (&Table)[6], int Piece) {
    return Piece >= cpPawn && Piece <= cpKing ? Tr(Table[Piece - cpPawn]) : QString();
}

// Two parts of a notice one after the other: "Белые: пешка E2–E4" and "шах".
QString Joined(const QString& First, const QString& Second) {
    //: Parts of one spoken notice, as "Белые: пешка E2–E4, шах".
    return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1, %2")).arg(First, Second);
}

using WhiteMoves::FromOf;
using WhiteMoves::ToOf;

// The state of the side to move (colour 1) in Position.
enum class TState { Plays, Check, Mate, Stalemate };

// Whether the side to move in Position plays on, is in check, mated or stalemated.
TState StateOf(const TChessPosition& Position) {
    TChessThinker thinker;
    thinker.Position.Assign(Position);
    thinker.LegalMoves();
    const bool check = thinker.InCheck();
    if (thinker.Moves.empty()) return check ? TState::Mate : TState::Stalemate;
    return check ? TState::Check : TState::Plays;
}

// "шах", "мат" or "пат" for State; empty while the game goes on without check.
QString StateWord(TState State) {
    switch (State) {
    case TState::Check:
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "шах"));
    case TState::Mate:
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "мат"));
    case TState::Stalemate:
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "пат"));
    case TState::Plays:
        break;
    }
    return {};
}

// The squares spoken one after another: "A1, H1".
QString SquareList(const std::vector<TPoint>& Squares) {
    QStringList names;
    for (const TPoint square : Squares) names << SquareNames::Square(square);
    return names.join(QStringLiteral(", "));
}

// The squares spoken as a list whose last two are joined by "и": "B1, D2 и F3".
QString SquareListWithAnd(const std::vector<TPoint>& Squares) {
    if (Squares.size() < 2) return SquareList(Squares);
    const std::vector<TPoint> head(Squares.begin(), Squares.end() - 1);
    //: The last two of several squares, as "B1 и F3".
    return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1 и %2"))
        .arg(SquareList(head), SquareNames::Square(Squares.back()));
}

// The body of a move's notice in the mover's view (Seen, Moved), its squares named as the
// board shows them (Shown): "пешка E2–E4", "рокировка в короткую сторону".
QString MoveBody(const TChessPosition& Seen, const TChessMove& Moved, const TChessMove& Shown) {
    const TChessSquare piece = Seen.GetSquare(FromOf(Moved));
    const TChessSquare taken = Seen.GetSquare(ToOf(Moved));
    const QString from = SquareNames::Square(FromOf(Shown));
    const QString to = SquareNames::Square(ToOf(Shown));
    const QString name = Word(Nominative, piece.Piece);
    if (piece.Piece == cpKing && Moved.ToX - Moved.FromX == 2)
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "рокировка в короткую сторону"));
    if (piece.Piece == cpKing && Moved.FromX - Moved.ToX == 2)
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "рокировка в длинную сторону"));
    QString body;
    if (piece.Piece == cpPawn && Moved.ToX != Moved.FromX && taken.Piece == cpEmpty) {
        //: A pawn takes en passant: the pawn, its square, the pawn taken, the square it goes to.
        body = Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1 %2 берёт %3 %4 на проходе"))
                   .arg(name, from, Word(Accusative, cpPawn), to);
    } else if (taken.Piece != cpEmpty) {
        //: A capture: the piece, its square, the piece taken, its square.
        body = Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1 %2 берёт %3 %4"))
                   .arg(name, from, Word(Accusative, taken.Piece), to);
    } else {
        //: A quiet move: the piece, its square, an en dash, the square it goes to.
        body = Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1 %2–%3")).arg(name, from, to);
    }
    if (piece.Piece == cpPawn && Moved.ToY == 7)
        body = Joined(body, Tr(QT_TRANSLATE_NOOP("MoveSpeech", "превращается в ферзя")));
    return body;
}

// White's or Black's pieces of every kind with their squares: "король E1, ладьи A1, H1".
QString SideList(const TChessPosition& Position, std::uint8_t Colour) {
    QStringList groups;
    for (const TChessPiece kind : SpokenOrder) {
        std::vector<TPoint> squares;
        for (int i = 0; i < 64; ++i)
            if (Position.Squares[i].Piece == kind && Position.Squares[i].Color == Colour)
                squares.push_back({i % 8, i / 8});
        if (squares.empty()) continue;
        const QString word = Word(squares.size() == 1 ? Nominative : Plural, kind);
        groups << word + u' ' + SquareList(squares);
    }
    if (groups.isEmpty()) return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "нет фигур"));
    return groups.join(QStringLiteral(", "));
}

} // namespace

namespace MoveSpeech {

QString Move(const TChessPosition& Before, const TChessMove& Move, bool BlackMoved) {
    TChessPosition seen = Before;
    TChessMove moved = Move;
    if (BlackMoved) {
        seen.Flip();
        moved = TChessPosition::MirrorMove(Move);
    }
    TChessPosition after = seen;
    after.MakeMove(moved);
    after.Flip();
    const QString side = BlackMoved ? Tr(QT_TRANSLATE_NOOP("MoveSpeech", "Чёрные"))
                                    : Tr(QT_TRANSLATE_NOOP("MoveSpeech", "Белые"));
    //: A move's notice: the side that moved, then the move.
    QString notice =
        Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1: %2")).arg(side, MoveBody(seen, moved, Move));
    const QString state = StateWord(StateOf(after));
    return state.isEmpty() ? notice : Joined(notice, state);
}

QString Pieces(const TChessPosition& Position) {
    //: The key that lists the pieces: White's, then Black's.
    return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "Белые: %1. Чёрные: %2"))
        .arg(SideList(Position, 1), SideList(Position, 0));
}

QString MovesOf(const TChessPosition& Position, TPoint Square) {
    const QString refusal = PickRefusal(Position, Square);
    if (!refusal.isEmpty()) return refusal;
    std::vector<TPoint> targets;
    for (const TChessMove& m : WhiteMoves::Legal(Position))
        if (FromOf(m) == Square) targets.push_back(ToOf(m));
    std::sort(targets.begin(), targets.end(),
              [](TPoint A, TPoint B) { return A.X != B.X ? A.X < B.X : A.Y < B.Y; });
    //: The moves of a piece: the piece, its square, the squares it can go to.
    return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1 %2: %3"))
        .arg(Word(Nominative, Position.GetSquare(Square).Piece), SquareNames::Square(Square),
             SquareList(targets));
}

QString PickRefusal(const TChessPosition& Position, TPoint Square) {
    const bool onBoard = Square.X >= 0 && Square.X < 8 && Square.Y >= 0 && Square.Y < 8;
    const TChessSquare s = onBoard ? Position.GetSquare(Square) : TChessSquare{};
    if (s.Piece == cpEmpty) return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "пустое поле"));
    if (s.Color != 1) return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "это фигура чёрных"));
    const TChessMoveArray legal = WhiteMoves::Legal(Position);
    if (std::any_of(legal.begin(), legal.end(),
                    [Square](const TChessMove& M) { return FromOf(M) == Square; }))
        return {};
    const QString refusal = Word(NoMoves, s.Piece).arg(SquareNames::Square(Square));
    const TState state = StateOf(Position);
    return state == TState::Check ? Joined(refusal, StateWord(state)) : refusal;
}

QString DropRefusal(const TChessPosition& Position, TPoint From, TPoint To) {
    const TMoveEntry verdict = MoveEntry::Judge(Position, From, To);
    switch (verdict.Fault) {
    case TEntryFault::None:
        return {};
    case TEntryFault::KingInCheck:
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "король под шахом"));
    case TEntryFault::CannotGo:
        break;
    default: {
        // No piece of White's on From, or a square off the board.
        const QString refusal = PickRefusal(Position, From);
        if (!refusal.isEmpty()) return refusal;
        break;
    }
    }
    //: A piece cannot go to the square it was dropped on: the piece, its square.
    return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1 %2 туда не ходит"))
        .arg(Word(Nominative, Position.GetSquare(From).Piece), SquareNames::Square(From));
}

QString EntryRefusal(const TMoveEntry& Entry) {
    const QString from = SquareNames::Square(Entry.From);
    const QString target = SquareNames::Square(Entry.Target);
    switch (Entry.Fault) {
    case TEntryFault::None:
        return {};
    case TEntryFault::NoPiece:
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "пустое поле %1")).arg(from);
    case TEntryFault::NotYourPiece:
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "на %1 фигура чёрных")).arg(from);
    case TEntryFault::CannotGo:
        if (Entry.From.X < 0) return Word(NoneGoes, Entry.Piece).arg(target);
        //: A typed move that its piece cannot make: the piece, its square, the target.
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "%1 %2 не ходит на %3"))
            .arg(Word(Nominative, Entry.Piece), from, target);
    case TEntryFault::NoneCanGo:
        return Word(NoneGoes, Entry.Piece).arg(target);
    case TEntryFault::KingInCheck:
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "король под шахом"));
    case TEntryFault::Ambiguous:
        //: Several pieces of one kind can make a typed move: the kind, their squares.
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "туда могут пойти %1 %2"))
            .arg(Word(Plural, Entry.Piece), SquareListWithAnd(Entry.Candidates));
    case TEntryFault::Junk:
        break;
    }
    return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "неверный ход"));
}

QString GameEnd(const TChessPosition& Position, bool BlackToMove) {
    TChessPosition toMove = Position;
    if (BlackToMove) toMove.Flip();
    switch (StateOf(toMove)) {
    case TState::Mate:
        return BlackToMove ? Tr(QT_TRANSLATE_NOOP("MoveSpeech", "мат, белые выиграли"))
                           : Tr(QT_TRANSLATE_NOOP("MoveSpeech", "мат, чёрные выиграли"));
    case TState::Stalemate:
        return Tr(QT_TRANSLATE_NOOP("MoveSpeech", "пат, ничья"));
    default:
        return {};
    }
}

} // namespace MoveSpeech
