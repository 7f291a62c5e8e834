// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardKeys.h"

#include <QRegularExpression>
#include <algorithm>

#include "MoveEntry.h"

namespace {

// Every character a typed move may hold, after MoveEntry::Latin.
const QString MoveCharacters = QStringLiteral("abcdefghABCDEFGH012345678NRQKnrqkOoxX-–—:=+#!?.");

// True when Typed (after MoveEntry::Latin) ends in the "e." of an en-passant mark after a
// move, "exd6e.": the p that follows is the mark's, not the speaking key.
bool EnPassantMarkBegun(const QString& Typed) {
    static const QRegularExpression begun(QStringLiteral("[1-8+#!?]e\\.$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return begun.match(MoveEntry::Latin(Typed)).hasMatch();
}

// The speaking keys, after MoveEntry::Latin, and what they ask for.
const struct {
    QChar Key;
    TBoardCommand Command;
} SpeakingKeys[] = {
    {u'p', TBoardCommand::SpeakPieces},
    {u'l', TBoardCommand::SpeakLastMoves},
    {u's', TBoardCommand::SpeakState},
    {u'm', TBoardCommand::SpeakMoves},
};

// True for a key that only modifies others (Shift, for a digit on some layouts).
bool IsModifierKey(int Key) {
    switch (Key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Command with no square and no text.
TBoardKeyAction Only(TBoardCommand Command) {
    return {Command, {-1, -1}, {}};
}

TBoardKeyAction FocusOn(int X, int Y) {
    return {TBoardCommand::Focus, {std::clamp(X, 0, 7), std::clamp(Y, 0, 7)}, {}};
}

} // namespace

TBoardKeyAction TBoardKeys::Read(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text,
                                 TPoint Focus) {
    if (IsModifierKey(Key)) return {};
    if (Modifiers & (Qt::AltModifier | Qt::MetaModifier)) {
        Reset();
        return {};
    }
    if (Modifiers & Qt::ControlModifier) {
        Reset();
        if (Key == Qt::Key_Home) return FocusOn(0, 7);
        if (Key == Qt::Key_End) return FocusOn(7, 0);
        return {};
    }
    const TBoardKeyAction key = ReadKey(Key, Focus);
    if (key.Command != TBoardCommand::None) return key;
    return ReadCharacter(Text);
}

TBoardKeyAction TBoardKeys::ReadKey(int Key, TPoint Focus) {
    switch (Key) {
    case Qt::Key_Backspace:
        if (FTyped.isEmpty()) return {};
        FTyped.chop(1);
        return Only(TBoardCommand::Erase);
    case Qt::Key_Escape:
        if (FTyped.isEmpty()) return Only(TBoardCommand::PutBack);
        Reset();
        return Only(TBoardCommand::Clear);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!FTyped.isEmpty()) {
            TBoardKeyAction play{TBoardCommand::Play, {-1, -1}, FTyped};
            Reset();
            return play;
        }
        return Only(TBoardCommand::Click);
    default:
        break;
    }
    TBoardKeyAction action;
    switch (Key) {
    case Qt::Key_Left:
        action = FocusOn(Focus.X - 1, Focus.Y);
        break;
    case Qt::Key_Right:
        action = FocusOn(Focus.X + 1, Focus.Y);
        break;
    case Qt::Key_Up:
        action = FocusOn(Focus.X, Focus.Y + 1);
        break;
    case Qt::Key_Down:
        action = FocusOn(Focus.X, Focus.Y - 1);
        break;
    case Qt::Key_Home:
        action = FocusOn(0, Focus.Y);
        break;
    case Qt::Key_End:
        action = FocusOn(7, Focus.Y);
        break;
    case Qt::Key_PageUp:
        action = FocusOn(Focus.X, 7);
        break;
    case Qt::Key_PageDown:
        action = FocusOn(Focus.X, 0);
        break;
    case Qt::Key_Space:
        action = Only(TBoardCommand::Click);
        break;
    default:
        return {};
    }
    Reset();
    return action;
}

// A character that is neither a speaking key nor one of a move drops nothing: Tab and the
// like are the window's.
TBoardKeyAction TBoardKeys::ReadCharacter(const QString& Text) {
    if (Text.size() != 1) return {};
    const QChar latin = MoveEntry::Latin(Text).at(0);
    const bool markLetter = latin.toLower() == u'p' && EnPassantMarkBegun(FTyped);
    for (const auto& speaking : SpeakingKeys)
        if (latin.toLower() == speaking.Key && !markLetter) return Only(speaking.Command);
    if (!MoveCharacters.contains(latin) && !markLetter) return {};
    FTyped += Text;
    if (!MoveEntry::IsSquare(FTyped)) return Only(TBoardCommand::Typing);
    const QString square = MoveEntry::Latin(FTyped).toLower();
    return FocusOn(square[0].unicode() - 'a', square[1].unicode() - '1');
}
