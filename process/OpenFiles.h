// SPDX-License-Identifier: GPL-3.0-or-later
// Whether other processes hold files open.
#pragma once

#include <sys/types.h>
#include <vector>

// A file by its identity.
struct TFileId {
    dev_t Device = 0;
    ino_t Inode = 0;
};

// For each of Files, whether a process other than this one (of those whose descriptors
// this program may look at in /proc) holds it open; one look through /proc for all of them.
std::vector<bool> OpenElsewhere(const std::vector<TFileId>& Files);
