// SPDX-License-Identifier: GPL-3.0-or-later
// Reading all of a descriptor or a file, up to a limit: the bridge's settings file, the
// engine's files kept to be put back, and the files of /proc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "ProcessProbe.h"
#include "WholeFile.h"

namespace {

// A file of its own in the temporary folder, removed at the end.
class TScratchFile {
  public:
    explicit TScratchFile(const std::string& Bytes) {
        char name[] = "/tmp/whole-file-XXXXXX";
        const int descriptor = ::mkstemp(name);
        EXPECT_GE(descriptor, 0);
        FPath = name;
        EXPECT_EQ(::write(descriptor, Bytes.data(), Bytes.size()), ssize_t(Bytes.size()));
        ::close(descriptor);
    }
    ~TScratchFile() { std::remove(FPath.c_str()); }
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;
    const std::string& Path() const { return FPath; }

  private:
    std::string FPath;
};

struct TLimitCase {
    const char* Name;
    std::size_t Size;
    std::size_t Before;
    std::size_t Limit;
};

void PrintTo(const TLimitCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ReadWholeTest : public ::testing::TestWithParam<TLimitCase> {};

// What was in Text stays first; the file follows, cut where Text reaches the limit.
TEST_P(ReadWholeTest, AppendsTheFileUpToTheLimit) {
    const TLimitCase& test = GetParam();
    const std::string bytes = Pattern(test.Size);
    const TScratchFile file(bytes);
    const std::string before(test.Before, '#');
    std::string text = before;
    ASSERT_TRUE(ReadWholeFile(file.Path(), text, test.Limit));
    const std::size_t kept = test.Limit > test.Before ? test.Limit - test.Before : 0;
    EXPECT_EQ(text, before + bytes.substr(0, kept));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadWholeTest,
                         ::testing::Values(TLimitCase{"Empty", 0, 0, NoReadLimit},
                                           TLimitCase{"SmallWhole", 10, 0, NoReadLimit},
                                           TLimitCase{"ManyChunksWhole", 200000, 0, NoReadLimit},
                                           TLimitCase{"AppendedAfterText", 70000, 5, NoReadLimit},
                                           TLimitCase{"CutAtTheLimit", 100, 0, 40},
                                           TLimitCase{"ExactlyTheLimit", 100, 0, 100},
                                           TLimitCase{"OneUnderTheLimit", 99, 0, 100},
                                           TLimitCase{"CutAcrossChunks", 200000, 0, 65537},
                                           TLimitCase{"LimitCountsTextBefore", 100, 30, 50},
                                           TLimitCase{"TextAlreadyAtTheLimit", 100, 50, 50},
                                           TLimitCase{"ZeroLimit", 100, 0, 0}),
                         [](const ::testing::TestParamInfo<TLimitCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// A descriptor is read from where it stands, to its end.
TEST(ReadWhole, ReadsADescriptorFromItsPosition) {
    const TScratchFile file("header:body");
    const int descriptor = ::open(file.Path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::lseek(descriptor, 7, SEEK_SET), 7);
    std::string text;
    EXPECT_TRUE(ReadWhole(descriptor, text));
    EXPECT_EQ(text, "body");
    ::close(descriptor);
}

// Failures are a false with errno telling why; what Text held stays.
TEST(ReadWhole, FailuresLeaveErrnoTelling) {
    std::string text = "kept";
    errno = 0;
    EXPECT_FALSE(ReadWholeFile("/nonexistent/whole-file", text));
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_FALSE(ReadWholeFile("/tmp", text));
    EXPECT_EQ(errno, EISDIR);
    errno = 0;
    EXPECT_FALSE(ReadWhole(-1, text));
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(text, "kept");
}

// A pipe's writer may pause: the read goes on to the end of input, not to the first pause.
TEST(ReadWhole, ReadsAPipeToItsEnd) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string bytes = Pattern(100000);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(pipeEnds[0]);
        for (std::size_t at = 0; at < bytes.size(); at += 30000) {
            const std::size_t size = std::min<std::size_t>(30000, bytes.size() - at);
            if (::write(pipeEnds[1], bytes.data() + at, size) != ssize_t(size)) ::_exit(1);
            ::usleep(1000);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    EXPECT_TRUE(ReadWhole(pipeEnds[0], text));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_EQ(text, bytes);
}

} // namespace
