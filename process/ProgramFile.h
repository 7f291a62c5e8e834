// SPDX-License-Identifier: GPL-3.0-or-later
// Where a program to start is: the one look-up of a program name, and the current folder.
#pragma once

#include <string>

// The file to execute for Program: a path with a '/' as given; a bare name, the first
// executable file of that name in the folders of SearchPath (colon-separated, an empty entry
// meaning the current folder, as "./Program"), else Program itself, so that the exec reports
// that it is missing.
std::string FindProgram(const std::string& Program, const std::string& SearchPath);

// The folders of PATH, or /usr/local/bin:/usr/bin:/bin when PATH is unset.
std::string ProgramSearchPath();

// This program's current folder, however long; raises std::system_error with the errno when
// it cannot be read (for example, when it has been removed).
std::string CurrentFolder();
