// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the language that the environment chooses: every text people read, in
// Russian (the source texts, byte for byte) or in English. CTest runs this program once
// per environment and names the language it expects in CHESS_EXPECTED_LANGUAGE.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "AboutForm.h"
#include "Announcer.h"
#include "AppLanguage.h"
#include "BoardControl.h"
#include "CraftyThinker.h"
#include "FenReader.h"
#include "FolderGuard.h"
#include "MainForm.h"
#include "MainFormParts.h"
#include "ModalWatch.h"
#include "Random.h"
#include "ScriptEngine.h"
#include "SquareNames.h"

namespace {

// One text that people read: the object that shows it, the property that holds it, and
// the text in each language.
struct TShownText {
    const char* Part;
    const char* Property;
    const char* Russian;
    const char* English;
};

// Every text of the main window and the About box right after they open.
const TShownText WindowTexts[] = {
    {"TMainForm", "windowTitle", "Chess Tervix 1.4", "Chess Tervix 1.4"},
    {"N1", "title", "Игра", "Game"},
    {"N6", "text", "Новая", "New Game"},
    {"N2", "text", "Выйти", "Quit"},
    {"N7", "title", "Вид", "View"},
    {"aMoveList", "text", "Список ходов", "Move List"},
    {"N10", "title", "Доска", "Board"},
    {"Alexa1", "text", "Мрамор", "Marble"},
    {"oboe1", "text", "Дерево", "Wood"},
    {"N11", "title", "Уровень", "Level"},
    {"miLvlEasy", "text", "Простой (Tervix)", "Easy (Tervix)"},
    {"miLvlHard", "text", "Сложный (Crafty)", "Hard (Crafty)"},
    {"N3", "title", "Помощь", "Help"},
    {"aAbout", "text", "О программе", "About Chess Tervix"},
    {"pnAD", "text", "m.example.org - игры для мобильных телефонов",
     "m.example.org - games for mobile phones"},
    {"pnAD", "toolTip", "Нажмите для перехода на сайт мобильных игр",
     "Click to visit the mobile games site"},
    {"pnAD", "accessibleName", "Реклама: m.example.org - игры для мобильных телефонов",
     "Advert: m.example.org - games for mobile phones"},
    {"mmLog", "accessibleName", "Список ходов", "Move List"},
    {"TAboutForm", "windowTitle", "О программе", "About Chess Tervix"},
    {"Label2", "text", "Шахматы Chess Tervix", "Chess Tervix"},
    {"Label3", "text", "Сайт в интернете:", "Website:"},
    {"Label1", "text",
     "<a href=\"https://games.example.org/\" style=\"color: "
     "#0000ff\">https://games.example.org/</a>",
     "<a href=\"https://games.example.org/\" style=\"color: "
     "#0000ff\">https://games.example.org/</a>"},
    {"Label1", "accessibleName", "https://games.example.org/", "https://games.example.org/"},
    {"Label1", "accessibleDescription", "ссылка на сайт, Enter или пробел открывают её",
     "link to the site, Enter or Space opens it"},
    {"Button1", "text", "OK", "OK"},
};

// A game's end as the user brings it about: the position, White's move, and the text of
// the box that follows.
struct TGameEnd {
    const char* Fen;
    TChessMove Move;
    const char* Russian;
    const char* English;
};

const TGameEnd GameEnds[] = {
    // Qg1-g7 mates.
    {"7k/8/5K2/8/8/8/8/6Q1 w - - 0 1", {6, 0, 6, 6, 0}, "Белые выиграли.", "White wins."},
    // Qg1-g6 leaves Black's king no move and not in check.
    {"7k/5K2/8/8/8/8/8/6Q1 w - - 0 1", {6, 0, 6, 5, 0}, "Ничья.", "Draw."},
    // After a2-a3 the reply Rb8-b1 mates.
    {"1r4k1/8/8/8/8/8/P4PPP/6K1 w - - 0 1", {0, 1, 0, 2, 0}, "Чёрные выиграли.", "Black wins."},
};

// A box about the hard level's engine: the engine at crafty/crafty, how many moves of the
// user's it meets (E2-E4 first), and the box's text. An engine file that may not be run
// gets the system's text for EACCES in place of %1.
struct TEngineBox {
    const char* Name;
    const char* Script;
    int Moves;
    const char* Russian;
    const char* English;
    bool Runnable = true;
};

// How long the engines of the boxes are given to answer a move and to quit.
constexpr std::chrono::milliseconds EngineReplyTimeout{500};
constexpr std::chrono::milliseconds EngineQuitWait{300};

// The rest of a script engine that runs ANSWER at E2-E4 and ends on "quit".
#define CHESS_IDLE_ENGINE                                                                          \
    "while IFS= read -r line; do case \"$line\" in quit*) exit 0;; e2e4*) ANSWER;; esac; done\n"

const TEngineBox EngineBoxes[] = {
    {"ends at once", "#!/bin/sh\nexit 0\n", 0,
     "Шахматная программа завершила работу и больше не принимает ходы.\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine has ended and takes no more moves.\n"
     "The game goes on at the level “Easy (Tervix)”."},
    {"illegal answer", "#!/bin/sh\nANSWER() { printf 'Black(1): e7e4\\n'; }\n" CHESS_IDLE_ENGINE, 1,
     "Шахматная программа ответила ходом, который не допускают правила.\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine answered with a move that the rules do not allow.\n"
     "The game goes on at the level “Easy (Tervix)”."},
    {"refusal", "#!/bin/sh\nANSWER() { printf 'Illegal move: e2e4\\n'; }\n" CHESS_IDLE_ENGINE, 1,
     "Шахматная программа не приняла ход e2e4: «Illegal move: e2e4».\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine refused the move e2e4: “Illegal move: e2e4”.\n"
     "The game goes on at the level “Easy (Tervix)”."},
    {"notes",
     "#!/bin/sh\necho 'crafty: note: no option Foo, left out' >&2\nANSWER() { :; "
     "}\n" CHESS_IDLE_ENGINE,
     0,
     "Замечания шахматной программы:\nno option Foo, left out\n"
     "Игра продолжается на уровне «Сложный (Crafty)».",
     "Notes from the chess engine:\nno option Foo, left out\n"
     "The game goes on at the level “Hard (Crafty)”."},
    {"many notes",
     "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10 11; do echo \"crafty: note: note $i\" >&2; done\n"
     "ANSWER() { :; }\n" CHESS_IDLE_ENGINE,
     0,
     "Замечания шахматной программы:\nnote 1\nnote 2\nnote 3\nnote 4\nnote 5\nnote 6\nnote 7\n"
     "note 8\nnote 9\nЕщё строк: 2, они в подробностях.\n"
     "Игра продолжается на уровне «Сложный (Crafty)».",
     "Notes from the chess engine:\nnote 1\nnote 2\nnote 3\nnote 4\nnote 5\nnote 6\nnote 7\n"
     "note 8\nnote 9\n2 more lines, in the details.\n"
     "The game goes on at the level “Hard (Crafty)”."},
    {"last words", "#!/bin/sh\necho 'crafty: cannot start stockfish' >&2\nexit 0\n", 0,
     "Шахматная программа завершила работу и больше не принимает ходы. Сообщение программы: "
     "«crafty: cannot start stockfish».\nИгра продолжается на уровне «Простой (Tervix)».",
     "The chess engine has ended and takes no more moves. The engine says: “crafty: cannot "
     "start stockfish”.\nThe game goes on at the level “Easy (Tervix)”."},
    {"silent", "#!/bin/sh\nANSWER() { :; }\n" CHESS_IDLE_ENGINE, 1,
     "Шахматная программа не ответила на ход за 0.5 с.\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine did not answer the move within 0.5 s.\n"
     "The game goes on at the level “Easy (Tervix)”."},
    {"unreadable answer", "#!/bin/sh\nANSWER() { printf 'Black(1): zz99\\n'; }\n" CHESS_IDLE_ENGINE,
     1,
     "Не удалось разобрать ответ шахматной программы: «zz99».\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine's answer could not be read: “zz99”.\n"
     "The game goes on at the level “Easy (Tervix)”."},
    {"flood", "#!/bin/sh\nANSWER() { head -c 2000000 /dev/zero | tr '\\0' x; }\n" CHESS_IDLE_ENGINE,
     1,
     "Шахматная программа прислала слишком много текста, не ответив на ход.\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine sent too much text without answering the move.\n"
     "The game goes on at the level “Easy (Tervix)”."},
    {"closes its input", "#!/bin/sh\nANSWER() { exec 0<&-; exec sleep 60; }\n" CHESS_IDLE_ENGINE, 1,
     "Шахматная программа закрыла свой ввод и больше не принимает ходы.\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine has closed its input and takes no more moves.\n"
     "The game goes on at the level “Easy (Tervix)”."},
    {"missing interpreter", "#!/nonexistent/sh\nexit 0\n", 0,
     "Не удалось запустить шахматную программу crafty/crafty: нет интерпретатора /nonexistent/sh, "
     "названного в её первой строке.\nИгра продолжается на уровне «Простой (Tervix)».",
     "The chess engine crafty/crafty could not be started: the interpreter /nonexistent/sh named "
     "in its first line does not exist.\nThe game goes on at the level “Easy (Tervix)”."},
    {"windows line ends", "#!/bin/sh\r\nexit 0\r\n", 0,
     "Не удалось запустить шахматную программу crafty/crafty: её первая строка кончается лишним "
     "символом CR (концы строк Windows), поэтому интерпретатор /bin/sh не найден.\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine crafty/crafty could not be started: its first line ends in a stray CR "
     "(Windows line ends), so the interpreter /bin/sh is not found.\n"
     "The game goes on at the level “Easy (Tervix)”."},
    {"may not be run", "#!/bin/sh\nexit 0\n", 0,
     "Не удалось запустить шахматную программу crafty/crafty (ошибка 13: %1).\n"
     "Игра продолжается на уровне «Простой (Tervix)».",
     "The chess engine crafty/crafty could not be started (error 13: %1).\n"
     "The game goes on at the level “Easy (Tervix)”.",
     false},
};

// The message boxes' caption.
const TShownText BoxCaption{"", "windowTitle", "Шахматы", "Chess"};

// The properties that hold text people read, by the kind of object.
const char* const ActionTexts[] = {"text", "statusTip", "whatsThis"};
const char* const MenuTexts[] = {"title"};
const char* const WidgetTexts[] = {"toolTip", "statusTip", "whatsThis", "accessibleName",
                                   "accessibleDescription"};
const char* const CaptionTexts[] = {"text", "placeholderText"};

// "Part.property: text" for one text that is shown.
QString Entry(const QString& Part, const char* Property, const QString& Text) {
    return Part + u'.' + QLatin1String(Property) + QStringLiteral(": ") + Text;
}

// Adds the non-empty texts of Object's Properties to Found.
template <std::size_t N>
void Collect(const QObject& Object, const char* const (&Properties)[N], QStringList& Found) {
    for (const char* property : Properties) {
        const QString text = Object.property(property).toString();
        if (!text.isEmpty()) Found << Entry(Object.objectName(), property, text);
    }
}

// Every text that Window and the named objects in it show, as "Part.property: text".
QStringList ShownTexts(QWidget& Window) {
    QStringList found{Entry(Window.objectName(), "windowTitle", Window.windowTitle())};
    QList<QObject*> objects = Window.findChildren<QObject*>();
    objects.prepend(&Window);
    for (const QObject* object : objects) {
        if (object->objectName().isEmpty() || object->objectName().startsWith(u"qt_")) continue;
        if (qobject_cast<const QAction*>(object)) Collect(*object, ActionTexts, found);
        if (qobject_cast<const QMenu*>(object)) Collect(*object, MenuTexts, found);
        if (object->isWidgetType()) Collect(*object, WidgetTexts, found);
        if (qobject_cast<const QLabel*>(object) || qobject_cast<const QAbstractButton*>(object) ||
            qobject_cast<const QPlainTextEdit*>(object))
            Collect(*object, CaptionTexts, found);
    }
    return found;
}

// The differences between two lists of entries, for a failure message.
QString Differences(QStringList Expected, QStringList Found) {
    Expected.sort();
    Found.sort();
    QStringList lines;
    for (const QString& entry : Expected)
        if (!Found.contains(entry)) lines << QStringLiteral("missing   ") + entry;
    for (const QString& entry : Found)
        if (!Expected.contains(entry)) lines << QStringLiteral("unexpected ") + entry;
    return lines.join(u'\n');
}

// The last column of Widget's picture that holds a pixel unlike its top-left one; -1 when
// there is none.
int InkRight(QWidget& Widget) {
    const QImage picture = Widget.grab().toImage();
    const QRgb background = picture.pixel(0, 0);
    for (int x = picture.width() - 1; x >= 0; --x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) != background) return x * Widget.width() / picture.width();
    return -1;
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT
  private:
    QString FLanguage;
    bool FEnglish = false;

