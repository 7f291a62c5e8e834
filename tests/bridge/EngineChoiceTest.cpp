// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the engine: engine.conf, its place, the environment's
// precedence and the order of the known engines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "BridgeProcess.h"
#include "EngineChoice.h"

namespace {

using TWords = std::vector<std::string>;

TEST(EngineChoice, SettingsFileReadsCommandProtocolAndOptions) {
    TEngineSettings settings;
    std::string error;
    // The text mixes the forms a user may write: a comment, an empty line, a \r\n ending, spaces
    // before a key or after a value, no spaces around "=", and a last line without a newline. The
    // protocol is read in either case. The first "=" divides the line, so the value /a=b.ini keeps
    // its own.
    ASSERT_TRUE(ReadEngineSettings("# my engine\n"
                                   "\n"
                                   "command = /usr/games/stockfish\r\n"
                                   "  protocol=UCI\n"
                                   "option.Skill Level = 3\n"
                                   "option.UCI_Elo = 1350 \n"
                                   "option.Ini File=/a=b.ini",
                                   settings, error))
        << error;
    EXPECT_EQ(settings.Command, "/usr/games/stockfish");
    EXPECT_EQ(settings.Protocol, TProtocol::Uci);
    EXPECT_EQ(
        settings.Options,
        (TEngineOptions{{"Skill Level", "3"}, {"UCI_Elo", "1350"}, {"Ini File", "/a=b.ini"}}));
}

// An editor's byte order mark before the first key is no part of it.
TEST(EngineChoice, SettingsFileMayStartWithAByteOrderMark) {
    TEngineSettings settings;
    std::string error;
    // The mark is a literal of its own because a hex escape takes in all the hex digits after it,
    // and the "c" of "command" is one.
    ASSERT_TRUE(ReadEngineSettings("\xEF\xBB\xBF"
                                   "command = fairymax\n",
                                   settings, error))
        << error;
    EXPECT_EQ(settings.Command, "fairymax");
    // Here the mark stands before a comment. Were it kept, the line would not begin with "#" and
    // would be an error instead of being skipped.
    ASSERT_TRUE(ReadEngineSettings("\xEF\xBB\xBF"
                                   "# comment\nprotocol = uci\n",
                                   settings, error))
        << error;
    EXPECT_EQ(settings.Protocol, TProtocol::Uci);
}

TEST(EngineChoice, SettingsFileErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"command = x\nprotocol = winboard\n", "line 2: the protocol is uci or xboard"},
        {"# ok\n\nengine = stockfish\n", "line 3: unknown key \"engine\""},
        {"command stockfish\n", "line 1: not a \"key = value\" line"},
        {"option. = 3\n", "line 1: unknown key \"option.\""},
        {"command = x\noption.Skill Level = 3\rquit\n", "line 2: a control character"},
        {"command = x\n\xEF\xBB\xBFprotocol = uci\n",
         "line 2: unknown key \"\xEF\xBB\xBFprotocol\""},
    };
    for (const auto& [text, what] : cases) {
        TEngineSettings settings;
        // A failed reading must leave the caller's settings as they were, even when a good line
        // such as "command = x" comes before the wrong one.
        settings.Command = "kept";
        std::string error;
        EXPECT_FALSE(ReadEngineSettings(text, settings, error)) << text;
        EXPECT_NE(error.find(what), std::string::npos) << text << " gave: " << error;
        EXPECT_EQ(settings.Command, "kept") << text;
    }
}

TEST(EngineChoice, SettingsFileLocation) {
    // The first argument is the configuration folder and the second the home folder, used with
    // .config when the first is no help.
    EXPECT_EQ(EngineSettingsPath("/cfg", "/home/u"), "/cfg/chesstervix/engine.conf");
    EXPECT_EQ(EngineSettingsPath(nullptr, "/home/u"), "/home/u/.config/chesstervix/engine.conf");
    EXPECT_EQ(EngineSettingsPath("", "/home/u"), "/home/u/.config/chesstervix/engine.conf");
    // A relative configuration folder is ignored, as the XDG convention asks, since it would
    // depend on the current directory.
    EXPECT_EQ(EngineSettingsPath("relative", "/home/u"), "/home/u/.config/chesstervix/engine.conf");
    // With neither folder known there is no place to look, and the empty path says so.
    EXPECT_EQ(EngineSettingsPath(nullptr, nullptr), "");
}

