// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's files in its folder: what the engine made goes, what the user had comes back,
// and nothing else is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "EngineFiles.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The user's state folder set to Folder while the guard lives.
class TStateHome {
  public:
    explicit TStateHome(const std::string& Folder) {
        if (const char* old = std::getenv("XDG_STATE_HOME")) FOld = old;
        FHad = std::getenv("XDG_STATE_HOME") != nullptr;
        ::setenv("XDG_STATE_HOME", Folder.c_str(), 1);
    }
    ~TStateHome() {
        if (FHad)
            ::setenv("XDG_STATE_HOME", FOld.c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    TStateHome(const TStateHome&) = delete;
    TStateHome& operator=(const TStateHome&) = delete;

  private:
    bool FHad = false;
    std::string FOld;
};

class EngineFilesTest : public ::testing::Test {
  protected:
    TTempFolder FFolder;
    TFolderGuard FHere{FFolder.Path()};

    // Runs Files' clean-up while another game's engine holds log.001 open, having written
    // "other\n" to it; that engine ends afterwards.
    static void CleanWhileLogIsHeld(TEngineFiles& Files) {
        TChildPipes pipes;
        const pid_t other =
            SpawnChild({"sh", "-c", "exec 3>log.001; echo other >&3; echo ready; exec sleep 60"},
                       TChildOptions{"", false}, pipes);
        char ready[6] = {};
        ASSERT_EQ(::read(pipes.Output, ready, 6), 6);
        Files.Clean();
        KillProcessGroup(other);
        ReapChild(other);
        CloseDescriptor(pipes.Input);
        CloseDescriptor(pipes.Output);
    }
};

// Made by the engine: every name of the list that was not there; names off the list and
// files that were there stay.
TEST_F(EngineFilesTest, DeletesWhatTheEngineMadeAndNothingElse) {
    WriteFile(FFolder / "log.001", "mine");
    TEngineFiles files;
    for (const char* name : {"book.lrn", "log.001", "game.001", "log.009", "game.009",
                             "position.bin", "position.lrn", "log.010", "game.010"})
        WriteFile(FFolder / name, ReadFile(FFolder / name) + "engine");
    files.Clean();
    for (const char* gone :
         {"book.lrn", "game.001", "log.009", "game.009", "position.bin", "position.lrn"})
        EXPECT_FALSE(FileExists(FFolder / gone)) << gone;
    EXPECT_EQ(ReadFile(FFolder / "log.010"), "engine");
    EXPECT_EQ(ReadFile(FFolder / "game.010"), "engine");
    EXPECT_TRUE(files.Unprotected().empty());
}

// A Crafty truncates and deletes a user's small log.00N and its game file, or replaces it:
// each comes back with its bytes, permissions and modification time.
TEST_F(EngineFilesTest, PutsBackTheUsersFilesThatTheEngineTook) {
    const struct {
        const char* Name;
        const char* Bytes;
        void (*Take)(const std::string& Path);
    } cases[] = {
        {"log.002", "my log", [](const std::string& Path) { WriteFile(Path, "engine's"); }},
        {"game.002", "my game", [](const std::string& Path) { fs::remove(Path); }},
        {"log.003", "same size",
         [](const std::string& Path) {
             WriteFile(Path + ".new", "same size");
             fs::rename(Path + ".new", Path);
         }},
        {"book.lrn", "kept", [](const std::string& Path) { fs::resize_file(Path, 0); }},
    };
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const auto& testCase : cases) {
        WriteFile(FFolder / testCase.Name, testCase.Bytes);
        ASSERT_EQ(::chmod((FFolder / testCase.Name).c_str(), 0640), 0);
        ASSERT_EQ(::utimensat(AT_FDCWD, (FFolder / testCase.Name).c_str(), old, 0), 0);
    }
    TEngineFiles files;
    for (const auto& testCase : cases) testCase.Take(FFolder / testCase.Name);
    files.Clean();
    for (const auto& testCase : cases) {
        EXPECT_EQ(ReadFile(FFolder / testCase.Name), testCase.Bytes) << testCase.Name;
        struct stat info {};
        ASSERT_EQ(::stat((FFolder / testCase.Name).c_str(), &info), 0) << testCase.Name;
        EXPECT_EQ(info.st_mode & 07777, 0640u) << testCase.Name;
        EXPECT_EQ(info.st_mtim.tv_sec, old[1].tv_sec) << testCase.Name;
    }
    // Each came back as a new file renamed into place: nothing else is left beside them.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(FFolder.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"book.lrn", "game.002", "log.002", "log.003"}));
    EXPECT_TRUE(files.Unrestored().empty());
}

// Two games in one folder, the first game's engine deleting the user's files (as "log off"
// does) or writing its own into them before the second game starts: whichever game ends
// first, the user's files come back, and the other game neither deletes them as its
// engine's nor puts back the first engine's bytes it found.
TEST_F(EngineFilesTest, TwoGamesInOneFolderKeepTheUsersFiles) {
    const struct {
        const char* Name;
        void (*FirstEngine)(const std::string& Path);
    } cases[] = {
        {"deleted", [](const std::string& Path) { fs::remove(Path); }},
        {"written", [](const std::string& Path) { WriteFile(Path, "the first engine's"); }},
    };
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const auto& each : cases)
        for (const bool firstEndsFirst : {true, false}) {
            const std::string trace = std::string(each.Name) + (firstEndsFirst ? ", 1-2" : ", 2-1");
            for (const char* name : {"log.001", "game.001"}) {
                WriteFile(FFolder / name, std::string("the user's ") + name);
                ASSERT_EQ(::utimensat(AT_FDCWD, (FFolder / name).c_str(), old, 0), 0);
            }
            auto first = std::make_unique<TEngineFiles>();
            for (const char* name : {"log.001", "game.001"}) each.FirstEngine(FFolder / name);
            auto second = std::make_unique<TEngineFiles>();
            if (firstEndsFirst) {
                first->Clean();
                second->Clean();
            } else {
                second->Clean();
                first->Clean();
            }
            for (const char* name : {"log.001", "game.001"})
                EXPECT_EQ(ReadFile(FFolder / name), std::string("the user's ") + name)
                    << name << ", " << trace;
        }
}

