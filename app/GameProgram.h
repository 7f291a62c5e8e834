// SPDX-License-Identifier: GPL-3.0-or-later
// The program's run: the main window with its services, from the start to the end.
#pragma once

#include "MainFormServices.h"

// The program run with its arguments Argc and Argv: creates the main window with Services
// from its layout in the user's language, shows it and runs the message loop; returns the
// program's exit code.
int RunGame(int Argc, char* Argv[], TMainFormServices Services);
// The application-wide settings of the program's windows, made once the application exists:
// the program's icon and the name of its menu entry as their desktop file.
void SetUpApplication();
