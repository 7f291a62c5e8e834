// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ProgramFile.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder with an executable "prog", a plain file "text" and a folder "dir" in it.
class ProgramFileTest : public ::testing::Test {
  protected:
    fs::path Folder;
    // Taken when the fixture is constructed, before a test changes the current folder.
    fs::path Previous = fs::current_path();

    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs this writable string, and Folder can take
        // the name only after the call.
        std::string Pattern = (fs::temp_directory_path() / "program-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Pattern.data()), nullptr);
        Folder = Pattern;
        fs::create_directories(Folder / "bin/dir");
        fs::create_directories(Folder / "other");
        for (const char* Name : {"bin/prog", "bin/text", "other/prog"})
            std::ofstream(Folder / Name) << "#!/bin/sh\n";
        // Newly written files have no execute permission. The two progs get it here; "text" stays
        // without it and must not be found.
        for (const char* Name : {"bin/prog", "other/prog"})
            fs::permissions(Folder / Name, fs::perms::owner_exec, fs::perm_options::add);
    }
    void TearDown() override {
        // The current folder belongs to the whole process, so it is put back before the tree is
        // removed; otherwise the next test would start in a folder that no longer exists.
        fs::current_path(Previous);
        fs::remove_all(Folder);
    }
};

TEST_F(ProgramFileTest, FindsABareNameInTheSearchPathOnly) {
    const std::string Bin = (Folder / "bin").string(), Other = (Folder / "other").string();
    // File is the expected result. The first entry with an executable file wins, so the order of
    // Path decides between the two progs. A name that is not found, or that holds a slash, comes
    // back as given.
    const struct {
        std::string Program, Path, File;
    } Cases[] = {
        {"prog", Bin + ":" + Other, Bin + "/prog"},
        {"prog", "/nonexistent:" + Other + ":" + Bin, Other + "/prog"},
        {"text", Bin, "text"}, // not executable
        {"dir", Bin, "dir"},   // a folder
        {"missing", Bin, "missing"},
        {"sub/prog", Bin, "sub/prog"},
        {"/abs/prog", Bin, "/abs/prog"},
        {"", Bin, ""},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FindProgram(Case.Program, Case.Path), Case.File)
            << Case.Program << " in " << Case.Path;
}

// An empty entry of the search path is the current folder.
TEST_F(ProgramFileTest, AnEmptyEntryIsTheCurrentFolder) {
    // A colon at the start or at the end leaves an empty entry beside it. The last path has none,
    // so prog is not found although it lies in the current folder.
    fs::current_path(Folder / "bin");
    EXPECT_EQ(FindProgram("prog", ":/nonexistent"), "./prog");
    EXPECT_EQ(FindProgram("prog", "/nonexistent:"), "./prog");
    EXPECT_EQ(FindProgram("prog", "/nonexistent"), "prog");
}

// A current folder deeper than 4096 bytes is read whole.
TEST_F(ProgramFileTest, CurrentFolderReadsALongPathWhole) {
    fs::current_path(Folder);
    // 25 steps of 201 bytes, slash included, add 5025 bytes. Each folder is made and entered by
    // its short relative name, because a path this long is more than the system accepts in one
    // call.
    const std::string Step(200, 'd');
    std::string Expected = Folder.string();
    for (int Depth = 0; Depth < 25; ++Depth) {
        fs::create_directory(Step);
        fs::current_path(Step);
        Expected += "/" + Step;
    }
    ASSERT_GT(Expected.size(), 4096u);
    EXPECT_EQ(CurrentFolder(), Expected);
}

TEST_F(ProgramFileTest, CurrentFolderThatIsGoneRaisesItsError) {
    // The process stays in the folder after its removal, so the current folder has no path left to
    // read.
    fs::create_directory(Folder / "gone");
    fs::current_path(Folder / "gone");
    fs::remove(Folder / "gone");
    try {
        CurrentFolder();
        ADD_FAILURE() << "a removed folder was read";
    } catch (const std::system_error& Failure) {
        EXPECT_EQ(Failure.code().value(), ENOENT);
    }
}

} // namespace
