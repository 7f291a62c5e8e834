// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in for today's Crafty as a program, for tests that run the engine as a child:
// placed at crafty/crafty, it talks as TCraftyToday does. Its replies and resignation come
// from fake-crafty.txt in its working folder when that file exists (one coordinate move a
// line; a line "resign <n>" resigns before the answer to move n), and each start appends
// its process id to crafty.pid there.
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "CraftyToday.h"

namespace {

// Writes each chunk with a write of its own, as the engine flushes its output.
void Write(const std::vector<std::string>& Chunks) {
    for (const std::string& Chunk : Chunks) {
        std::size_t Done = 0;
        while (Done < Chunk.size()) {
            const ssize_t Written = ::write(1, Chunk.data() + Done, Chunk.size() - Done);
            if (Written <= 0) return;
            Done += std::size_t(Written);
        }
    }
}

} // namespace

int main() {
    std::vector<std::string> Replies;
    int ResignAt = 0;
    std::ifstream Script("fake-crafty.txt");
    for (std::string Line; std::getline(Script, Line);) {
        if (Line.rfind("resign ", 0) == 0)
            ResignAt = std::stoi(Line.substr(7));
        else if (!Line.empty())
            Replies.push_back(Line);
    }
    std::ofstream("crafty.pid", std::ios::app) << ::getpid() << "\n";
    TCraftyToday Engine(Replies, ResignAt);
    Write(Engine.Begin());
    std::string Pending;
    char Buffer[4096];
    for (;;) {
        const ssize_t Count = ::read(0, Buffer, sizeof Buffer);
        if (Count <= 0) return 0;
        Pending.append(Buffer, std::size_t(Count));
        for (std::size_t End; (End = Pending.find('\n')) != std::string::npos;) {
            std::string Line = Pending.substr(0, End);
            Pending.erase(0, End + 1);
            if (!Line.empty() && Line.back() == '\r') Line.pop_back();
            bool Quit = false;
            Write(Engine.Input(Line, Quit));
            if (Quit) return 0;
        }
    }
}
