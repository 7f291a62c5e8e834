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

const char MarkerName[] = "CHESSTERVIX_TEST_MARK";

// The ids of the processes in /proc.
std::vector<pid_t> AllProcesses() {
    std::vector<pid_t> Found;
    DIR* Folder = ::opendir("/proc");
    if (Folder == nullptr) return Found;
    while (const dirent* Item = ::readdir(Folder)) {
        char* End = nullptr;
        const long Pid = std::strtol(Item->d_name, &End, 10);
        if (End != Item->d_name && *End == '\0') Found.push_back(pid_t(Pid));
    }
    ::closedir(Folder);
    return Found;
}

// The state letter and the parent of Pid; false when it is gone.
bool ReadState(pid_t Pid, char& State, pid_t& Parent) {
    std::string Text;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/stat", Text)) return false;
    const std::size_t Close = Text.rfind(')');
    if (Close == std::string::npos) return false;
    std::istringstream Fields(Text.substr(Close + 1));
    long Id = 0;
    if (!(Fields >> State >> Id)) return false;
    Parent = pid_t(Id);
    return true;
}

// When Pid started, in clock ticks after the system's start; 0 when it is gone.
unsigned long long StartTime(pid_t Pid) {
    std::string Text;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/stat", Text)) return 0;
    const std::size_t Close = Text.rfind(')');
    if (Close == std::string::npos) return 0;
    std::istringstream Fields(Text.substr(Close + 2));
    std::string Field;
    // The start time is the 22nd field, the 20th after the command name.
    for (int i = 0; i < 19 && (Fields >> Field); ++i) {
    }
    unsigned long long Start = 0;
    Fields >> Start;
    return Start;
}

// The ids of Pid in its PID namespace and in every namespace above it, innermost last.
std::vector<pid_t> NamespaceIds(pid_t Pid) {
    std::string Text;
    std::vector<pid_t> Ids;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/status", Text)) return Ids;
    const std::size_t At = Text.find("\nNSpid:");
    if (At == std::string::npos) return Ids;
    std::istringstream Line(Text.substr(At + 7, Text.find('\n', At + 1) - At - 7));
    for (long Id; Line >> Id;) Ids.push_back(pid_t(Id));
    return Ids;
}

// True when Pid is this process or descends from it.
bool DescendsFromUs(pid_t Pid) {
    const pid_t Self = ::getpid();
    if (Pid == Self) return true;
    for (int Depth = 0; Depth < 64 && Pid > 1; ++Depth) {
        char State = '?';
        pid_t Parent = 0;
        if (!ReadState(Pid, State, Parent)) return false;
        if (Parent == Self) return true;
        Pid = Parent;
    }
    return false;
}

// True when the command line of Pid holds Word as a whole argument.
bool NamedBy(pid_t Pid, const std::string& Word) {
    std::string Line;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/cmdline", Line)) return false;
    std::istringstream Items(Line);
    for (std::string Item; std::getline(Items, Item, '\0');)
        if (Item == Word) return true;
    return false;
}

// True when /proc says Pid is a zombie or is gone.
bool Ended(pid_t Pid) {
    std::string Text;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/stat", Text)) return true;
    const std::size_t Close = Text.rfind(')');
    return Close == std::string::npos || Close + 2 >= Text.size() || Text[Close + 2] == 'Z';
}

// True when the environment of Pid holds Entry exactly.
bool Carries(pid_t Pid, const std::string& Entry) {
    std::string Environment;
    if (!ReadProcFile("/proc/" + std::to_string(Pid) + "/environ", Environment)) return false;
    std::istringstream File(Environment);
    for (std::string Item; std::getline(File, Item, '\0');)
        if (Item == Entry) return true;
    return false;
}

} // namespace

std::vector<pid_t> ProcessesWithEntry(const std::string& Entry) {
    std::vector<pid_t> Found;
    const pid_t Self = ::getpid();
    const std::string Value = Entry.substr(Entry.find('=') + 1);
    for (const pid_t Pid : AllProcesses()) {
        if (Pid == Self || !(Carries(Pid, Entry) || NamedBy(Pid, Value))) continue;
        if (!Ended(Pid)) Found.push_back(Pid);
    }
    return Found;
}

