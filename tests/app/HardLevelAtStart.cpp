// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the program for the tests of its end, run as the program runs (RunGame) with
// the engine maker and the message box its arguments ask for: as soon as the event loop
// runs, the main window's "Сложный (Crafty)" is chosen, which starts the engine. Then the
// argument --open-about shows the About box over the window, and --report-error shows the
// program's report of an error raised while engine output was handled. With --play the
// user moves E2-E4 at once, with --play-after <file> once that file exists (the engine made
// it when ready); --reply-timeout <ms> bounds the engine's answers and
// --quit-wait <ms> the grace of an engine let go; --record
// <file> writes each message box's text there instead of showing it, and the move log when
// the program ends; --click-advert <n> clicks the advert n times.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include "BoardDrag.h"
#include "ConsoleIO.h"
#include "CraftyThinker.h"
#include "GameProgram.h"
#include "MainForm.h"
#include "MainFormParts.h"

namespace {

// The value after the argument Name in Arguments, or "".
QString ArgumentAfter(const QStringList& Arguments, const QString& Name) {
    const qsizetype at = Arguments.indexOf(Name);
    return at >= 0 && at + 1 < Arguments.size() ? Arguments[at + 1] : QString();
}

// The value after the argument Name of the running program, or "".
QString ArgumentAfter(const QString& Name) {
    return ArgumentAfter(QCoreApplication::arguments(), Name);
}

// Appends Text and a line end to the file Path.
void Record(const QString& Path, const QString& Text) {
    QFile file(Path);
    if (file.open(QIODevice::Append)) file.write((Text + QLatin1Char('\n')).toUtf8());
}

// The main window, once it exists.
TMainForm* MainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TMainForm*>(window)) return main;
    return nullptr;
}

// Triggers the action named Name of the main window.
void Trigger(const char* Name) {
    if (TMainForm* window = MainWindow())
        if (auto* action = window->findChild<QAction*>(QString::fromLatin1(Name)))
            action->trigger();
}

// Clicks the advert strip of Window with the left button, as the user does.
void ClickAdvert(TMainForm& Window) {
    QWidget* advert = Window.findChild<QWidget*>(QStringLiteral("pnAD"));
    if (advert == nullptr) return;
    const QPointF middle = QRectF(advert->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, middle, advert->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(advert, &click);
    }
}

// The services Arguments ask for: with --reply-timeout or --quit-wait the Crafty driver
// with those bounds, with --record a message box that writes each text to that file.
TMainFormServices ServicesFor(const QStringList& Arguments) {
    TMainFormServices services;
    const QString timeout = ArgumentAfter(Arguments, QStringLiteral("--reply-timeout"));
    const QString grace = ArgumentAfter(Arguments, QStringLiteral("--quit-wait"));
    TCraftySettings settings;
    if (!timeout.isEmpty()) settings.ReplyTimeout = std::chrono::milliseconds(timeout.toInt());
    if (!grace.isEmpty()) settings.QuitWait = std::chrono::milliseconds(grace.toInt());
    if (!timeout.isEmpty() || !grace.isEmpty())
        services.EngineFactory = [settings] { return std::make_unique<TCraftyThinker>(settings); };
    const QString path = ArgumentAfter(Arguments, QStringLiteral("--record"));
    if (!path.isEmpty())
        services.MessageBox = [path](const QString& Text) {
            Record(path, QStringLiteral("box: ") + Text);
        };
    return services;
}

// With --record, writes Window's move log to that file when the program ends.
void RecordLogAtQuit(TMainForm& Window) {
    const QString path = ArgumentAfter(QStringLiteral("--record"));
    if (path.isEmpty()) return;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [path, &Window] {
        const auto* log = Window.findChild<QPlainTextEdit*>(QStringLiteral("mmLog"));
        Record(path, QStringLiteral("log: ") + log->toPlainText());
    });
}

// Plays E2-E4 on Window's board once the file Path exists, looking every 10 ms.
void PlayOnceThere(TMainForm& Window, const QString& Path) {
    auto* look = new QTimer(&Window);
    QObject::connect(look, &QTimer::timeout, &Window, [look, Path, &Window] {
        if (!QFile::exists(Path)) return;
        look->stop();
        look->deleteLater();
        DragMove(*BoardOf(Window), TChessMove{4, 1, 4, 3, 0});
    });
    look->start(10);
}

// Runs at the application object's construction, before the main window exists.
void ChooseHardLevelOnceRunning() {
    QTimer::singleShot(0, [] {
        TMainForm* window = MainWindow();
        if (window == nullptr) return;
        RecordLogAtQuit(*window);
        Trigger("miLvlHard");
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.contains(QStringLiteral("--play")))
            DragMove(*BoardOf(*window), TChessMove{4, 1, 4, 3, 0});
        const QString playAfter = ArgumentAfter(QStringLiteral("--play-after"));
        if (!playAfter.isEmpty()) PlayOnceThere(*window, playAfter);
        const int clicks = ArgumentAfter(QStringLiteral("--click-advert")).toInt();
        for (int click = 0; click < clicks; ++click) ClickAdvert(*window);
        if (arguments.contains(QStringLiteral("--open-about"))) Trigger("aAbout");
        if (arguments.contains(QStringLiteral("--report-error")) && TConsoleIO::ExceptionReport)
            TConsoleIO::ExceptionReport("Ошибка при разборе ответа");
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ChooseHardLevelOnceRunning)

// The program with the services its arguments ask for.
int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return RunGame(argc, argv, ServicesFor(arguments));
}
