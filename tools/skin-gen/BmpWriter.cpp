// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpWriter.h"

#include <QByteArray>
#include <QFile>

namespace {

// Appends Value to Data as Bytes little-endian bytes.
void Put(QByteArray& Data, quint32 Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) Data.append(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

// The 14-byte file header and the 40-byte information header.
QByteArray Headers(int Width, int Height, quint32 PixelBytes) {
    QByteArray data;
    data.append("BM");
    // The pixels start right after the two headers, 14 + 40 = 54 bytes in. A 2 x 2 image has 16
    // pixel bytes, so its file size is 70.
    Put(data, 54 + PixelBytes, 4);
    Put(data, 0, 4);
    Put(data, 54, 4);
    Put(data, 40, 4);
    Put(data, static_cast<quint32>(Width), 4);
    // A positive height declares the rows bottom-up, so it must agree with the downward row loop
    // in WriteBmp24.
    Put(data, static_cast<quint32>(Height), 4);
    Put(data, 1, 2);
    Put(data, 24, 2);
    Put(data, 0, 4);
    Put(data, PixelBytes, 4);
    Put(data, 2835, 4);
    Put(data, 2835, 4);
    Put(data, 0, 4);
    Put(data, 0, 4);
    return data;
}

} // namespace

bool WriteBmp24(const QImage& Image, const QString& FileName) {
    int width = Image.width(), height = Image.height();
    // Rounds the row up to a multiple of 4 bytes: width 5 needs 15 bytes and gets (15 + 3) / 4 * 4
    // = 16.
    int stride = (width * 3 + 3) / 4 * 4;
    QByteArray data = Headers(width, height, static_cast<quint32>(stride) * height);
    for (int y = height - 1; y >= 0; --y) {
        // Zero filling also supplies the padding bytes, which the pixel loop never touches.
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            QRgb c = Image.pixel(x, y);
            // The format stores each pixel as blue, green, red.
            row[3 * x] = static_cast<char>(qBlue(c));
            row[3 * x + 1] = static_cast<char>(qGreen(c));
            row[3 * x + 2] = static_cast<char>(qRed(c));
        }
        data.append(row);
    }
    QFile file(FileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