std::vector<pid_t> ProcessesNamedBy(const std::string& Word) {
    std::vector<pid_t> Found;
    for (const pid_t Pid : AllProcesses())
        if (NamedBy(Pid, Word) && !Ended(Pid)) Found.push_back(Pid);
    return Found;
}

pid_t HostPid(pid_t Pid) {
    static std::mutex Guard;
    static std::map<pid_t, pid_t> Known;
    if (Pid <= 0) return Pid;
    // Sandboxes number their processes alike: the one started last is taken.
    pid_t Newest = 0;
    unsigned long long NewestStart = 0;
    for (const pid_t Candidate : AllProcesses()) {
        const std::vector<pid_t> Ids = NamespaceIds(Candidate);
        if (Ids.size() < 2 || Ids.back() != Pid || !DescendsFromUs(Candidate)) continue;
        const unsigned long long Start = StartTime(Candidate);
        if (Newest == 0 || Start >= NewestStart) {
            Newest = Ids.front();
            NewestStart = Start;
        }
    }
    if (Newest > 0) {
        const std::lock_guard<std::mutex> Lock(Guard);
        return Known[Pid] = Newest;
    }
    if (NamespaceIds(Pid).size() == 1 && DescendsFromUs(Pid)) return Pid;
    const std::lock_guard<std::mutex> Lock(Guard);
    const auto Found = Known.find(Pid);
    return Found != Known.end() ? Found->second : 0;
}

std::vector<pid_t> ZombieChildren(pid_t Parent) {
    std::vector<pid_t> Found;
    for (const pid_t Pid : AllProcesses()) {
        char State = '?';
        pid_t Of = 0;
        if (ReadState(Pid, State, Of) && State == 'Z' && Of == Parent) Found.push_back(Pid);
    }
    return Found;
}

TPathWithout::TPathWithout(const std::string& Program) {
    namespace fs = std::filesystem;
    std::string Template = (fs::temp_directory_path() / "path-without-XXXXXX").string();
    FPath = ::mkdtemp(Template.data());
    const char* Path = std::getenv("PATH");
    std::istringstream Folders(Path != nullptr ? Path : "/usr/bin:/bin");
    for (std::string Folder; std::getline(Folders, Folder, ':');) {
        std::error_code Error;
        for (const auto& Item : fs::directory_iterator(Folder, Error)) {
            const std::string Name = Item.path().filename().string();
            if (Name == Program || Item.is_directory(Error)) continue;
            fs::create_symlink(Item.path(), fs::path(FPath) / Name, Error);
        }
    }
}

TPathWithout::~TPathWithout() {
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
}

TProcessMarker::TProcessMarker() {
    static std::atomic<int> Count{0};
    const std::string Value = std::to_string(::getpid()) + "-" + std::to_string(++Count);
    FEntry = std::string(MarkerName) + "=" + Value;
    if (const char* Previous = std::getenv(MarkerName)) {
        FHadPrevious = true;
        FPrevious = Previous;
    }
    ::setenv(MarkerName, Value.c_str(), 1);
}

TProcessMarker::~TProcessMarker() {
    for (const pid_t Pid : Marked()) ::kill(Pid, SIGKILL);
    if (FHadPrevious)
        ::setenv(MarkerName, FPrevious.c_str(), 1);
    else
        ::unsetenv(MarkerName);
}

std::vector<pid_t> TProcessMarker::Marked() const {
    return ProcessesWithEntry(FEntry);
}

bool TProcessMarker::NoneLeftWithin(std::chrono::milliseconds Timeout) const {
    const auto Deadline = std::chrono::steady_clock::now() + Timeout;
    while (!Marked().empty()) {
        if (std::chrono::steady_clock::now() >= Deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string ProgramCopy(const std::string& Program, const std::string& Folder) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(Folder) / fs::path(Program).filename();
    fs::copy_file(Program, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return copy.string();
}
