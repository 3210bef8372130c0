#pragma once
// A Windows icon file (.ico) of several sizes of one picture.

#include <QByteArray>
#include <QImage>
#include <QList>

// Images up to 64 pixels become 32-bit bitmaps with a mask, which every reader takes; larger
// ones PNG, as Windows keeps its 256-pixel icons.
QByteArray IconFile(const QList<QImage>& in_images);
