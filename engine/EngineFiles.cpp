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
    static auto* const Files = new std::vector<TEngineFiles*>;
    return *Files;
}

// The path of the open folder Fd, or "" when it cannot be told.
std::string FolderPath(int Fd) {
    char Path[PATH_MAX];
    const ssize_t Length =
        ::readlink(("/proc/self/fd/" + std::to_string(Fd)).c_str(), Path, sizeof Path);
    return Length > 0 && std::size_t(Length) < sizeof Path ? std::string(Path, std::size_t(Length))
                                                           : std::string();
}

// The value of environment variable Name, or "".
std::string Environment(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

// The folders a saved copy may go to, most lasting first: the user's state folder of the
// game, then the temporary folder.
std::vector<std::string> SaveFolders() {
    std::vector<std::string> Folders;
    std::string State = Environment("XDG_STATE_HOME");
    if (State.empty() && !Environment("HOME").empty())
        State = Environment("HOME") + "/.local/state";
    if (!State.empty()) {
        ::mkdir(State.c_str(), 0700);
        Folders.push_back(State + "/chesstervix");
        ::mkdir(Folders.back().c_str(), 0700);
    }
    const std::string Temporary = Environment("TMPDIR");
    Folders.push_back(Temporary.empty() ? "/tmp" : Temporary);
    return Folders;
}

// Writes Bytes to a new file named after Name in the first of the save folders that takes
// it; its path, or "" when none did.
std::string SaveElsewhere(const std::string& Name, const std::string& Bytes) {
    const std::string Base = Name.substr(Name.rfind('/') + 1);
    for (const std::string& Folder : SaveFolders()) {
        std::string Path = Folder + "/chesstervix-" + Base + "-XXXXXX";
        int Fd = ::mkostemp(Path.data(), O_CLOEXEC);
        if (Fd < 0) continue;
        const bool Written = WriteFully(Fd, Bytes.data(), Bytes.size()) == 0;
        if (::close(Fd) == 0 && Written) return Path;
        ::unlink(Path.c_str());
    }
    return std::string();
}

// The name of a new file beside Name (in its folder), not there yet when it is made.
std::string BesideName(const std::string& Name) {
    static std::atomic<unsigned> Count{0};
    const std::size_t Slash = Name.rfind('/');
    const std::string Folder = Slash == std::string::npos ? "" : Name.substr(0, Slash + 1);
    const std::string Base = Name.substr(Slash == std::string::npos ? 0 : Slash + 1);
    return Folder + "." + Base + ".restore-" + std::to_string(::getpid()) + "-" +
           std::to_string(++Count);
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
    if (FFolder >= 0) FFolderPath = FolderPath(FFolder);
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
        }
        FFiles.push_back(std::move(Noted));
    }
    NoteLinkTargets();
    std::vector<TFileId> Plain;
    for (const TNoted& Noted : FFiles)
        if (Noted.Plain) Plain.push_back({Noted.Device, Noted.Inode});
    KeepUsersFiles(OpenElsewhere(Plain));
    const std::lock_guard<std::mutex> Guard(LiveLock);
    Live().push_back(this);
}

TEngineFiles::~TEngineFiles() {
    {
        const std::lock_guard<std::mutex> Guard(LiveLock);
        Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
    }
    CloseDescriptor(FFolder);
}

void TEngineFiles::CleanAll() {
    std::vector<TEngineFiles*> Files;
    {
        const std::lock_guard<std::mutex> Guard(LiveLock);
        Files = Live();
    }
    for (TEngineFiles* Each : Files) Each->Clean();
}

