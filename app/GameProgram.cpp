// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "AppInfo.h"
#include "AppLanguage.h"
#include "CloseSignals.h"
#include "ConsoleIO.h"
#include "DescriptorLimit.h"
#include "MainForm.h"
#include "RetiredEngine.h"
#include "StandardStreams.h"

namespace {

// The application's report of an error raised while engine output was handled: a box
// with the error's text, as plain text since it may quote an engine.
void ReportException(const std::string& Message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    QString::fromStdString(Message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Closes the game as "Выйти" does, once the dialogs open over the main window are closed.
void CloseGame(TMainForm& MainForm) {
    for (int open = 0; open < 16; ++open) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog == &MainForm || !dialog->close()) break;
    }
    MainForm.close();
}

} // namespace

void SetUpApplication() {
    QApplication::setWindowIcon(AppInfo::ProgramIcon());
    AppInfo::NameDesktopEntry();
}

// A request to end from the system (SIGTERM, SIGINT, SIGHUP) closes the window, which ends
// the engine. Whatever an engine started ends with it, and with the program however it
// ends: each engine runs in a sandbox of its own that the kernel ends whole (ConsoleIO,
// ChildProcess).
int RunGame(int Argc, char* Argv[], TMainFormServices Services) {
    OpenStandardStreams();
    if (const long free = DescriptorLimit::Free(); free < DescriptorLimit::Needed)
        return DescriptorLimit::ReportTooFew(free, Argc, Argv);
    QApplication application(Argc, Argv);
    AppLanguage::InstallForUser();
    SetUpApplication();
    TConsoleIO::ExceptionReport = ReportException;
    int result = 0;
    {
        TMainForm mainForm(std::move(Services));
        const TCloseSignals closeSignals([&](int) { CloseGame(mainForm); });
        mainForm.show();
        result = QApplication::exec();
    }
    TRetiredEngine::LetAllEnd();
    return result;
}
