// SPDX-License-Identifier: GPL-3.0-or-later
// Writer of uncompressed 24-bit bitmap files.
#pragma once

#include <QImage>
#include <QString>

// Writes Image as a bitmap file with 24 bits per pixel, rows bottom-up and padded to 4 bytes,
// no compression and no colour table. Returns false when the file cannot be written.
bool WriteBmp24(const QImage& Image, const QString& FileName);
