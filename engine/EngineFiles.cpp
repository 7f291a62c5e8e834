// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <QCoreApplication>
#include <QString>

#include "ChildProcess.h"
#include "OSError.h"
#include "OpenFiles.h"
#include "PrintableText.h"
#include "WholeFile.h"

namespace {

// The most of a user's file, and of all of them together, that is kept to be put back.
constexpr std::size_t FileLimit = 16u << 20;
constexpr std::size_t TotalLimit = 64u << 20;

// The whole of the open file Fd, at most Limit bytes; false when it cannot be read or is
// larger.
bool ReadAtMost(int Fd, std::size_t Limit, std::string& Bytes) {
    return ReadWhole(Fd, Bytes, Limit + 1) && Bytes.size() <= Limit;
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
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec -= 1;
    return now;
}

// Noted's file as it is now in Folder; false when nothing is there.
bool StatNow(int Folder, const std::string& Name, struct stat& Info) {
    return ::fstatat(Folder, Name.c_str(), &Info, AT_SYMLINK_NOFOLLOW) == 0;
}

const char* const Context = "TEngineFiles";
const char* const SavedText = QT_TRANSLATE_NOOP(
    "TEngineFiles",
    "Не удалось вернуть на место файл %1 (%2): его прежнее содержимое сохранено в %3.");
const char* const HeldText =
    QT_TRANSLATE_NOOP("TEngineFiles", "его держит открытым другая программа");
const char* const LostText = QT_TRANSLATE_NOOP(
    "TEngineFiles", "Не удалось вернуть на место файл %1 (%2), и сохранить его прежнее "
                    "содержимое в другом месте тоже не удалось.");

// The sets of files alive in this program.
std::mutex LiveLock;
// Never destroyed: an exit handler may look at it after the static objects are gone.
std::vector<TEngineFiles*>& Live() {
    static auto* const files = new std::vector<TEngineFiles*>;
    return *files;
}

// The path of the open folder Fd, or "" when it cannot be told.
std::string FolderPath(int Fd) {
    char path[PATH_MAX];
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(Fd)).c_str(), path, sizeof path);
    return length > 0 && std::size_t(length) < sizeof path ? std::string(path, std::size_t(length))
                                                           : std::string();
}

// The value of environment variable Name, or "".
std::string Environment(const char* Name) {
    const char* value = std::getenv(Name);
    return value ? value : "";
}

// The folders a saved copy may go to, most lasting first: the user's state folder of the
// game, then the temporary folder.
std::vector<std::string> SaveFolders() {
    std::vector<std::string> folders;
    std::string state = Environment("XDG_STATE_HOME");
    if (state.empty() && !Environment("HOME").empty())
        state = Environment("HOME") + "/.local/state";
    if (!state.empty()) {
        ::mkdir(state.c_str(), 0700);
        folders.push_back(state + "/chesstervix");
        ::mkdir(folders.back().c_str(), 0700);
    }
    const std::string temporary = Environment("TMPDIR");
    folders.push_back(temporary.empty() ? "/tmp" : temporary);
    return folders;
}

// Writes Bytes to a new file named after Name in the first of the save folders that takes
// it; its path, or "" when none did.
std::string SaveElsewhere(const std::string& Name, const std::string& Bytes) {
    const std::string base = Name.substr(Name.rfind('/') + 1);
    for (const std::string& folder : SaveFolders()) {
        std::string path = folder + "/chesstervix-" + base + "-XXXXXX";
        int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) continue;
        const bool written = WriteFully(fd, Bytes.data(), Bytes.size()) == 0;
        if (::close(fd) == 0 && written) return path;
        ::unlink(path.c_str());
    }
    return std::string();
}

// The name of a new file beside Name (in its folder), not there yet when it is made.
std::string BesideName(const std::string& Name) {
    static std::atomic<unsigned> count{0};
    const std::size_t slash = Name.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : Name.substr(0, slash + 1);
    const std::string base = Name.substr(slash == std::string::npos ? 0 : slash + 1);
    return folder + "." + base + ".restore-" + std::to_string(::getpid()) + "-" +
           std::to_string(++count);
}

} // namespace

std::vector<std::string> TEngineFiles::Names() {
    std::vector<std::string> names{"book.lrn"};
    for (char n = '1'; n <= '9'; ++n) {
        names.push_back(std::string("log.00") + n);
        names.push_back(std::string("game.00") + n);
    }
    names.push_back("position.bin");
    names.push_back("position.lrn");
    return names;
}

