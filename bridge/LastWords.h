// SPDX-License-Identifier: GPL-3.0-or-later
// What an engine said last, on its standard error and among the lines of its output that
// the bridge passed over, to be told with its end.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class TLastWords {
  public:
    // Takes a chunk of the engine's standard error; its complete lines count.
    void Error(std::string_view Chunk);
    // Takes a line of the engine's output that no wait wanted; only a message (a UCI
    // "info string", an xboard "Error" or "tellusererror") counts.
    void Output(std::string_view Line);
    // An answer came: the output before it is no longer the engine's last.
    void Answered() { FOutput.clear(); }
    // The engine's last two messages (those of its output after those of its standard
    // error), quoted and one " / " apart; empty when it said nothing. A bridge's own lines
    // ("crafty: ...") are not counted: they are a message of their own.
    std::string Text() const;
    void Clear();

  private:
    // Adds Line to Lines, keeping the last two.
    static void Keep(std::deque<std::string>& Lines, std::string_view Line);

    std::deque<std::string> FError;
    std::deque<std::string> FOutput;
    std::string FPartial;
};
