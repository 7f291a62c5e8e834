// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeNotes.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>
#include <string_view>
#include <vector>

#include "PrintableText.h"

namespace {

// Turns the bridge's fixed English messages into wording for the user. A message is made printable
// and tried against the table of forms from the top; each form is cut into literal and argument
// pieces, matched against the whole message with backtracking, and the captured arguments are put
// into the translated text. An argument marked as a message goes through the same matching, so a
// failure inside another is worded at each level. What fits no form comes back as printable text,
// cut to the caller's limit. The table is constant and nothing is kept between calls.
const char* const Context = "TBridgeNotes";
// The longest message read: the bridge's lines are far shorter.
constexpr std::size_t MaxMessage = 4096;
// Has to equal the head that Complain in bridge/main.cpp writes, blank included: EngineLineText
// knows the bridge's lines by it and cuts off exactly this many characters.
const std::string BridgeHead = "crafty: ";

// A form of the bridge's messages: "{}" stands for an argument shown as it is, "{m}" for
// one that is a message of its own, worded in turn; Text is its wording, %1, %2... for the
// arguments in their order in the form.
struct TForm {
    // Compared character by character with the whole message, so it must change together with the
    // bridge's text; otherwise the message is shown unworded. Two placeholders need literal text
    // between them, because Fits finds the end of an argument by the literal that follows.
    const char* Form;
    // Both the lookup key for the translation and the text shown when none is installed. The
    // markers may stand in another order than in the form, as in "%2 (%1): %3", but Filled reads a
    // single digit, so %9 is the highest.
    const char* Text;
};

// Forms that share a beginning come longest first: the first form that fits is taken.
const TForm Forms[] = {
    // Notes on the user's engine options.
    {"the engine has no option \"{}\", left out",
     QT_TRANSLATE_NOOP("TBridgeNotes", "у шахматной программы нет параметра «%1», он пропущен")},
    {"the option \"{}\" takes true or false, not \"{}\", left out",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "параметр «%1» принимает true или false, а не «%2», он пропущен")},
    {"the option \"{}\" takes a whole number from {} to {}, not \"{}\", left out",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "параметр «%1» принимает целое число от %2 до %3, а не «%4», он пропущен")},
    {"the option \"{}\" takes a whole number from {}, not \"{}\", left out",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "параметр «%1» принимает целое число от %2, а не «%3», он пропущен")},
    {"the option \"{}\" takes a whole number up to {}, not \"{}\", left out",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "параметр «%1» принимает целое число до %2, а не «%3», он пропущен")},
    {"the option \"{}\" takes a whole number, not \"{}\", left out",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "параметр «%1» принимает целое число, а не «%2», он пропущен")},
    {"the option \"{}\" takes one of {}, not \"{}\", left out",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "параметр «%1» принимает одно из значений %2, а не «%3», он пропущен")},
    {"the option \"{}\" is a button and takes no value, not \"{}\", left out",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "параметр «%1» — кнопка и не принимает значения, «%2» пропущено")},
    // The engine's failures while it plays.
    {"the {} chess engine failed: {m}",
     QT_TRANSLATE_NOOP("TBridgeNotes", "шахматная программа (%1) дала сбой: %2")},
    {"the engine ended, its last words: \"{}\"",
     QT_TRANSLATE_NOOP("TBridgeNotes", "программа завершила работу, её последние слова: «%1»")},
    {"the engine ended", QT_TRANSLATE_NOOP("TBridgeNotes", "программа завершила работу")},
    {"no answer \"{}\" within {} ms",
     QT_TRANSLATE_NOOP("TBridgeNotes", "нет ответа «%1» за %2 мс")},
    {"the engine does not read its input ({m})",
     QT_TRANSLATE_NOOP("TBridgeNotes", "программа не читает свой ввод (%1)")},
    {"the engine does not read its input",
     QT_TRANSLATE_NOOP("TBridgeNotes", "программа не читает свой ввод")},
    {"it answered {}, a move it was not offered",
     QT_TRANSLATE_NOOP("TBridgeNotes", "она ответила ходом %1, которого ей не предлагали")},
    {"it answered {}, which the rules do not allow",
     QT_TRANSLATE_NOOP("TBridgeNotes", "она ответила ходом %1, который правила не разрешают")},
    {"it answered {}, played here as a queen promotion, and {m}",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "она ответила ходом %1, здесь он сыгран как превращение в ферзя, и %2")},
    {"it cannot be given the position",
     QT_TRANSLATE_NOOP("TBridgeNotes", "ей нельзя передать текущую позицию")},
    {"it cannot be given a position",
     QT_TRANSLATE_NOOP("TBridgeNotes", "ей нельзя передать позицию")},
    {"the engine found no move", QT_TRANSLATE_NOOP("TBridgeNotes", "программа не нашла хода")},
    {"it refused the move {} ({})",
     QT_TRANSLATE_NOOP("TBridgeNotes", "она не приняла ход %1 («%2»)")},
    {"it resigned, and the game has no resignation (\"new\" starts another)",
     QT_TRANSLATE_NOOP(
         "TBridgeNotes",
         "она сдалась, а в этой игре сдаваться нельзя (партию начинает заново «new»)")},
    {"it ended the game ({}), which goes on here",
     QT_TRANSLATE_NOOP("TBridgeNotes", "она объявила конец партии (%1), а партия продолжается")},
    {"no move of White to answer",
     QT_TRANSLATE_NOOP("TBridgeNotes", "нет хода белых, на который нужен ответ")},
    {"cannot write to the engine: {}",
     QT_TRANSLATE_NOOP("TBridgeNotes", "не удаётся передать программе команду: %1")},
    {"cannot read from the engine: {}",
     QT_TRANSLATE_NOOP("TBridgeNotes", "не удаётся прочесть ответ программы: %1")},
    {"the engine is not running", QT_TRANSLATE_NOOP("TBridgeNotes", "программа не запущена")},
    // The engine's start.
    {"cannot start the chess engine {}: {m}",
     QT_TRANSLATE_NOOP("TBridgeNotes", "не удалось запустить шахматную программу %1: %2")},
    {"cannot start the {} chess engine {}: {m}",
     QT_TRANSLATE_NOOP("TBridgeNotes", "не удалось запустить шахматную программу %2 (%1): %3")},
    {"it does not speak UCI ({m})",
     QT_TRANSLATE_NOOP("TBridgeNotes", "она не понимает протокол UCI (%1)")},
    {"it does not speak xboard protocol 2 ({m})",
     QT_TRANSLATE_NOOP("TBridgeNotes", "она не понимает протокол xboard 2 (%1)")},
    {"it speaks neither UCI nor xboard protocol 2 ({m})",
     QT_TRANSLATE_NOOP("TBridgeNotes", "она не понимает ни протокол UCI, ни xboard 2 (%1)")},
    {"no answer to \"uci\" or \"protover 2\" within {} ms; naming its protocol gives a slow "
     "engine longer",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "нет ответа на «uci» или «protover 2» за %1 мс; медленной программе "
                       "даётся больше времени, если указать её протокол")},
    {"no features within {} ms",
     QT_TRANSLATE_NOOP("TBridgeNotes", "за %1 мс программа не назвала своих возможностей")},
    {"it is this bridge itself, not a chess engine; name one such as stockfish",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "это сам мост, а не шахматная программа; укажите программу, например "
                       "stockfish")},
    {"no chess engine found: install the stockfish package (or fairymax, gnuchess...), or "
     "name the engine in CHESSTERVIX_ENGINE or in {}",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "шахматная программа не найдена: установите пакет stockfish (или "
                       "fairymax, gnuchess…) или укажите программу в CHESSTERVIX_ENGINE или в %1")},
    {"this bridge was started as the chess engine of another bridge (process {}): the engine "
     "named in CHESSTERVIX_ENGINE, CHESS_UCI_ENGINE or engine.conf leads back to the bridge; "
     "name a chess engine such as stockfish instead",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "этот мост запущен как шахматная программа другого моста (процесс %1): "
                       "программа, указанная в CHESSTERVIX_ENGINE, CHESS_UCI_ENGINE или "
                       "engine.conf, ведёт обратно к мосту; укажите вместо неё шахматную "
                       "программу, например stockfish")},
    {"cannot set up signal handling",
     QT_TRANSLATE_NOOP("TBridgeNotes", "не удаётся настроить обработку сигналов")},
    // The user's settings.
    {"cannot read {} ({m})", QT_TRANSLATE_NOOP("TBridgeNotes", "не удаётся прочесть %1 (%2)")},
    {"too long", QT_TRANSLATE_NOOP("TBridgeNotes", "файл слишком длинный")},
    {"not a plain file", QT_TRANSLATE_NOOP("TBridgeNotes", "это не обычный файл")},
    {"a link to a missing file",
     QT_TRANSLATE_NOOP("TBridgeNotes", "это ссылка на несуществующий файл")},
    {"a loop of links", QT_TRANSLATE_NOOP("TBridgeNotes", "это петля ссылок")},
    {"{}: line {}: {m}", QT_TRANSLATE_NOOP("TBridgeNotes", "%1: строка %2: %3")},
    {"the protocol is uci or xboard",
     QT_TRANSLATE_NOOP("TBridgeNotes", "протокол — uci или xboard")},
    {"a control character in the line",
     QT_TRANSLATE_NOOP("TBridgeNotes", "в строке управляющий символ")},
    {"unknown key \"{}\" (command, protocol or option.<Name>)",
     QT_TRANSLATE_NOOP("TBridgeNotes",
                       "неизвестный ключ «%1» (command, protocol или option.<имя>)")},
    {"CHESSTERVIX_ENGINE_PROTOCOL is uci or xboard, not \"{}\"",
     QT_TRANSLATE_NOOP("TBridgeNotes", "CHESSTERVIX_ENGINE_PROTOCOL — uci или xboard, а не «%1»")},
    {"command: {m}", QT_TRANSLATE_NOOP("TBridgeNotes", "command: %1")},
    {"CHESSTERVIX_ENGINE: {m}", QT_TRANSLATE_NOOP("TBridgeNotes", "CHESSTERVIX_ENGINE: %1")},
    {"the command line has an unclosed {}",
     QT_TRANSLATE_NOOP("TBridgeNotes", "в командной строке не закрыта кавычка %1")},
    {"the command line ends in a backslash",
     QT_TRANSLATE_NOOP("TBridgeNotes", "командная строка кончается обратной косой чертой")},
    {"the command line is empty", QT_TRANSLATE_NOOP("TBridgeNotes", "командная строка пуста")},
};

