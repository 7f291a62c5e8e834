// SPDX-License-Identifier: GPL-3.0-or-later
#include "Descendants.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ProcFile.h"

namespace {

// The numbers of the entries of Folder that are numbers (process or thread ids).
std::vector<pid_t> NumberedEntries(const std::string& Folder) {
    std::vector<pid_t> Ids;
    DIR* Entries = ::opendir(Folder.c_str());
    if (Entries == nullptr) return Ids;
    while (const dirent* Entry = ::readdir(Entries)) {
        char* End = nullptr;
        const long Id = std::strtol(Entry->d_name, &End, 10);
        if (End != Entry->d_name && *End == '\0') Ids.push_back(pid_t(Id));
    }
    ::closedir(Entries);
    return Ids;
}

// The state letter and parent of process Pid from /proc; false when it is gone.
bool ReadState(pid_t Pid, char& State, pid_t& Parent) {
    std::string Text;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/stat", Text)) return false;
    // The command name may hold blanks and brackets: the fields go on after the last ')'.
    const std::size_t Close = Text.rfind(')');
    if (Close == std::string::npos) return false;
    std::istringstream Fields(Text.substr(Close + 1));
    long Id = 0;
    if (!(Fields >> State >> Id)) return false;
    Parent = pid_t(Id);
    return true;
}

// The children of this process, from the lists its threads keep; false when the system
// keeps none.
bool ListedChildren(std::vector<pid_t>& Children) {
    bool Listed = false;
    for (const pid_t Thread : NumberedEntries("/proc/self/task")) {
        std::string Text;
        if (!ReadProcFile("/proc/self/task/" + std::to_string(Thread) + "/children", Text))
            continue;
        Listed = true;
        std::istringstream List(Text);
        for (long Child; List >> Child;) Children.push_back(pid_t(Child));
    }
    return Listed;
}

// A live (not zombie) process and its parent.
struct TProcess {
    pid_t Pid = 0;
    pid_t Parent = 0;
};

// The live processes other than this one, read from /proc; only the children of this
// process when ChildrenOnly.
std::vector<TProcess> LiveProcesses(bool ChildrenOnly) {
    const pid_t Self = ::getpid();
    std::vector<pid_t> Candidates;
    const bool Listed = ChildrenOnly && ListedChildren(Candidates);
    if (!Listed) Candidates = NumberedEntries("/proc");
    std::vector<TProcess> Found;
    for (const pid_t Pid : Candidates) {
        char State = '?';
        pid_t Parent = 0;
        if (Pid == Self || !ReadState(Pid, State, Parent) || State == 'Z') continue;
        if (!ChildrenOnly || Parent == Self) Found.push_back({Pid, Parent});
    }
    return Found;
}

// Those of Processes that carry Ancestor's mark, with every process that descends from one
// of them by parentage (a process in the middle of an exec shows no environment for a
// moment, but still has its parent).
std::vector<pid_t> MarkedAmong(const std::vector<TProcess>& Processes, pid_t Ancestor) {
    std::vector<pid_t> Marked;
    std::vector<bool> Taken(Processes.size(), false);
    for (std::size_t i = 0; i < Processes.size(); ++i)
        if (MarkedAsDescendantOf(Processes[i].Pid, Ancestor)) {
            Taken[i] = true;
            Marked.push_back(Processes[i].Pid);
        }
    for (bool Grew = !Marked.empty(); Grew;) {
        Grew = false;
        for (std::size_t i = 0; i < Processes.size(); ++i) {
            if (Taken[i] ||
                std::find(Marked.begin(), Marked.end(), Processes[i].Parent) == Marked.end())
                continue;
            Taken[i] = Grew = true;
            Marked.push_back(Processes[i].Pid);
        }
    }
    return Marked;
}

// Reaps every ended child without waiting.
void ReapEnded() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// The ids of Processes.
std::vector<pid_t> AllOf(const std::vector<TProcess>& Processes) {
    std::vector<pid_t> Ids;
    for (const TProcess& Process : Processes) Ids.push_back(Process.Pid);
    return Ids;
}

// Which processes a sweep ends.
enum class TSweep {
    MarkedChildren, // this process's children that carry the mark
    AllChildren,    // every child of this process
    MarkedAnywhere  // every process that carries the mark, wherever it stands
};

// Kills the processes Sweep names, with their groups, until none is left or Timeout has
// passed, reaping what ends among this process's children.
int EndMarked(pid_t Ancestor, TSweep Sweep, std::chrono::milliseconds Timeout) {
    const auto Deadline = std::chrono::steady_clock::now() + Timeout;
    int Killed = 0;
    // An orphan in the middle of an exec shows no environment for a moment: one empty round
    // is not enough to end the search.
    for (int EmptyRounds = 0;;) {
        ReapEnded();
        const std::vector<TProcess> Live = LiveProcesses(Sweep != TSweep::MarkedAnywhere);
        const std::vector<pid_t> Found =
            Sweep == TSweep::AllChildren ? AllOf(Live) : MarkedAmong(Live, Ancestor);
        for (const pid_t Process : Found) {
            ::kill(-Process, SIGKILL);
            if (::kill(Process, SIGKILL) == 0) ++Killed;
        }
        EmptyRounds = Found.empty() ? EmptyRounds + 1 : 0;
        if (EmptyRounds == 2 || std::chrono::steady_clock::now() >= Deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ReapEnded();
    return Killed;
}

} // namespace

std::string DescendantMarkValue(const std::string& Inherited) {
    const std::string Own = std::to_string(::getpid());
    return Inherited.empty() ? Own : Inherited + ":" + Own;
}

bool BecomeSubreaper() {
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

bool MarkedAsOurs(pid_t Pid) {
    return MarkedAsDescendantOf(Pid, ::getpid());
}

bool MarkedAsDescendantOf(pid_t Pid, pid_t Ancestor) {
    std::string Environment;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/environ", Environment)) return false;
    std::istringstream File(Environment);
    const std::string Prefix = std::string(DescendantMark) + "=";
    const std::string Self = std::to_string(Ancestor);
    for (std::string Entry; std::getline(File, Entry, '\0');) {
        if (Entry.compare(0, Prefix.size(), Prefix) != 0) continue;
        std::istringstream Ids(Entry.substr(Prefix.size()));
        for (std::string Id; std::getline(Ids, Id, ':');)
            if (Id == Self) return true;
    }
    return false;
}

int EndMarkedChildren(std::chrono::milliseconds Timeout) {
    return EndMarked(::getpid(), TSweep::MarkedChildren, Timeout);
}

int EndAllChildren(std::chrono::milliseconds Timeout) {
    return EndMarked(::getpid(), TSweep::AllChildren, Timeout);
}

int EndMarkedDescendants(pid_t Ancestor, std::chrono::milliseconds Timeout) {
    return EndMarked(Ancestor, TSweep::MarkedAnywhere, Timeout);
}