    // Text in the language under test.
    QString Expected(const TShownText& Text) const {
        return QString::fromUtf8(FEnglish ? Text.English : Text.Russian);
    }

  private slots:
    // Chooses and installs the language from the environment, as the program does at
    // start-up, and runs the tests from a folder without crafty/crafty.
    void initTestCase() {
        FLanguage = AppLanguage::InstallForUser();
        FEnglish = FLanguage == QLatin1String("en");
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }

    // The language chosen is the one CTest's environment for this run expects.
    void LanguageFromEnvironment() {
        const QString expected = qEnvironmentVariable("CHESS_EXPECTED_LANGUAGE");
        QVERIFY2(!expected.isEmpty(), "CHESS_EXPECTED_LANGUAGE names the language to expect");
        QCOMPARE(FLanguage, expected);
    }

    void Choice_data() {
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QStringList>("ui");
        QTest::addColumn<QStringList>("builtIn");
        QTest::addColumn<QString>("chosen");
        const QStringList en{"en"};
        QTest::newRow("no locale") << "" << QStringList{"en-US"} << en << "ru";
        QTest::newRow("C") << "C" << QStringList{"en-US"} << en << "ru";
        QTest::newRow("C.UTF-8") << "C.UTF-8" << QStringList{"de"} << en << "ru";
        QTest::newRow("POSIX") << "POSIX" << QStringList{"en"} << en << "ru";
        QTest::newRow("ui C") << "en_US.UTF-8" << QStringList{"C"} << en << "ru";
        QTest::newRow("no ui") << "en_US.UTF-8" << QStringList{} << en << "ru";
        QTest::newRow("Russian") << "ru_RU.UTF-8" << QStringList{"ru-RU", "ru"} << en << "ru";
        QTest::newRow("Russian of Ukraine")
            << "ru_UA.UTF-8" << QStringList{"ru-UA", "ru"} << en << "ru";
        QTest::newRow("Russian first") << "en_US.UTF-8" << QStringList{"ru", "en-US"} << en << "ru";
        QTest::newRow("English first") << "ru_RU.UTF-8" << QStringList{"en-GB", "ru"} << en << "en";
        QTest::newRow("English") << "en_US.UTF-8" << QStringList{"en-US", "en"} << en << "en";
        QTest::newRow("Ukrainian") << "uk_UA.UTF-8" << QStringList{"uk-UA", "uk"} << en << "en";
        QTest::newRow("German, none built") << "de_DE.UTF-8" << QStringList{"de-DE"} << en << "en";
        QTest::newRow("German, built")
            << "de_DE.UTF-8" << QStringList{"de-DE", "de"} << QStringList{"de", "en"} << "de";
        QTest::newRow("German second")
            << "fr_FR.UTF-8" << QStringList{"fr-FR", "de"} << QStringList{"de", "en"} << "en";
        QTest::newRow("unknown language") << "tlh" << QStringList{"tlh"} << en << "en";
        QTest::newRow("Serbian, Latin script")
            << "sr_RS.UTF-8@latin" << QStringList{"sr@latin"} << en << "en";
        QTest::newRow("Russian with a modifier")
            << "ru_RU.UTF-8@petr1708" << QStringList{"ru@petr1708"} << en << "ru";
    }

