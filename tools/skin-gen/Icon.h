// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: a white king standing on a square of marble.
#pragma once

#include "Pieces.h"
#include "Tiles.h"

#include <QImage>

// Icon of Size x Size pixels with an alpha channel.
QImage MakeIcon(int Size, const TPieceArtist& Artist, const TTilePair& Tiles);
