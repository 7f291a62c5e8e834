// SPDX-License-Identifier: GPL-3.0-or-later
// The "#!" line of a script as the system reads it: the interpreter's path, and a CR that
// Windows line ends leave on it.
#include <gtest/gtest.h>

#include "ScriptLine.h"

namespace {

TEST(ScriptLineTest, ReadsTheInterpreterAndAStrayCr) {
    const struct {
        const char* Head;
        // True needs "#!" as the very first two bytes: one space before them makes it false, while
        // "#!" with nothing after it is still a script.
        bool Script;
        // Spaces and tabs after "#!" are skipped, and the path ends at the next blank, CR, LF or
        // the end of the text.
        const char* Interpreter;
        bool EndsInCr;
        // True only when the CR directly follows the path: "/bin/sh\r" sets both flags, but
        // "/bin/sh  \r" only EndsInCr, as blanks end the path first.
        bool CrInInterpreter;
    } cases[] = {
        {"#!/bin/sh\necho\n", true, "/bin/sh", false, false},
        {"#! /usr/bin/python3 -u\nprint()\n", true, "/usr/bin/python3", false, false},
        {"#!\t/bin/sh\t-e\n", true, "/bin/sh", false, false},
        {"#!/bin/sh\r\necho\r\n", true, "/bin/sh", true, true},
        {"#!/bin/sh  \r\n", true, "/bin/sh", true, false},
        {"#!/usr/bin/env sh\r\n", true, "/usr/bin/env", true, false},
        {"#!/opt/engine/run", true, "/opt/engine/run", false, false},
        {"#!\n", true, "", false, false},
        {"\x7f"
         "ELF\x02\x01",
         false, "", false, false},
        {" #!/bin/sh\n", false, "", false, false},
        {"", false, "", false, false},
    };
    for (const auto& each : cases) {
        const TScriptLine line = ReadScriptLine(each.Head);
        EXPECT_EQ(line.Script, each.Script) << each.Head;
        EXPECT_EQ(line.Interpreter, each.Interpreter) << each.Head;
        EXPECT_EQ(line.EndsInCr, each.EndsInCr) << each.Head;
        EXPECT_EQ(line.CrInInterpreter, each.CrInInterpreter) << each.Head;
    }
}

} // namespace
