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
        if (const char* Old = std::getenv("XDG_STATE_HOME")) FOld = Old;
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
    TTempFolder Folder;
    TFolderGuard Here{Folder.Path()};
};

// Made by the engine: every name of the list that was not there; names off the list and
// files that were there stay.
TEST_F(EngineFilesTest, DeletesWhatTheEngineMadeAndNothingElse) {
    WriteFile(Folder / "log.001", "mine");
    TEngineFiles Files;
    for (const char* Name : {"book.lrn", "log.001", "game.001", "log.009", "game.009",
                             "position.bin", "position.lrn", "log.010", "game.010"})
        WriteFile(Folder / Name, ReadFile(Folder / Name) + "engine");
    Files.Clean();
    for (const char* Gone :
         {"book.lrn", "game.001", "log.009", "game.009", "position.bin", "position.lrn"})
        EXPECT_FALSE(FileExists(Folder / Gone)) << Gone;
    EXPECT_EQ(ReadFile(Folder / "log.010"), "engine");
    EXPECT_EQ(ReadFile(Folder / "game.010"), "engine");
    EXPECT_TRUE(Files.Unprotected().empty());
}

// A Crafty truncates and deletes a user's small log.00N and its game file, or replaces it:
// each comes back with its bytes, permissions and modification time.
TEST_F(EngineFilesTest, PutsBackTheUsersFilesThatTheEngineTook) {
    const struct {
        const char* Name;
        const char* Bytes;
        void (*Take)(const std::string& Path);
    } Cases[] = {
        {"log.002", "my log", [](const std::string& Path) { WriteFile(Path, "engine's"); }},
        {"game.002", "my game", [](const std::string& Path) { fs::remove(Path); }},
        {"log.003", "same size",
         [](const std::string& Path) {
             WriteFile(Path + ".new", "same size");
             fs::rename(Path + ".new", Path);
         }},
        {"book.lrn", "kept", [](const std::string& Path) { fs::resize_file(Path, 0); }},
    };
    const timespec Old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const auto& Case : Cases) {
        WriteFile(Folder / Case.Name, Case.Bytes);
        ASSERT_EQ(::chmod((Folder / Case.Name).c_str(), 0640), 0);
        ASSERT_EQ(::utimensat(AT_FDCWD, (Folder / Case.Name).c_str(), Old, 0), 0);
    }
    TEngineFiles Files;
    for (const auto& Case : Cases) Case.Take(Folder / Case.Name);
    Files.Clean();
    for (const auto& Case : Cases) {
        EXPECT_EQ(ReadFile(Folder / Case.Name), Case.Bytes) << Case.Name;
        struct stat Info {};
        ASSERT_EQ(::stat((Folder / Case.Name).c_str(), &Info), 0) << Case.Name;
        EXPECT_EQ(Info.st_mode & 07777, 0640u) << Case.Name;
        EXPECT_EQ(Info.st_mtim.tv_sec, Old[1].tv_sec) << Case.Name;
    }
    // Each came back as a new file renamed into place: nothing else is left beside them.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Folder.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"book.lrn", "game.002", "log.002", "log.003"}));
    EXPECT_TRUE(Files.Unrestored().empty());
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
                WriteFile(Folder / name, std::string("the user's ") + name);
                ASSERT_EQ(::utimensat(AT_FDCWD, (Folder / name).c_str(), old, 0), 0);
            }
            auto first = std::make_unique<TEngineFiles>();
            for (const char* name : {"log.001", "game.001"}) each.FirstEngine(Folder / name);
            auto second = std::make_unique<TEngineFiles>();
            if (firstEndsFirst) {
                first->Clean();
                second->Clean();
            } else {
                second->Clean();
                first->Clean();
            }
            for (const char* name : {"log.001", "game.001"})
                EXPECT_EQ(ReadFile(Folder / name), std::string("the user's ") + name)
                    << name << ", " << trace;
        }
}

// log.001 and game.001 links to the user's files of the folder, one in a subfolder, one
// through another link: what the engine writes through them is undone, and the links stay.
TEST_F(EngineFilesTest, PutsBackTheFilesThatLinksOfTheListLeadTo) {
    WriteFile(Folder / "notes.txt", "my notes");
    WriteFile(Folder / "sub/diary", "my diary");
    fs::create_symlink("notes.txt", Folder / "log.001");
    fs::create_symlink("sub/diary", Folder / "game.001");
    fs::create_symlink("log.001", Folder / "log.002");
    TEngineFiles files;
    for (const char* name : {"log.001", "game.001", "log.002"})
        WriteFile(Folder / name, std::string("the engine's ") + name);
    files.Clean();
    EXPECT_EQ(ReadFile(Folder / "notes.txt"), "my notes");
    EXPECT_EQ(ReadFile(Folder / "sub/diary"), "my diary");
    for (const char* name : {"log.001", "game.001", "log.002"})
        EXPECT_TRUE(fs::is_symlink(Folder / name)) << name;
    EXPECT_TRUE(files.Unrestored().empty());
}

// log.001 a hard link of the user's notes: the bytes go back into that one file, so that
// both names have them again.
TEST_F(EngineFilesTest, AHardLinkGetsItsBytesBackUnderEveryName) {
    WriteFile(Folder / "notes.txt", "my notes");
    fs::create_hard_link(Folder / "notes.txt", Folder / "log.001");
    TEngineFiles files;
    WriteFile(Folder / "log.001", "the engine's");
    files.Clean();
    EXPECT_EQ(ReadFile(Folder / "notes.txt"), "my notes");
    EXPECT_EQ(ReadFile(Folder / "log.001"), "my notes");
    EXPECT_TRUE(fs::equivalent(Folder / "notes.txt", Folder / "log.001"));
}

