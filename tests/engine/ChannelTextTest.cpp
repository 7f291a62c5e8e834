// SPDX-License-Identifier: GPL-3.0-or-later
// The channel's plain text functions: line cutting, error texts, reading, the readers'
// budget.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <variant>

#include "ChildProcess.h"
#include "ConsoleWorkers.h"
#include "LineSplit.h"
#include "OSError.h"

namespace {

// One run of the line cutter: Chunks arrive in order, Lines are what must come out over the whole
// run, and Rest is what must still be in the buffer at the end.
struct TSplitCase {
    const char* Name;
    TSplitMode Mode;
    // Counts in the mode smSplitchar alone. The other cases carry '\n' here without effect.
    char SplitChar;
    std::vector<std::string> Chunks;
    std::vector<std::string> Lines;
    std::string Rest;
};

// GoogleTest finds this by the argument's type and prints the name for a failing case instead of
// the bytes of the struct.
void PrintTo(const TSplitCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Appends each chunk and takes every complete line, as the channel does on each arrival.
std::vector<std::string> CutLines(const TSplitCase& Case, std::string& Buffer) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& chunk : Case.Chunks) {
        // The buffer carries an unfinished end over to the next chunk. "ab\r" yields nothing by
        // itself; with "\ncd\r\n\r\n" added, the loop takes "ab", "cd" and an empty line.
        Buffer += chunk;
        while (TakeLine(Buffer, LineEnd(Case.Mode, Case.SplitChar), line)) lines.push_back(line);
    }
    return lines;
}

class LineSplitTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(LineSplitTest, CutsChunkSequencesIntoLines) {
    const TSplitCase& testCase = GetParam();
    std::string buffer;
    // This call fills the buffer, so the check of the rest has to come after it.
    EXPECT_EQ(CutLines(testCase, buffer), testCase.Lines);
    EXPECT_EQ(buffer, testCase.Rest);
}

// In SplitCharBar "a|" gives "a", "|b" gives an empty line and keeps "b", and "c" makes the rest
// "bc". A lone CR or LF stays in the text in the mode sm0D0A.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitTest,
    ::testing::Values(
        TSplitCase{
            "CrLfAcrossChunks", sm0D0A, '\n', {"ab\r", "\ncd\r\n\r\n"}, {"ab", "cd", ""}, ""},
        TSplitCase{"LoneLfEndsNothing", sm0D0A, '\n', {"x\ny"}, {}, "x\ny"},
        TSplitCase{"LoneCrEndsNothing", sm0D0A, '\n', {"x\ry\r"}, {}, "x\ry\r"},
        TSplitCase{"SplitCharLf", smSplitchar, '\n', {"a\r\nb\n"}, {"a\r", "b"}, ""},
        TSplitCase{"SplitCharBar", smSplitchar, '|', {"a|", "|b", "c"}, {"a", ""}, "bc"},
        TSplitCase{"NoneKeepsAll", smNone, '\n', {"a\r\n", "b"}, {}, "a\r\nb"},
        TSplitCase{"ManyLinesOneChunk", sm0D0A, '\n', {"1\r\n2\r\n3"}, {"1", "2"}, "3"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// In the mode smNone the line end is empty. TakeLine must then take nothing, or a loop that takes
// lines until it fails would not finish.
TEST(LineEndTest, FollowsTheMode) {
    EXPECT_EQ(LineEnd(sm0D0A, '|'), "\r\n");
    EXPECT_EQ(LineEnd(smSplitchar, '|'), "|");
    EXPECT_EQ(LineEnd(smNone, '|'), "");
}

// The numbers and texts are those of Linux: ENOENT is 2 and EPIPE is 32. Code 0 has no system text
// and gets a fixed sentence.
TEST(OSErrorTest, CarriesCodeAndSystemText) {
    EXPECT_EQ(OSErrorMessage(ENOENT), "System Error.  Code: 2.\r\nNo such file or directory");
    EXPECT_EQ(OSErrorMessage(0), "A call to an OS function failed");
    const EOSError error(EPIPE);
    EXPECT_EQ(error.Code(), EPIPE);
    EXPECT_STREQ(error.what(), "System Error.  Code: 32.\r\nBroken pipe");
    EXPECT_STREQ(EAssertionFailed().what(), "Assertion failure");
}

// One call of the hand-off. Size is kept beside Data because the two differ for a failure, whose
// size also counts the closing null.
struct THanded {
    THandoffKind Kind;
    std::string Data;
    std::size_t Size;
};

// Runs ReaderLoop over scripted read results (bytes, 0 for the end, negative errno).
std::vector<THanded> RunReader(std::vector<std::variant<std::string, long>> Reads, int& ReadCount,
                               bool Accept = true) {
    std::vector<THanded> handed;
    ReadCount = 0;
    ReaderLoop(
        [&](char* Buffer, std::size_t Capacity) -> long {
            // Each read is offered 1025 bytes, which is also the longest chunk the console tests
            // accept for unsplit output.
            EXPECT_EQ(Capacity, 1025u);
            // Past the end of the script each read fails with EIO, so a loop that reads on too
            // long ends with a failure and a higher ReadCount instead of running for ever.
            const auto next = ReadCount < int(Reads.size()) ? Reads[ReadCount]
                                                            : std::variant<std::string, long>(-EIO);
            ++ReadCount;
            if (const long* result = std::get_if<long>(&next)) return *result;
            const std::string& bytes = std::get<std::string>(next);
            // copy adds no closing null, as with a real read. A scripted string has to fit into
            // Capacity, because its full size is returned.
            bytes.copy(Buffer, Capacity);
            return long(bytes.size());
        },
        hkError,
        [&](THandoffKind Kind, const char* Data, std::size_t Size) {
            // A failure is text with a closing null and is read as such. A chunk has none, so its
            // length comes from Size.
            handed.push_back(
                {Kind, Kind == hkFailure ? std::string(Data) : std::string(Data, Size), Size});
            // The same answer for every call; false stands for an owner that takes nothing more.
            return Accept;
        });
    return handed;
}

// Three reads but two hand-offs: the 0 that marks the end is not passed on.
TEST(ReaderLoopTest, HandsChunksOverUntilTheEnd) {
    int reads = 0;
    const auto handed = RunReader({std::string("ab"), std::string("c"), 0L}, reads);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].Kind, hkError);
    EXPECT_EQ(handed[0].Data, "ab");
    EXPECT_EQ(handed[1].Data, "c");
    EXPECT_EQ(reads, 3);
}

