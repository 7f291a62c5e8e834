// SPDX-License-Identifier: GPL-3.0-or-later
// The sandbox every engine runs in: bubblewrap, with a PID namespace of its own that the
// kernel ends whole, no network, and nothing writable outside the engine's folder.
#pragma once

#include <string>
#include <vector>

// Whether engines can run in the sandbox, and why not.
struct TSandboxStatus {
    enum class TLack {
        None,         // the sandbox works
        NotInstalled, // no bwrap on PATH
        Refused       // bwrap is there, but the system refuses it (user namespaces, say)
    };
    TLack Lack = TLack::NotInstalled;
    // The bwrap program found on PATH; empty when there is none.
    std::string Program;
    // bwrap's own words when it refused, on one line, or "timed out" when it did not end
    // within two seconds (it is then killed); empty otherwise.
    std::string Detail;
    // The home folder whose writes go to a private layer that ends with the sandbox; empty
    // where there is none or the system cannot layer it (the home folder is then read-only).
    std::string Home;

    bool Available() const { return Lack == TLack::None; }
};

// Tries the sandbox once with the bwrap found in SearchPath (colon-separated folders), a
// home folder layer over Home (none when empty or not a folder) and the program True (one
// that does nothing and succeeds); takes some milliseconds, and about two seconds at most
// (a bwrap that does not end by then is killed with its process group, a refusal).
TSandboxStatus ProbeSandbox(const std::string& SearchPath, const std::string& Home,
                            const std::string& True = "true");

// The sandbox of this program's engines, as ProbeSandbox finds it with PATH and HOME at the
// first call; the later calls return the same, at once. Thread-safe.
const TSandboxStatus& EngineSandbox();

// The command line that runs Argv (its program a path, as exec takes it, relative ones from
// Folder) in the sandbox Status describes (Status.Available()), with Folder (absolute) as its
// working folder and its one writable folder besides a private /tmp and /run. The program's
// file stays visible where a private folder would hide it. With ShiftedStreams, the
// program's standard streams are expected on descriptors 3, 4 and 5 and are put in their
// places inside the sandbox just before the program starts, with this program's environment
// as it is, so that none of the sandbox's own processes holds them.
std::vector<std::string> SandboxedCommand(const TSandboxStatus& Status,
                                          const std::vector<std::string>& Argv,
                                          const std::string& Folder, bool ShiftedStreams = false);
