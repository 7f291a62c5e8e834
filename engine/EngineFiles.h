// SPDX-License-Identifier: GPL-3.0-or-later
// The files an engine like Crafty keeps in the folder it runs in.
#pragma once

#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "OpenFiles.h"

// The engine's files in its working folder (book.lrn, log.001 to log.009, game.001 to
// game.009, position.bin, position.lrn), noted before the engine first starts there. The
// engine may create such files, and may also truncate or delete ones that were there (a
// Crafty reuses a small log.00N, then deletes it), or write through a link of those names
// to another file of the folder. Clean, once the engine has ended, undoes both in that
// folder: it deletes what the engine made and puts back what it took.
class TEngineFiles {
  public:
    // A user's file that could not be put back, why (an errno; EBUSY: another process holds
    // what now has its name open), and where its saved copy went ("" when it could not be
    // saved either).
    struct TUnrestored {
        std::string Path;
        int Error = 0;
        std::string SavedAt;
    };

    // The folder's files of the list as they are now, in the current folder, which is held
    // open: the checks and changes of Clean happen in that folder, whatever its path becomes.
    // A file that another process holds open (another game's engine) is that process's. A
    // link of the list to a plain file inside the folder has that file noted as the user's.
    TEngineFiles();
    // Leaves the files as they are: Clean is the owner's call.
    ~TEngineFiles();
    TEngineFiles(const TEngineFiles&) = delete;
    TEngineFiles& operator=(const TEngineFiles&) = delete;

    // Once: deletes each file of the list that was not there before and has come into being
    // since (a regular file on the folder's device, created and written after the note),
    // unless another process holds it open. Then each plain file of the user's that was
    // there and has been changed, replaced or deleted since the note gets its bytes,
    // permissions and times back: a new file beside it, renamed into its place (the same
    // file, written again, when other names share it: a hard link). A file
    // written before the note (put back by another game's clean-up) is left alone. A file
    // that cannot be put back (no room, or another process holds what now has its name
    // open: another game's engine) is left as it is, its saved copy written to the user's state
    // folder (or the temporary folder), and both are named on standard error.
    void Clean();
    // Clean for every set of files alive in this program, for a program that ends without
    // its destructors; the engines must have ended.
    static void CleanAll();

    // The user's files that were too large to be kept in memory, and so are not protected.
    const std::vector<std::string>& Unprotected() const { return FUnprotected; }
    // The user's files that Clean could not put back.
    const std::vector<TUnrestored>& Unrestored() const { return FUnrestored; }

    // The names of the list, in the order of the clean-up.
    static std::vector<std::string> Names();

  private:
    // A file of the list as noted (or a file a link of the list leads to, a Target, named
    // by its path in the folder): what it was, and its bytes when they are kept.
    struct TNoted {
        std::string Name;
        bool Present = false;
        bool Plain = false;
        bool Target = false;
        bool Kept = false;
        dev_t Device = 0;
        ino_t Inode = 0;
        mode_t Mode = 0;
        timespec Modified{};
        std::string Bytes;
    };

    // Notes the plain files inside the folder that links of the list lead to, once each.
    void NoteLinkTargets();
    // Keeps the bytes of the plain files noted, but for those another process holds open
    // (HeldElsewhere, one for each plain file in order) and those over the limits.
    void KeepUsersFiles(const std::vector<bool>& HeldElsewhere);
    // True when Info, the file under Noted's name now, has been changed or replaced since the
    // note and is to be put back: a regular file, not one written before the note.
    bool NeedsRestoring(const TNoted& Noted, const struct stat& Info) const;
    // Puts back Noted's bytes when its file has been changed, replaced or deleted since the
    // note; ChangedHeld tells, for each of ChangedIds, whether another process holds it open.
    // A failure is noted in FUnrestored and told.
    void Restore(const TNoted& Noted, const std::vector<TFileId>& ChangedIds,
                 const std::vector<bool>& ChangedHeld);
    // Notes in FUnrestored and tells on standard error that Noted could not be put back
    // for Error, after saving its bytes elsewhere.
    void Unrestorable(const TNoted& Noted, int Error);
    // Writes Noted's bytes, mode and times to a new file beside it and renames it into
    // place; 0, or the errno of the failure (nothing is changed then).
    int WriteBeside(const TNoted& Noted) const;
    // Writes Noted's bytes, mode and times into its file as it stands, for a file that other
    // names share (a hard link); 0, or the errno of the failure.
    int WriteInPlace(const TNoted& Noted) const;

    int FFolder = -1;
    dev_t FDevice = 0;
    // The folder's path when the files were noted, for the user and for links.
    std::string FFolderPath;
    // When the files were noted, on the clock of file times.
    timespec FNotedAt{};
    bool FCleaned = false;
    std::vector<TNoted> FFiles;
    std::vector<std::string> FUnprotected;
    std::vector<TUnrestored> FUnrestored;
};
