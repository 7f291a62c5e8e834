// SPDX-License-Identifier: GPL-3.0-or-later
#include "Descendants.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The ids of the live (not zombie) children of this process, read from /proc.
std::vector<pid_t> LiveChildren() {
    std::vector<pid_t> Children;
    DIR* Folder = ::opendir("/proc");
    if (Folder == nullptr) return Children;
    const pid_t Self = ::getpid();
    while (const dirent* Entry = ::readdir(Folder)) {
        char* End = nullptr;
        const long Pid = std::strtol(Entry->d_name, &End, 10);
        if (End == Entry->d_name || *End != '\0') continue;
        std::ifstream Stat("/proc/" + std::string(Entry->d_name) + "/stat");
        const std::string Text((std::istreambuf_iterator<char>(Stat)),
                               std::istreambuf_iterator<char>());
        // The command name may hold blanks and brackets: the fields go on after the last ')'.
        const std::size_t Close = Text.rfind(')');
        if (Close == std::string::npos) continue;
        std::istringstream Fields(Text.substr(Close + 1));
        char State = '?';
        long Parent = 0;
        if (Fields >> State >> Parent && Parent == Self && State != 'Z')
            Children.push_back(pid_t(Pid));
    }
    ::closedir(Folder);
    return Children;
}

// Reaps every ended child without waiting.
void ReapEnded() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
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
    std::ifstream File("/proc/" + std::to_string(Pid) + "/environ", std::ios::binary);
    const std::string Prefix = std::string(DescendantMark) + "=";
    const std::string Self = std::to_string(::getpid());
    for (std::string Entry; std::getline(File, Entry, '\0');) {
        if (Entry.compare(0, Prefix.size(), Prefix) != 0) continue;
        std::istringstream Ids(Entry.substr(Prefix.size()));
        for (std::string Id; std::getline(Ids, Id, ':');)
            if (Id == Self) return true;
    }
    return false;
}

int EndMarkedChildren(std::chrono::milliseconds Timeout) {
    const auto Deadline = std::chrono::steady_clock::now() + Timeout;
    int Killed = 0;
    for (;;) {
        ReapEnded();
        int Found = 0;
        for (const pid_t Child : LiveChildren()) {
            if (!MarkedAsOurs(Child)) continue;
            ++Found;
            ::kill(-Child, SIGKILL);
            if (::kill(Child, SIGKILL) == 0) ++Killed;
        }
        if (Found == 0 || std::chrono::steady_clock::now() >= Deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ReapEnded();
    return Killed;
}
