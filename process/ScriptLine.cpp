// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptLine.h"

namespace {

// The blanks that end the interpreter's path.
bool Blank(char C) {
    return C == ' ' || C == '\t';
}

} // namespace

TScriptLine ReadScriptLine(const std::string& Head) {
    TScriptLine line;
    if (Head.rfind("#!", 0) != 0) return line;
    line.Script = true;
    // The count leaves out the two bytes of "#!": in "#!/bin/sh\n" the LF is at 9, which gives 7
    // characters. Without an LF, all of Head is the line.
    std::string text = Head.substr(2, Head.find('\n') == std::string::npos ? std::string::npos
                                                                           : Head.find('\n') - 2);
    if (!text.empty() && text.back() == '\r') {
        line.EndsInCr = true;
        text.pop_back();
    }
    std::size_t begin = 0;
    while (begin < text.size() && Blank(text[begin])) ++begin;
    std::size_t end = begin;
    while (end < text.size() && !Blank(text[end])) ++end;
    line.Interpreter = text.substr(begin, end - begin);
    // After "/bin/sh\r" the path reaches the end of text; after "/bin/sh -e\r" it does not.
    line.CrInInterpreter = line.EndsInCr && end == text.size();
    return line;
}
