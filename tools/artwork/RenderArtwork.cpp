// Writes the program's artwork in the forms the Windows resources take:
//   RenderArtwork icon FILE.ico           the window's icon in the sizes Windows asks for at
//                                         100 % to 200 % and for Explorer
//   RenderArtwork logo FILE.bmp W H       the logo fitted into W x H pixels, on white

#include "Artwork.h"
#include "IconFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

bool WriteFile(const QString& in_name, const QByteArray& in_bytes)
{
    QFile file(in_name);
    return file.open(QIODevice::WriteOnly) && file.write(in_bytes) == in_bytes.size() && file.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool icon = argc == 3 && QByteArray(argv[1]) == "icon";
    const bool logo = argc == 5 && QByteArray(argv[1]) == "logo";
    if (!icon && !logo) {
        std::fprintf(stderr, "usage: RenderArtwork icon FILE.ico | RenderArtwork logo FILE.bmp WIDTH HEIGHT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a build step has no display
    QGuiApplication application(argc, argv);
    const QString fileName = QString::fromLocal8Bit(argv[2]);
    bool written = false;
    if (icon) {
        QList<QImage> images;
        for (const int size : {16, 20, 24, 32, 40, 48, 64, 256}) images.append(MakeIconImage(size));
        written = WriteFile(fileName, IconFile(images));
    } else {
        const QSize box(std::atoi(argv[3]), std::atoi(argv[4]));
        // 24 bits: the logo is opaque, and every reader takes that form.
        written = MakeLogo(box).toImage().convertToFormat(QImage::Format_RGB888).save(fileName, "BMP");
    }
    if (!written) {
        std::fprintf(stderr, "RenderArtwork: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