TEngineFiles::TEngineFiles()
    : FFolder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), FNotedAt(FileClockNow()) {
    struct stat folder {};
    if (FFolder >= 0 && ::fstat(FFolder, &folder) == 0) FDevice = folder.st_dev;
    if (FFolder >= 0) FFolderPath = FolderPath(FFolder);
    for (const std::string& name : Names()) {
        TNoted noted;
        noted.Name = name;
        struct stat info {};
        if (FFolder >= 0 && StatNow(FFolder, name, info)) {
            noted.Present = true;
            noted.Device = info.st_dev;
            noted.Inode = info.st_ino;
            noted.Mode = info.st_mode & 07777;
            noted.Modified = info.st_mtim;
            noted.Plain = S_ISREG(info.st_mode);
        }
        FFiles.push_back(std::move(noted));
    }
    NoteLinkTargets();
    std::vector<TFileId> plain;
    for (const TNoted& noted : FFiles)
        if (noted.Plain) plain.push_back({noted.Device, noted.Inode});
    KeepUsersFiles(OpenElsewhere(plain));
    const std::lock_guard<std::mutex> guard(LiveLock);
    Live().push_back(this);
}

TEngineFiles::~TEngineFiles() {
    {
        const std::lock_guard<std::mutex> guard(LiveLock);
        Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
    }
    CloseDescriptor(FFolder);
}

void TEngineFiles::CleanAll() {
    std::vector<TEngineFiles*> files;
    {
        const std::lock_guard<std::mutex> guard(LiveLock);
        files = Live();
    }
    for (TEngineFiles* each : files) each->Clean();
}

void TEngineFiles::NoteLinkTargets() {
    if (FFolderPath.empty()) return;
    const std::string inside = FFolderPath == "/" ? "/" : FFolderPath + "/";
    const std::size_t listed = FFiles.size();
    for (std::size_t i = 0; i < listed; ++i) {
        if (!FFiles[i].Present || FFiles[i].Plain) continue;
        char resolved[PATH_MAX];
        if (::realpath((inside + FFiles[i].Name).c_str(), resolved) == nullptr) continue;
        const std::string target = resolved;
        if (target.size() <= inside.size() || target.compare(0, inside.size(), inside) != 0)
            continue;
        TNoted noted;
        noted.Name = target.substr(inside.size());
        struct stat info {};
        if (!StatNow(FFolder, noted.Name, info) || !S_ISREG(info.st_mode)) continue;
        const bool known = std::any_of(FFiles.begin(), FFiles.end(), [&](const TNoted& Other) {
            return Other.Plain && Other.Device == info.st_dev && Other.Inode == info.st_ino;
        });
        if (known) continue;
        noted.Present = noted.Plain = noted.Target = true;
        noted.Device = info.st_dev;
        noted.Inode = info.st_ino;
        noted.Mode = info.st_mode & 07777;
        noted.Modified = info.st_mtim;
        FFiles.push_back(std::move(noted));
    }
}

