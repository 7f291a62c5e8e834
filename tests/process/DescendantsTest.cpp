// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "Descendants.h"
#include "ProcessProbe.h"

namespace {

using namespace std::chrono_literals;

// True once Pid carries the mark of this process, polling for up to two seconds: while it
// execs, a process's environment reads empty for a moment.
bool MarkedSoon(pid_t Pid) {
    for (int Round = 0; Round < 200; ++Round) {
        if (MarkedAsOurs(Pid)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Runs Body in a forked process of its own, so that becoming a subreaper and adopting
// orphans touch nothing of the test program; Body's result is the exit status.
int InOwnProcess(int (*Body)()) {
    const pid_t Pid = ::fork();
    if (Pid == 0) ::_exit(Body());
    int Status = 0;
    ::waitpid(Pid, &Status, 0);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 100;
}

// A daemon that a spawned child leaves behind (a new session, its parent gone): it is
// re-parented to the subreaper and ended with the other marked children. 0 on success.
int DaemonIsAdoptedAndEnded() {
    if (!BecomeSubreaper()) return 1;
    TChildPipes Pipes;
    const pid_t Shell = SpawnChild({"sh", "-c", "setsid -f sh -c 'echo $$; exec sleep 60'"},
                                   TChildOptions{"", false}, Pipes);
    const pid_t Daemon = pid_t(std::atol(ReadLine(Pipes.Output).c_str()));
    if (Daemon <= 0 || ReapChild(Shell) != 0) return 2;
    if (!Alive(Daemon) || !MarkedSoon(Daemon)) return 3;
    if (EndMarkedChildren(2s) < 1) return 4;
    return Alive(Daemon) ? 5 : 0;
}

// A daemon that drops the mark from its environment before it is adopted is left alone by
// EndMarkedChildren and ended by EndAllChildren. 0 on success.
int UnmarkedDaemonIsEndedWithAllChildren() {
    if (!BecomeSubreaper()) return 1;
    TChildPipes Pipes;
    const pid_t Shell = SpawnChild(
        {"sh", "-c", "setsid -f env -u CHESSTERVIX_SPAWNED_BY sh -c 'echo $$; exec sleep 60'"},
        TChildOptions{"", false}, Pipes);
    const pid_t Daemon = pid_t(std::atol(ReadLine(Pipes.Output).c_str()));
    if (Daemon <= 0 || ReapChild(Shell) != 0) return 2;
    if (!Alive(Daemon) || MarkedAsOurs(Daemon)) return 3;
    EndMarkedChildren(200ms);
    if (!Alive(Daemon)) return 4;
    if (EndAllChildren(2s) < 1) return 5;
    return Alive(Daemon) ? 6 : 0;
}

// A grandchild in a session of its own, whose parent is still there, is neither a child of
// this process nor in its child's group: EndMarkedDescendants finds it by its mark. 0 on
// success.
int GrandchildIsFoundByItsMark() {
    TChildPipes Pipes;
    const pid_t Shell = SpawnChild({"sh", "-c", "setsid sleep 60 & echo $!; wait"},
                                   TChildOptions{"", false}, Pipes);
    const pid_t Grandchild = pid_t(std::atol(ReadLine(Pipes.Output).c_str()));
    if (Grandchild <= 0 || !Alive(Grandchild)) return 1;
    if (!MarkedSoon(Grandchild) || MarkedAsDescendantOf(Grandchild, 1)) return 2;
    if (EndMarkedDescendants(::getpid(), 2s) < 2) return 3;
    ReapChild(Shell);
    for (int Round = 0; Round < 200 && Alive(Grandchild); ++Round)
        std::this_thread::sleep_for(10ms);
    return Alive(Grandchild) ? 4 : 0;
}

// A child started without SpawnChild carries no mark and survives. 0 on success.
int UnmarkedChildIsLeftAlone() {
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::pause();
        ::_exit(0);
    }
    const bool Marked = MarkedAsOurs(Child);
    EndMarkedChildren(200ms);
    const bool Survived = Alive(Child);
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
    return Marked ? 1 : Survived ? 0 : 2;
}

TEST(Descendants, MarkValueAppendsThisProgramsId) {
    const std::string Own = std::to_string(::getpid());
    EXPECT_EQ(DescendantMarkValue(""), Own);
    EXPECT_EQ(DescendantMarkValue("12:34"), "12:34:" + Own);
}

TEST(Descendants, SpawnedChildCarriesTheMarkAndItsDaemonIsEnded) {
    EXPECT_EQ(InOwnProcess(DaemonIsAdoptedAndEnded), 0);
}

TEST(Descendants, ADaemonWithoutTheMarkIsEndedWithAllChildren) {
    EXPECT_EQ(InOwnProcess(UnmarkedDaemonIsEndedWithAllChildren), 0);
}

TEST(Descendants, AGrandchildIsFoundByItsMarkWhereverItStands) {
    EXPECT_EQ(InOwnProcess(GrandchildIsFoundByItsMark), 0);
}

TEST(Descendants, ChildWithoutTheMarkIsLeftAlone) {
    EXPECT_EQ(InOwnProcess(UnmarkedChildIsLeftAlone), 0);
}

} // namespace
