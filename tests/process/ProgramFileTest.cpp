// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FolderGuard.h"
#include "ProgramFile.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder with an executable "prog", a plain file "text" and a folder "dir" in it; a
// test that changes the current folder does so with a TFolderGuard.
class ProgramFileTest : public ::testing::Test {
  protected:
    fs::path FFolder;

    void SetUp() override {
        // mkdtemp writes the real name over the X's in place, so the pattern has to be a mutable
        // string, and FFolder can take it only after the call.
        std::string pattern = (fs::temp_directory_path() / "program-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        FFolder = pattern;
        fs::create_directories(FFolder / "bin/dir");
        fs::create_directories(FFolder / "other");
        // The files are created without an execute bit. The next loop adds it to the two prog
        // files alone, which leaves bin/text as the file a search must pass over.
        for (const char* name : {"bin/prog", "bin/text", "other/prog"})
            std::ofstream(FFolder / name) << "#!/bin/sh\n";
        for (const char* name : {"bin/prog", "other/prog"})
            fs::permissions(FFolder / name, fs::perms::owner_exec, fs::perm_options::add);
    }
    void TearDown() override { fs::remove_all(FFolder); }
};

// A search that finds nothing gives the name back unchanged, not an empty string, and so does a
// name with a slash in it. In the second case the missing folder is skipped and other wins over
// bin because it comes first.
TEST_F(ProgramFileTest, FindsABareNameInTheSearchPathOnly) {
    const std::string bin = (FFolder / "bin").string(), other = (FFolder / "other").string();
    const struct {
        std::string Program, Path, File;
    } cases[] = {
        {"prog", bin + ":" + other, bin + "/prog"},
        {"prog", "/nonexistent:" + other + ":" + bin, other + "/prog"},
        {"text", bin, "text"}, // not executable
        {"dir", bin, "dir"},   // a folder
        {"missing", bin, "missing"},
        {"sub/prog", bin, "sub/prog"},
        {"/abs/prog", bin, "/abs/prog"},
        {"", bin, ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(FindProgram(test.Program, test.Path), test.File)
            << test.Program << " in " << test.Path;
}

// An empty entry of the search path is the current folder.
TEST_F(ProgramFileTest, AnEmptyEntryIsTheCurrentFolder) {
    const TFolderGuard guard((FFolder / "bin").string());
    // The colon at the start, or at the end in the next check, makes the empty entry. The third
    // check has none, so the prog in the current folder is not found.
    EXPECT_EQ(FindProgram("prog", ":/nonexistent"), "./prog");
    EXPECT_EQ(FindProgram("prog", "/nonexistent:"), "./prog");
    EXPECT_EQ(FindProgram("prog", "/nonexistent"), "prog");
}

// A current folder deeper than 4096 bytes is read whole.
TEST_F(ProgramFileTest, CurrentFolderReadsALongPathWhole) {
    const TFolderGuard guard(FFolder.string());
    const std::string step(200, 'd');
    std::string expected = FFolder.string();
    // Each step adds 201 bytes with its slash, so 25 steps add 5025 to the length of FFolder. The
    // folders are made and entered one at a time by relative name, since Linux refuses a single
    // path argument of more than 4096 bytes.
    for (int depth = 0; depth < 25; ++depth) {
        fs::create_directory(step);
        fs::current_path(step);
        expected += "/" + step;
    }
    ASSERT_GT(expected.size(), 4096u);
    EXPECT_EQ(CurrentFolder(), expected);
}

TEST_F(ProgramFileTest, CurrentFolderThatIsGoneRaisesItsError) {
    fs::create_directory(FFolder / "gone");
    const TFolderGuard guard((FFolder / "gone").string());
    // Linux lets a process's current folder be removed; asking for its path afterwards fails with
    // ENOENT.
    fs::remove(FFolder / "gone");
    try {
        CurrentFolder();
        ADD_FAILURE() << "a removed folder was read";
    } catch (const std::system_error& failure) {
        EXPECT_EQ(failure.code().value(), ENOENT);
    }
}

} // namespace