// A file that is missing leaves the defaults; one that is there but cannot serve is an
// error naming it, never passed over.
TEST(EngineChoice, SettingsFileThatIsThereButDoesNotServeIsAnError) {
    const TScratchDir dir;
    const std::string file = dir.Path() + "/engine.conf";
    // A case builds its files with Make and then loads Path. The lambdas hold references to dir
    // and file, so both must outlive the table. The file missing, its folder missing, or a plain
    // file standing in place of the folder all count as "no settings" and give no error.
    const struct {
        const char* What;
        std::function<void()> Make;
        std::string Path;
        std::string Error; // empty: read, with the defaults or the file's command
    } cases[] = {
        {"missing", [] {}, file, ""},
        {"missing folder", [] {}, dir.Path() + "/none/engine.conf", ""},
        {"no folder", [&] { std::ofstream(dir.Path() + "/plain"); },
         dir.Path() + "/plain/engine.conf", ""},
        {"plain", [&] { std::ofstream(file) << "command = fairymax\n"; }, file, ""},
        {"link",
         [&] {
             std::ofstream(dir.Path() + "/real") << "command = fairymax\n";
             // The target "real" is relative, so it is resolved from the folder that holds the
             // link and not from the current directory.
             std::filesystem::create_symlink("real", file);
         },
         file, ""},
        {"dangling link", [&] { std::filesystem::create_symlink("gone", file); }, file,
         "cannot read " + file + " (a link to a missing file)"},
        {"link loop", [&] { std::filesystem::create_symlink("engine.conf", file); }, file,
         "cannot read " + file + " (a loop of links)"},
        {"link pair loop",
         [&] {
             // Two links that point at each other, so following them never reaches a file.
             std::filesystem::create_symlink("other", file);
             std::filesystem::create_symlink("engine.conf", dir.Path() + "/other");
         },
         file, "cannot read " + file + " (a loop of links)"},
        {"folder", [&] { std::filesystem::create_directory(file); }, file,
         "cannot read " + file + " (not a plain file)"},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, file,
         "cannot read " + file + " (not a plain file)"},
        {"too long", [&] { std::ofstream(file) << std::string(1 << 16, '#'); }, file,
         "cannot read " + file + " (too long)"},
        {"longest",
         [&] {
             const std::string line = "command = fairymax\n";
             // The command line takes 19 bytes, so 65516 "#" bring the file to 65535, the longest
             // that is read. One byte more, the 65536 of the case before, is too long. The filler
             // is one comment line and changes no setting.
             std::ofstream(file) << line << std::string((1 << 16) - 1 - line.size(), '#');
         },
         file, ""},
        {"wrong inside", [&] { std::ofstream(file) << "\ncommand\n"; }, file,
         file + ": line 2: not a \"key = value\" line"},
    };
    for (const auto& c : cases) {
        // The cases share one folder and one file name, so it is emptied before each. remove_all
        // deletes a link itself and not its target, which matters for the link to /dev/zero.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove_all(entry.path());
        c.Make();
        TEngineSettings settings;
        std::string error;
        EXPECT_EQ(LoadEngineSettings(c.Path, settings, error), c.Error.empty()) << c.What;
        EXPECT_EQ(error, c.Error) << c.What;
        // Success with a file present must give its command, and success without one the empty
        // default. The error is tested first, so exists is not asked about a loop of links, for
        // which it throws.
        const bool named = c.Error.empty() && std::filesystem::exists(c.Path);
        EXPECT_EQ(settings.Command, named ? "fairymax" : "") << c.What;
    }
}

// A file its user cannot read is an error, also when the tests run as root: the check then
// runs as another user in a child process.
TEST(EngineChoice, AnUnreadableSettingsFileIsAnError) {
    const TScratchDir dir;
    const std::string file = dir.Path() + "/engine.conf";
    std::ofstream(file) << "command = fairymax\n";
    // The other user must be able to pass through the folder, so that the refusal comes from the
    // file's own mode.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    const auto load = [&file] {
        // Root may read a file whatever its mode, so the child first becomes another user. The
        // group changes first, because after setuid the process no longer has the right to change
        // it. Status 3 keeps a failed switch apart from the two results of the loading.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        TEngineSettings settings;
        std::string error;
        const bool read = LoadEngineSettings(file, settings, error);
        // EXPECT_EXIT compares its pattern with what the child wrote to stderr, so the error has
        // to be printed there.
        std::fprintf(stderr, "%s\n", error.c_str());
        // Leaves the child at once, without the exit handlers it shares with the test program.
        _exit(read ? 0 : 1);
    };
    // The call runs in a child process, so the change of user does not touch the test program,
    // which goes on with its rights.
    EXPECT_EXIT(load(), testing::ExitedWithCode(1),
                "cannot read .*engine.conf \\(Permission denied\\)");
}

