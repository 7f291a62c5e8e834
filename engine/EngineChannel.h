// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driver's view of one run of the engine program: text goes in, output, error
// text and the program's end come back.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// One run of the engine. The callbacks are called on the owner's thread, and only while
// that thread handles its Qt events; OnEnded comes after the last output.
class TEngineChannel {
  public:
    // Ends the program at once if it still runs (its whole process group) and tells nothing.
    virtual ~TEngineChannel() = default;

    std::function<void(const std::string& Chunk)> OnOutput;
    std::function<void(const std::string& Chunk)> OnError;
    std::function<void()> OnEnded;

    // Starts the program; raises EOSError when it cannot.
    virtual void Start() = 0;
    // Passes Text on as it stands, without blocking: what the program does not take at once
    // waits. Raises EOSError, with EPIPE once the program reads no more.
    virtual void Send(const std::string& Text) = 0;
    // The bytes sent that the program has not taken yet.
    virtual std::size_t Unsent() const = 0;
    // True while output that the program has written has not reached OnOutput yet.
    virtual bool OutputPending() const = 0;
    // Lets output and error text that come too fast be dropped (nothing awaited in them),
    // or stops it.
    virtual void AllowDropping(bool Allowed) { (void)Allowed; }
    // True once the program reads its input no more (it closed it, or ended); false when
    // this cannot be told.
    virtual bool InputClosed() const { return false; }
};

// Makes the channel of each start of the engine.
using TEngineChannelFactory = std::function<std::unique_ptr<TEngineChannel>()>;
