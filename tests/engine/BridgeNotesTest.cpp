// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge's messages worded by the game, on literal lines as the bridge writes them:
// in Russian (the source texts) and, with the English translation installed, in English.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BridgeNotes.h"
#include "PrintableText.h"

namespace {

// One case for EngineLineText: the raw line goes in, and the whole result is compared with the
// text of one language. The prefix "crafty: " belongs to the input. A line of a known form loses
// it in both languages, while a line of an unknown form keeps it.
struct TLine {
    std::string Line; // a line of the bridge's standard error
    // UTF-8, because it is compared with the result of toStdString(), which is UTF-8 too.
    const char* Russian;
    const char* English;
};

// Both language tests walk this table, so a new row needs both texts. Russian may move an
// argument: the word xboard stands before the engine's path in the bridge's line and in brackets
// after it in Russian. A form therefore has to place its arguments by number or name, not by the
// order in which they were read. Every expected text is shorter than the limit of 400 that the
// tests pass, so no row depends on cutting.
const TLine Lines[] = {
    {"crafty: the UCI chess engine failed: no answer \"bestmove\" within 3010 ms",
     "шахматная программа (UCI) дала сбой: нет ответа «bestmove» за 3010 мс",
     "the UCI chess engine failed: no answer \"bestmove\" within 3010 ms"},
    {"crafty: the UCI chess engine failed: the engine ended, its last words: \"Failed to "
     "allocate 64MB for transposition table.\"",
     "шахматная программа (UCI) дала сбой: программа завершила работу, её последние слова: "
     "«Failed to allocate 64MB for transposition table.»",
     "the UCI chess engine failed: the engine ended, its last words: \"Failed to allocate 64MB "
     "for transposition table.\""},
    {"crafty: cannot start the xboard chess engine /usr/games/fairymax: it does not speak "
     "xboard protocol 2 (no features within 6000 ms)",
     "не удалось запустить шахматную программу /usr/games/fairymax (xboard): она не понимает "
     "протокол xboard 2 (за 6000 мс программа не назвала своих возможностей)",
     "cannot start the xboard chess engine /usr/games/fairymax: it does not speak xboard "
     "protocol 2 (no features within 6000 ms)"},
    {"crafty: cannot start the chess engine /bin/true: it speaks neither UCI nor xboard "
     "protocol 2 (the engine ended)",
     "не удалось запустить шахматную программу /bin/true: она не понимает ни протокол UCI, ни "
     "xboard 2 (программа завершила работу)",
     "cannot start the chess engine /bin/true: it speaks neither UCI nor xboard protocol 2 (the "
     "engine ended)"},
    {"crafty: the xboard chess engine failed: it answered b2a1n, played here as a queen "
     "promotion, and it cannot be given the position",
     "шахматная программа (xboard) дала сбой: она ответила ходом b2a1n, здесь он сыгран как "
     "превращение в ферзя, и ей нельзя передать текущую позицию",
     "the xboard chess engine failed: it answered b2a1n, played here as a queen promotion, and "
     "it cannot be given the position"},
    {"crafty: /home/u/.config/chesstervix/engine.conf: line 2: the protocol is uci or xboard",
     "/home/u/.config/chesstervix/engine.conf: строка 2: протокол — uci или xboard",
     "/home/u/.config/chesstervix/engine.conf: line 2: the protocol is uci or xboard"},
    {"crafty: cannot read /c/chesstervix/engine.conf (a loop of links)",
     "не удаётся прочесть /c/chesstervix/engine.conf (это петля ссылок)",
     "cannot read /c/chesstervix/engine.conf (a loop of links)"},
    {"crafty: CHESSTERVIX_ENGINE: the command line has an unclosed '",
     "CHESSTERVIX_ENGINE: в командной строке не закрыта кавычка '",
     "CHESSTERVIX_ENGINE: the command line has an unclosed '"},
    // The system's own text, and a reason the game does not know, stay as they are.
    {"crafty: cannot start the UCI chess engine /x: No such file or directory",
     "не удалось запустить шахматную программу /x (UCI): No such file or directory",
     "cannot start the UCI chess engine /x: No such file or directory"},
    {"crafty: the UCI chess engine failed: a reason of a newer bridge",
     "шахматная программа (UCI) дала сбой: a reason of a newer bridge",
     "the UCI chess engine failed: a reason of a newer bridge"},
    // Arguments are shown printable, and their own "%1" is not filled in.
    {"crafty: the UCI chess engine failed: it answered \x1b[0m%1, a move it was not offered",
     "шахматная программа (UCI) дала сбой: она ответила ходом \\x1b[0m%1, которого ей не "
     "предлагали",
     "the UCI chess engine failed: it answered \\x1b[0m%1, a move it was not offered"},
    // Lines of a form the game does not know, or of another program, are shown as they are.
    {"crafty: a message of a newer bridge", "crafty: a message of a newer bridge",
     "crafty: a message of a newer bridge"},
    {"Segmentation fault \x07", "Segmentation fault \\x07", "Segmentation fault \\x07"},
    {"crafty: the engine ended, but more", "crafty: the engine ended, but more",
     "crafty: the engine ended, but more"},
};

// One case for BridgeMessageText, which takes a message without any prefix, whereas EngineLineText
// takes the whole line.
struct TNote {
    std::string Note; // a note without its "crafty: note: "
    const char* Russian;
    const char* English;
};

// A range with both ends ("from 0 to 20") and one with a lower end alone ("from 1") are separate
// wordings, so each has its row. The option named "%2" must come out as "%2": an argument's text
// must not be taken for a place to fill in. The last row has an unknown form and comes back
// unchanged.
const TNote Notes[] = {
    {"the engine has no option \"UCI_Elo\", left out",
     "у шахматной программы нет параметра «UCI_Elo», он пропущен",
     "the engine has no option \"UCI_Elo\", left out"},
    {"the option \"Skill Level\" takes a whole number from 0 to 20, not \"99\", left out",
     "параметр «Skill Level» принимает целое число от 0 до 20, а не «99», он пропущен",
     "the option \"Skill Level\" takes a whole number from 0 to 20, not \"99\", left out"},
    {"the option \"Threads\" takes a whole number from 1, not \"0\", left out",
     "параметр «Threads» принимает целое число от 1, а не «0», он пропущен",
     "the option \"Threads\" takes a whole number from 1, not \"0\", left out"},
    {"the option \"UCI_LimitStrength\" takes true or false, not \"maybe\", left out",
     "параметр «UCI_LimitStrength» принимает true или false, а не «maybe», он пропущен",
     "the option \"UCI_LimitStrength\" takes true or false, not \"maybe\", left out"},
    {"the option \"Style\" takes one of Solid, Normal, Risky, not \"x\", left out",
     "параметр «Style» принимает одно из значений Solid, Normal, Risky, а не «x», он пропущен",
     "the option \"Style\" takes one of Solid, Normal, Risky, not \"x\", left out"},
    {"the engine has no option \"%2\", left out",
     "у шахматной программы нет параметра «%2», он пропущен",
     "the engine has no option \"%2\", left out"},
    {"a note of a newer bridge", "a note of a newer bridge", "a note of a newer bridge"},
};

// Relies on no translator being installed, so that the source texts themselves come out. A
// translator left behind by another test in the same process would make these comparisons fail.
TEST(BridgeNotes, TheGameWordsTheBridgesMessagesInRussian) {
    for (const TLine& line : Lines)
        EXPECT_EQ(EngineLineText(line.Line, 400).toStdString(), line.Russian) << line.Line;
    for (const TNote& note : Notes)
        EXPECT_EQ(BridgeMessageText(note.Note, 400).toStdString(), note.Russian) << note.Note;
}

TEST(BridgeNotes, TheGameWordsTheBridgesMessagesInEnglish) {
    // Has to live as long as it is installed, since the application keeps a pointer to it and not
    // a copy.
    QTranslator english;
    // CHESS_ENGLISH_QM has to be a string literal, as QStringLiteral works at compile time.
    // Without the loaded file every worded row would come out in Russian, so the test stops here
    // instead of reporting each row.
    ASSERT_TRUE(english.load(QStringLiteral(CHESS_ENGLISH_QM)));
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));
    for (const TLine& line : Lines)
        EXPECT_EQ(EngineLineText(line.Line, 400).toStdString(), line.English) << line.Line;
    for (const TNote& note : Notes)
        EXPECT_EQ(BridgeMessageText(note.Note, 400).toStdString(), note.English) << note.Note;
    // Puts the process back to the Russian source texts for the tests that follow. The checks in
    // the loops are EXPECT and not ASSERT, so a wrong row does not skip this line.
    QCoreApplication::removeTranslator(&english);
}

