// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "ProcessScan.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CraftyThinker.h"

namespace fs = std::filesystem;

// Gives the engine tests their files, waiting and process checks. A test builds its tree in a
// TTempFolder with WriteFile, and what a child process leaves there is read back through ReadFile,
// on which ReadPid rests. PumpUntil and WaitUntil share one polling loop and differ only in
// whether Qt events are handled between looks, so a condition that depends on timers or queued
// calls needs PumpUntil. TProcessStop also depends on a running event loop, since its timer does
// the stopping.
TTempFolder::TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "chess-engine-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // Resolves symbolic links in the temporary folder's own path, so that texts built from Path
    // match paths the system reports.
    FPath = fs::canonical(pattern).string();
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(FPath, ignored);
}

void WriteFile(const std::string& Path, const std::string& Text, bool Executable) {
    fs::create_directories(fs::path(Path).parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // the permissions change.
    std::ofstream(Path, std::ios::binary) << Text;
    if (Executable) fs::permissions(Path, fs::perms::owner_exec, fs::perm_options::add);
}

std::string ReadFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& Path) {
    return fs::exists(Path);
}

// A final LF adds no empty line: "a\n\nb\n" gives a, an empty line and b. A CR before the LF is
// kept.
std::vector<std::string> SplitAtLf(const std::string& Text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(Text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

namespace {

// Polls Done() every few milliseconds, running Step in between, for up to 20 s.
bool Poll(const std::function<bool()>& Done, const std::function<void()>& Step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Done()) {
        // Looked at only after Done has failed, so Done is asked at least once; a Step that blocks
        // is not cut short.
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

bool PumpUntil(const std::function<bool()>& Done) {
    return Poll(Done, [] { QCoreApplication::processEvents(); });
}

bool WaitUntil(const std::function<bool()>& Done) {
    return Poll(Done, [] {});
}

int OpenFileCount() {
    int count = 0;
    // The count includes the descriptor this iteration itself opens, so compare it with another
    // call's result, not with a fixed number.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

pid_t ReadPid(const std::string& Path) {
    return HostPid(pid_t(std::atoi(ReadFile(Path).c_str())));
}

bool ProcessExists(pid_t Pid) {
    // Signal 0 only checks that the process can be signalled, and EPERM means it exists under
    // another user. Zero and negative ids would address process groups.
    return Pid > 0 && (::kill(Pid, 0) == 0 || errno == EPERM);
}

bool ProcessRunning(pid_t Pid) {
    return ProcessExists(Pid) && !ProcessEnded(Pid);
}

TChessMove Coordinates(const std::string& Text) {
    // e2e4 becomes 4, 1, 4, 3, with files and ranks counted from 0. Text needs at least four
    // characters.
    return TChessMove{Text[0] - 'a', Text[1] - '1', Text[2] - 'a', Text[3] - '1', 0};
}

void ExpectEngineError(const std::function<void()>& Action, const std::string& Part) {
    try {
        Action();
        ADD_FAILURE() << "no engine error; expected one with " << Part;
    } catch (const EEngineError& error) {
        EXPECT_NE(std::string(error.what()).find(Part), std::string::npos) << error.what();
    }
}

TProcessStop::TProcessStop(std::chrono::milliseconds Stopped, std::chrono::milliseconds After)
    : FTimer(std::make_unique<QTimer>()) {
    FTimer->setSingleShot(true);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this, Stopped] {
        const std::string self = std::to_string(::getpid());
        const std::string seconds = std::to_string(double(Stopped.count()) / 1000.0);
        TChildPipes pipes;
        // Started before the stop, because a stopped process could not continue itself.
        FChild = SpawnChild({"sh", "-c", "sleep " + seconds + "; kill -CONT " + self},
                            TChildOptions{"", false}, pipes);
        CloseDescriptor(pipes.Input);
        CloseDescriptor(pipes.Output);
        // In a group of its own, whose parent's group is another of the same session, the
        // stopped process is never in an orphaned group, which the kernel would hang up.
        ::setpgid(0, 0);
        ::kill(::getpid(), SIGSTOP);
    });
    FTimer->start(After);
}

TProcessStop::~TProcessStop() {
    // FChild is still 0 when the timer never fired, and there is no child to reap.
    if (FChild > 0) ReapChild(FChild);
}