// The second EIO in the script must stay unread, hence two reads for three entries.
TEST(ReaderLoopTest, AFailingReadIsReportedOnceAndEndsTheReader) {
    int reads = 0;
    const auto handed = RunReader({std::string("x"), -long(EIO), -long(EIO)}, reads);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].Kind, hkFailure);
    EXPECT_EQ(handed[1].Data, "System Error.  Code: 5.\r\nInput/output error");
    EXPECT_EQ(handed[1].Size, handed[1].Data.size() + 1);
    EXPECT_EQ(reads, 2);
}

// A refusal ends the loop before the next read, so "b" is not fetched.
TEST(ReaderLoopTest, StopsWhenTheHandOffIsRefused) {
    int reads = 0;
    const auto handed = RunReader({std::string("a"), std::string("b")}, reads, false);
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(reads, 1);
}

// A reader whose window's budget is spent drops what its pipe holds, up to the limit, while
// dropping is allowed (between moves); otherwise it leaves it all to be read later. Within
// the budget it touches nothing.
TEST(ReadBudgetTest, DropsWhatExceedsTheBudgetOnlyWhenAllowed) {
    // 512 KiB. It must not be less than ReadDropLimit, since the last check subtracts that limit
    // in unsigned arithmetic.
    constexpr std::size_t flood = 512u << 10;
    for (const bool allowed : {true, false}) {
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
        // A Linux pipe normally holds 64 KiB, so it has to be enlarged before the whole flood can
        // be written with nobody reading. The call returns the size really set.
        ASSERT_GE(::fcntl(pipe[1], F_SETPIPE_SZ, int(flood)), int(flood));
        const std::string bytes(flood, 'x');
        std::size_t written = 0;
        ASSERT_EQ(WriteSome(pipe[1], bytes.data(), bytes.size(), written), 0);
        ASSERT_EQ(written, flood);
        // FIONREAD tells how many bytes are unread without taking them, so measuring does not
        // disturb what is measured.
        const auto waiting = [&] {
            int count = 0;
            ::ioctl(pipe[0], FIONREAD, &count);
            return std::size_t(count);
        };
        TConsoleRun run;
        run.DropAllowed = allowed;
        TReadBudget budget;
        budget.Pace(run, pipe[0]);
        // One byte short of the budget: the next Pace must still leave the pipe alone.
        budget.Spend(long(ReadWindowBudget - 1));
        budget.Pace(run, pipe[0]);
        EXPECT_EQ(waiting(), flood) << "dropped within the budget, " << allowed;
        // The budget is now reached exactly, and that already counts as spent.
        budget.Spend(1);
        budget.Pace(run, pipe[0]);
        // One Pace drops no more than ReadDropLimit even when dropping is allowed; the remainder
        // stays in the pipe.
        EXPECT_EQ(waiting(), allowed ? flood - ReadDropLimit : flood) << allowed;
        ::close(pipe[0]);
        ::close(pipe[1]);
    }
}

} // namespace