// The two kinds of line count the limit differently. A worded message is 20 characters in all,
// while an unknown line keeps 20 characters of its own and gets "..." after them.
TEST(BridgeNotes, AWordedLineIsCutToTheLimit) {
    const std::string line = "crafty: the UCI chess engine failed: the engine ended";
    EXPECT_EQ(EngineLineText(line, 20).size(), 20);
    // "crafty: unknown " is 16 characters long, so 4 of the 300 x's fit into the limit of 20. With
    // the three dots the result has 23 characters.
    EXPECT_EQ(EngineLineText("crafty: unknown " + std::string(300, 'x'), 20).toStdString(),
              "crafty: unknown xxxx...");
}

// The lines the bridge writes to its standard error when run with Settings (environment
// entries, "@" standing for Folder) on Input.
std::vector<std::string> BridgeErrors(const std::string& Settings, const std::string& Input,
                                      const QString& Folder) {
    std::string settings = Settings;
    // Each pass replaces one mark and searches again from the front, until none is left.
    for (std::size_t at; (at = settings.find('@')) != std::string::npos;)
        settings.replace(at, 1, Folder.toStdString());
    // The shell sees Settings unquoted, so quotes inside an entry work as shell quotes. Input is
    // the format of printf, which turns a written \n into a line end. The cleared environment and
    // the missing home folder keep the user's own settings out of the run. The order of the
    // redirections matters: standard error is first joined to the pipe, then standard output is
    // thrown away. The other way round, both would be lost.
    const std::string command = "printf '" + Input +
                                "' | env -i PATH=/usr/bin:/bin HOME=/nonexistent " + settings +
                                " " CHESS_BRIDGE_PROGRAM " 2>&1 >/dev/null";
    std::vector<std::string> lines;
    FILE* bridge = popen(command.c_str(), "r");
    // The empty result makes the caller's check for at least one line fail, so a failed start does
    // not pass unnoticed.
    if (bridge == nullptr) return lines;
    std::string line;
    // An int, so that the byte 0xFF is not mistaken for EOF.
    for (int c; (c = std::fgetc(bridge)) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        // A line counts once its line end has come. Text after the last line end is not returned.
        lines.push_back(line);
        line.clear();
    }
    // Waits for the shell to end. Its exit status is not looked at, as the test judges the
    // messages alone.
    pclose(bridge);
    return lines;
}

