// SPDX-License-Identifier: GPL-3.0-or-later
// Chess Tervix: the user plays White against the built-in opponent or the Crafty engine.
#include <QApplication>
#include <QMessageBox>

#include "AppInfo.h"
#include "AppLanguage.h"
#include "CloseSignals.h"
#include "ConsoleIO.h"
#include "MainForm.h"

// The application's report of an error raised while engine output was handled: a box
// with the error's text.
static void ReportException(const std::string& Message) {
    QMessageBox::critical(nullptr, QApplication::applicationName(),
                          QString::fromStdString(Message));
}

// Closes the game as "Выйти" does, once the dialogs open over the main window are closed.
static void CloseGame(TMainForm& MainForm) {
    for (int Open = 0; Open < 16; ++Open) {
        QWidget* Dialog = QApplication::activeModalWidget();
        if (Dialog == nullptr || Dialog == &MainForm || !Dialog->close()) break;
    }
    MainForm.close();
}

// Creates the main window from its layout in the user's language, shows it and runs the
// message loop. A request to end from the system (SIGTERM, SIGINT, SIGHUP) closes the
// window, which ends the engine.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    AppLanguage::InstallForUser();
    QApplication::setWindowIcon(AppInfo::ProgramIcon());
    TConsoleIO::ExceptionReport = ReportException;
    TMainForm mainForm;
    const TCloseSignals closeSignals([&](int) { CloseGame(mainForm); });
    mainForm.show();
    return QApplication::exec();
}