// A folder full when the user's files are to be put back: each stays as the engine left
// it, its bytes go to a saved copy in the user's state folder, and standard error names
// both; nothing half-written is left in the folder.
TEST_F(EngineFilesTest, AFullFolderLeavesASavedCopyAndSaysWhere) {
    fs::create_directory(Folder / "full");
    fs::create_directory(Folder / "state");
    const std::string command = "XDG_STATE_HOME=" + Folder / "state" +
                                " " CHESS_FILES_PROBE " full " + Folder / "full" + " 2>&1";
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
        const std::string full = Folder / "full" + "/" + Name;
        const std::size_t at = said.find(full + " " + std::to_string(ENOSPC) + " ");
        ASSERT_NE(at, std::string::npos) << Name << ": " << said;
        const std::size_t from = at + full.size() + std::to_string(ENOSPC).size() + 2;
        const std::string saved = said.substr(from, said.find('\n', from) - from);
        EXPECT_EQ(saved.rfind(Folder / "state/chesstervix/chesstervix-" + Name + "-", 0), 0u)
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
    WriteFile(Folder / "game.001", "the other game's, open");
    TChildPipes Pipes;
    const pid_t Other = SpawnChild({"sh", "-c",
                                    "exec 3<game.001; echo ready; read go; exec 4<log.002; "
                                    "echo ready; exec sleep 60"},
                                   TChildOptions{"", false}, Pipes);
    char Ready[6] = {};
    ASSERT_EQ(::read(Pipes.Output, Ready, 6), 6);
    TEngineFiles Files;
    WriteFile(Folder / "log.002", "the other game's, open");
    ASSERT_EQ(WriteFully(Pipes.Input, "go\n", 3), 0);
    ASSERT_EQ(::read(Pipes.Output, Ready, 6), 6);
    fs::remove(Folder / "game.001");
    Files.Clean();
    EXPECT_FALSE(FileExists(Folder / "game.001")) << "another's file was put back";
    EXPECT_TRUE(FileExists(Folder / "log.002")) << "another's open file was deleted";
    KillProcessGroup(Other);
    ReapChild(Other);
    CloseDescriptor(Pipes.Input);
    CloseDescriptor(Pipes.Output);
}

// The folder is replaced while the engine runs: the clean-up happens in the folder the
// engine ran in, and the new folder at the old path, with the user's files, is left alone.
TEST_F(EngineFilesTest, CleansOnlyTheFolderTheEngineRanIn) {
    fs::create_directory(Folder / "game");
    fs::current_path(Folder / "game");
    TEngineFiles Files;
    WriteFile(Folder / "game/log.001", "engine's");
    fs::rename(Folder / "game", Folder / "game.old");
    WriteFile(Folder / "game/log.001", "the user's");
    WriteFile(Folder / "game/game.001", "the user's");
    Files.Clean();
    EXPECT_FALSE(FileExists(Folder / "game.old/log.001"));
    EXPECT_EQ(ReadFile(Folder / "game/log.001"), "the user's");
    EXPECT_EQ(ReadFile(Folder / "game/game.001"), "the user's");
}

// The user's log was taken, and another game's engine holds what now has its name open: that
// file is left to it, and the user's bytes go to a saved copy in the user's state folder.
TEST_F(EngineFilesTest, AUsersFileTheOtherGameNowHoldsGoesToASavedCopy) {
    const std::string state = Folder / "state";
    const TStateHome home(state);
    WriteFile(Folder / "log.001", "my log");
    TEngineFiles files;
    fs::remove(Folder / "log.001");
    TChildPipes pipes;
    const pid_t other =
        SpawnChild({"sh", "-c", "exec 3>log.001; echo other >&3; echo ready; exec sleep 60"},
                   TChildOptions{"", false}, pipes);
    char ready[6] = {};
    ASSERT_EQ(::read(pipes.Output, ready, 6), 6);
    files.Clean();
    KillProcessGroup(other);
    ReapChild(other);
    CloseDescriptor(pipes.Input);
    CloseDescriptor(pipes.Output);
    EXPECT_EQ(ReadFile(Folder / "log.001"), "other\n");
    ASSERT_EQ(files.Unrestored().size(), 1u);
    EXPECT_EQ(files.Unrestored()[0].Path, Folder / "log.001");
    EXPECT_EQ(files.Unrestored()[0].Error, EBUSY);
    EXPECT_EQ(files.Unrestored()[0].SavedAt.rfind(state + "/chesstervix/chesstervix-log.001-", 0),
              0u);
    EXPECT_EQ(ReadFile(files.Unrestored()[0].SavedAt), "my log");
}

// Links and folders of the list's names are never deleted or written through.
TEST_F(EngineFilesTest, LeavesWhatIsNoPlainFile) {
    WriteFile(Folder / "elsewhere", "target");
    TEngineFiles Files;
    fs::create_symlink(Folder / "elsewhere", Folder / "log.004");
    fs::create_directory(Folder / "game.004");
    Files.Clean();
    EXPECT_TRUE(fs::is_symlink(Folder / "log.004"));
    EXPECT_TRUE(fs::is_directory(Folder / "game.004"));
    EXPECT_EQ(ReadFile(Folder / "elsewhere"), "target");
}

// A file too large to keep is told as not protected, and is never deleted.
TEST_F(EngineFilesTest, AFileTooLargeToKeepIsToldAndLeft) {
    WriteFile(Folder / "game.005", "");
    fs::resize_file(Folder / "game.005", 17u << 20);
    TEngineFiles Files;
    EXPECT_EQ(Files.Unprotected(), std::vector<std::string>{"game.005"});
    Files.Clean();
    EXPECT_EQ(fs::file_size(Folder / "game.005"), 17u << 20);
}

} // namespace
