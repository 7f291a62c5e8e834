// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSplit.h"

// Maps a mode to its terminator; SplitChar matters for smSplitchar alone, and unknown modes yield
// nothing.
std::string LineEnd(TSplitMode Mode, char SplitChar) {
    switch (Mode) {
    case sm0D0A:
        return "\r\n";
    case smSplitchar:
        return std::string(1, SplitChar);
    default:
        return std::string();
    }
}
