// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the files of the process file system, whose process may end while they are read.
#pragma once

#include <string>

#include "WholeFile.h"

// The whole of the file at Path (/proc/<pid>/stat, say) in Text; false when it cannot be
// opened or read through, as when its process has ended meanwhile.
bool ReadProcFile(const std::string& Path, std::string& Text);
