// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptLine.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "ChildProcess.h"

namespace {

// The blanks that end the interpreter's path.
bool Blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

TScriptLine ReadScriptLine(const std::string& Head) {
    TScriptLine Line;
    if (Head.rfind("#!", 0) != 0) return Line;
    Line.Script = true;
    // The count leaves out the two marker bytes: in "#!/bin/sh\n" the LF is at 9, giving the 7
    // characters "/bin/sh".
    std::string Text = Head.substr(2, Head.find('\n') == std::string::npos ? std::string::npos
                                                                           : Head.find('\n') - 2);
    if (!Text.empty() && Text.back() == '\r') {
        Line.EndsInCr = true;
        Text.pop_back();
    }
    std::size_t Begin = 0;
    while (Begin < Text.size() && Blank(Text[Begin])) ++Begin;
    std::size_t End = Begin;
    while (End < Text.size() && !Blank(Text[End])) ++End;
    Line.Interpreter = Text.substr(Begin, End - Begin);
    std::size_t Rest = End;
    while (Rest < Text.size() && Blank(Text[Rest])) ++Rest;
    // True for "#!/bin/sh\r"; false for "#!/bin/sh -e\r", where the CR belongs to the argument.
    Line.CrInInterpreter = Line.EndsInCr && Rest == Text.size();
    return Line;
}

std::string FileHead(const std::string& Path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer.
    int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) return std::string();
    char Buffer[256];
    ssize_t Got;
    do Got = ::read(Fd, Buffer, sizeof Buffer);
    while (Got < 0 && errno == EINTR);
    CloseDescriptor(Fd);
    // A failed read and an empty file both give an empty string, which ReadScriptLine takes as no
    // script; a first line beyond 256 bytes arrives cut.
    return Got > 0 ? std::string(Buffer, std::size_t(Got)) : std::string();
}