// A piece of a form: literal text, or an argument (worded in turn when Message).
struct TPiece {
    // A view into the form's string literal, which lives as long as the program; empty for an
    // argument.
    std::string_view Literal;
    bool Argument = false;
    bool Message = false;
};

// The pieces of Form.
std::vector<TPiece> Pieces(std::string_view Form) {
    // For example "{}: line {}: {m}" gives five pieces: an argument, ": line ", an argument, ": "
    // and an argument that is a message.
    std::vector<TPiece> pieces;
    while (!Form.empty()) {
        const std::size_t open = Form.find('{');
        // Also taken when no brace is left: find then gives npos, and substr(0, npos) is the whole
        // tail.
        if (open != 0) {
            pieces.push_back({Form.substr(0, open)});
            // The tail was the last piece; npos must not reach remove_prefix, which may not remove
            // more than the view holds.
            if (open == std::string_view::npos) break;
            Form.remove_prefix(open);
            continue;
        }
        // Form starts with '{' here, so the closing brace is at 1 for "{}" and at 2 for "{m}", and
        // its place alone tells the two apart. Every '{' in a form needs its '}', since close + 1
        // is what moves the loop on.
        const std::size_t close = Form.find('}');
        pieces.push_back({{}, true, close == 2});
        Form.remove_prefix(close + 1);
    }
    return pieces;
}

