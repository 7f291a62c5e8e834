// SPDX-License-Identifier: GPL-3.0-or-later
// Whole moves through the real window: the user's drag on the board, the computer's
// reply on the board and in the log, on the easy level and through the engine bridge.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "BoardControl.h"
#include "MainForm.h"
#include "Random.h"

namespace {

// Drags the piece on From to To with the left button, as the user does.
void Drag(TBoardControl& Board, TPoint From, TPoint To) {
    const QPoint start = Board.SquareRect(From.X, From.Y).center();
    const QPoint end = Board.SquareRect(To.X, To.Y).center();
    QTest::mousePress(&Board, Qt::LeftButton, {}, start);
    QTest::mouseMove(&Board, (start + end) / 2);
    QTest::mouseMove(&Board, end);
    QTest::mouseRelease(&Board, Qt::LeftButton, {}, end);
}

QString LogText(TMainForm& Window) {
    return Window.findChild<QPlainTextEdit*>(QStringLiteral("mmLog"))->toPlainText();
}

bool StockfishInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("stockfish")).isEmpty() ||
           QFile::exists(QStringLiteral("/usr/games/stockfish"));
}

} // namespace

class GameEndToEndTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir Folder;
    QString StartFolder;

  private slots:
    void initTestCase() {
        QVERIFY(Folder.isValid());
        StartFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Folder.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(StartFolder); }

    void easyLevelAnswersTheUsersDrag() {
        RandSeed = 0;
        TMainForm window;
        QStringList boxes;
        window.SetMessageBox([&](const QString& Text) { boxes << Text; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Drag(*window.Board, {4, 1}, {4, 3});
        QTRY_COMPARE(LogText(window), QStringLiteral("E2-E4 E7-E5"));
        QTRY_VERIFY(!window.Board->ComputerToMove());
        QCOMPARE(window.Board->Position().GetSquare({4, 3}).Piece, cpPawn);
        QCOMPARE(window.Board->Position().GetSquare({4, 4}).Piece, cpPawn);
        QCOMPARE(window.Board->LastMove().FromX, -1);
        QVERIFY(boxes.isEmpty());
    }

    // Engines that end at once or answer with a move the rules forbid: the message names
    // the trouble, the easy level answers the same move and keeps the game.
    void brokenEngineHandsTheGameToTheEasyLevel_data() {
        QTest::addColumn<QByteArray>("Script");
        QTest::newRow("ends at once") << QByteArray("#!/bin/sh\nexit 0\n");
        QTest::newRow("illegal answer")
            << QByteArray("#!/bin/sh\nwhile read line; do case \"$line\" in e2e4*) "
                          "printf 'Black(1): e7e4\\n\\033[0m\\n';; esac; done\n");
    }
    void brokenEngineHandsTheGameToTheEasyLevel() {
        QFETCH(QByteArray, Script);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("crafty")));
        QFile engine(QDir(folder.path()).filePath(QStringLiteral("crafty/crafty")));
        QVERIFY(engine.open(QIODevice::WriteOnly));
        engine.write(Script);
        engine.close();
        QVERIFY(engine.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir::setCurrent(folder.path()));
        RandSeed = 0;
        {
            TMainForm window;
            QStringList boxes;
            window.SetMessageBox([&](const QString& Text) { boxes << Text; });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            QAction* easy = window.findChild<QAction*>(QStringLiteral("miLvlEasy"));
            hard->trigger();
            if (hard->isChecked()) Drag(*window.Board, {4, 1}, {4, 3});
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 35000);
            QVERIFY(easy->isChecked());
            QVERIFY(!hard->isChecked());
            QVERIFY(boxes[0].contains(QStringLiteral("Простой (Tervix)")));
            if (!window.Board->ComputerToMove() && LogText(window).isEmpty())
                Drag(*window.Board, {4, 1}, {4, 3});
            QTRY_COMPARE(LogText(window), QStringLiteral("E2-E4 E7-E5"));
            QCOMPARE(boxes.size(), 1);
        }
        QVERIFY(QDir::setCurrent(Folder.path()));
    }

    void hardLevelAnswersThroughTheBridge() {
        const QString bridge = QStringLiteral(CHESS_BUILD_DIR "/crafty/crafty");
        if (!QFile::exists(bridge)) QSKIP("the engine bridge crafty/crafty is not built");
        if (!StockfishInstalled()) QSKIP("stockfish is not installed");
        QVERIFY(QFile::link(QStringLiteral(CHESS_BUILD_DIR "/crafty"),
                            QDir(Folder.path()).filePath(QStringLiteral("crafty"))));
        TMainForm window;
        QStringList boxes;
        window.SetMessageBox([&](const QString& Text) { boxes << Text; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
        QVERIFY(hard->isEnabled());
        hard->trigger();
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
        QVERIFY(hard->isChecked());
        Drag(*window.Board, {4, 1}, {4, 3});
        QTRY_VERIFY_WITH_TIMEOUT(!LogText(window).isEmpty(), 30000);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
        const QRegularExpression line(QStringLiteral("^E2-E4 [A-H][5-8]-[A-H][1-8]$"));
        QVERIFY2(line.match(LogText(window)).hasMatch(), qPrintable(LogText(window)));
        QVERIFY(hard->isChecked());
        QTRY_VERIFY(!window.Board->ComputerToMove());
        int black = 0;
        for (const TChessSquare& square : window.Board->Position().Squares)
            black += square.Piece != cpEmpty && square.Color == 0;
        QCOMPARE(black, 16);
        QVERIFY(window.Board->Position() != TChessPosition());
        QVERIFY(window.close());
    }
};

// Runs headless unless a platform is named.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GameEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GameEndToEndTest.moc"