    void Choice() {
        QFETCH(QString, messages);
        QFETCH(QStringList, ui);
        QFETCH(QStringList, builtIn);
        QFETCH(QString, chosen);
        QCOMPARE(AppLanguage::Choose(messages, ui, builtIn), chosen);
    }

    // The program carries a translation for each .ts file of the build; Russian is the
    // source and needs none.
    void BuiltInTranslations() {
        QStringList expected = QStringLiteral(CHESS_TRANSLATED_LANGUAGES).split(u',');
        expected.sort();
        QVERIFY(expected.contains(QStringLiteral("en")));
        QCOMPARE(AppLanguage::BuiltInLanguages(), expected);
    }

    // The main window and the About box show exactly the table's texts in the language
    // under test: none is missing, none is left in another language, and none is shown
    // that the table lacks.
    void WindowAndAboutBoxTexts() {
        TMainForm window;
        TAboutForm about;
        QStringList expected;
        for (const TShownText& text : WindowTexts)
            expected << Entry(QString::fromLatin1(text.Part), text.Property, Expected(text));
        const QStringList found = ShownTexts(window) + ShownTexts(about);
        QVERIFY2(Differences(expected, found).isEmpty(),
                 qPrintable(u'\n' + Differences(expected, found)));
    }

    void GameEndBox_data() {
        QTest::addColumn<QString>("fen");
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(GameEnds)); ++row)
            QTest::newRow(GameEnds[row].Russian) << QString::fromLatin1(GameEnds[row].Fen) << row;
    }

    // The real box of each game's end: its caption, its text and Qt's own button.
    void GameEndBox() {
        QFETCH(QString, fen);
        QFETCH(int, row);
        const TGameEnd& end = GameEnds[row];
        TFenPosition position;
        std::string error;
        QVERIFY2(ParseFen(fen.toStdString(), position, error), error.c_str());
        RandSeed = 0;
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BoardOf(window)->SetPosition(position.Board);
        QString caption, text, button;
        TModalWatch watch([&](QWidget* Modal) {
            auto* box = qobject_cast<QMessageBox*>(Modal);
            if (!box) return;
            caption = box->windowTitle();
            text = box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) button = ok->text();
            box->accept();
        });
        TBoardControl& board = *BoardOf(window);
        const TChessMove& move = end.Move;
        QTest::mouseClick(&board, Qt::LeftButton, {},
                          board.SquareRect(move.FromX, move.FromY).center());
        QTest::mouseClick(&board, Qt::LeftButton, {},
                          board.SquareRect(move.ToX, move.ToY).center());
        QVERIFY(board.ComputerToMove());
        QTRY_VERIFY(watch.Seen);
        QCOMPARE(caption, Expected(BoxCaption));
        QCOMPARE(text, QString::fromUtf8(FEnglish ? end.English : end.Russian));
        QCOMPARE(button, QStringLiteral("OK"));
    }

    void EngineBox_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(EngineBoxes)); ++row)
            QTest::newRow(EngineBoxes[row].Name) << row;
    }

    // The real box about the hard level's engine, with the engine at crafty/crafty: the
    // failure or the notes in the window's language, the engine's own words as they came.
    void EngineBox() {
        QFETCH(int, row);
        const TEngineBox& box = EngineBoxes[row];
        QTemporaryDir folder;
        QVERIFY(PutFile(folder.path(), QStringLiteral("crafty/crafty"), box.Script, box.Runnable));
        TFolderGuard here(folder.path().toStdString());
        TMainForm window({.EngineFactory = [] {
            TCraftySettings settings;
            settings.ReplyTimeout = EngineReplyTimeout;
            settings.QuitWait = EngineQuitWait;
            return std::make_unique<TCraftyThinker>(settings);
        }});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString caption, text;
        TModalWatch watch([&](QWidget* Modal) {
            if (auto* shown = qobject_cast<QMessageBox*>(Modal)) {
                caption = shown->windowTitle();
                text = shown->text();
            }
        });
        window.findChild<QAction*>(QStringLiteral("miLvlHard"))->trigger();
        if (box.Moves > 0) {
            TBoardControl& board = *BoardOf(window);
            QTest::mouseClick(&board, Qt::LeftButton, {}, board.SquareRect(4, 1).center());
            QTest::mouseClick(&board, Qt::LeftButton, {}, board.SquareRect(4, 3).center());
        }
        QTRY_VERIFY_WITH_TIMEOUT(watch.Seen, 10000);
        QCOMPARE(caption, Expected(BoxCaption));
        QString expected = QString::fromUtf8(FEnglish ? box.English : box.Russian);
        if (!box.Runnable) expected = expected.arg(QString::fromLocal8Bit(std::strerror(EACCES)));
        QCOMPARE(text, expected);
    }

    // Without an engine the hard level is greyed, and its item says why.
    void UnavailableHardLevelSaysWhy() {
        QTemporaryDir folder;
        TFolderGuard here(folder.path().toStdString());
        TMainForm window;
        const QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
        QVERIFY(!hard->isEnabled());
        const QString local = QDir::currentPath() + QStringLiteral("/crafty/crafty");
        const QString start =
            FEnglish ? QStringLiteral("The level “Hard (Crafty)” is not available: neither %1 nor ")
                     : QStringLiteral("Уровень «Сложный (Crafty)» недоступен: нет ни %1, ни ");
        const QString end = FEnglish ? QStringLiteral(" exists.") : QStringLiteral(".");
        // The tooltip is the reason as plain text, wrapped as rich text.
        const QString tip = QTextDocumentFragment::fromHtml(hard->toolTip()).toPlainText();
        QVERIFY2(tip.startsWith(start.arg(local)) && tip.endsWith(end), qPrintable(tip));
    }

    // With something else than a program at crafty/crafty, the greyed hard level's item says
    // what stands there.
    void UnusableHardLevelSaysWhatStandsThere() {
        const struct {
            const char* Kind;
            const char* Russian;
            const char* English;
        } cases[] = {
            {"folder", " — папка.", " is a folder."},
            {"fifo", " — именованный канал.", " is a named pipe (FIFO)."},
            {"loop", " — ссылка, которая через другие ссылки ведёт сама к себе.",
             " is a link that leads back to itself through other links."},
        };
        for (const auto& each : cases) {
            QTemporaryDir folder;
            TFolderGuard here(folder.path().toStdString());
            QVERIFY(QDir().mkdir(QStringLiteral("crafty")));
            const std::string kind = each.Kind;
            if (kind == "folder") QVERIFY(QDir().mkdir(QStringLiteral("crafty/crafty")));
            if (kind == "fifo") QCOMPARE(::mkfifo("crafty/crafty", 0755), 0);
            if (kind == "loop") {
                QVERIFY(QFile::link(QStringLiteral("crafty2"), QStringLiteral("crafty/crafty")));
                QVERIFY(QFile::link(QStringLiteral("crafty"), QStringLiteral("crafty/crafty2")));
            }
            TMainForm window;
            const QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            QVERIFY(!hard->isEnabled());
            const QString local = QDir::currentPath() + QStringLiteral("/crafty/crafty");
            const QString start =
                FEnglish
                    ? QStringLiteral("The level “Hard (Crafty)” is not available: neither %1 nor ")
                    : QStringLiteral("Уровень «Сложный (Crafty)» недоступен: ни %1, ни ");
            const QString what = local + QString::fromUtf8(FEnglish ? each.English : each.Russian);
            // The tooltip is the reason as plain text, wrapped as rich text.
            const QString tip = QTextDocumentFragment::fromHtml(hard->toolTip()).toPlainText();
            QVERIFY2(tip.startsWith(start.arg(local)) && tip.contains(what), qPrintable(tip));
        }
    }

    // What screen readers are told: the board's name, a square's, and the easy level's
    // reply to E2-E4.
    void ScreenReaderTexts() {
        RandSeed = 0;
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TBoardControl& board = *BoardOf(window);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&board);
        QVERIFY(table);
        QCOMPARE(table->text(QAccessible::Name),
                 FEnglish ? QStringLiteral("Board") : QStringLiteral("Доска"));
        QCOMPARE(SquareNames::Cell({4, 0}, board.Position().GetSquare({4, 0})),
                 FEnglish ? QStringLiteral("E1, white king") : QStringLiteral("E1, белый король"));
        QCOMPARE(SquareNames::Cell({4, 3}, board.Position().GetSquare({4, 3})),
                 FEnglish ? QStringLiteral("E4, empty") : QStringLiteral("E4, пусто"));
        QCOMPARE(SquareNames::Cell({3, 7}, board.Position().GetSquare({3, 7})),
                 FEnglish ? QStringLiteral("D8, black queen") : QStringLiteral("D8, чёрный ферзь"));
        QStringList said;
        QObject::connect(&board, &TBoardControl::Say, &board,
                         [&said](const QString& Text) { said << Text; });
        const auto ask = [&](TBoardCommand Command) {
            emit board.Asked(Command);
            return AnnouncerOf(window)->Text();
        };
        QCOMPARE(ask(TBoardCommand::SpeakLastMoves),
                 FEnglish ? QStringLiteral("no moves yet") : QStringLiteral("ходов ещё не было"));
        QCOMPARE(ask(TBoardCommand::SpeakState),
                 FEnglish ? QStringLiteral("Your move, White, level “Easy (Tervix)”")
                          : QStringLiteral("Ваш ход, белые, уровень «Простой (Tervix)»"));
        board.ClickSquare({4, 1});
        board.ClickSquare({4, 1});
        const QStringList pickAndPutBack =
            FEnglish ? QStringList{QStringLiteral("picked up: E2, white pawn"),
                                   QStringLiteral("put back: E2, white pawn")}
                     : QStringList{QStringLiteral("взята фигура: E2, белая пешка"),
                                   QStringLiteral("фигура возвращена: E2, белая пешка")};
        QCOMPARE(said, pickAndPutBack);
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.SquareRect(4, 1).center());
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.SquareRect(4, 3).center());
        QCOMPARE(AnnouncerOf(window)->Text(), FEnglish ? QStringLiteral("White: pawn E2–E4")
                                                       : QStringLiteral("Белые: пешка E2–E4"));
        QCOMPARE(ask(TBoardCommand::SpeakState),
                 FEnglish ? QStringLiteral("Computer's move, level “Easy (Tervix)”")
                          : QStringLiteral("Ход компьютера, уровень «Простой (Tervix)»"));
        said.clear();
        board.ClickSquare({3, 1});
        QCOMPARE(said, QStringList{FEnglish ? QStringLiteral("computer's move")
                                            : QStringLiteral("ход компьютера")});
        QTRY_VERIFY(!board.ComputerToMove());
        QCOMPARE(AnnouncerOf(window)->Text(), FEnglish ? QStringLiteral("Black: pawn E7–E5")
                                                       : QStringLiteral("Чёрные: пешка E7–E5"));
        QCOMPARE(ask(TBoardCommand::SpeakLastMoves),
                 FEnglish ? QStringLiteral("White: pawn E2–E4. Black: pawn E7–E5")
                          : QStringLiteral("Белые: пешка E2–E4. Чёрные: пешка E7–E5"));
        QTest::keyClicks(&board, QStringLiteral("Nf"));
        QTest::keyClick(&board, Qt::Key_Escape);
        QCOMPARE(said.last(), FEnglish ? QStringLiteral("typed move cleared")
                                       : QStringLiteral("набранный ход стёрт"));
        window.findChild<QAction*>(QStringLiteral("N6"))->trigger();
        QCOMPARE(AnnouncerOf(window)->Text(),
                 FEnglish ? QStringLiteral("New game, you play White")
                          : QStringLiteral("Новая партия, вы играете белыми"));
    }

    // How the game ended, for the key s, in the window's language.
    void GameOverState() {
        TMainForm window({.MessageBox = [](const QString&) {}});
        TFenPosition mate;
        std::string error;
        QVERIFY(ParseFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1", mate, error));
        BoardOf(window)->SetPosition(mate.Board);
        BoardOf(window)->ClickSquare({0, 0});
        BoardOf(window)->ClickSquare({0, 7});
        QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
        emit BoardOf(window)->Asked(TBoardCommand::SpeakState);
        QCOMPARE(AnnouncerOf(window)->Text(),
                 FEnglish ? QStringLiteral("The game is over: checkmate, White wins")
                          : QStringLiteral("Партия окончена: мат, белые выиграли"));
    }

    // Qt's own texts in the window follow the language: the move log's context menu.
    void QtOwnTextsFollowTheLanguage() {
        const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        QVERIFY2(QFile::exists(qtTranslations + QStringLiteral("/qtbase_ru.qm")),
                 "Qt's translations are installed (Debian's qt6-translations-l10n)");
        TMainForm window;
        const std::unique_ptr<QMenu> menu(
            window.findChild<QPlainTextEdit*>(QStringLiteral("mmLog"))
                ->createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) items << action->text().section(u'\t', 0, 0);
        const QString selectAll =
            FEnglish ? QStringLiteral("Select All") : QStringLiteral("Выделить всё");
        QVERIFY2(items.contains(selectAll), qPrintable(items.join(QStringLiteral(", "))));
    }

    // The About box holds its texts whole in either language: each label as wide as its
    // text, none over another or over the icon and the button, all inside the box, and the
    // caption of the link right before it.
    void AboutBoxFitsItsTexts() {
        TAboutForm about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.height(), 104);
        QList<QWidget*> parts;
        for (const char* name : {"Image1", "Button1", "Label1", "Label2", "Label3"}) {
            auto* part = about.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(part, name);
            QVERIFY2(about.rect().contains(part->geometry()), name);
            if (auto* label = qobject_cast<QLabel*>(part))
                QVERIFY2(label->width() >= label->sizeHint().width(), name);
            for (QWidget* other : parts)
                QVERIFY2(!part->geometry().intersects(other->geometry()),
                         qPrintable(part->objectName() + u'/' + other->objectName()));
            parts << part;
        }
        // The caption "Website:" ends next to the link, whatever its length.
        auto* caption = about.findChild<QLabel*>(QStringLiteral("Label3"));
        auto* link = about.findChild<QLabel*>(QStringLiteral("Label1"));
        const int inkEnd = caption->x() + InkRight(*caption);
        QVERIFY2(link->x() - inkEnd <= 8,
                 qPrintable(QStringLiteral("caption ends at %1, link starts at %2")
                                .arg(inkEnd)
                                .arg(link->x())));
    }
};

// Runs headless unless a platform is named.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TranslationTest.moc"
