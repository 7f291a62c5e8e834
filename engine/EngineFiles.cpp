// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "ChildProcess.h"
#include "OpenFiles.h"

namespace {

// The most of a user's file, and of all of them together, that is kept to be put back.
constexpr std::size_t FileLimit = 16u << 20;
constexpr std::size_t TotalLimit = 64u << 20;

// The whole of the open file Fd, at most Limit bytes; false when it cannot be read or is
// larger.
bool ReadWhole(int Fd, std::size_t Limit, std::string& Bytes) {
    char Buffer[65536];
    for (;;) {
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) return false;
        if (Got == 0) return true;
        if (Bytes.size() + std::size_t(Got) > Limit) return false;
        Bytes.append(Buffer, std::size_t(Got));
    }
}

// True when two file times are the same instant.
bool SameTime(const timespec& A, const timespec& B) {
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

// True when file time A is before B.
bool Before(const timespec& A, const timespec& B) {
    return A.tv_sec < B.tv_sec || (A.tv_sec == B.tv_sec && A.tv_nsec < B.tv_nsec);
}

// The current time on the clock of file times, a second early for a coarse file clock.
timespec FileClockNow() {
    timespec Now{};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    Now.tv_sec -= 1;
    return Now;
}

// Noted's file as it is now in Folder; false when nothing is there.
bool StatNow(int Folder, const std::string& Name, struct stat& Info) {
    return ::fstatat(Folder, Name.c_str(), &Info, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

std::vector<std::string> TEngineFiles::Names() {
    std::vector<std::string> Names{"book.lrn"};
    for (char n = '1'; n <= '9'; ++n) {
        Names.push_back(std::string("log.00") + n);
        Names.push_back(std::string("game.00") + n);
    }
    Names.push_back("position.bin");
    Names.push_back("position.lrn");
    return Names;
}

TEngineFiles::TEngineFiles()
    : FFolder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), FNotedAt(FileClockNow()) {
    struct stat Folder {};
    if (FFolder >= 0 && ::fstat(FFolder, &Folder) == 0) FDevice = Folder.st_dev;
    std::vector<TFileId> Plain;
    for (const std::string& Name : Names()) {
        TNoted Noted;
        Noted.Name = Name;
        struct stat Info {};
        if (FFolder >= 0 && StatNow(FFolder, Name, Info)) {
            Noted.Present = true;
            Noted.Device = Info.st_dev;
            Noted.Inode = Info.st_ino;
            Noted.Mode = Info.st_mode & 07777;
            Noted.Modified = Info.st_mtim;
            Noted.Plain = S_ISREG(Info.st_mode);
            if (Noted.Plain) Plain.push_back({Info.st_dev, Info.st_ino});
        }
        FFiles.push_back(std::move(Noted));
    }
    KeepUsersFiles(OpenElsewhere(Plain));
}

TEngineFiles::~TEngineFiles() {
    CloseDescriptor(FFolder);
}

void TEngineFiles::KeepUsersFiles(const std::vector<bool>& HeldElsewhere) {
    std::size_t Budget = TotalLimit;
    std::size_t Next = 0;
    for (TNoted& Noted : FFiles) {
        if (!Noted.Plain || HeldElsewhere[Next++]) continue;
        int Fd =
            ::openat(FFolder, Noted.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        Noted.Kept = Fd >= 0 && ReadWhole(Fd, std::min(FileLimit, Budget), Noted.Bytes);
        CloseDescriptor(Fd);
        if (Noted.Kept) {
            Budget -= Noted.Bytes.size();
        } else {
            Noted.Bytes.clear();
            FUnprotected.push_back(Noted.Name);
        }
    }
}

void TEngineFiles::Clean() {
    if (FFolder < 0) return;
    // The engine's own: absent before, a plain file now on the folder's device, made since.
    std::vector<const TNoted*> Made;
    std::vector<TFileId> MadeIds;
    for (const TNoted& Noted : FFiles) {
        struct stat Info {};
        if (Noted.Present || !StatNow(FFolder, Noted.Name, Info)) continue;
        if (!S_ISREG(Info.st_mode) || Info.st_dev != FDevice || Before(Info.st_ctim, FNotedAt))
            continue;
        Made.push_back(&Noted);
        MadeIds.push_back({Info.st_dev, Info.st_ino});
    }
    const std::vector<bool> MadeHeld = OpenElsewhere(MadeIds);
    for (std::size_t i = 0; i < Made.size(); ++i)
        if (!MadeHeld[i]) ::unlinkat(FFolder, Made[i]->Name.c_str(), 0);
    for (const TNoted& Noted : FFiles)
        if (Noted.Kept) Restore(Noted);
}

void TEngineFiles::Restore(const TNoted& Noted) const {
    struct stat Info {};
    const bool Present = StatNow(FFolder, Noted.Name, Info);
    if (Present && Info.st_dev == Noted.Device && Info.st_ino == Noted.Inode &&
        std::size_t(Info.st_size) == Noted.Bytes.size() && SameTime(Info.st_mtim, Noted.Modified))
        return;
    if (Present && (!S_ISREG(Info.st_mode) || OpenElsewhere({{Info.st_dev, Info.st_ino}})[0]))
        return;
    const int Flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (Present ? O_TRUNC : O_CREAT | O_EXCL);
    int Fd = ::openat(FFolder, Noted.Name.c_str(), Flags, Noted.Mode);
    if (Fd < 0) return;
    if (WriteFully(Fd, Noted.Bytes.data(), Noted.Bytes.size()) == 0) {
        ::fchmod(Fd, Noted.Mode);
        const timespec Times[2] = {{0, UTIME_OMIT}, Noted.Modified};
        ::futimens(Fd, Times);
    }
    CloseDescriptor(Fd);
}
