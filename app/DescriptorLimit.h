// SPDX-License-Identifier: GPL-3.0-or-later
// The number of files the program may hold open, checked before it opens any.
#pragma once
namespace DescriptorLimit {

// The descriptors the game may hold at once: its window system's connection and event
// queues, its signal pipes, an engine's pipes and folder, and the files that
// fonts, pictures and boxes open while they load, with room to spare.
inline constexpr long Needed = 64;
// The fewest free descriptors with which the window system's connection and a message box
// still work; with fewer, only standard error is told.
inline constexpr long NeededForABox = 16;

// The descriptors the program can still open: the soft limit on open files, first raised
// to the usual 1024 (as far as the hard limit allows) when it is lower, less the
// descriptors open now.
long Free();
// Tells the user that the game cannot start with Free descriptors: a line on standard
// error and, with enough descriptors for it, a box. Returns the program's exit status.
int ReportTooFew(long Free, int& Argc, char** Argv);

} // namespace DescriptorLimit
