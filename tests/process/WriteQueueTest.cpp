// SPDX-License-Identifier: GPL-3.0-or-later
// The write queue of the console channel and the bridge on real non-blocking pipes.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "ProcessProbe.h"
#include "WriteQueue.h"

namespace {

// A pipe whose writing end does not block, closed at the end.
class TPipe {
  public:
    TPipe() {
        EXPECT_EQ(::pipe2(FEnds, O_CLOEXEC), 0);
        ::fcntl(FEnds[1], F_SETFL, ::fcntl(FEnds[1], F_GETFL) | O_NONBLOCK);
        ::fcntl(FEnds[0], F_SETFL, ::fcntl(FEnds[0], F_GETFL) | O_NONBLOCK);
    }
    ~TPipe() {
        CloseReader();
        if (FEnds[1] >= 0) ::close(FEnds[1]);
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;

    int Writer() const { return FEnds[1]; }
    // All the reader can take now.
    std::string Drain() const {
        std::string bytes;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(FEnds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
        return bytes;
    }
    void CloseReader() {
        if (FEnds[0] >= 0) ::close(FEnds[0]);
        FEnds[0] = -1;
    }

  private:
    int FEnds[2] = {-1, -1};
};

TEST(WriteQueue, WhatThePipeTakesGoesOutAtOnce) {
    TPipe pipe;
    TWriteQueue queue;
    queue.Add("uci\n");
    queue.Add("isready\n");
    EXPECT_EQ(queue.Flush(pipe.Writer()), 0);
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(pipe.Drain(), "uci\nisready\n");
    EXPECT_EQ(queue.Flush(pipe.Writer()), 0) << "nothing waiting is nothing to write";
}

// A full pipe is no failure: the rest waits, and later flushes send it in order, whole.
TEST(WriteQueue, AFullPipeKeepsTheRestForLaterInOrder) {
    TPipe pipe;
    TWriteQueue queue;
    const std::string bytes = Pattern(1 << 20);
    queue.Add(bytes);
    EXPECT_EQ(queue.Flush(pipe.Writer()), 0);
    ASSERT_FALSE(queue.Empty());
    ASSERT_LT(queue.Size(), bytes.size());
    std::string received = pipe.Drain();
    queue.Add("tail");
    for (int round = 0; round < 10000 && !queue.Empty(); ++round) {
        EXPECT_EQ(queue.Flush(pipe.Writer()), 0);
        received += pipe.Drain();
    }
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(received, bytes + "tail");
}

// A reader gone is EPIPE, never SIGPIPE, and nothing is left waiting.
TEST(WriteQueue, AClosedReaderFailsAndEmptiesTheQueue) {
    TPipe pipe;
    pipe.CloseReader();
    TWriteQueue queue;
    queue.Add("quit\n");
    EXPECT_EQ(queue.Flush(pipe.Writer()), EPIPE);
    EXPECT_TRUE(queue.Empty());
}

TEST(WriteQueue, ABadDescriptorFailsAndEmptiesTheQueue) {
    TWriteQueue queue;
    queue.Add("x");
    EXPECT_EQ(queue.Flush(-1), EBADF);
    EXPECT_TRUE(queue.Empty());
    queue.Add("y");
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Size(), 0u);
}

} // namespace
