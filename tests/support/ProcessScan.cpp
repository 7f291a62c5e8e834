// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessScan.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "ProcFile.h"

namespace {

const char MarkerName[] = "CHESSTERVIX_TEST_MARK";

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
    DIR* Folder = ::opendir("/proc");
    if (Folder == nullptr) return Found;
    const pid_t Self = ::getpid();
    while (const dirent* Item = ::readdir(Folder)) {
        char* End = nullptr;
        const long Pid = std::strtol(Item->d_name, &End, 10);
        if (End == Item->d_name || *End != '\0' || Pid == Self) continue;
        if (Carries(pid_t(Pid), Entry) && !Ended(pid_t(Pid))) Found.push_back(pid_t(Pid));
    }
    ::closedir(Folder);
    return Found;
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
