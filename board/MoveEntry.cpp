// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoveEntry.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "WhiteMoves.h"

namespace {

// The Russian (ЙЦУКЕН) letters in the order of the Latin keys they sit on, qwerty rows first.
const char16_t RussianKeys[] = u"йцукенгшщзфывапролдячсмитьхъжэбюё";
const char16_t LatinKeys[] = u"qwertyuiopasdfghjklzxcvbnm[];',.`";

// The Latin key of one typed character; characters of no Russian key stay as they are.
QChar LatinKey(QChar Typed) {
    if (Typed == u'№') return u'#';
    const QChar lower = Typed.toLower();
    for (int i = 0; RussianKeys[i] != 0; ++i) {
        if (RussianKeys[i] != lower.unicode()) continue;
        const QChar key(LatinKeys[i]);
        // A capital stays capital only where it can name a piece or castling (K, Q, R, B, N,
        // O); any other, a file letter above all, is written in lower case as notation has it.
        const bool capital = Typed != lower && QStringLiteral("kqrbno").contains(key);
        return capital ? key.toUpper() : key;
    }
    return Typed;
}

// The column of a file letter of either case; -1 for another character.
int FileOf(QChar Letter) {
    const QChar lower = Letter.toLower();
    return lower >= u'a' && lower <= u'h' ? lower.unicode() - u'a' : -1;
}

// The piece of a piece letter of algebraic notation; cpEmpty for none.
TChessPiece PieceOfLetter(QChar Letter) {
    switch (Letter.unicode()) {
    case u'K':
    case u'k':
        return cpKing;
    case u'Q':
    case u'q':
        return cpQueen;
    case u'R':
    case u'r':
        return cpRook;
    case u'B':
        return cpBishop;
    case u'N':
    case u'n':
        return cpKnight;
    default:
        return cpEmpty;
    }
}

// Text without blanks around it, the trailing marks "+", "#", "!", "?" and an en-passant
// mark "e.p." after the move.
QString Stripped(const QString& Text) {
    static const QRegularExpression enPassant(QStringLiteral("(?<=[1-8+#!?])\\s*e\\.?p\\.?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto withoutMarks = [](QString Move) {
        Move = Move.trimmed();
        while (!Move.isEmpty() && QStringLiteral("+#!?").contains(Move.back())) Move.chop(1);
        return Move.trimmed();
    };
    return withoutMarks(withoutMarks(MoveEntry::Latin(Text)).remove(enPassant));
}

// The legal and the pseudo-legal moves of White in a position.
struct TMoveLists {
    TChessMoveArray Legal;
    TChessMoveArray Pseudo;
};

// White's legal and pseudo-legal moves in Position, in the rules' order.
TMoveLists MovesIn(const TChessPosition& Position) {
    return {WhiteMoves::Legal(Position), WhiteMoves::Pseudo(Position)};
}

using WhiteMoves::FromOf;
using WhiteMoves::ToOf;

// The move of List from From to To, if the list has it.
std::optional<TChessMove> Find(const TChessMoveArray& List, TPoint From, TPoint To) {
    for (const TChessMove& m : List)
        if (FromOf(m) == From && ToOf(m) == To) return m;
    return std::nullopt;
}

// True when a promotion letter was written and the move is no pawn's step onto the last rank.
bool WrongPromotion(bool Promotion, TChessPiece Piece, TPoint Target) {
    return Promotion && !(Piece == cpPawn && Target.Y == 7);
}

// "e2e4", "e2-e4", "e2–e4", "e2 e4", "e2:e4", "e2xe4", "e7e8q", "e7e8=Q"; nullopt when Text has not
// that form.
std::optional<TMoveEntry> ReadCoordinates(const QString& Text, const TChessPosition& Position) {
    static const QRegularExpression form(
        QStringLiteral("^([a-hA-H])([1-8])[-–—:xX ]?([a-hA-H])([1-8])(=?[qrbnQRBN])?$"));
    const QRegularExpressionMatch match = form.match(Text);
    if (!match.hasMatch()) return std::nullopt;
    const TPoint from{FileOf(match.captured(1).front()),
                      match.captured(2).front().digitValue() - 1};
    const TPoint to{FileOf(match.captured(3).front()), match.captured(4).front().digitValue() - 1};
    TMoveEntry entry = MoveEntry::Judge(Position, from, to);
    if (entry.Piece != cpEmpty && WrongPromotion(match.hasCaptured(5), entry.Piece, to))
        return TMoveEntry{};
    return entry;
}

// "O-O", "0-0", "O-O-O", "0-0-0" (dashes optional); nullopt when Text is no castling.
std::optional<TMoveEntry> ReadCastling(const QString& Text, const TChessPosition& Position) {
    static const QRegularExpression form(QStringLiteral("^([oO0])-?\\1(-?\\1)?$"));
    const QRegularExpressionMatch match = form.match(Text);
    if (!match.hasMatch()) return std::nullopt;
    const bool queenside = match.hasCaptured(2);
    TPoint king{-1, -1};
    for (int i = 0; i < 64; ++i)
        if (Position.Squares[i].Piece == cpKing && Position.Squares[i].Color == 1)
            king = {i % 8, i / 8};
    TMoveEntry entry;
    entry.Piece = cpKing;
    entry.From = king;
    entry.Target = {queenside ? 2 : 6, 0};
    if (king == TPoint{4, 0}) return MoveEntry::Judge(Position, king, entry.Target);
    entry.Fault = TEntryFault::CannotGo;
    return entry;
}

// What a SAN text names: the piece, what is known of its square, the target, a promotion.
struct TSanMove {
    TChessPiece Piece = cpPawn;
    int FromX = -1;
    int FromY = -1;
    TPoint Target{-1, -1};
    bool Capture = false;
    bool Promotion = false;
};

// "e4", "Nf3", "exd5", "bxc3", "Nbd2", "R1e2", "Qh4e1", "e8=Q", "e8Q"; nullopt for other text.
std::optional<TSanMove> ParseSan(const QString& Text) {
    static const QRegularExpression form(QStringLiteral(
        "^([KQRBNkqrn])?([a-hA-H])?([1-8])?([xX:])?([a-hA-H])([1-8])(=?[QRBNqrbn])?$"));
    const QRegularExpressionMatch match = form.match(Text);
    if (!match.hasMatch()) return std::nullopt;
    TSanMove san;
    if (match.hasCaptured(1)) san.Piece = PieceOfLetter(match.captured(1).front());
    if (match.hasCaptured(2)) san.FromX = FileOf(match.captured(2).front());
    if (match.hasCaptured(3)) san.FromY = match.captured(3).front().digitValue() - 1;
    san.Capture = match.hasCaptured(4);
    san.Target = {FileOf(match.captured(5).front()), match.captured(6).front().digitValue() - 1};
    san.Promotion = match.hasCaptured(7);
    // A pawn's move without its file is a step along the target's file, unless it takes.
    if (san.Piece == cpPawn && san.FromX < 0 && !san.Capture) san.FromX = san.Target.X;
    if (WrongPromotion(san.Promotion, san.Piece, san.Target)) return std::nullopt;
    return san;
}

// True when Square holds a White piece that San names, on the file and rank it gives.
bool Named(const TChessPosition& Position, const TSanMove& San, TPoint Square) {
    const TChessSquare s = Position.GetSquare(Square);
    return s.Color == 1 && s.Piece == San.Piece && (San.FromX < 0 || San.FromX == Square.X) &&
           (San.FromY < 0 || San.FromY == Square.Y);
}

// The moves of List that San names.
TChessMoveArray Matching(const TChessMoveArray& List, const TChessPosition& Position,
                         const TSanMove& San) {
    TChessMoveArray found;
    // A pawn that is written taking moves to another file.
    const bool sideways = San.Piece == cpPawn && San.Capture;
    for (const TChessMove& m : List)
        if (ToOf(m) == San.Target && Named(Position, San, FromOf(m)) &&
            (!sideways || m.FromX != m.ToX))
            found.push_back(m);
    return found;
}

// The verdict on a SAN move: the one legal move it names, or why there is none.
TMoveEntry JudgeSan(const TChessPosition& Position, const TSanMove& San) {
    TMoveEntry entry;
    entry.Piece = San.Piece;
    entry.Target = San.Target;
    const TMoveLists lists = MovesIn(Position);
    const TChessMoveArray legal = Matching(lists.Legal, Position, San);
    if (legal.size() == 1) {
        entry.Fault = TEntryFault::None;
        entry.Move = legal.front();
        entry.From = FromOf(entry.Move);
        return entry;
    }
    if (legal.size() > 1) {
        entry.Fault = TEntryFault::Ambiguous;
        for (const TChessMove& m : legal) entry.Candidates.push_back(FromOf(m));
        std::sort(entry.Candidates.begin(), entry.Candidates.end(),
                  [](TPoint A, TPoint B) { return A.Y != B.Y ? A.Y < B.Y : A.X < B.X; });
        return entry;
    }
    const TChessMoveArray pseudo = Matching(lists.Pseudo, Position, San);
    std::vector<TPoint> pieces;
    for (int i = 0; i < 64; ++i)
        if (Named(Position, San, {i % 8, i / 8})) pieces.push_back({i % 8, i / 8});
    if (!pseudo.empty()) {
        entry.Fault = TEntryFault::KingInCheck;
        if (pseudo.size() == 1) entry.From = FromOf(pseudo.front());
    } else if (pieces.size() == 1) {
        entry.Fault = TEntryFault::CannotGo;
        entry.From = pieces.front();
    } else {
        entry.Fault = TEntryFault::NoneCanGo;
    }
    return entry;
}

} // namespace

namespace MoveEntry {

QString Latin(const QString& Typed) {
    QString latin;
    latin.reserve(Typed.size());
    for (const QChar c : Typed) latin += LatinKey(c);
    return latin;
}

bool IsSquare(const QString& Text) {
    static const QRegularExpression form(QStringLiteral("^[a-hA-H][1-8]$"));
    return form.match(Latin(Text).trimmed()).hasMatch();
}

TMoveEntry Read(const QString& Text, const TChessPosition& Position) {
    const QString text = Stripped(Text);
    if (auto castling = ReadCastling(text, Position)) return *castling;
    const std::optional<TSanMove> san = ParseSan(text);
    if (auto coordinates = ReadCoordinates(text, Position)) {
        // "B1c3" reads as coordinates and as a bishop's move from rank 1: the legal one wins.
        if (coordinates->Fault == TEntryFault::None || !san || san->Piece != cpBishop)
            return *coordinates;
        const TMoveEntry bishop = JudgeSan(Position, *san);
        return bishop.Fault == TEntryFault::None ? bishop : *coordinates;
    }
    if (san) return JudgeSan(Position, *san);
    return TMoveEntry{};
}

TMoveEntry Judge(const TChessPosition& Position, TPoint From, TPoint To) {
    TMoveEntry entry;
    const auto onBoard = [](TPoint P) { return P.X >= 0 && P.X < 8 && P.Y >= 0 && P.Y < 8; };
    if (!onBoard(From) || !onBoard(To)) return entry;
    entry.From = From;
    entry.Target = To;
    const TChessSquare source = Position.GetSquare(From);
    entry.Piece = TChessPiece(source.Piece);
    if (source.Piece == cpEmpty) {
        entry.Fault = TEntryFault::NoPiece;
        return entry;
    }
    if (source.Color != 1) {
        entry.Fault = TEntryFault::NotYourPiece;
        return entry;
    }
    const TMoveLists lists = MovesIn(Position);
    if (const auto legal = Find(lists.Legal, From, To)) {
        entry.Fault = TEntryFault::None;
        entry.Move = *legal;
    } else {
        entry.Fault =
            Find(lists.Pseudo, From, To) ? TEntryFault::KingInCheck : TEntryFault::CannotGo;
    }
    return entry;
}

} // namespace MoveEntry
