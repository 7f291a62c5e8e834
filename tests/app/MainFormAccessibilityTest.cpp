// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as screen readers and keyboard users meet it: names, the focus chain, the
// log read line by line, and what is spoken when the computer replies or the game ends.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "AccessibilityOn.h"
#include "Announcer.h"
#include "AppInfo.h"
#include "BoardControl.h"
#include "FenReader.h"
#include "FolderGuard.h"
#include "MainForm.h"

namespace {

// Answers every move with E7-E5 (flipped orientation: e2-e4).
class TE7E5Engine : public THardOpponent {
  public:
    void NewGame() override {}
    void SendMove(TChessMove) override {}
    TReplyOutcome ReadReply(const TChessPosition&, TChessMove& Move) override {
        Move.FromX = 4, Move.FromY = 1, Move.ToX = 4, Move.ToY = 3;
        return TReplyOutcome::Answered;
    }
    void CancelWait() override {}
};

// What a screen reader is told: each notice with the log's text at that moment, and the
// texts of each alert box that appeared.
struct TSpoken {
    QStringList Notices;
    QStringList LogAtNotice;
    QList<QStringList> Alerts;
};

TSpoken Spoken;
QPlainTextEdit* WatchedLog = nullptr;

// The names of Iface and all its descendants.
QStringList Names(QAccessibleInterface* Iface) {
    QStringList names{Iface->text(QAccessible::Name)};
    for (int i = 0; i < Iface->childCount(); ++i)
        if (QAccessibleInterface* child = Iface->child(i)) names += Names(child);
    return names;
}

void Catch(QAccessibleEvent* Event) {
    if (Event->type() == QAccessible::ObjectShow && qobject_cast<TAnnouncer*>(Event->object())) {
        Spoken.Notices.append(Event->accessibleInterface()->text(QAccessible::Name));
        Spoken.LogAtNotice.append(WatchedLog ? WatchedLog->toPlainText() : QString());
    }
    if (Event->type() == QAccessible::Alert && qobject_cast<QMessageBox*>(Event->object())) {
        QAccessibleInterface* box = Event->accessibleInterface();
        if (box->role() == QAccessible::AlertMessage) Spoken.Alerts.append(Names(box));
    }
}

template <class T> T* Part(QWidget& Window, const char* Name) {
    T* part = Window.findChild<T*>(QString::fromLatin1(Name));
    if (!part) qFatal("no part %s", Name);
    return part;
}

// Closes each modal box as soon as it opens, while it lives.
class TBoxCloser : public QObject {
  public:
    int Closed = 0;
    TBoxCloser() {
        connect(&Poll, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                box->done(0);
                ++Closed;
            }
        });
        Poll.start(10);
    }

  private:
    QTimer Poll;
};

// Types Script on the board: square names, and "Space" for the Space key.
void Keys(TBoardControl& Board, const QString& Script) {
    for (const QString& word : Script.split(u' ', Qt::SkipEmptyParts)) {
        if (word == QStringLiteral("Space"))
            QTest::keyClick(&Board, Qt::Key_Space);
        else
            QTest::keyClicks(&Board, word);
    }
}

// Shows Window, waits until it is active and the board has the focus.
bool ShowActive(QWidget& Window) {
    Window.show();
    Window.activateWindow();
    return QTest::qWaitForWindowActive(&Window);
}

} // namespace

class MainFormAccessibilityTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir Folder;
    std::optional<TFolderGuard> Here;

  private slots:
    void initTestCase();
    void cleanupTestCase() { Here.reset(); }
    void init() { Spoken = {}; }
    void partsAreNamedForScreenReaders();
    void tabGoesBetweenBoardAndLog();
    void logIsReadLineByLine();
    void replyIsAnnounced();
    void easyReplyIsAnnouncedAsLogged();
    void gameEndIsSpokenByItsBox();
    void levelSwitchIsSpokenByItsBox();
};

// A current folder with crafty/crafty, so that the hard level can be chosen (its engine
// is a fake); screen readers' events go to Catch.
void MainFormAccessibilityTest::initTestCase() {
    QVERIFY(Folder.isValid());
    QDir dir(Folder.path());
    QVERIFY(dir.mkpath(QStringLiteral("crafty")));
    QFile engine(dir.filePath(QStringLiteral("crafty/crafty")));
    QVERIFY(engine.open(QIODevice::WriteOnly));
    Here.emplace(Folder.path().toStdString());
    QVERIFY(AccessibilityOn::Catch(Catch));
}

void MainFormAccessibilityTest::partsAreNamedForScreenReaders() {
    TMainForm window;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(window.Board);
    QCOMPARE(board->role(), QAccessible::Table);
    QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Доска"));
    QAccessibleInterface* log =
        QAccessible::queryAccessibleInterface(Part<QPlainTextEdit>(window, "mmLog"));
    QCOMPARE(log->text(QAccessible::Name), QStringLiteral("Список ходов"));
    QVERIFY(log->state().readOnly);
    QAccessibleInterface* advert =
        QAccessible::queryAccessibleInterface(Part<QLabel>(window, "pnAD"));
    QCOMPARE(advert->text(QAccessible::Name),
             QStringLiteral("Реклама: m.example.org - игры для мобильных телефонов"));
    QVERIFY(window.Announcer);
    QCOMPARE(QAccessible::queryAccessibleInterface(window.Announcer)->role(),
             QAccessible::Notification);
    QVERIFY(window.Announcer->Text().isEmpty());
}