// True when Text fits Pieces[At...]; each argument's text is added to Arguments. An
// argument takes the shortest text that lets the rest fit, and is never empty.
bool Fits(const std::vector<TPiece>& Pieces, std::size_t At, std::string_view Text,
          std::vector<std::string>& Arguments) {
    // A form has to cover the message to its end: "the engine ended" does not fit a message that
    // goes on with the engine's last words.
    if (At == Pieces.size()) return Text.empty();
    const TPiece& piece = Pieces[At];
    if (!piece.Argument) {
        // On a text shorter than the literal the first substr just gives less and the comparison
        // fails; the && then keeps the second substr from starting past the end, which would
        // throw.
        return Text.substr(0, piece.Literal.size()) == piece.Literal &&
               Fits(Pieces, At + 1, Text.substr(piece.Literal.size()), Arguments);
    }
    // With no literal after it, a closing argument takes all the remaining text.
    if (At + 1 == Pieces.size()) {
        if (Text.empty()) return false;
        Arguments.emplace_back(Text);
        return true;
    }
    // The piece after an argument is taken to be literal, which holds as long as no form has two
    // placeholders side by side.
    const std::string_view next = Pieces[At + 1].Literal;
    const std::size_t before = Arguments.size();
    // Searching from 1 keeps the argument from being empty. Each later place of the literal is
    // tried when the rest does not fit: with "({})" and the text "a (b))", the first ')' gives "a
    // (b" and leaves one ')' over, so the next one is tried and gives "a (b)".
    for (std::size_t end = Text.find(next, 1); end != std::string_view::npos;
         end = Text.find(next, end + 1)) {
        Arguments.emplace_back(Text.substr(0, end));
        if (Fits(Pieces, At + 1, Text.substr(end), Arguments)) return true;
        // Takes back the argument of the failed try, so that Arguments keeps one entry for each
        // argument piece, in order.
        Arguments.resize(before);
    }
    return false;
}

