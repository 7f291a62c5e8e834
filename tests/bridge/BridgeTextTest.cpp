// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge's plain functions on literal text: line splitting, commands, move text,
// the announcement, and the lines of UCI and xboard engines.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "BridgeCommand.h"
#include "BridgeMark.h"
#include "BridgeProcess.h"
#include "GameInput.h"
#include "LastWords.h"
#include "LineReader.h"
#include "MoveText.h"
#include "StopPipe.h"
#include "UciEngine.h"
#include "XboardEngine.h"

namespace {

// The move text the game's driver reads from output: the nine characters that end
// two characters before the first ESC "[0m" LF, from the second character after
// their first colon.
std::string DriverMoveText(const std::string& Output) {
    // The search finds the first terminator, so text after it, such as the "more" a later test
    // appends, has no influence on the move read.
    const std::size_t esc = Output.find("\x1b[0m\n");
    if (esc == std::string::npos) return "<no terminator>";
    // For "Black(1): e7e5 " the ten characters before ESC are "(1): e7e5 ", and taking nine of
    // them drops the space, leaving "(1): e7e5". An ESC nearer the start than ten characters would
    // make the subtraction wrap round, so the first nine characters of the output are taken
    // instead.
    const std::string window = esc < 10 ? Output.substr(0, 9) : Output.substr(esc - 10, 9);
    // In "(1): e7e5" the colon is at 3, so the move starts at 5, past the space. The clamp to the
    // window's size matters when the colon is its last character: colon + 2 would then lie past
    // the end and substr would throw.
    const std::size_t colon = window.find(':');
    return colon == std::string::npos ? window.substr(1)
                                      : window.substr(std::min(colon + 2, window.size()));
}

// With a limit of 20, the 50 x's are reported once as too long and reading goes on with the next
// line. The CR before an LF is not part of the line delivered.
TEST(BridgeText, LineReaderDeliversLastUnterminatedLineAndSkipsOverlongOnes) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string input = "one\r\n" + std::string(50, 'x') + "\ntwo\nlast";
    // All 64 bytes fit in the pipe's buffer, so this write returns although nothing reads yet.
    ASSERT_EQ(write(fds[1], input.data(), input.size()), ssize_t(input.size()));
    // The write end must be closed before reading: "last" has no LF, and only the end of the input
    // makes it a whole line.
    close(fds[1]);
    TLineReader reader(fds[0], nullptr, 20);
    std::string line;
    EXPECT_EQ(reader.ReadLine(line, 1000), TReadResult::Line);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(reader.ReadLine(line, 1000), TReadResult::TooLong);
    EXPECT_EQ(reader.ReadLine(line, 1000), TReadResult::Line);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(reader.ReadLine(line, 1000), TReadResult::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(reader.ReadLine(line, 1000), TReadResult::EndOfInput);
    close(fds[0]);
}

// A line as long as the limit is a line however its CR LF arrives; one longer is too long,
// the last one too.
TEST(BridgeText, LineBufferKeepsItsLimitWhateverTheChunks) {
    // The text is exactly as long as the buffer's limit. With its CR the pending data is 21 bytes,
    // yet it must not be reported too long, because that CR may belong to the line's end.
    const std::string full(20, 'x');
    // Chunks are the pieces handed to the buffer one after another, so the same line can be cut
    // before its CR, between CR and LF, or inside an overlong line. In the fifth case 22 bytes are
    // already too long before their LF arrives, and the rest up to that LF must not show up as a
    // second, empty line.
    const struct {
        std::vector<std::string> Chunks;
        std::vector<std::string> Lines; // "<long>" for a line reported too long
    } cases[] = {
        {{full + "\r\n"}, {full}},
        {{full + "\r", "\n"}, {full}},
        {{full, "\r", "\nnext"}, {full, "next"}},
        {{full + "y\r", "\nnext\n"}, {"<long>", "next"}},
        {{full + "yz", "\nnext\n"}, {"<long>", "next"}},
        {{full + "y"}, {"<long>"}},
        {{full + "\r"}, {full}},
    };
    for (const auto& c : cases) {
        TLineBuffer buffer(20);
        std::vector<std::string> lines;
        std::string line;
        // Two things end the loop: no result, when the buffer needs more bytes, and EndOfInput,
        // which appears after End. Draining after every chunk makes the buffer carry its state
        // from one chunk to the next.
        const auto drain = [&] {
            while (const auto next = buffer.Next(line)) {
                if (*next == TReadResult::EndOfInput) break;
                lines.push_back(*next == TReadResult::TooLong ? "<long>" : line);
            }
        };
        for (const std::string& chunk : c.Chunks) {
            buffer.Append(chunk.data(), chunk.size());
            drain();
        }
        // A last line without LF is held back until End, so the second drain is what collects
        // "next" in the cases where it is unterminated.
        buffer.End();
        drain();
        EXPECT_EQ(lines, c.Lines) << c.Chunks.front();
    }
}

// The data pipe stays empty with its write end open, so neither a line nor the end of input can
// come. The byte already waiting in the stop pipe is the one thing that can end this read.
TEST(BridgeText, LineReaderStopsWhenTheStopDescriptorIsReadable) {
    int data[2], stop[2];
    ASSERT_EQ(pipe(data), 0);
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(write(stop[1], "x", 1), 1);
    TStopPipe stopPipe(stop[0]);
    TLineReader reader(data[0], &stopPipe, 100);
    std::string line;
    EXPECT_EQ(reader.ReadLine(line, -1), TReadResult::Stopped);
    for (const int fd : {data[0], data[1], stop[0], stop[1]}) close(fd);
}

// The game's "quit", or the end of its input, ends a wait for the engine unless a move or a
// position to answer comes first; the lines read ahead stay for the bridge to handle.
TEST(BridgeText, TheGamesQuitOrEndStopsAWaitUnlessAMoveComesFirst) {
    // Ended tells whether the write end is closed before the question is asked, and Stops is the
    // answer expected. The pair of "new\nquit" cases shows why it matters: while the input is open
    // the last word may still grow, so it does not count, but the end of the input completes it.
    // In the same way an unterminated "e2e4" counts as a move once the input has ended. The 5000
    // x's exceed the limit of 4096 and are passed over, so the quit behind them still stops the
    // wait.
    const struct {
        std::string Input;
        bool Ended;
        bool Stops;
    } cases[] = {
        {"log off\r\nnew\r\nquit\r\n", false, true},
        {"new\n", false, false},
        {"new\n", true, true},
        {"", true, true},
        {"", false, false},
        {"e2e4\nquit\n", false, false},
        {"e2e4\nquit\n", true, false},
        {"setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1\nquit\n", false, false},
        {"new\nquit", false, false},
        {"new\nquit", true, true},
        {"new\ne2e4", true, false},
        {"  quit \t\n", false, true},
        {std::string(5000, 'x') + "\nquit\n", false, true},
    };
    for (const auto& c : cases) {
        int input[2], stop[2];
        ASSERT_EQ(pipe(input), 0);
        ASSERT_EQ(pipe(stop), 0);
        // The whole input is written before anything reads it, so a case has to fit in the pipe's
        // buffer; a larger one would block the test here.
        ASSERT_EQ(write(input[1], c.Input.data(), c.Input.size()), ssize_t(c.Input.size()));
        if (c.Ended) close(input[1]);
        TGameInput game(input[0], stop[0], 4096);
        EXPECT_EQ(game.Stopped(), c.Stops) << c.Input << (c.Ended ? " (ended)" : "");
        // Whatever was read ahead is still delivered, line by line.
        std::string all, line;
        // Inputs left open for the question are closed now, or the loop below would wait for more
        // instead of reaching EndOfInput.
        if (!c.Ended) close(input[1]);
        for (TReadResult got; (got = game.ReadLine(line)) != TReadResult::EndOfInput;)
            all += got == TReadResult::Line ? line + "|" : std::string("<long>|");
        // The expected text is the input with every line end turned into "|": "log
        // off\r\nnew\r\nquit\r\n" becomes "log off|new|quit|". CR LF has to be replaced before LF,
        // or the CR would stay behind. An unterminated last line gets its "|" too, and blanks
        // around a word are kept, since the reader does not trim.
        std::string expected = c.Input;
        for (const char* from : {"\r\n", "\n"})
            for (std::size_t at; (at = expected.find(from)) != std::string::npos;)
                expected.replace(at, std::string(from).size(), "|");
        if (!expected.empty() && expected.back() != '|') expected += '|';
        if (expected.rfind(std::string(5000, 'x'), 0) == 0) expected.replace(0, 5000, "<long>");
        EXPECT_EQ(all, expected) << c.Input;
        for (const int fd : {input[0], stop[0], stop[1]}) close(fd);
    }
    // While a move is answered, the game's quit waits for the answer; a signal ends every
    // wait.
    int input[2], stop[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(write(input[1], "quit\n", 5), 5);
    close(input[1]);
    TGameInput game(input[0], stop[0], 4096);
    // While answering, the game's input is left out altogether: Stopped ignores the waiting quit
    // and the end behind it, and Descriptors names the stop pipe alone.
    game.Answering(true);
    EXPECT_FALSE(game.Stopped());
    EXPECT_EQ(game.Descriptors(), std::vector<int>{stop[0]});
    ASSERT_EQ(write(stop[1], "x", 1), 1);
    EXPECT_TRUE(game.Stopped());
    game.Answering(false);
    EXPECT_TRUE(game.Stopped());
    std::string line;
    // The quit line has not been delivered yet, but the stop takes precedence over it.
    EXPECT_EQ(game.ReadLine(line), TReadResult::Stopped) << "a signal ends the game's input too";
    for (const int fd : {input[0], stop[0], stop[1]}) close(fd);
}

TEST(BridgeText, ParseCommandKnowsTheDriversLines) {
    struct TCase {
        std::string Line;
        TCommandKind Kind;
        int Value;
        std::string Text;
    };
    // Value is in megabytes for hash and in milliseconds for st, and 0 for the other kinds. Blanks
    // around a line are trimmed, and a keyword must match as a whole word: "newgame" is no form of
    // "new" but falls through to Move, the kind for text that is no known command. For setboard,
    // Text is what follows the keyword.
    const TCase cases[] = {
        {"log off", TCommandKind::Quiet, 0, ""},
        {"hash 64m", TCommandKind::Hash, 64, ""},
        {"egtb", TCommandKind::Quiet, 0, ""},
        {"st 3", TCommandKind::MoveTime, 3000, ""},
        {"ponder off", TCommandKind::Quiet, 0, ""},
        {"alarm off", TCommandKind::Quiet, 0, ""},
        {"draw nooffer", TCommandKind::Quiet, 0, ""},
        {"output long", TCommandKind::Quiet, 0, ""},
        {"new", TCommandKind::New, 0, ""},
        {"  new \t", TCommandKind::New, 0, ""},
        {"quit", TCommandKind::Quit, 0, ""},
        {"", TCommandKind::Empty, 0, ""},
        {" \t ", TCommandKind::Empty, 0, ""},
        {"st 0.05", TCommandKind::MoveTime, 50, ""},
        {"e2e4", TCommandKind::Move, 0, "e2e4"},
        {" e7e8q ", TCommandKind::Move, 0, "e7e8q"},
        {"newgame", TCommandKind::Move, 0, "newgame"},
        {"setboard 8/8/8/8/8/8/8/8 w - - 0 1", TCommandKind::SetBoard, 0,
         "8/8/8/8/8/8/8/8 w - - 0 1"},
    };
    for (const TCase& c : cases) {
        const TCommand command = ParseCommand(c.Line);
        EXPECT_EQ(command.Kind, c.Kind) << c.Line;
        EXPECT_EQ(command.Value, c.Value) << c.Line;
        EXPECT_EQ(command.Text, c.Text) << c.Line;
    }
}

// The values cover an absent number, a wrong or extra unit, zero, negative numbers, one too large
// to hold and the words a floating-point parser may accept, "nan" and "inf". "st 7200" is a proper
// number above the range, while 3600 is still accepted by the time parser. For Invalid, Text
// carries the message instead of an argument.
TEST(BridgeText, ParseCommandRefusesBadSetUpValuesWithAMessage) {
    for (const char* line : {"hash", "hash 64x", "hash 0", "hash -1m", "hash 99999999999g", "st",
                             "st 0", "st -1", "st abc", "st 3s", "st nan", "st inf", "st 7200"}) {
        const TCommand command = ParseCommand(line);
        EXPECT_EQ(command.Kind, TCommandKind::Invalid) << line;
        EXPECT_FALSE(command.Text.empty()) << line;
    }
}

TEST(BridgeText, HashSizesInMegabytes) {
    // A number without a unit counts bytes: 67108864 / 1048576 = 64. Sizes below one megabyte,
    // such as 512k or a single byte, give 1 and not 0.
    const std::pair<const char*, int> cases[] = {{"64m", 64},  {"64M", 64}, {"1g", 1024},
                                                 {"2048k", 2}, {"512k", 1}, {"67108864", 64},
                                                 {"1", 1}};
    for (const auto& [text, megabytes] : cases)
        EXPECT_EQ(ParseHashMegabytes(text), megabytes) << text;
}

TEST(BridgeText, MoveTimesInMilliseconds) {
    // Seconds become whole milliseconds, with 1 as the result for anything shorter: 0.0001 s is
    // 0.1 ms, which must not turn into a move time of 0.
    const std::pair<const char*, int> cases[] = {
        {"3", 3000}, {"0.05", 50}, {"1.5", 1500}, {"0.0001", 1}, {"3600", 3600000}};
    for (const auto& [text, ms] : cases) EXPECT_EQ(ParseMoveTimeMs(text), ms) << text;
}

TEST(BridgeText, ParseMoveTextReadsCoordinateMoves) {
    struct TCase {
        std::string Text;
        TChessMove Move;
        char Promotion;
    };
    // Squares are counted from 0, file first: e2e4 runs from file 4, rank 1 to file 4, rank 3. A
    // promotion letter is returned in lower case whatever its case in the text, and 0 stands for
    // none. Only the form is judged: a1h8 is accepted without any board to check it against.
    const TCase cases[] = {
        {"e2e4", {4, 1, 4, 3, 0}, 0},    {"a1h8", {0, 0, 7, 7, 0}, 0},
        {"g1f3", {6, 0, 5, 2, 0}, 0},    {"e7e8q", {4, 6, 4, 7, 0}, 'q'},
        {"e7e8Q", {4, 6, 4, 7, 0}, 'q'}, {"b7a8n", {1, 6, 0, 7, 0}, 'n'},
    };
    for (const TCase& c : cases) {
        const auto parsed = ParseMoveText(c.Text);
        ASSERT_TRUE(parsed) << c.Text;
        EXPECT_EQ(parsed->Move, c.Move) << c.Text;
        EXPECT_EQ(parsed->Promotion, c.Promotion) << c.Text;
    }
    // File letters must be lower case, although the promotion letter need not be, and castling
    // signs are not read here.
    for (const char* bad :
         {"", "e2e", "e2e4k", "i2e4", "e9e4", "e0e4", "E2E4", "e2-e4", "e2e4qq", "O-O"})
        EXPECT_FALSE(ParseMoveText(bad)) << bad;
}

// The space before ESC is part of the layout: the driver's window stops one character short of
// ESC, so without it the move would lose its last character.
TEST(BridgeText, AnnouncementLayout) {
    EXPECT_EQ(Announcement(1, "e7e5"), "Black(1): e7e5 \x1b[0m\n");
    EXPECT_EQ(Announcement(23, "O-O-O"), "Black(23): O-O-O \x1b[0m\n");
}

TEST(BridgeText, DriverReadsEveryAnnouncedMoveBack) {
    // The numbers grow from one to four digits because the window is cut from the end: for 1234 it
    // holds "34): e7e5", and the digits lost on the left do not matter. Moves of three, four and
    // five characters shift the colon within the window.
    for (const int number : {1, 9, 10, 99, 100, 1234})
        for (const char* move : {"e7e5", "g8f6", "b2a1q", "O-O", "O-O-O"})
            EXPECT_EQ(DriverMoveText("noise\n" + Announcement(number, move) + "more"), move)
                << number << " " << move;
}

TEST(BridgeText, UciCommandLines) {
    // An empty position text means the normal starting position, and the word "moves" is left out
    // when there are none.
    EXPECT_EQ(PositionCommand("", {}), "position startpos");
    EXPECT_EQ(PositionCommand("", {"e2e4", "e7e5"}), "position startpos moves e2e4 e7e5");
    EXPECT_EQ(PositionCommand("4k3/8/8/8/8/8/8/4K3 w - - 0 1", {"e1e2"}),
              "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e2");
    // The moves after searchmoves restrict the engine to that list, so a caller passes the moves
    // it is ready to accept as an answer.
    EXPECT_EQ(GoCommand(50, {"e7e5", "b2a1q"}), "go movetime 50 searchmoves e7e5 b2a1q");
}

TEST(BridgeText, ParseBestMove) {
    // Three results must be kept apart: a move, an empty string for an answer that holds no move,
    // and nullopt for a line that is no answer at all. The keyword has to be a whole word, hence
    // "bestmoves" gives nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"bestmove e2e4 ponder e7e5", "e2e4"},
        {"bestmove e7e8q", "e7e8q"},
        {"bestmove\te7e5", "e7e5"},
        {"bestmove (none)", ""},
        {"bestmove 0000", ""},
        {"bestmove", ""},
        {"info depth 1 pv e2e4", std::nullopt},
        {"bestmoves e2e4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, move] : cases) EXPECT_EQ(ParseBestMove(line), move) << line;
}

TEST(BridgeText, XboardFeatures) {
    using TPairs = std::vector<std::pair<std::string, std::string>>;
    // Pairs keep the order of the line, and values stay text. Quotes are removed and may enclose
    // blanks; an unclosed quote runs to the end of the line, and a word without "=" is skipped. A
    // bare "feature" gives an empty list, unlike a line of another kind, which gives nullopt.
    EXPECT_EQ(ParseFeatures("feature setboard=0 xedit=1 ping=1 done=0"),
              (TPairs{{"setboard", "0"}, {"xedit", "1"}, {"ping", "1"}, {"done", "0"}}));
    EXPECT_EQ(ParseFeatures("feature myname=\"Fairy-Max 5.0b\" option=\"Resign -check 0\" done=1"),
              (TPairs{{"myname", "Fairy-Max 5.0b"}, {"option", "Resign -check 0"}, {"done", "1"}}));
    EXPECT_EQ(ParseFeatures("feature"), TPairs{});
    EXPECT_EQ(ParseFeatures("feature stray ping=1"), (TPairs{{"ping", "1"}}));
    EXPECT_EQ(ParseFeatures("feature myname=\"unclosed"), (TPairs{{"myname", "unclosed"}}));
    EXPECT_EQ(ParseFeatures("features done=1"), std::nullopt);
    EXPECT_EQ(ParseFeatures("tellics say feature done=1"), std::nullopt);
}

// The name ends where a dash with a control type begins, not at the first dash: "Multi -PV -combo
// a /// b" keeps "Multi -PV", since PV is no type.
TEST(BridgeText, XboardOptionNames) {
    EXPECT_EQ(FeatureOptionName("Resign -check 0"), "Resign");
    EXPECT_EQ(FeatureOptionName("Resign Threshold -spin 800 200 1200"), "Resign Threshold");
    EXPECT_EQ(FeatureOptionName("Ini File -file /usr/share/games/fairymax/fmax.ini"), "Ini File");
    EXPECT_EQ(FeatureOptionName("Multi -PV -combo a /// b"), "Multi -PV");
    EXPECT_EQ(FeatureOptionName("Info -button"), "Info");
}

TEST(BridgeText, XboardOutputLines) {
    // Move and Pong deliver just their argument, the other kinds the whole line. An empty expected
    // text means that the text is not compared, as for a bare "move". A line of search output is
    // Other even though it contains moves.
    const std::tuple<const char*, TXboardAnswer, const char*> cases[] = {
        {"move e7e5", TXboardAnswer::Move, "e7e5"},
        {"  move   b2b1n  ", TXboardAnswer::Move, "b2b1n"},
        {"move", TXboardAnswer::Move, ""},
        {"My move is : b8c6", TXboardAnswer::Move, "b8c6"},
        {"My move is: e7e5", TXboardAnswer::Move, "e7e5"},
        {"pong 3", TXboardAnswer::Pong, "3"},
        {"Illegal move: e2e4", TXboardAnswer::Illegal, "Illegal move: e2e4"},
        {"Illegal move (no piece): e3e4", TXboardAnswer::Illegal, "Illegal move (no piece): e3e4"},
        {"resign", TXboardAnswer::Resign, "resign"},
        {"tellics resign", TXboardAnswer::Resign, "tellics resign"},
        {"0-1 {White resigns}", TXboardAnswer::Result, "0-1 {White resigns}"},
        {"1/2-1/2 {Draw by repetition}", TXboardAnswer::Result, "1/2-1/2 {Draw by repetition}"},
        {"1-0", TXboardAnswer::Result, "1-0"},
        {"offer draw", TXboardAnswer::Other, "offer draw"},
        {"movement e7e5", TXboardAnswer::Other, "movement e7e5"},
        {"Error (unknown command): usermove", TXboardAnswer::Other, ""},
        {"4 12 31 1520 e7e5 g1f3", TXboardAnswer::Other, ""},
        {"# times @ 2105028481", TXboardAnswer::Other, ""},
    };
    for (const auto& [line, kind, text] : cases) {
        std::string got;
        EXPECT_EQ(ParseXboardLine(line, got), kind) << line;
        if (*text != '\0') {
            EXPECT_EQ(got, text) << line;
        }
    }
}

TEST(BridgeText, XboardMovesInCoordinateText) {
    // Castling, with letters or zeros, becomes the king's move on the eighth rank, because the
    // engine plays Black. A promotion loses its "=" and is put in lower case. Text that fits no
    // known form, such as "Nf6" or "b2b1=", comes back unchanged for the caller to judge.
    const std::pair<const char*, const char*> cases[] = {
        {"e7e5", "e7e5"}, {"b2b1q", "b2b1q"}, {"b2b1N", "b2b1n"}, {"b2b1=r", "b2b1r"},
        {"O-O", "e8g8"},  {"0-0", "e8g8"},    {"O-O-O", "e8c8"},  {"0-0-0", "e8c8"},
        {"Nf6", "Nf6"},   {"e7e5x", "e7e5x"}, {"", ""},           {"b2b1=", "b2b1="},
    };
    for (const auto& [move, text] : cases) EXPECT_EQ(XboardMoveToCoordinates(move), text) << move;
}

} // namespace

namespace {

TEST(BridgeText, LastWordsAreTheEnginesLastMessages) {
    struct TCase {
        std::vector<std::string> Errors; // chunks of standard error
        std::vector<std::string> Output; // lines of output no wait wanted
        bool Answered;                   // an answer came after the output
        std::string Text;
    };
    // At most two messages are kept, the latest ones, joined by " / ": of one, two and three, the
    // last two remain, with "two" put together from its chunks. From the output only lines that
    // look like messages count, without their "info string" or "tellusererror" prefix, and an
    // answer discards them. Lines beginning with "crafty:" are passed over, and control characters
    // are shown as escapes so that they cannot act on a terminal.
    const TCase cases[] = {
        {{}, {}, false, ""},
        {{"Failed to allocate 64MB for transposition table.\n"},
         {},
         false,
         "\"Failed to allocate 64MB for transposition table.\""},
        {{"one\ntw", "o\nthree\n"}, {}, false, "\"two / three\""},
        {{"no line feed yet"}, {}, false, "\"no line feed yet\""},
        {{"  \r\n\n"}, {"info depth 3 score cp 12", "id name X"}, false, ""},
        {{},
         {"info string ERROR: no network", "Error (unknown command): st"},
         false,
         "\"ERROR: no network / Error (unknown command): st\""},
        {{}, {"tellusererror Out of memory"}, false, "\"Out of memory\""},
        {{}, {"info string before the answer"}, true, ""},
        {{"crafty: note: a bridge's own line\n", "the engine's\n"}, {}, false, "\"the engine's\""},
        {{"bell \x07 and escape \x1b[31m\n"}, {}, false, "\"bell \\x07 and escape \\x1b[31m\""},
    };
    for (const TCase& c : cases) {
        TLastWords words;
        for (const std::string& chunk : c.Errors) words.Error(chunk);
        for (const std::string& line : c.Output) words.Output(line);
        if (c.Answered) words.Answered();
        EXPECT_EQ(words.Text(), c.Text) << c.Text;
        // Clearing must also drop a line still waiting for its LF, as the "no line feed yet" case
        // leaves one.
        words.Clear();
        EXPECT_EQ(words.Text(), "");
    }
}

// The mark names the bridge whose engine this process is only when that bridge started
// it and is its ancestor, or cannot be seen from inside a nested pid namespace.
TEST(BridgeText, ABridgeMarkNamesTheOuterBridgeOnlyWhenItIsOne) {
    // The second and third processes differ from the accepted one in a single flag each, so either
    // flag alone must be enough to refuse the mark.
    const TMarkedProcess bridge{true, true, true}, gone{}, stranger{true, false, true},
        notABridge{true, true, false};
    struct TCase {
        std::string Mark, SpawnedBy;
        TMarkedProcess Process;
        bool Nested, Outer;
    };
    // SpawnedBy is a list separated by colons, and the mark has to equal a whole entry at any
    // place in it: "17:42420" does not hold 4242. The same unseen process is accepted when nested
    // and refused otherwise. "x", "-4242" and the empty mark are refused although the list repeats
    // them, because a mark must be a process number.
    const TCase cases[] = {
        {"4242", "17:4242", bridge, false, true},
        {"4242", "4242", bridge, false, true},
        {"4242", "4242:99", bridge, false, true},
        {"4242", "17:4242", gone, true, true},
        {"4242", "17:4242", gone, false, false},
        {"4242", "17:4242", stranger, false, false},
        {"4242", "17:4242", notABridge, false, false},
        {"4242", "17:42420", bridge, false, false},
        {"4242", "", bridge, false, false},
        {"1", "", bridge, false, false},
        {"x", "x", bridge, false, false},
        {"-4242", "-4242", bridge, false, false},
        {"", "", bridge, false, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NamesOuterBridge(c.Mark, c.SpawnedBy, c.Process, c.Nested), c.Outer)
            << c.Mark << " in " << c.SpawnedBy;
}

} // namespace
