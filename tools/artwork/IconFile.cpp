/*
 * Builds the bytes of a Windows icon file from a list of images. Images up to 64 pixels wide go in
 * as 32-bit bitmaps with a 1-bit transparency mask, wider ones as PNG data. A 6-byte header and
 * one 16-byte directory entry per image come first, then the images in the same order; each
 * entry's offset counts from the start of the file. The width stands for both sides, so the images
 * are taken as square.
 */
#include "IconFile.h"

#include <QBuffer>
#include <QtEndian>

namespace {

void Put16(QByteArray& ref_out, quint16 in_value)
{
    const quint16 value = qToLittleEndian(in_value);
    ref_out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void Put32(QByteArray& ref_out, quint32 in_value)
{
    const quint32 value = qToLittleEndian(in_value);
    ref_out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A BITMAPINFOHEADER of twice the height (colour rows, then mask rows), rows bottom-up.
QByteArray Bitmap(const QImage& in_image)
{
    const QImage image = in_image.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    // Mask rows hold one bit per pixel, padded to 32 bits: 48 pixels give 8 bytes.
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray out;
    Put32(out, 40);
    Put32(out, size);
    // The height counts the colour rows and the mask rows together.
    Put32(out, 2 * size);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0); // BI_RGB
    Put32(out, static_cast<quint32>(size * size * 4 + maskStride * size));
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) Put32(out, row[x]); // 0xAARRGGBB is BGRA in memory
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray mask(maskStride, '\0');
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x)
            if (qAlpha(row[x]) == 0) mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
        out.append(mask);
    }
    return out;
}

QByteArray Png(const QImage& in_image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    in_image.save(&buffer, "PNG");
    return out;
}

} // namespace

QByteArray IconFile(const QList<QImage>& in_images)
{
    QList<QByteArray> entries;
    for (const QImage& image : in_images) entries.append(image.width() <= 64 ? Bitmap(image) : Png(image));

    QByteArray out;
    Put16(out, 0);
    Put16(out, 1); // icon
    Put16(out, static_cast<quint16>(in_images.size()));
    // The first image starts after the header and all entries: 3 images give 6 + 48 = 54.
    quint32 offset = 6 + 16 * static_cast<quint32>(in_images.size());
    for (int i = 0; i < in_images.size(); ++i) {
        const int size = in_images[i].width();
        out.append(static_cast<char>(size >= 256 ? 0 : size)); // 0 means 256
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append('\0'); // no palette
        out.append('\0');
        Put16(out, 1);  // planes
        Put16(out, 32); // bits per pixel
        Put32(out, static_cast<quint32>(entries[i].size()));
        Put32(out, offset);
        offset += static_cast<quint32>(entries[i].size());
    }
    for (const QByteArray& entry : entries) out.append(entry);
    return out;
}
