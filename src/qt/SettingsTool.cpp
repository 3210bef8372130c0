// The program entry: the settings header first, then the window, then the event loop.

#include "QtTranslations.h"
#include "QtMainWindow.h"
#include "presenter/Texts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    TSettingsHeader header; // outlives the window
    QApplication application(argc, argv);
    // Without them Qt's dialogs speak English, and the window works all the same.
    QTranslator* qtGerman = InstallQtTranslations();
    TQtMainWindow frmMain(header);
    frmMain.Layer().ChooseStartPort();
    // Qt's dialogs follow the language the window starts in and the one the user chooses.
    const auto followLanguage = [&frmMain, qtGerman] { FollowLanguage(qtGerman, frmMain.Layer().Texts().Language()); };
    followLanguage();
    frmMain.Layer().OnLanguageChanged = followLanguage;
    frmMain.show();
    return application.exec();
}
