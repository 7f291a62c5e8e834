// SPDX-License-Identifier: GPL-3.0-or-later
// The files an engine like Crafty keeps in the folder it runs in.
#pragma once

#include <ctime>
#include <string>
#include <sys/types.h>
#include <vector>

// The engine's files in its working folder (book.lrn, log.001 to log.009, game.001 to
// game.009, position.bin, position.lrn), noted before the engine first starts there. The
// engine may create such files, and may also truncate or delete ones that were there (a
// Crafty reuses a small log.00N, then deletes it). Clean, once the engine has ended, undoes
// both in that folder: it deletes what the engine made and puts back what it took.
class TEngineFiles {
  public:
    // The folder's files of the list as they are now, in the current folder, which is held
    // open: the checks and changes of Clean happen in that folder, whatever its path becomes.
    // A file that another process holds open (another game's engine) is that process's.
    TEngineFiles();
    ~TEngineFiles();
    TEngineFiles(const TEngineFiles&) = delete;
    TEngineFiles& operator=(const TEngineFiles&) = delete;

    // Deletes each file of the list that was not there before and has come into being since
    // (a regular file on the folder's device, created after the note), unless another
    // process holds it open. Then each plain file of the user's that was there and has been
    // changed, replaced or deleted gets its bytes, permissions and times back. Failures are
    // ignored.
    void Clean();
    // The user's files that were too large to be kept in memory, and so are not protected.
    const std::vector<std::string>& Unprotected() const { return FUnprotected; }

    // The names of the list, in the order of the clean-up.
    static std::vector<std::string> Names();

  private:
    // A file of the list as noted: what it was, and its bytes when they are kept.
    struct TNoted {
        std::string Name;
        bool Present = false;
        bool Plain = false;
        bool Kept = false;
        dev_t Device = 0;
        ino_t Inode = 0;
        mode_t Mode = 0;
        timespec Modified{};
        std::string Bytes;
    };

    // Keeps the bytes of the plain files noted, but for those another process holds open
    // (HeldElsewhere, one for each plain file in order) and those over the limits.
    void KeepUsersFiles(const std::vector<bool>& HeldElsewhere);
    // Puts back Noted's bytes when its file has been changed, replaced or deleted.
    void Restore(const TNoted& Noted) const;

    int FFolder = -1;
    dev_t FDevice = 0;
    // When the files were noted, on the clock of file times.
    timespec FNotedAt{};
    std::vector<TNoted> FFiles;
    std::vector<std::string> FUnprotected;
};
