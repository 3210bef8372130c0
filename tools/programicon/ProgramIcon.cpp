// Writes the window's icon as the PNG files of a hicolor icon theme, for the desktop entry:
// ProgramIcon OUTPUT_FOLDER NAME writes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png.

#include "resources/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ProgramIcon OUTPUT_FOLDER NAME\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a build step has no display
    QGuiApplication application(argc, argv);
    const QDir output(QString::fromLocal8Bit(argv[1]));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString fileName = output.filePath(folder + QLatin1Char('/') + QString::fromLocal8Bit(argv[2]) + ".png");
        if (!output.mkpath(folder) || !MakeIconImage(size).save(fileName, "PNG")) {
            std::fprintf(stderr, "ProgramIcon: cannot write %s\n", qPrintable(fileName));
            return 1;
        }
    }
    return 0;
}
