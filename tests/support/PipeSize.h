// SPDX-License-Identifier: GPL-3.0-or-later
// Shrinking the pipe between this program and a child, to fill it quickly in a test.
#pragma once

#include <sys/types.h>

// Sets the size of the pipe that the child Pid has as its descriptor ChildFd to Bytes
// (F_SETPIPE_SZ), through this program's own end of that pipe, found by the pipe's identity
// in /proc; false when no end of it is held here or the size cannot be set.
bool ShrinkChildPipe(pid_t Pid, int ChildFd, int Bytes);