// log.001 and game.001 links to the user's files of the folder, one in a subfolder, one
// through another link: what the engine writes through them is undone, and the links stay.
TEST_F(EngineFilesTest, PutsBackTheFilesThatLinksOfTheListLeadTo) {
    WriteFile(FFolder / "notes.txt", "my notes");
    WriteFile(FFolder / "sub/diary", "my diary");
    fs::create_symlink("notes.txt", FFolder / "log.001");
    fs::create_symlink("sub/diary", FFolder / "game.001");
    fs::create_symlink("log.001", FFolder / "log.002");
    TEngineFiles files;
    for (const char* name : {"log.001", "game.001", "log.002"})
        WriteFile(FFolder / name, std::string("the engine's ") + name);
    files.Clean();
    EXPECT_EQ(ReadFile(FFolder / "notes.txt"), "my notes");
    EXPECT_EQ(ReadFile(FFolder / "sub/diary"), "my diary");
    for (const char* name : {"log.001", "game.001", "log.002"})
        EXPECT_TRUE(fs::is_symlink(FFolder / name)) << name;
    EXPECT_TRUE(files.Unrestored().empty());
}

// log.001 a hard link of the user's notes: the bytes go back into that one file, so that
// both names have them again.
TEST_F(EngineFilesTest, AHardLinkGetsItsBytesBackUnderEveryName) {
    WriteFile(FFolder / "notes.txt", "my notes");
    fs::create_hard_link(FFolder / "notes.txt", FFolder / "log.001");
    TEngineFiles files;
    WriteFile(FFolder / "log.001", "the engine's");
    files.Clean();
    EXPECT_EQ(ReadFile(FFolder / "notes.txt"), "my notes");
    EXPECT_EQ(ReadFile(FFolder / "log.001"), "my notes");
    EXPECT_TRUE(fs::equivalent(FFolder / "notes.txt", FFolder / "log.001"));
}

