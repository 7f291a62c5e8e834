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
    QByteArray Data;
    Data.append("BM");
    // Size of the whole file: both headers plus the pixel rows.
    Put(Data, 54 + PixelBytes, 4);
    Put(Data, 0, 4);
    // Offset of the pixel data, which follows the headers directly because there is no colour
    // table.
    Put(Data, 54, 4);
    Put(Data, 40, 4);
    Put(Data, static_cast<quint32>(Width), 4);
    // A positive height declares the rows bottom-up, so WriteBmp24 has to append the last image
    // row first.
    Put(Data, static_cast<quint32>(Height), 4);
    Put(Data, 1, 2);
    Put(Data, 24, 2);
    Put(Data, 0, 4);
    Put(Data, PixelBytes, 4);
    // Horizontal, then vertical resolution in pixels per metre, about 72 dots per inch.
    Put(Data, 2835, 4);
    Put(Data, 2835, 4);
    Put(Data, 0, 4);
    Put(Data, 0, 4);
    return Data;
}

} // namespace

bool WriteBmp24(const QImage& Image, const QString& FileName) {
    int Width = Image.width(), Height = Image.height();
    // Rounds the row up to a multiple of 4 bytes: 5 pixels need 15 bytes, and (15 + 3) / 4 * 4
    // gives 16.
    int Stride = (Width * 3 + 3) / 4 * 4;
    QByteArray Data = Headers(Width, Height, static_cast<quint32>(Stride) * Height);
    for (int y = Height - 1; y >= 0; --y) {
        // Zero-filled at full stride, so the padding after the last pixel is already in place.
        QByteArray Row(Stride, '\0');
        for (int x = 0; x < Width; ++x) {
            QRgb c = Image.pixel(x, y);
            // The format stores each pixel as blue, green, red.
            Row[3 * x] = static_cast<char>(qBlue(c));
            Row[3 * x + 1] = static_cast<char>(qGreen(c));
            Row[3 * x + 2] = static_cast<char>(qRed(c));
        }
        Data.append(Row);
    }
    QFile File(FileName);
    return File.open(QIODevice::WriteOnly) && File.write(Data) == Data.size();
}
