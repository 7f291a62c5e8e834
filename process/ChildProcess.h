// SPDX-License-Identifier: GPL-3.0-or-later
// A child program on pipes, in a process group of its own (in the engines' sandbox when asked),
// that never outlives this program.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// The parent's ends of the child's standard streams; -1 where the stream is not piped.
struct TChildPipes {
    int Input = -1;
    int Output = -1;
    int Error = -1;
};

// How a child starts.
struct TChildOptions {
    // The child's working folder; empty: this program's current folder.
    std::string Folder;
    // Pipe the child's standard error; otherwise it shares this program's.
    bool PipeError = true;
    // Run the child in the engines' sandbox (Sandbox.h) where the system has it, with the
    // folder as its one writable folder; otherwise, and where there is none, as it is.
    bool Sandboxed = false;
};

// Starts Argv (program first; a name without '/' is searched on PATH) as the leader of a
// new process group with default signal dispositions and an empty signal mask, its
// standard streams on new close-on-exec pipes (the parent's ends in Pipes) and no other
// descriptor inherited, and this program's environment. The child is killed when the
// calling thread ends, so call this from a thread that lives as long as the child should,
// such as the main thread. A sandboxed child's id is that of its sandbox, which ends with
// everything in it when the program ends or the sandbox is killed.
// Returns the child's id; raises std::system_error with the errno of the failure (for a
// sandboxed child, the errno an exec of a missing or unrunnable program would give).
pid_t SpawnChild(const std::vector<std::string>& Argv, const TChildOptions& Options,
                 TChildPipes& Pipes);

// Writes all of Data to Fd, retrying short writes; a closed reader gives EPIPE, never
// SIGPIPE. Returns 0 or the errno.
int WriteFully(int Fd, const char* Data, std::size_t Size);

// As WriteFully, and for a non-blocking Fd too: Written gets how many bytes went out; a
// full pipe ends the writing with EAGAIN.
int WriteSome(int Fd, const char* Data, std::size_t Size, std::size_t& Written);

// True once Child has ended, waiting at most Timeout; the child is not reaped.
bool WaitForExit(pid_t Child, std::chrono::milliseconds Timeout);

// Kills Child's whole process group and Child itself with SIGKILL; does not reap. A sandbox
// is ended whole first: this returns once nothing in it is left (or two seconds have passed).
void KillProcessGroup(pid_t Child);

// Reaps Child, waiting for its end; 0 or the errno of waitpid.
int ReapChild(pid_t Child);

// Kills what is left of Child's process group (of a sandbox, everything in it, as
// KillProcessGroup does), then reaps Child: until Child is reaped its id, and so its
// group's, cannot be taken by another process. For a child that has ended or is ending; 0
// or the errno of waitpid.
int ReapChildGroup(pid_t Child);

// Closes Fd when it is open and sets it to -1.
void CloseDescriptor(int& Fd);
