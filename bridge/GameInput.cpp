// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameInput.h"

#include <poll.h>

#include "BridgeCommand.h"

TGameInput::TGameInput(int Fd, int StopFd, std::size_t MaxLine)
    : FFd(Fd), FStopFd(StopFd), FSignal(StopFd), FReader(Fd, &FSignal, MaxLine) {}

std::vector<int> TGameInput::Descriptors() const {
    if (FAnswering || FReader.Buffered().Ended()) return {FStopFd};
    return {FStopFd, FFd};
}

bool TGameInput::Stopped() {
    pollfd signal{FStopFd, POLLIN, 0};
    if (poll(&signal, 1, 0) > 0) return true;
    if (FAnswering) return false;
    const bool ended = FReader.ReadAhead() != TReadResult::Line;
    // A move still to be answered comes first; "quit" or the end of the input with none
    // before it ends the wait.
    const auto awaited = [](std::string_view Line) {
        const TCommandKind kind = ParseCommand(Line).Kind;
        return kind == TCommandKind::Move || kind == TCommandKind::SetBoard ||
               kind == TCommandKind::Quit;
    };
    const auto first = FReader.Buffered().FirstLine(awaited);
    if (first) return ParseCommand(*first).Kind == TCommandKind::Quit;
    return ended;
}
