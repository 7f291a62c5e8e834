// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping track of everything the programs this program starts may start in turn.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

// The environment variable that SpawnChild sets in every child: the ids of the spawning
// programs, outermost first, separated by ':'. Descendants inherit it, so that a process
// that has left its parent can still be told to be one of ours.
inline constexpr char DescendantMark[] = "CHESSTERVIX_SPAWNED_BY";

// The value of DescendantMark for a child of this process: Inherited (this program's own
// value, or empty) with this program's id appended.
std::string DescendantMarkValue(const std::string& Inherited);

// Makes this process the reaper of its orphaned descendants (PR_SET_CHILD_SUBREAPER), so
// that a program that leaves its parent (a double fork, setsid) is re-parented here
// rather than to init. False when the system refuses.
bool BecomeSubreaper();

// True when the environment of process Pid marks it as a descendant of this process.
bool MarkedAsOurs(pid_t Pid);

// True when the environment of process Pid marks it as a descendant of process Ancestor.
bool MarkedAsDescendantOf(pid_t Pid, pid_t Ancestor);

// Kills every child of this process that carries this program's mark (with its process
// group) and reaps it, until no marked child is left or Timeout has passed; descendants
// re-parented here meanwhile are ended too. Children without the mark (a browser opened
// for the user) are left alone. Returns how many processes were killed.
int EndMarkedChildren(std::chrono::milliseconds Timeout);

// As EndMarkedChildren, for every child, marked or not: for a program whose children are
// all its engine's, so that an orphan that has dropped the mark from its environment is
// ended too.
int EndAllChildren(std::chrono::milliseconds Timeout);

// Kills every process (wherever it stands in the process tree) that carries the mark of
// process Ancestor, with its process group, until none is left or Timeout has passed; what
// ends among this process's children is reaped. Returns how many processes were killed.
int EndMarkedDescendants(pid_t Ancestor, std::chrono::milliseconds Timeout);
