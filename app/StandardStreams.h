// SPDX-License-Identifier: GPL-3.0-or-later
// The three standard descriptors, made sure to be open before the program opens anything.
#pragma once

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed, so that no file,
// pipe or connection the program opens later takes one of their numbers and receives what
// is meant for standard error. To be called first thing in main. False when a closed one
// could not be filled; the others are filled even so.
bool OpenStandardStreams();
