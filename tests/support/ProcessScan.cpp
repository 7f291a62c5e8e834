// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessScan.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "ProcFile.h"

namespace {

// Reads /proc afresh on each query to find the processes a test started and to tell whether they
// have ended. A marker guard puts a unique entry into this program's environment; the scans then
// match that entry in other processes' environments, or its value among their arguments, and the
// guard's destructor kills what they find. Ids from inside a sandbox are translated through the
// namespace ids in /proc, narrowed to descendants of this process, and remembered in a table
// shared by all callers. A process can vanish between two reads, so a failed read counts as no
// match or as ended.
const char MarkerName[] = "CHESSTERVIX_TEST_MARK";

// The ids of the processes in /proc.
std::vector<pid_t> AllProcesses() {
    std::vector<pid_t> found;
    DIR* folder = ::opendir("/proc");
    if (folder == nullptr) return found;
    while (const dirent* item = ::readdir(folder)) {
        char* end = nullptr;
        const long pid = std::strtol(item->d_name, &end, 10);
        // Only names that are digits to the end count: "123" is kept, while "self" is dropped.
        if (end != item->d_name && *end == '\0') found.push_back(pid_t(pid));
    }
    ::closedir(folder);
    return found;
}

// The state letter and the parent of Pid; false when it is gone.
bool ReadState(pid_t Pid, char& State, pid_t& Parent) {
    std::string text;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/stat", text)) return false;
    // The command name stands in parentheses and may itself hold ")" or spaces, so the fields are
    // counted from the last one: "7 (a) Z b) S 1" gives state S and parent 1, not state Z.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(text.substr(close + 1));
    long id = 0;
    if (!(fields >> State >> id)) return false;
    Parent = pid_t(id);
    return true;
}

// When Pid started, in clock ticks after the system's start; 0 when it is gone.
unsigned long long StartTime(pid_t Pid) {
    std::string text;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/stat", text)) return 0;
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    // The text now starts at the state, field 3, so skipping 19 fields (3 to 21) leaves field 22
    // next.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // The start time is the 22nd field, the 20th after the command name.
    for (int i = 0; i < 19 && (fields >> field); ++i) {
    }
    unsigned long long start = 0;
    fields >> start;
    return start;
}

// The ids of Pid in its PID namespace and in every namespace above it, innermost last.
std::vector<pid_t> NamespaceIds(pid_t Pid) {
    std::string text;
    std::vector<pid_t> ids;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/status", text)) return ids;
    const std::size_t at = text.find("\nNSpid:");
    if (at == std::string::npos) return ids;
    // The 7 is the length of "\nNSpid:", and the line ends at the next newline: "NSpid: 4021 7"
    // gives {4021, 7}, the id seen from here first and the sandbox's own last.
    std::istringstream line(text.substr(at + 7, text.find('\n', at + 1) - at - 7));
    for (long id; line >> id;) ids.push_back(pid_t(id));
    return ids;
}

// True when Pid is this process or descends from it.
bool DescendsFromUs(pid_t Pid) {
    const pid_t self = ::getpid();
    if (Pid == self) return true;
    // Climbs from parent to parent until it meets this process, reaches process 1 or has taken 64
    // steps. An orphan adopted by a process outside this one's tree no longer counts as a
    // descendant.
    for (int depth = 0; depth < 64 && Pid > 1; ++depth) {
        char state = '?';
        pid_t parent = 0;
        if (!ReadState(Pid, state, parent)) return false;
        if (parent == self) return true;
        Pid = parent;
    }
    return false;
}

// True when the command line of Pid holds Word as a whole argument.
bool NamedBy(pid_t Pid, const std::string& Word) {
    std::string line;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/cmdline", line)) return false;
    std::istringstream items(line);
    // Arguments are separated by zero bytes, so Word must equal a whole one: "12-1" does not match
    // "12-10".
    for (std::string item; std::getline(items, item, '\0');)
        if (item == Word) return true;
    return false;
}

// True when the environment of Pid holds Entry exactly.
bool Carries(pid_t Pid, const std::string& Entry) {
    std::string environment;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/environ", environment)) return false;
    std::istringstream file(environment);
    for (std::string item; std::getline(file, item, '\0');)
        if (item == Entry) return true;
    return false;
}

} // namespace

bool ProcessEnded(pid_t Pid) {
    char state = '?';
    pid_t parent = 0;
    // An unreadable stat counts as ended, which also covers ids such as 0 and -1 that have no
    // folder in /proc.
    return !ReadState(Pid, state, parent) || state == 'Z';
}

std::vector<pid_t> ProcessesWithEntry(const std::string& Entry) {
    std::vector<pid_t> found;
    const pid_t self = ::getpid();
    // Without a '=' find gives npos, and npos + 1 wraps to 0, so the whole Entry is the value.
    const std::string value = Entry.substr(Entry.find('=') + 1);
    for (const pid_t pid : AllProcesses()) {
        if (pid == self || !(Carries(pid, Entry) || NamedBy(pid, value))) continue;
        // Tested last, so that a process that ended during the scan is left out.
        if (!ProcessEnded(pid)) found.push_back(pid);
    }
    return found;
}

