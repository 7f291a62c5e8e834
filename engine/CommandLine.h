// SPDX-License-Identifier: GPL-3.0-or-later
// The child's command line: its items and the program file it names.
#pragma once

#include <string>
#include <vector>

// Items separated by blanks or tabs; double quotes group blanks into one item and are removed.
std::vector<std::string> SplitCommandLine(const std::string& CommandLine);

// The file to start for Program: absolute as given; a path with a '/' taken relative to
// Folder; a bare name found in Folder when there, else returned as is (for a PATH search).
std::string ResolveProgram(const std::string& Program, const std::string& Folder);