// Text with %1, %2... replaced by Arguments in one pass, so that an argument's own "%1"
// stays as it is.
QString Filled(const QString& Text, const QStringList& Arguments) {
    QString filled;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // -1 stands for "no marker" at the last character; digitValue gives the same for a
        // character that is no digit.
        const qsizetype number = i + 1 < Text.size() ? Text[i + 1].digitValue() : -1;
        // A '%' without a number in range is copied like any other character, so a marker with no
        // argument stays visible.
        if (Text[i] == u'%' && number >= 1 && number <= Arguments.size()) {
            filled += Arguments[number - 1];
            // Steps over the digit; the loop's own step goes past the '%'.
            ++i;
        } else {
            filled += Text[i];
        }
    }
    return filled;
}

// Message worded by the first form it fits; nothing when it fits none.
std::optional<QString> Worded(std::string_view Message) {
    // The order of the table matters here: "from 1 to 8, not ..." would also fit the form "from
    // {}, not ...", with "1 to 8" as its one argument, if that form came before "from {} to {}".
    for (const TForm& form : Forms) {
        const std::vector<TPiece> pieces = Pieces(form.Form);
        std::vector<std::string> arguments;
        if (!Fits(pieces, 0, Message, arguments)) continue;
        QStringList texts;
        std::size_t next = 0;
        for (const TPiece& piece : pieces) {
            if (!piece.Argument) continue;
            // Moves on for argument pieces only, which keeps it in step with what Fits collected.
            const std::string& argument = arguments[next++];
            // The recursion ends because every form with "{m}" has literal text too, so the inner
            // message is shorter than the outer one. "the xboard chess engine failed: the engine
            // ended" is worded by two forms this way.
            const auto inner = piece.Message ? Worded(argument) : std::nullopt;
            // An inner message of no known form, such as a system error text, is put in as it
            // came, and the outer wording is still used.
            texts << inner.value_or(QString::fromStdString(argument));
        }
        // Translated before it is filled, since the lookup needs the text with its markers;
        // Context has to be the one named in the table's QT_TRANSLATE_NOOP.
        return Filled(QCoreApplication::translate(Context, form.Text), texts);
    }
    return std::nullopt;
}

} // namespace

QString BridgeMessageText(const std::string& Message, std::size_t Limit) {
    // Cut at MaxMessage and not at Limit: a message shortened to Limit first could lose its end
    // and fit no form.
    const std::string printable = PrintableText(Message, MaxMessage);
    // Limit applies to the finished wording, which may be longer or shorter than the message.
    if (const auto worded = Worded(printable)) return worded->left(qsizetype(Limit));
    return QString::fromStdString(PrintableText(Message, Limit));
}

QString EngineLineText(const std::string& Line, std::size_t Limit) {
    // rfind from position 0 can match only at the start, so a head further along the line does not
    // count.
    if (Line.rfind(BridgeHead, 0) != 0) return QString::fromStdString(PrintableText(Line, Limit));
    const std::string message = Line.substr(BridgeHead.size());
    const auto worded = Worded(PrintableText(message, MaxMessage));
    // Falls back to the whole Line, head included, which is why Worded is called here and not
    // BridgeMessageText.
    if (!worded) return QString::fromStdString(PrintableText(Line, Limit));
    return worded->left(qsizetype(Limit));
}
