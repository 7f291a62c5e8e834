// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window is given from outside: the hard level's engine maker and the message box.
#pragma once

#include <QString>
#include <functional>

#include "GameController.h"

// The main window's services; a member left empty stands for the window's own.
struct TMainFormServices {
    // Shows the box captioned "Шахматы" with the given text.
    using TMessageBox = std::function<void(const QString& Text)>;

    // Makes the hard level's engine; empty: the Crafty driver with the engine program
    // found at start-up.
    THardOpponentFactory EngineFactory = nullptr;
    // Shows the game's messages; empty: the window's modal box, with an OK button.
    TMessageBox MessageBox = nullptr;
};