TEST(EngineChoice, TheEnvironmentWinsOverTheFile) {
    // The file names an engine and a protocol of its own, so the cases show which of the two
    // survives what the environment says.
    TEngineSettings file;
    file.Command = "gnuchess --xboard";
    file.Protocol = TProtocol::Xboard;
    // The first three fields are the arguments of ChosenEngine in their order; null stands for a
    // variable that is not set.
    struct TCase {
        const char* Engine;
        const char* Protocol;
        const char* Uci;
        TWords Argv;
        TProtocol Expected;
    };
    // Empty variables count as unset. An engine from the environment drops the file's protocol
    // too, hence Unknown for "my-engine -q". The third variable implies UCI, is one path that is
    // not split at its space, and loses to the first. A protocol alone overrides the file's
    // protocol but keeps its command.
    const TCase cases[] = {
        {nullptr, nullptr, nullptr, {"gnuchess", "--xboard"}, TProtocol::Xboard},
        {"", "", "", {"gnuchess", "--xboard"}, TProtocol::Xboard},
        {"my-engine -q", nullptr, nullptr, {"my-engine", "-q"}, TProtocol::Unknown},
        {"my-engine", "uci", "/old/engine", {"my-engine"}, TProtocol::Uci},
        {nullptr, nullptr, "/old/my engine", {"/old/my engine"}, TProtocol::Uci},
        {nullptr, "UCI", nullptr, {"gnuchess", "--xboard"}, TProtocol::Uci},
    };
    for (const TCase& c : cases) {
        TEngineSpec spec;
        std::string error;
        ASSERT_TRUE(ChosenEngine(c.Engine, c.Protocol, c.Uci, file, spec, error)) << error;
        EXPECT_EQ(spec.Argv, c.Argv);
        EXPECT_EQ(spec.Protocol, c.Expected);
    }
    TEngineSpec spec;
    std::string error;
    // Neither side names an engine here, which is no error: the empty Argv leaves the choice to
    // the search for installed engines.
    ASSERT_TRUE(ChosenEngine(nullptr, "xboard", nullptr, TEngineSettings(), spec, error));
    EXPECT_TRUE(spec.Argv.empty()) << "nobody names an engine";
    EXPECT_EQ(spec.Protocol, TProtocol::Xboard) << "the protocol limits the search";
    // The error names the variable at fault, so that the user knows where the wrong text was set.
    EXPECT_FALSE(ChosenEngine("x 'y", nullptr, nullptr, file, spec, error));
    EXPECT_EQ(error, "CHESSTERVIX_ENGINE: the command line has an unclosed '");
    EXPECT_FALSE(ChosenEngine("x", "cecp", nullptr, file, spec, error));
    EXPECT_EQ(error, "CHESSTERVIX_ENGINE_PROTOCOL is uci or xboard, not \"cecp\"");
}

TEST(EngineChoice, KnownEnginesInTheirOrderWithTheirArguments) {
    TScratchDir dir;
    // A folder that does not exist comes first, so the search has to go on past it.
    const std::string path = "/nonexistent:" + dir.Path();
    // The programs are created in an order unlike the expected one, so the result's order must
    // come from the bridge's own ranking.
    for (const char* name : {"hoichess", "toga2", "gnuchess", "sjeng", "phalanx"}) {
        const std::string program = dir.Path() + "/" + name;
        std::ofstream(program) << "#!/bin/sh\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    // A file that cannot run is passed over.
    std::ofstream(dir.Path() + "/stockfish") << "#!/bin/sh\n";
    // The search also looks in /usr/games, so a stockfish or fairymax installed on the testing
    // machine turns up in the result and must be expected. For the engines created above, the copy
    // on the given path is the one expected.
    const auto installed = [](const char* Name) {
        return access((std::string("/usr/games/") + Name).c_str(), X_OK) == 0;
    };
    std::vector<TEngineSpec> expected;
    if (installed("stockfish")) expected.push_back({{"/usr/games/stockfish"}, TProtocol::Uci});
    // The UCI engines come before the xboard ones, and gnuchess, which can speak both, is listed
    // once, with the argument for UCI.
    expected.push_back({{dir.Path() + "/toga2"}, TProtocol::Uci});
    expected.push_back({{dir.Path() + "/gnuchess", "--uci"}, TProtocol::Uci});
    if (installed("fairymax")) expected.push_back({{"/usr/games/fairymax"}, TProtocol::Xboard});
    expected.push_back({{dir.Path() + "/phalanx", "-l-"}, TProtocol::Xboard});
    expected.push_back({{dir.Path() + "/sjeng"}, TProtocol::Xboard});
    expected.push_back({{dir.Path() + "/hoichess", "--xboard=on"}, TProtocol::Xboard});

    const std::vector<TEngineSpec> found = InstalledEngines(path.c_str(), TProtocol::Unknown);
    // Stops the test when the sizes differ, as the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].Argv, expected[i].Argv) << i;
        EXPECT_EQ(found[i].Protocol, expected[i].Protocol) << i;
    }
    // A given protocol limits the search to the engines that speak it.
    for (const TEngineSpec& spec : InstalledEngines(path.c_str(), TProtocol::Xboard))
        EXPECT_EQ(spec.Protocol, TProtocol::Xboard) << spec.Argv[0];
    EXPECT_EQ(FindEngineProgram("toga2", path.c_str()), dir.Path() + "/toga2");
    EXPECT_EQ(FindEngineProgram("no-such-engine", path.c_str()), "");
}