// Every message the bridge writes in these ways is one whose form the game knows, and so
// are the reasons inside it: its wording in Russian is not the line as it stands and keeps
// no phrase of the bridge's English.
TEST(BridgeNotes, TheGameKnowsTheFormsTheBridgeWrites) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string config = folder.path().toStdString() + "/chesstervix";
    // The last path makes engine.conf itself a folder, so it exists but cannot be read as a file.
    ASSERT_EQ(std::system(("mkdir -p " + config + "/conf/chesstervix " + config +
                           "/bad/chesstervix " + config + "/dir/chesstervix/engine.conf")
                              .c_str()),
              0);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the bridge starts. The single quotes around the command are part of the file's text.
    std::ofstream(config + "/conf/chesstervix/engine.conf")
        << "command = '" FAKE_UCI_PATH "'\noption.UCI_Elo = 1350\noption.Skill Level = abc\n"
           "option.Skill Level = 99\n";
    std::ofstream(config + "/bad/chesstervix/engine.conf") << "command = x\nprotocol = cecp\n";
    // Ends in an open entry, so that each way below just adds the value: uci + "die" sets the
    // engine's path and FAKE_UCI_MOVES=die.
    const std::string uci = "CHESS_UCI_ENGINE=" FAKE_UCI_PATH " FAKE_UCI_MOVES=";
    const std::string xboard = "CHESSTERVIX_ENGINE=" FAKE_XBOARD_PATH
                               " CHESSTERVIX_ENGINE_PROTOCOL=xboard FAKE_XBOARD_MOVES=";
    // Each entry is one run of the bridge. The value (none) has its own single quotes, because
    // bare brackets are syntax to the shell.
    const std::string ways[] = {
        "CHESS_UCI_ENGINE=/nonexistent/engine",
        "CHESS_UCI_ENGINE=/bin/true",
        "CHESSTERVIX_ENGINE=/bin/true",
        "CHESSTERVIX_ENGINE=/bin/true CHESSTERVIX_ENGINE_PROTOCOL=xboard",
        "CHESSTERVIX_ENGINE=\"engine 'unclosed\"",
        "CHESSTERVIX_ENGINE=/bin/true CHESSTERVIX_ENGINE_PROTOCOL=cecp",
        "CHESSTERVIX_ENGINE=" CHESS_BRIDGE_PROGRAM,
        "XDG_CONFIG_HOME=" + config + "/conf",
        "XDG_CONFIG_HOME=" + config + "/bad",
        "XDG_CONFIG_HOME=" + config + "/dir",
        uci + "die",
        uci + "e7e4",
        uci + "'(none)'",
        uci + "oom",
        xboard + "illegal",
        xboard + "resign",
        xboard + "draw",
        xboard + "e7e4",
    };
    for (const std::string& way : ways) {
        // The doubled backslashes reach the shell as \n, and printf makes them two input lines,
        // e2e4 and quit.
        const std::vector<std::string> lines = BridgeErrors(way, "e2e4\\nquit\\n", folder.path());
        // Without this a way that wrote nothing would pass, as the loop below would have no line
        // to check.
        ASSERT_FALSE(lines.empty()) << way;
        for (const std::string& line : lines) {
            // rfind with position 0 tests for a prefix. Lines without it do not claim to be
            // messages of the bridge and are passed over.
            if (line.rfind("crafty: ", 0) != 0) continue;
            // The longer prefix is tried first, since a note starts with "crafty: " too. The
            // numbers are the prefix lengths, 14 for "crafty: note: " and 8 for "crafty: ".
            const std::string message =
                line.rfind("crafty: note: ", 0) == 0 ? line.substr(14) : line.substr(8);
            const std::string worded = BridgeMessageText(message, 1000).toStdString();
            // A message of an unknown form comes back just as PrintableText shows it, so equality
            // means that the form was not recognised.
            EXPECT_NE(worded, PrintableText(message, 1000)) << way << ": " << line;
            // Catches what the check above lets through: a known outer form around an unknown
            // reason. "шахматная программа (UCI) дала сбой: no answer" differs from the line, yet
            // still holds "no answer".
            for (const char* english : {"the engine", " engine ", " it ", "it does", "no answer",
                                        "cannot", " within ", "left out", " option "})
                EXPECT_EQ(worded.find(english), std::string::npos) << way << ": " << worded;
        }
    }
}

} // namespace