std::vector<pid_t> ProcessesNamedBy(const std::string& Word) {
    std::vector<pid_t> found;
    for (const pid_t pid : AllProcesses())
        if (NamedBy(pid, Word) && !ProcessEnded(pid)) found.push_back(pid);
    return found;
}

pid_t HostPid(pid_t Pid) {
    // Guard protects only Known; the /proc scan runs without the lock.
    static std::mutex Guard;
    static std::map<pid_t, pid_t> Known;
    if (Pid <= 0) return Pid;
    // Sandboxes number their processes alike: the one started last is taken.
    pid_t newest = 0;
    unsigned long long newestStart = 0;
    for (const pid_t candidate : AllProcesses()) {
        const std::vector<pid_t> ids = NamespaceIds(candidate);
        // A single id means the process is in no nested namespace, so it cannot be a translation;
        // the last id is the one its sandbox gave it.
        if (ids.size() < 2 || ids.back() != Pid || !DescendsFromUs(candidate)) continue;
        const unsigned long long start = StartTime(candidate);
        // With equal start ticks the later candidate in the scan wins.
        if (newest == 0 || start >= newestStart) {
            newest = ids.front();
            newestStart = start;
        }
    }
    if (newest > 0) {
        const std::lock_guard<std::mutex> lock(Guard);
        // A live match replaces an older translation, so an id used again in a new sandbox points
        // to the new process.
        return Known[Pid] = newest;
    }
    // Reached only when no sandboxed process answers to Pid: an ordinary descendant keeps its id,
    // and the table is asked last, for a process that has ended.
    if (NamespaceIds(Pid).size() == 1 && DescendsFromUs(Pid)) return Pid;
    const std::lock_guard<std::mutex> lock(Guard);
    const auto found = Known.find(Pid);
    return found != Known.end() ? found->second : 0;
}

std::vector<pid_t> ZombieChildren(pid_t Parent) {
    std::vector<pid_t> found;
    for (const pid_t pid : AllProcesses()) {
        char state = '?';
        pid_t of = 0;
        if (ReadState(pid, state, of) && state == 'Z' && of == Parent) found.push_back(pid);
    }
    return found;
}

TPathWithout::TPathWithout(const std::string& Program) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "path-without-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
    FPath = ::mkdtemp(pattern.data());
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::error_code error;
        // With the error code given, a PATH folder that is missing or cannot be opened yields no
        // items instead of throwing.
        for (const auto& item : fs::directory_iterator(folder, error)) {
            const std::string name = item.path().filename().string();
            if (name == Program || item.is_directory(error)) continue;
            // When two folders hold the same name, the second link fails and the error is ignored,
            // so the first one stays, as in a search of PATH.
            fs::create_symlink(item.path(), fs::path(FPath) / name, error);
        }
    }
}

TPathWithout::~TPathWithout() {
    std::error_code ignored;
    // remove_all deletes the links themselves, not the programs they point to.
    std::filesystem::remove_all(FPath, ignored);
}

TProcessMarker::TProcessMarker() {
    static std::atomic<int> Count{0};
    // The process id separates test programs running at once, and the count separates guards
    // within one program: 4021-1, then 4021-2.
    const std::string value = std::to_string(::getpid()) + "-" + std::to_string(++Count);
    FEntry = std::string(MarkerName) + "=" + value;
    // The old value is copied before setenv replaces it, so nested guards restore each other when
    // destroyed in reverse order.
    if (const char* previous = std::getenv(MarkerName)) {
        FHadPrevious = true;
        FPrevious = previous;
    }
    ::setenv(MarkerName, value.c_str(), 1);
}

TProcessMarker::~TProcessMarker() {
    // Marked reads FEntry, not the current environment, and leaves this process out, so the
    // program does not kill itself.
    for (const pid_t pid : Marked()) ::kill(pid, SIGKILL);
    if (FHadPrevious)
        ::setenv(MarkerName, FPrevious.c_str(), 1);
    else
        ::unsetenv(MarkerName);
}

std::vector<pid_t> TProcessMarker::Marked() const {
    return ProcessesWithEntry(FEntry);
}

bool TProcessMarker::NoneLeftWithin(std::chrono::milliseconds Timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    // The scan comes before the deadline test, so even a Timeout of 0 looks once.
    while (!Marked().empty()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string ProgramCopy(const std::string& Program, const std::string& Folder) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(Folder) / fs::path(Program).filename();
    fs::copy_file(Program, copy, fs::copy_options::overwrite_existing);
    // These replace the copied permissions and add up to 0755, whatever the source had.
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return copy.string();
}