void TEngineFiles::NoteLinkTargets() {
    if (FFolderPath.empty()) return;
    const std::string Inside = FFolderPath == "/" ? "/" : FFolderPath + "/";
    const std::size_t Listed = FFiles.size();
    for (std::size_t i = 0; i < Listed; ++i) {
        if (!FFiles[i].Present || FFiles[i].Plain) continue;
        char Resolved[PATH_MAX];
        if (::realpath((Inside + FFiles[i].Name).c_str(), Resolved) == nullptr) continue;
        const std::string Target = Resolved;
        if (Target.size() <= Inside.size() || Target.compare(0, Inside.size(), Inside) != 0)
            continue;
        TNoted Noted;
        Noted.Name = Target.substr(Inside.size());
        struct stat Info {};
        if (!StatNow(FFolder, Noted.Name, Info) || !S_ISREG(Info.st_mode)) continue;
        const bool Known = std::any_of(FFiles.begin(), FFiles.end(), [&](const TNoted& Other) {
            return Other.Plain && Other.Device == Info.st_dev && Other.Inode == Info.st_ino;
        });
        if (Known) continue;
        Noted.Present = Noted.Plain = Noted.Target = true;
        Noted.Device = Info.st_dev;
        Noted.Inode = Info.st_ino;
        Noted.Mode = Info.st_mode & 07777;
        Noted.Modified = Info.st_mtim;
        FFiles.push_back(std::move(Noted));
    }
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
    if (FFolder < 0 || FCleaned) return;
    FCleaned = true;
    // The engine's own: absent before, a plain file now on the folder's device, made and
    // written since.
    std::vector<const TNoted*> Made;
    std::vector<TFileId> MadeIds;
    for (const TNoted& Noted : FFiles) {
        struct stat Info {};
        if (Noted.Present || !StatNow(FFolder, Noted.Name, Info)) continue;
        if (!S_ISREG(Info.st_mode) || Info.st_dev != FDevice || Before(Info.st_ctim, FNotedAt) ||
            Before(Info.st_mtim, FNotedAt))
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

void TEngineFiles::Restore(const TNoted& Noted) {
    struct stat Info {};
    const bool Present = StatNow(FFolder, Noted.Name, Info);
    if (Present && Info.st_dev == Noted.Device && Info.st_ino == Noted.Inode &&
        std::size_t(Info.st_size) == Noted.Bytes.size() && SameTime(Info.st_mtim, Noted.Modified))
        return;
    // Written before the note, yet changed since: put back by another game's clean-up.
    if (Present && Before(Info.st_mtim, FNotedAt)) return;
    if (Present && !S_ISREG(Info.st_mode)) return;
    // Another game's engine has the name now: the user's bytes go to a saved copy.
    if (Present && OpenElsewhere({{Info.st_dev, Info.st_ino}})[0]) {
        Unrestorable(Noted, EBUSY);
        return;
    }
    const bool Shared =
        Present && Info.st_dev == Noted.Device && Info.st_ino == Noted.Inode && Info.st_nlink > 1;
    const int Error = Shared ? WriteInPlace(Noted) : WriteBeside(Noted);
    if (Error != 0) Unrestorable(Noted, Error);
}

void TEngineFiles::Unrestorable(const TNoted& Noted, int Error) {
    TUnrestored Failure{FFolderPath + "/" + Noted.Name, Error,
                        SaveElsewhere(Noted.Name, Noted.Bytes)};
    const QString Path = QString::fromStdString(PrintableText(Failure.Path, 400));
    const QString Reason = Error == EBUSY ? QCoreApplication::translate(Context, HeldText)
                                          : QString::fromStdString(SystemErrorText(Error));
    const QString Text =
        Failure.SavedAt.empty()
            ? QCoreApplication::translate(Context, LostText).arg(Path, Reason)
            : QCoreApplication::translate(Context, SavedText)
                  .arg(Path, Reason, QString::fromStdString(PrintableText(Failure.SavedAt, 400)));
    std::cerr << Text.toStdString() << std::endl;
    FUnrestored.push_back(std::move(Failure));
}

int TEngineFiles::WriteInPlace(const TNoted& Noted) const {
    int Fd = ::openat(FFolder, Noted.Name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (Fd < 0) return errno;
    int Error = WriteFully(Fd, Noted.Bytes.data(), Noted.Bytes.size());
    const timespec Times[2] = {{0, UTIME_OMIT}, Noted.Modified};
    if (Error == 0 && (::ftruncate(Fd, off_t(Noted.Bytes.size())) != 0 ||
                       ::fchmod(Fd, Noted.Mode) != 0 || ::futimens(Fd, Times) != 0))
        Error = errno;
    if (::close(Fd) != 0 && Error == 0) Error = errno;
    return Error;
}

int TEngineFiles::WriteBeside(const TNoted& Noted) const {
    const std::string Beside = BesideName(Noted.Name);
    int Fd = ::openat(FFolder, Beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
    if (Fd < 0) return errno;
    int Error = WriteFully(Fd, Noted.Bytes.data(), Noted.Bytes.size());
    const timespec Times[2] = {{0, UTIME_OMIT}, Noted.Modified};
    if (Error == 0 && (::fchmod(Fd, Noted.Mode) != 0 || ::futimens(Fd, Times) != 0)) Error = errno;
    if (::close(Fd) != 0 && Error == 0) Error = errno;
    Fd = -1;
    if (Error == 0 && ::renameat(FFolder, Beside.c_str(), FFolder, Noted.Name.c_str()) != 0)
        Error = errno;
    if (Error != 0) ::unlinkat(FFolder, Beside.c_str(), 0);
    return Error;
}
