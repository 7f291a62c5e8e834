// Chess Tervix: the user plays White against the built-in opponent or the Crafty engine.
#include <QApplication>

#include "AppInfo.h"
#include "MainForm.h"

// Creates the main window from its layout, shows it and runs the message loop.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(AppInfo::ProgramIcon());
    TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
