// SPDX-License-Identifier: GPL-3.0-or-later
// Chess Tervix: the user plays White against the built-in opponent or the Crafty engine.
#include <QApplication>
#include <QMessageBox>

#include "AppInfo.h"
#include "ConsoleIO.h"
#include "MainForm.h"

// The application's report of an error raised while engine output was handled: a box
// with the error's text.
static void ReportException(const std::string& Message) {
    QMessageBox::critical(nullptr, QApplication::applicationName(),
                          QString::fromStdString(Message));
}

// Creates the main window from its layout, shows it and runs the message loop.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(AppInfo::ProgramIcon());
    TConsoleIO::ExceptionReport = ReportException;
    TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