// A folder full when the user's files are to be put back: each stays as the engine left
// it, its bytes go to a saved copy in the user's state folder, and standard error names
// both; nothing half-written is left in the folder.
TEST_F(EngineFilesTest, AFullFolderLeavesASavedCopyAndSaysWhere) {
    fs::create_directory(FFolder / "full");
    fs::create_directory(FFolder / "state");
    const std::string command = "XDG_STATE_HOME=" + FFolder / "state" +
                                " " CHESS_FILES_PROBE " full " + FFolder / "full" + " 2>&1";
    FILE* probe = ::popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    std::string said;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, probe)) > 0;)
        said.append(buffer, got);
    const int status = ::pclose(probe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace for a small tmpfs";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find("unrestored 2\n"), std::string::npos) << said;
    const std::pair<const char*, char> users[] = {{"log.001", 'L'}, {"game.001", 'G'}};
    for (const auto& [Name, Byte] : users) {
        const std::string full = FFolder / "full" + "/" + Name;
        const std::size_t at = said.find(full + " " + std::to_string(ENOSPC) + " ");
        ASSERT_NE(at, std::string::npos) << Name << ": " << said;
        const std::size_t from = at + full.size() + std::to_string(ENOSPC).size() + 2;
        const std::string saved = said.substr(from, said.find('\n', from) - from);
        EXPECT_EQ(saved.rfind(FFolder / "state/chesstervix/chesstervix-" + Name + "-", 0), 0u)
            << saved;
        EXPECT_EQ(ReadFile(saved), std::string(20000, Byte)) << Name;
        EXPECT_NE(said.find("Не удалось вернуть на место файл " + full +
                            " (No space left on device): его прежнее содержимое сохранено в " +
                            saved + "."),
                  std::string::npos)
            << said;
    }
}

// Another game's engine in the same folder holds its log open: that file is neither deleted
// nor taken for the user's, whoever ends first.
TEST_F(EngineFilesTest, FilesAnotherProcessHoldsOpenAreItsOwn) {
    WriteFile(FFolder / "game.001", "the other game's, open");
    TChildPipes pipes;
    const pid_t other = SpawnChild({"sh", "-c",
                                    "exec 3<game.001; echo ready; read go; exec 4<log.002; "
                                    "echo ready; exec sleep 60"},
                                   TChildOptions{"", false}, pipes);
    char ready[6] = {};
    ASSERT_EQ(::read(pipes.Output, ready, 6), 6);
    TEngineFiles files;
    WriteFile(FFolder / "log.002", "the other game's, open");
    ASSERT_EQ(WriteFully(pipes.Input, "go\n", 3), 0);
    ASSERT_EQ(::read(pipes.Output, ready, 6), 6);
    fs::remove(FFolder / "game.001");
    files.Clean();
    EXPECT_FALSE(FileExists(FFolder / "game.001")) << "another's file was put back";
    EXPECT_TRUE(FileExists(FFolder / "log.002")) << "another's open file was deleted";
    KillProcessGroup(other);
    ReapChild(other);
    CloseDescriptor(pipes.Input);
    CloseDescriptor(pipes.Output);
}

// The folder is replaced while the engine runs: the clean-up happens in the folder the
// engine ran in, and the new folder at the old path, with the user's files, is left alone.
TEST_F(EngineFilesTest, CleansOnlyTheFolderTheEngineRanIn) {
    fs::create_directory(FFolder / "game");
    fs::current_path(FFolder / "game");
    TEngineFiles files;
    WriteFile(FFolder / "game/log.001", "engine's");
    fs::rename(FFolder / "game", FFolder / "game.old");
    WriteFile(FFolder / "game/log.001", "the user's");
    WriteFile(FFolder / "game/game.001", "the user's");
    files.Clean();
    EXPECT_FALSE(FileExists(FFolder / "game.old/log.001"));
    EXPECT_EQ(ReadFile(FFolder / "game/log.001"), "the user's");
    EXPECT_EQ(ReadFile(FFolder / "game/game.001"), "the user's");
}

