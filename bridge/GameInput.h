// SPDX-License-Identifier: GPL-3.0-or-later
// The game's lines on the bridge's standard input. While the bridge waits for its engine,
// they are read ahead, so that a signal, or the game's "quit" or the end of its input with
// no move to answer before it, ends that wait at once.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "LineReader.h"
#include "StopPipe.h"

class TGameInput : public TWaitStop {
  public:
    // Reads Fd; StopFd becomes readable when a signal asks the bridge to end.
    TGameInput(int Fd, int StopFd, std::size_t MaxLine);

    // Waits, without a time limit, for the game's next line (as TLineReader::ReadLine);
    // a signal ends the wait.
    TReadResult ReadLine(std::string& Line) { return FReader.ReadLine(Line, -1); }

    // While a move of the game is being answered, only a signal ends a wait: the game's
    // "quit" and the end of its input come after the answer.
    void Answering(bool Answering) { FAnswering = Answering; }

    // The descriptor that becomes readable when a signal asks the bridge to end.
    int StopDescriptor() const { return FStopFd; }
    // The stop pipe, and the game's input until it has ended.
    std::vector<int> Descriptors() const override;
    // True after a signal, or once "quit" or the end of the game's input has come with no
    // move or position before it, unless a move is being answered.
    bool Stopped() override;

  private:
    int FFd;
    int FStopFd;
    TStopPipe FSignal;
    TLineReader FReader;
    bool FAnswering = false;
};
