// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the processes a test started, by a marker in their environment or command line, not
// by name, and by their ids outside the sandbox they run in.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// A marker "CHESSTERVIX_TEST_MARK=<unique value>" set in this program's environment for the
// guard's lifetime: every process started meanwhile, and everything they start, inherits it;
// a test's script passes the value as an argument to a process that drops its environment.
class TProcessMarker {
  public:
    TProcessMarker();
    // Kills whatever still carries the marker, then restores the environment.
    ~TProcessMarker();
    TProcessMarker(const TProcessMarker&) = delete;
    TProcessMarker& operator=(const TProcessMarker&) = delete;

    // The environment entry, NAME=VALUE.
    const std::string& Entry() const { return FEntry; }
    // The live (not zombie) processes other than this one that carry the marker.
    std::vector<pid_t> Marked() const;
    // True once no process carries the marker, polling for at most Timeout.
    bool NoneLeftWithin(std::chrono::milliseconds Timeout) const;

  private:
    std::string FEntry;
    std::string FPrevious;
    bool FHadPrevious = false;
};

// True when process Pid has ended: it is gone, or a zombie its parent has not reaped yet.
bool ProcessEnded(pid_t Pid);

// The live (not zombie) processes other than this one whose environment holds Entry exactly,
// or whose command line holds the value of Entry (after its '=') as a whole argument: a
// process can drop its environment, but a test's script can still name it so.
std::vector<pid_t> ProcessesWithEntry(const std::string& Entry);

// The live (not zombie) processes whose command line holds Word as a whole argument.
std::vector<pid_t> ProcessesNamedBy(const std::string& Word);

// The id seen from here of the process that Pid names: Pid itself for this process or a
// descendant outside any sandbox; when Pid is the id a process has inside a sandbox (its own
// PID namespace) started by this process or a descendant, the process's id outside (in the
// sandbox started last, where several number their processes alike). Once
// translated, the same Pid keeps its translation after the process has ended, so that the
// test can tell it is gone; 0 for any other (a process that has ended untranslated).
pid_t HostPid(pid_t Pid);

// The zombie children of process Parent.
std::vector<pid_t> ZombieChildren(pid_t Parent);

// A folder of links to every program of the folders of PATH but Program, to be PATH for a
// program that must not find Program; removed with its links.
class TPathWithout {
  public:
    explicit TPathWithout(const std::string& Program);
    ~TPathWithout();
    TPathWithout(const TPathWithout&) = delete;
    TPathWithout& operator=(const TPathWithout&) = delete;
    const std::string& Path() const { return FPath; }

  private:
    std::string FPath;
};

// Copies the build's program Program into Folder under its own name, runnable by every user,
// and returns the copy's path: an engine's sandbox shows it its own folder, but not a build
// folder that lies under the private /tmp or /run.
std::string ProgramCopy(const std::string& Program, const std::string& Folder);
