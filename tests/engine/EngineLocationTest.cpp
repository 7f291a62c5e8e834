// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game finds the hard level's engine: crafty/crafty below the current folder,
// else the bridge installed with the game, else a word on where it looked.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "EngineLocation.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs one parameterised test over a table of folder layouts. Each case builds a fresh temporary
// tree, with the local candidate under work and the installed one under lib, then passes games and
// this relative path to FindEngineProgram and compares the program and the reason it returns. The
// path counts from games, so games/../lib/games/chesstervix/crafty/crafty must come back as
// lib/games/chesstervix/crafty/crafty below the temporary folder. The test runs neither candidate,
// so empty files with execute permission can stand for programs.
const char* const Installed = "../lib/games/chesstervix/crafty/crafty";

// Name becomes the last part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct TLocationCase {
    const char* Name;
    // What crafty/crafty below the current folder is: "file", "dangling", "loop", "folder",
    // "fifo", "socket" or "" (nothing).
    const char* Local;
    bool WithInstalled;
    // The program found ("local" or "installed"), or "" for none.
    const char* Found;
    // What the reason says, when none is found.
    std::vector<std::string> Said;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TLocationCase.
void PrintTo(const TLocationCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class EngineLocationTest : public ::testing::TestWithParam<TLocationCase> {};

TEST_P(EngineLocationTest, FindsTheLocalEngineThenTheInstalledBridge) {
    const TLocationCase& testCase = GetParam();
    TTempFolder folder;
    fs::create_directories(folder / "games");
    fs::create_directories(folder / "work/crafty");
    if (testCase.WithInstalled) WriteFile(folder / "lib/games/chesstervix/crafty/crafty", "", true);
    if (std::string(testCase.Local) == "file") WriteFile(folder / "work/crafty/crafty", "", true);
    const std::string local = testCase.Local;
    const std::string path = folder / "work/crafty/crafty";
    if (local == "dangling") fs::create_symlink("/nonexistent/stockfish", path);
    if (local == "loop") {
        // Each target is resolved in the link's own folder, so crafty leads to crafty2 and crafty2
        // back to crafty, and following either never reaches a file.
        fs::create_symlink("crafty2", path);
        fs::create_symlink("crafty", folder / "work/crafty/crafty2");
    }
    if (local == "folder") fs::create_directory(path);
    if (local == "fifo") {
        // The mode asks for execute permission, so a look at the permission bits alone could take
        // the pipe for a program.
        ASSERT_EQ(::mkfifo(path.c_str(), 0755), 0);
    }
    if (local == "socket") {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The copy below adds no terminating null, so the path must be shorter than sun_path; the
        // zeroed address then supplies the null.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        // Binding creates the socket's file, which stays in the folder after the descriptor is
        // closed.
        ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(socket);
    }
    // Declared after folder, so it is destroyed before the temporary tree is removed.
    TFolderGuard here(folder / "work");
    const TEngineLocation location = FindEngineProgram(folder / "games", Installed);
    const std::string found = testCase.Found;
    // The local program is expected as a relative path, the installed one as a full path with the
    // .. of Installed folded away.
    const std::string expected = found == "local" ? "crafty/crafty"
                                 : found == "installed"
                                     ? folder / "lib/games/chesstervix/crafty/crafty"
                                     : "";
    EXPECT_EQ(location.Program, expected);
    // A reason must be given exactly when no program is found.
    EXPECT_EQ(location.Reason.isEmpty(), !expected.empty());
    for (const std::string& part : testCase.Said) {
        std::string text = part;
        // One text can name the temporary folder several times, so the replacement repeats until
        // no placeholder is left.
        for (std::size_t at; (at = text.find("<T>")) != std::string::npos;)
            text.replace(at, 3, folder.Path());
        EXPECT_TRUE(location.Reason.contains(QString::fromStdString(text)))
            << location.Reason.toStdString();
    }
}

// Values stand in the order of the fields of TLocationCase.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineLocationTest,
    ::testing::Values(
        TLocationCase{"LocalWins", "file", true, "local", {}},
        TLocationCase{"InstalledBridge", "", true, "installed", {}},
        TLocationCase{"InstalledPastADanglingLink", "dangling", true, "installed", {}},
        TLocationCase{"Neither",
                      "",
                      false,
                      "",
                      {"Уровень «Сложный (Crafty)» недоступен: нет ни <T>/work/crafty/crafty, ни "
                       "<T>/lib/games/chesstervix/crafty/crafty."}},
        TLocationCase{"DanglingAndNoBridge",
                      "dangling",
                      false,
                      "",
                      {"Уровень «Сложный (Crafty)» недоступен: ни <T>/work/crafty/crafty, ни "
                       "<T>/lib/games/chesstervix/crafty/crafty не программа. "
                       "<T>/work/crafty/crafty — ссылка на несуществующий файл "
                       "/nonexistent/stockfish. <T>/lib/games/chesstervix/crafty/crafty нет."}},
        TLocationCase{"LoopAndNoBridge",
                      "loop",
                      false,
                      "",
                      {"<T>/work/crafty/crafty — ссылка, которая через другие ссылки ведёт сама "
                       "к себе."}},
        TLocationCase{"InstalledPastALoop", "loop", true, "installed", {}},
        TLocationCase{
            "FolderAndNoBridge", "folder", false, "", {"<T>/work/crafty/crafty — папка."}},
        TLocationCase{
            "FifoAndNoBridge", "fifo", false, "", {"<T>/work/crafty/crafty — именованный канал."}},
        TLocationCase{"SocketAndNoBridge",
                      "socket",
                      false,
                      "",
                      {"не программа. <T>/work/crafty/crafty — сокет."}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
