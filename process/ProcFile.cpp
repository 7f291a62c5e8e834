// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcFile.h"

bool ReadProcFile(const std::string& Path, std::string& Text) {
    Text.clear();
    const bool read = ReadWholeFile(Path, Text);
    // A failed read thus leaves Text empty, never partly filled.
    if (!read) Text.clear();
    return read;
}
