// SPDX-License-Identifier: GPL-3.0-or-later
// Preview boards that show a skin picture the way the board control draws it.
#pragma once

#include <QImage>

// Boards at full, half and quarter square size (pieces halved and keyed on their bottom-left
// pixel as the board does) above the skin picture itself.
QImage MakePreview(const QImage& Skin);
