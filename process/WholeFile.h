// SPDX-License-Identifier: GPL-3.0-or-later
// Reading all of a descriptor or a file, up to a limit.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

// No limit on what ReadWhole and ReadWholeFile read.
inline constexpr std::size_t NoReadLimit = std::numeric_limits<std::size_t>::max();

// Appends what is left to read of Descriptor to Text, until its end or until Text holds Limit
// bytes, a read cut short by a signal retried; false on a read error (such as ESRCH from a
// /proc file whose process has ended since it was opened), errno telling which.
bool ReadWhole(int Descriptor, std::string& Text, std::size_t Limit = NoReadLimit);

// Text as ReadWhole leaves it, from the file at Path opened for reading (never as a
// controlling terminal); false when it cannot be opened or read, errno telling why.
bool ReadWholeFile(const std::string& Path, std::string& Text, std::size_t Limit = NoReadLimit);
