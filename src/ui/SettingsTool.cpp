// The program entry: the settings header first, then the window, then the event loop.

#include "main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    theSettingsHeader = new TSettingsHeader(); // lives until the process ends
    QApplication application(argc, argv);
    TfrmMain frmMain;
    frmMain.show();
    return application.exec();
}
