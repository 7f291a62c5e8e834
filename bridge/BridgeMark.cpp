// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeMark.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "PrintableText.h"
#include "ProcFile.h"

namespace {

// The process id Text names; nothing for anything but a positive number.
std::optional<pid_t> ParsePid(std::string_view Text) {
    long value = 0;
    const auto [end, failure] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    if (failure != std::errc() || end != Text.data() + Text.size() || value <= 0) return {};
    return pid_t(value);
}

// The parent of process Pid; 0 when it cannot be read.
pid_t ParentOf(pid_t Pid) {
    std::string text;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/stat", text)) return 0;
    // The command name may hold blanks and brackets: the fields go on after the last ')'.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 1));
    char state = '?';
    long parent = 0;
    return fields >> state >> parent ? pid_t(parent) : 0;
}

// True when the file process Pid runs is this program's, or is named crafty.
bool RunsABridge(pid_t Pid) {
    const std::string folder = "/proc/" + std::to_string(Pid);
    struct stat self {
    }, other{};
    if (stat("/proc/self/exe", &self) == 0 && stat((folder + "/exe").c_str(), &other) == 0 &&
        self.st_dev == other.st_dev && self.st_ino == other.st_ino)
        return true;
    std::string name;
    return ReadProcFile(folder + "/comm", name) && name == "crafty\n";
}

// True when this process lives in a pid namespace inside another one.
bool InNestedPidSpace() {
    std::string status;
    if (!ReadProcFile("/proc/self/status", status)) return false;
    const std::size_t at = status.find("\nNSpid:");
    if (at == std::string::npos) return false;
    std::istringstream ids(status.substr(at + 7, status.find('\n', at + 1) - at - 7));
    int count = 0;
    for (long id; ids >> id;) ++count;
    return count > 1;
}

} // namespace

bool NamesOuterBridge(std::string_view Mark, std::string_view SpawnedBy,
                      const TMarkedProcess& Process, bool NestedPidSpace) {
    const auto pid = ParsePid(Mark);
    if (!pid) return false;
    bool spawner = false;
    for (std::size_t at = 0; at <= SpawnedBy.size() && !spawner;) {
        const std::size_t colon = std::min(SpawnedBy.find(':', at), SpawnedBy.size());
        spawner = ParsePid(SpawnedBy.substr(at, colon - at)) == pid;
        at = colon + 1;
    }
    if (!spawner) return false;
    if (!Process.Visible) return NestedPidSpace;
    return Process.Ancestor && Process.Bridge;
}

std::optional<std::string> OuterBridge() {
    const char* mark = std::getenv(BridgeMark);
    if (mark == nullptr || *mark == '\0') return {};
    TMarkedProcess process;
    if (const auto pid = ParsePid(mark)) {
        process.Visible = kill(*pid, 0) == 0 || errno == EPERM;
        for (pid_t at = getppid(); at > 0 && !process.Ancestor; at = ParentOf(at))
            process.Ancestor = at == *pid;
        process.Bridge = process.Visible && RunsABridge(*pid);
    }
    // No program but the bridge notes who started whom: the mark names its spawner itself.
    if (!NamesOuterBridge(mark, mark, process, InNestedPidSpace())) return {};
    return std::string(mark);
}

std::string OuterBridgeText(const std::string& Mark) {
    return "this bridge was started as the chess engine of another bridge (process " +
           PrintableText(Mark, 20) +
           "): the engine named in CHESSTERVIX_ENGINE, CHESS_UCI_ENGINE or engine.conf "
           "leads back to the bridge; name a chess engine such as stockfish instead";
}

void MarkAsBridge() {
    setenv(BridgeMark, std::to_string(getpid()).c_str(), 1);
}
