// SPDX-License-Identifier: GPL-3.0-or-later
// A process that ends this program's descendants once this program has ended, however it ends.
#pragma once

// Starts the watchdog: a process in a session of its own, outside the terminal's signals,
// that holds nothing of this program's but the read end of a pipe whose one writer this
// program keeps open until it ends. When the pipe closes (this program has ended, by SIGKILL
// too) the watchdog kills every process that carries this program's mark (Descendants.h),
// with its process group, for a few seconds at most, and ends. To be called while this
// program has a single thread, before any other starts. False when it cannot be started.
bool StartWatchdog();