// The board has the focus at start; Tab and Shift+Tab go between it and the log, and stay
// on the board while the log is hidden.
void MainFormAccessibilityTest::tabGoesBetweenBoardAndLog() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    auto* log = Part<QPlainTextEdit>(window, "mmLog");
    QCOMPARE(QApplication::focusWidget(), window.Board);
    const struct {
        Qt::Key key;
        QWidget* then;
    } steps[] = {{Qt::Key_Tab, log},
                 {Qt::Key_Tab, window.Board},
                 {Qt::Key_Backtab, log},
                 {Qt::Key_Backtab, window.Board}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QCOMPARE(QApplication::focusWidget(), step.then);
    }
    QVERIFY(window.Board->FocusFrameShown());
    Part<QAction>(window, "aMoveList")->trigger();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.Board);
}

// Each log line is one line of the log's text, and the keys move the caret from line to
// line, which is what a screen reader reads out.
void MainFormAccessibilityTest::logIsReadLineByLine() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    auto* log = Part<QPlainTextEdit>(window, "mmLog");
    Keys(*window.Board, "e2 Space e4 Space");
    QTRY_VERIFY(!window.Board->ComputerToMove());
    Keys(*window.Board, "d2 Space d4 Space");
    QTRY_VERIFY(!window.Board->ComputerToMove());
    const QStringList lines = log->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("E2-E4 ")));
    QVERIFY(lines[1].startsWith(QStringLiteral("D2-D4 ")));
    QTest::keyClick(window.Board, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), log);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(log)->textInterface();
    QVERIFY(text);
    QTest::keyClick(log, Qt::Key_Home, Qt::ControlModifier);
    int start = 0, end = 0;
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .trimmed(),
             lines[0]);
    QTest::keyClick(log, Qt::Key_Down);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .trimmed(),
             lines[1]);
    QTest::keyClick(log, Qt::Key_Up);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .trimmed(),
             lines[0]);
    QVERIFY(log->isReadOnly());
}

// The reply is spoken as "Чёрные: E7-E5" once, in the tick that writes its log line.
void MainFormAccessibilityTest::replyIsAnnounced() {
    TMainForm window;
    window.Controller.SetEngineFactory([] { return std::make_unique<TE7E5Engine>(); });
    Part<QAction>(window, "miLvlHard")->trigger();
    QVERIFY(ShowActive(window));
    WatchedLog = Part<QPlainTextEdit>(window, "mmLog");
    Keys(*window.Board, "e2 Space e4 Space");
    QVERIFY(Spoken.Notices.isEmpty());
    QTRY_VERIFY(!window.Board->ComputerToMove());
    WatchedLog = nullptr;
    QCOMPARE(Spoken.Notices, QStringList{QStringLiteral("Чёрные: E7-E5")});
    QCOMPARE(Spoken.LogAtNotice, QStringList{QStringLiteral("E2-E4 E7-E5")});
    QCOMPARE(window.Announcer->Text(), QStringLiteral("Чёрные: E7-E5"));
    QCOMPARE(window.Board->Position().GetSquare({4, 4}).Piece, cpPawn);
}

// On the easy level the notice names the reply that the log shows, one notice a reply.
void MainFormAccessibilityTest::easyReplyIsAnnouncedAsLogged() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    auto* log = Part<QPlainTextEdit>(window, "mmLog");
    for (const char* move : {"g1 Space f3 Space", "b1 Space c3 Space"}) {
        Keys(*window.Board, QString::fromLatin1(move));
        QTRY_VERIFY(!window.Board->ComputerToMove());
    }
    QStringList expected;
    for (const QString& line : log->toPlainText().split(u'\n'))
        expected << QStringLiteral("Чёрные: ") + line.section(u' ', 1, 1);
    QCOMPARE(expected.size(), 2);
    QCOMPARE(Spoken.Notices, expected);
}

// The game's end is spoken by its box: an alert whose text is the end's.
void MainFormAccessibilityTest::gameEndIsSpokenByItsBox() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    TFenPosition mate;
    std::string error;
    QVERIFY(ParseFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1", mate, error));
    window.Board->SetPosition(mate.Board);
    TBoxCloser closer;
    Keys(*window.Board, "a1 Space a8 Space");
    QTRY_COMPARE(closer.Closed, 1);
    QCOMPARE(Spoken.Alerts.size(), 1);
    QVERIFY2(Spoken.Alerts[0].contains(QStringLiteral("Белые выиграли.")),
             qPrintable(Spoken.Alerts[0].join(u'|')));
    QVERIFY(Spoken.Alerts[0].contains(QStringLiteral("Шахматы")));
    QVERIFY(Spoken.Notices.isEmpty()); // a mating move of White's has no reply
}

// The switch to the easy level after an engine failure is spoken by its box too.
void MainFormAccessibilityTest::levelSwitchIsSpokenByItsBox() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    window.Controller.SetEngineFactory([]() -> std::unique_ptr<THardOpponent> {
        throw std::runtime_error("Шахматная программа не запустилась.");
    });
    TBoxCloser closer;
    Part<QAction>(window, "miLvlHard")->trigger();
    QTRY_COMPARE(closer.Closed, 1);
    QCOMPARE(Spoken.Alerts.size(), 1);
    const QString said = Spoken.Alerts[0].join(u'\n');
    QVERIFY2(said.contains(QStringLiteral("Шахматная программа не запустилась.")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Игра продолжается на уровне «Простой (Tervix)».")),
             qPrintable(said));
}

QTEST_MAIN(MainFormAccessibilityTest)
#include "MainFormAccessibilityTest.moc"
