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
    fs::path FOlder;
    fs::path FPrevious = fs::current_path();

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "program-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        FOlder = pattern;
        fs::create_directories(FOlder / "bin/dir");
        fs::create_directories(FOlder / "other");
        for (const char* name : {"bin/prog", "bin/text", "other/prog"})
            std::ofstream(FOlder / name) << "#!/bin/sh\n";
        for (const char* name : {"bin/prog", "other/prog"})
            fs::permissions(FOlder / name, fs::perms::owner_exec, fs::perm_options::add);
    }
    void TearDown() override {
        fs::current_path(FPrevious);
        fs::remove_all(FOlder);
    }
};

TEST_F(ProgramFileTest, FindsABareNameInTheSearchPathOnly) {
    const std::string bin = (FOlder / "bin").string(), other = (FOlder / "other").string();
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
    fs::current_path(FOlder / "bin");
    EXPECT_EQ(FindProgram("prog", ":/nonexistent"), "./prog");
    EXPECT_EQ(FindProgram("prog", "/nonexistent:"), "./prog");
    EXPECT_EQ(FindProgram("prog", "/nonexistent"), "prog");
}

// A current folder deeper than 4096 bytes is read whole.
TEST_F(ProgramFileTest, CurrentFolderReadsALongPathWhole) {
    fs::current_path(FOlder);
    const std::string step(200, 'd');
    std::string expected = FOlder.string();
    for (int depth = 0; depth < 25; ++depth) {
        fs::create_directory(step);
        fs::current_path(step);
        expected += "/" + step;
    }
    ASSERT_GT(expected.size(), 4096u);
    EXPECT_EQ(CurrentFolder(), expected);
}

TEST_F(ProgramFileTest, CurrentFolderThatIsGoneRaisesItsError) {
    fs::create_directory(FOlder / "gone");
    fs::current_path(FOlder / "gone");
    fs::remove(FOlder / "gone");
    try {
        CurrentFolder();
        ADD_FAILURE() << "a removed folder was read";
    } catch (const std::system_error& failure) {
        EXPECT_EQ(failure.code().value(), ENOENT);
    }
}

} // namespace
