// The program entry: the settings header first, then the window, then the event loop.

#include "QtTranslations.h"
#include "main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    theSettingsHeader = new TSettingsHeader(); // lives until the process ends
    QApplication application(argc, argv);
    InstallQtTranslations(); // without them Qt's dialogs speak English, and the window works all the same
    TfrmMain frmMain;
    frmMain.ChooseStartPort();
    frmMain.show();
    return application.exec();
}