// The user's log was taken, and another game's engine holds what now has its name open: that
// file is left to it, and the user's bytes go to a saved copy in the user's state folder.
TEST_F(EngineFilesTest, AUsersFileTheOtherGameNowHoldsGoesToASavedCopy) {
    const std::string state = FFolder / "state";
    const TStateHome home(state);
    WriteFile(FFolder / "log.001", "my log");
    TEngineFiles files;
    fs::remove(FFolder / "log.001");
    CleanWhileLogIsHeld(files);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ReadFile(FFolder / "log.001"), "other\n");
    ASSERT_EQ(files.Unrestored().size(), 1u);
    EXPECT_EQ(files.Unrestored()[0].Path, FFolder / "log.001");
    EXPECT_EQ(files.Unrestored()[0].Error, EBUSY);
    EXPECT_EQ(files.Unrestored()[0].SavedAt.rfind(state + "/chesstervix/chesstervix-log.001-", 0),
              0u);
    EXPECT_EQ(ReadFile(files.Unrestored()[0].SavedAt), "my log");
}

// Of the user's files the engine changed, the one another game's engine holds open (between
// the others in the order of the clean-up) is left to it and saved elsewhere; the others are
// put back, and the one the engine left alone stays as it is.
TEST_F(EngineFilesTest, OnlyTheChangedFileAnotherGameHoldsIsLeftToIt) {
    const TStateHome home(FFolder / "state");
    for (const char* name : {"book.lrn", "log.001", "game.001", "log.002"})
        WriteFile(FFolder / name, std::string("my ") + name);
    TEngineFiles files;
    WriteFile(FFolder / "book.lrn", "engine's");
    fs::remove(FFolder / "log.001");
    WriteFile(FFolder / "log.002", "engine's log");
    CleanWhileLogIsHeld(files);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ReadFile(FFolder / "book.lrn"), "my book.lrn");
    EXPECT_EQ(ReadFile(FFolder / "log.001"), "other\n");
    EXPECT_EQ(ReadFile(FFolder / "game.001"), "my game.001");
    EXPECT_EQ(ReadFile(FFolder / "log.002"), "my log.002");
    ASSERT_EQ(files.Unrestored().size(), 1u);
    EXPECT_EQ(files.Unrestored()[0].Path, FFolder / "log.001");
    EXPECT_EQ(files.Unrestored()[0].Error, EBUSY);
    EXPECT_EQ(ReadFile(files.Unrestored()[0].SavedAt), "my log.001");
}

// Links and folders of the list's names are never deleted or written through.
TEST_F(EngineFilesTest, LeavesWhatIsNoPlainFile) {
    WriteFile(FFolder / "elsewhere", "target");
    TEngineFiles files;
    fs::create_symlink(FFolder / "elsewhere", FFolder / "log.004");
    fs::create_directory(FFolder / "game.004");
    files.Clean();
    EXPECT_TRUE(fs::is_symlink(FFolder / "log.004"));
    EXPECT_TRUE(fs::is_directory(FFolder / "game.004"));
    EXPECT_EQ(ReadFile(FFolder / "elsewhere"), "target");
}

// A file too large to keep is told as not protected, and is never deleted.
TEST_F(EngineFilesTest, AFileTooLargeToKeepIsToldAndLeft) {
    WriteFile(FFolder / "game.005", "");
    fs::resize_file(FFolder / "game.005", 17u << 20);
    TEngineFiles files;
    EXPECT_EQ(files.Unprotected(), std::vector<std::string>{"game.005"});
    files.Clean();
    EXPECT_EQ(fs::file_size(FFolder / "game.005"), 17u << 20);
}

} // namespace