void TEngineFiles::KeepUsersFiles(const std::vector<bool>& HeldElsewhere) {
    std::size_t budget = TotalLimit;
    std::size_t next = 0;
    for (TNoted& noted : FFiles) {
        if (!noted.Plain || HeldElsewhere[next++]) continue;
        int fd =
            ::openat(FFolder, noted.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        noted.Kept = fd >= 0 && ReadAtMost(fd, std::min(FileLimit, budget), noted.Bytes);
        CloseDescriptor(fd);
        if (noted.Kept) {
            budget -= noted.Bytes.size();
        } else {
            noted.Bytes.clear();
            FUnprotected.push_back(noted.Name);
        }
    }
}

void TEngineFiles::Clean() {
    if (FFolder < 0 || FCleaned) return;
    FCleaned = true;
    // The engine's own: absent before, a plain file now on the folder's device, made and
    // written since.
    std::vector<const TNoted*> made;
    std::vector<TFileId> madeIds;
    for (const TNoted& noted : FFiles) {
        struct stat info {};
        if (noted.Present || !StatNow(FFolder, noted.Name, info)) continue;
        if (!S_ISREG(info.st_mode) || info.st_dev != FDevice || Before(info.st_ctim, FNotedAt) ||
            Before(info.st_mtim, FNotedAt))
            continue;
        made.push_back(&noted);
        madeIds.push_back({info.st_dev, info.st_ino});
    }
    const std::vector<bool> madeHeld = OpenElsewhere(madeIds);
    for (std::size_t i = 0; i < made.size(); ++i)
        if (!madeHeld[i]) ::unlinkat(FFolder, made[i]->Name.c_str(), 0);
    // The user's files that stand changed under their names, and whether another process
    // holds each of them open, from one look for all.
    std::vector<TFileId> changedIds;
    for (const TNoted& noted : FFiles) {
        struct stat info {};
        if (noted.Kept && StatNow(FFolder, noted.Name, info) && NeedsRestoring(noted, info))
            changedIds.push_back({info.st_dev, info.st_ino});
    }
    const std::vector<bool> changedHeld = OpenElsewhere(changedIds);
    for (const TNoted& noted : FFiles)
        if (noted.Kept) Restore(noted, changedIds, changedHeld);
}

bool TEngineFiles::NeedsRestoring(const TNoted& Noted, const struct stat& Info) const {
    if (Info.st_dev == Noted.Device && Info.st_ino == Noted.Inode &&
        std::size_t(Info.st_size) == Noted.Bytes.size() && SameTime(Info.st_mtim, Noted.Modified))
        return false;
    // Written before the note, yet changed since: put back by another game's clean-up.
    if (Before(Info.st_mtim, FNotedAt)) return false;
    return S_ISREG(Info.st_mode);
}

void TEngineFiles::Restore(const TNoted& Noted, const std::vector<TFileId>& ChangedIds,
                           const std::vector<bool>& ChangedHeld) {
    struct stat info {};
    const bool present = StatNow(FFolder, Noted.Name, info);
    if (present && !NeedsRestoring(Noted, info)) return;
    // Another game's engine has the name now: the user's bytes go to a saved copy. A file
    // that the look did not cover (it came under the name since) is looked at by itself.
    if (present) {
        const auto looked =
            std::find_if(ChangedIds.begin(), ChangedIds.end(), [&](const TFileId& Id) {
                return Id.Device == info.st_dev && Id.Inode == info.st_ino;
            });
        const bool held = looked != ChangedIds.end()
                              ? bool(ChangedHeld[std::size_t(looked - ChangedIds.begin())])
                              : OpenElsewhere({{info.st_dev, info.st_ino}})[0];
        if (held) {
            Unrestorable(Noted, EBUSY);
            return;
        }
    }
    const bool shared =
        present && info.st_dev == Noted.Device && info.st_ino == Noted.Inode && info.st_nlink > 1;
    const int error = shared ? WriteInPlace(Noted) : WriteBeside(Noted);
    if (error != 0) Unrestorable(Noted, error);
}

void TEngineFiles::Unrestorable(const TNoted& Noted, int Error) {
    TUnrestored failure{FFolderPath + "/" + Noted.Name, Error,
                        SaveElsewhere(Noted.Name, Noted.Bytes)};
    const QString path = QString::fromStdString(PrintableText(failure.Path, 400));
    const QString reason = Error == EBUSY ? QCoreApplication::translate(Context, HeldText)
                                          : QString::fromStdString(SystemErrorText(Error));
    const QString text =
        failure.SavedAt.empty()
            ? QCoreApplication::translate(Context, LostText).arg(path, reason)
            : QCoreApplication::translate(Context, SavedText)
                  .arg(path, reason, QString::fromStdString(PrintableText(failure.SavedAt, 400)));
    std::cerr << text.toStdString() << std::endl;
    FUnrestored.push_back(std::move(failure));
}

int TEngineFiles::WriteInPlace(const TNoted& Noted) const {
    int fd = ::openat(FFolder, Noted.Name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = WriteFully(fd, Noted.Bytes.data(), Noted.Bytes.size());
    const timespec times[2] = {{0, UTIME_OMIT}, Noted.Modified};
    if (error == 0 && (::ftruncate(fd, off_t(Noted.Bytes.size())) != 0 ||
                       ::fchmod(fd, Noted.Mode) != 0 || ::futimens(fd, times) != 0))
        error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int TEngineFiles::WriteBeside(const TNoted& Noted) const {
    const std::string beside = BesideName(Noted.Name);
    int fd = ::openat(FFolder, beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
    if (fd < 0) return errno;
    int error = WriteFully(fd, Noted.Bytes.data(), Noted.Bytes.size());
    const timespec times[2] = {{0, UTIME_OMIT}, Noted.Modified};
    if (error == 0 && (::fchmod(fd, Noted.Mode) != 0 || ::futimens(fd, times) != 0)) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    fd = -1;
    if (error == 0 && ::renameat(FFolder, beside.c_str(), FFolder, Noted.Name.c_str()) != 0)
        error = errno;
    if (error != 0) ::unlinkat(FFolder, beside.c_str(), 0);
    return error;
}
