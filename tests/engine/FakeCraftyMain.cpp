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
    for (const std::string& chunk : Chunks) {
        std::size_t done = 0;
        while (done < chunk.size()) {
            const ssize_t written = ::write(1, chunk.data() + done, chunk.size() - done);
            if (written <= 0) return;
            done += std::size_t(written);
        }
    }
}

} // namespace

int main() {
    std::vector<std::string> replies;
    int resignAt = 0;
    std::ifstream script("fake-crafty.txt");
    for (std::string line; std::getline(script, line);) {
        if (line.rfind("resign ", 0) == 0)
            resignAt = std::stoi(line.substr(7));
        else if (!line.empty())
            replies.push_back(line);
    }
    std::ofstream("crafty.pid", std::ios::app) << ::getpid() << "\n";
    TCraftyToday engine(replies, resignAt);
    Write(engine.Begin());
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(0, buffer, sizeof buffer);
        if (count <= 0) return 0;
        pending.append(buffer, std::size_t(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            bool quit = false;
            Write(engine.Input(line, quit));
            if (quit) return 0;
        }
    }
}
