// Renders the main window, as it opens, into a PNG file: WindowSnapshot <file.png>.
// Used for the picture in the README; the program itself takes no options.

#include "QtMainWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: WindowSnapshot <file.png>\n");
        return 2;
    }
    TSettingsHeader header;
    QApplication application(argc, argv);
    TQtMainWindow frmMain(header);
    frmMain.show();
    int result = 1;
    // Grab once the event loop has laid the window out and painted it.
    QTimer::singleShot(300, [&] {
        result = frmMain.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
        application.quit();
    });
    application.exec();
    return result;
}