// Whoever names a known engine, it starts as the automatic search starts it.
TEST(EngineChoice, AKnownEngineIsStartedTheSameWayHoweverItIsNamed) {
    const TScratchDir dir;
    // The real program lies in a subfolder that is not on the search path, so it is reached
    // through the link "chess" and not by its own name.
    std::filesystem::create_directory(dir.Path() + "/real");
    const std::string real = dir.Path() + "/real/gnuchess";
    std::ofstream(real) << "#!/bin/sh\n";
    std::filesystem::permissions(real, std::filesystem::perms::owner_all);
    std::filesystem::create_symlink(real, dir.Path() + "/chess");
    const std::string link = dir.Path() + "/chess";
    // A known engine gets its usual argument only if the user wrote none: "gnuchess" becomes
    // "gnuchess --uci", while "gnuchess -m" stays as it is. A --uci or --xboard already there
    // tells the protocol, but a protocol that was given wins over it. The name is that of the
    // program file, so a folder called gnuchess-6 does not count. A link is followed to find the
    // name, yet Argv keeps the link as typed.
    const struct {
        TWords Named;
        TProtocol Given;
        TWords Argv;
        TProtocol Protocol;
    } cases[] = {
        {{"gnuchess"}, TProtocol::Unknown, {"gnuchess", "--uci"}, TProtocol::Uci},
        {{"/usr/games/gnuchess"}, TProtocol::Uci, {"/usr/games/gnuchess", "--uci"}, TProtocol::Uci},
        {{"gnuchess"}, TProtocol::Xboard, {"gnuchess", "--xboard"}, TProtocol::Xboard},
        {{"gnuchess", "--xboard"}, TProtocol::Unknown, {"gnuchess", "--xboard"}, TProtocol::Xboard},
        {{"gnuchess", "-m", "--uci"},
         TProtocol::Unknown,
         {"gnuchess", "-m", "--uci"},
         TProtocol::Uci},
        {{"gnuchess", "-m"}, TProtocol::Unknown, {"gnuchess", "-m"}, TProtocol::Unknown},
        {{"gnuchess", "--uci"}, TProtocol::Xboard, {"gnuchess", "--uci"}, TProtocol::Xboard},
        {{"stockfish"}, TProtocol::Unknown, {"stockfish"}, TProtocol::Uci},
        {{"stockfish"}, TProtocol::Xboard, {"stockfish"}, TProtocol::Xboard},
        {{"fairymax"}, TProtocol::Unknown, {"fairymax"}, TProtocol::Xboard},
        {{"phalanx"}, TProtocol::Unknown, {"phalanx", "-l-"}, TProtocol::Xboard},
        {{"phalanx", "-e", "100"}, TProtocol::Unknown, {"phalanx", "-e", "100"}, TProtocol::Xboard},
        {{"hoichess"}, TProtocol::Xboard, {"hoichess", "--xboard=on"}, TProtocol::Xboard},
        {{"hoichess"}, TProtocol::Uci, {"hoichess"}, TProtocol::Uci},
        {{"/usr/games/gnuchessu"}, TProtocol::Unknown, {"/usr/games/gnuchessu"}, TProtocol::Uci},
        {{"gnuchessx"}, TProtocol::Unknown, {"gnuchessx"}, TProtocol::Xboard},
        {{"my-engine"}, TProtocol::Unknown, {"my-engine"}, TProtocol::Unknown},
        {{"/opt/gnuchess-6/bin/engine"},
         TProtocol::Unknown,
         {"/opt/gnuchess-6/bin/engine"},
         TProtocol::Unknown},
        {{link}, TProtocol::Unknown, {link, "--uci"}, TProtocol::Uci},
        {{"chess"}, TProtocol::Unknown, {"chess", "--uci"}, TProtocol::Uci},
        {{}, TProtocol::Xboard, {}, TProtocol::Xboard},
    };
    for (const auto& c : cases) {
        TEngineSpec spec{c.Named, c.Given};
        // The scratch folder serves as the search path, which is how the bare name "chess" is
        // found and traced to gnuchess.
        ApplyKnownEngine(spec, dir.Path().c_str());
        // The last case has no words at all, so its first word cannot be read for the message.
        const std::string named = c.Named.empty() ? "nothing" : c.Named[0];
        EXPECT_EQ(spec.Argv, c.Argv) << named;
        EXPECT_EQ(spec.Protocol, c.Protocol) << named;
    }
}

} // namespace
