// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the engine's file guard where a test cannot: "exit" plays a move against the engine
// at crafty/crafty of the current folder and ends by exit() without any destructor, as Qt
// ends the program on a lost display connection ("fatal": by Qt's fatal message and its
// abort); "full" takes the user's files in a full
// folder of its own (a small tmpfs in a mount namespace of its own) and cleans them. Exit
// status 77: the system allows no such folder.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include "ChildProcess.h"
#include "CraftyThinker.h"
#include "EngineFiles.h"

namespace {

// The size of each user's file of the full folder, and of the folder.
constexpr std::size_t UserFileSize = 20000;
const char* const FolderSize = "size=64k";

// Plays e2e4 and leaves the program by exit(), or by Qt's fatal message (Fatal), the driver
// never freed.
int EndDuringAGame(int Argc, char** Argv, bool Fatal) {
    QCoreApplication application(Argc, Argv);
    auto* engine = new TCraftyThinker;
    engine->NewGame();
    engine->SendMove(TChessMove{4, 1, 4, 3, 0});
    TChessMove reply;
    if (!engine->ReadReply(TChessPosition(), reply)) return 2;
    if (Fatal) qFatal("the probe's fatal error");
    std::exit(3);
}

// Writes Size copies of Byte to a new file Name; false when it cannot.
bool Fill(const char* Name, char Byte, std::size_t Size) {
    int fd = ::open(Name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string bytes(Size, Byte);
    const bool written = fd >= 0 && WriteFully(fd, bytes.data(), bytes.size()) == 0;
    CloseDescriptor(fd);
    return written;
}

// Writes Text to the file Path; false when it cannot.
bool Put(const char* Path, const std::string& Text) {
    int fd = ::open(Path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && WriteFully(fd, Text.data(), Text.size()) == 0;
    CloseDescriptor(fd);
    return written;
}

// A user namespace and mount namespace of this process's own, this user mapped to its root,
// for a user who may not mount; false when the system allows none.
bool EnterOwnUserNamespace() {
    const std::string user = std::to_string(::getuid());
    const std::string group = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    Put("/proc/self/setgroups", "deny");
    return Put("/proc/self/uid_map", "0 " + user + " 1\n") &&
           Put("/proc/self/gid_map", "0 " + group + " 1\n");
}

// In a fresh tmpfs at Folder: the user's log.001 and game.001 (20000 bytes of 'L' and 'G'),
// the engine truncating both and filling the folder, then the clean-up.
int CleanAFullFolder(const char* Folder) {
    if (::unshare(CLONE_NEWNS) != 0 && !EnterOwnUserNamespace()) return 77;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    if (::mount("none", Folder, "tmpfs", 0, FolderSize) != 0) return 77;
    if (::chdir(Folder) != 0) return 1;
    if (!Fill("log.001", 'L', UserFileSize) || !Fill("game.001", 'G', UserFileSize)) return 1;
    TEngineFiles files;
    if (::truncate("log.001", 0) != 0 || ::truncate("game.001", 0) != 0) return 1;
    // The engine's own log takes all the room there is.
    if (Fill("engine.log", 'E', 1u << 20)) return 1;
    files.Clean();
    std::printf("unrestored %zu\n", files.Unrestored().size());
    for (const TEngineFiles::TUnrestored& each : files.Unrestored())
        std::printf("%s %d %s\n", each.Path.c_str(), each.Error, each.SavedAt.c_str());
    return 0;
}

} // namespace

// Under ThreadSanitizer: the exit() with the channel's workers still running is the point of
// "exit", not a leak. The sanitizer looks the hook up by this name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" const char* __tsan_default_options() {
    return "report_thread_leaks=0";
}

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "exit" || mode == "fatal") return EndDuringAGame(argc, argv, mode == "fatal");
    if (mode == "full" && argc > 2) return CleanAFullFolder(argv[2]);
    std::fprintf(stderr, "usage: %s exit | fatal | full <folder>\n", argv[0]);
    return 64;
}
