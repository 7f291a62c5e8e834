// SPDX-License-Identifier: GPL-3.0-or-later
// Chess Tervix: the user plays White against the built-in opponent or the Crafty engine.
#include "GameProgram.h"

// The game with the window's own services: the Crafty engine found at start-up, the modal
// message box.
int main(int argc, char* argv[]) {
    return RunGame(argc, argv, {});
}
