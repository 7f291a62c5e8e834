// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardKeys.h"

#include <algorithm>
#include <utility>

namespace {

// The file letters a to h, and the letters on the same keys of the Russian layout.
const QString LatinFiles = QStringLiteral("abcdefgh");
const QString RussianFiles = QStringLiteral("фисвуапр");

// The column of the file letter Text, or -1.
int FileOf(const QString& Text) {
    if (Text.size() != 1) return -1;
    const QString letter = Text.toLower();
    const int latin = LatinFiles.indexOf(letter);
    return latin >= 0 ? latin : RussianFiles.indexOf(letter);
}

// The row of the rank digit Text, or -1.
int RankOf(const QString& Text) {
    if (Text.size() != 1 || Text[0] < QLatin1Char('1') || Text[0] > QLatin1Char('8')) return -1;
    return Text[0].unicode() - '1';
}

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

// Focus moved by (dx, dy), held on the board.
TBoardKeyAction Step(TPoint Focus, int dx, int dy) {
    return {TBoardCommand::Focus, {std::clamp(Focus.X + dx, 0, 7), std::clamp(Focus.Y + dy, 0, 7)}};
}

} // namespace

TBoardKeyAction TBoardKeys::Read(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text,
                                 TPoint Focus) {
    if (IsModifierKey(Key)) return {};
    const int pending = std::exchange(PendingFile, -1);
    if (Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    switch (Key) {
    case Qt::Key_Left:
        return Step(Focus, -1, 0);
    case Qt::Key_Right:
        return Step(Focus, 1, 0);
    case Qt::Key_Up:
        return Step(Focus, 0, 1);
    case Qt::Key_Down:
        return Step(Focus, 0, -1);
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {TBoardCommand::Click};
    case Qt::Key_Escape:
        return {TBoardCommand::PutBack};
    default:
        break;
    }
    if (const int file = FileOf(Text); file >= 0) {
        PendingFile = file;
        return {TBoardCommand::Typing};
    }
    if (const int rank = RankOf(Text); rank >= 0 && pending >= 0)
        return {TBoardCommand::Focus, {pending, rank}};
    return {};
}
