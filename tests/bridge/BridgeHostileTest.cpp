// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge (the whole program in the engines' sandbox as the game starts it, or its core in
// process for the rows that sit out its waits) against hostile stand-ins for an engine, one
// row each: helpers and daemons that would outlive it (however they hide), the
// bridge named as its own engine, greetings that never end, floods, engines that stop reading
// or ignore "quit", that reach for the network or write outside their folder. Every row is
// handled within the game's wait, nothing the bridge and its engine started (found by a
// marker in its environment or command line) is left once the bridge has ended, nothing
// arrives at a listener and nothing changes outside the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "BridgeProcess.h"
#include "ProcessScan.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// A UCI engine's answers, as a shell loop: uci, isready, go (the first move offered), quit.
const std::string UciLoop = R"(while read -r line; do
    case "$line" in
    uci) echo uciok ;;
    isready) echo readyok ;;
    go*) m=${line#*searchmoves }; echo "bestmove ${m%% *}" ;;
    quit) exit 0 ;;
    esac
done
)";

// Shell lines that leave Command running as a daemon, in a session of its own after a
// double fork, before the engine goes on.
std::string Daemon(const std::string& Command) {
    return "(setsid sh -c 'touch daemon; " + Command +
           "' </dev/null >/dev/null 2>&1 &)\n"
           "while [ ! -e daemon ]; do sleep 0.01; done\n";
}

// Shell lines that leave the script Body running as a daemon in a session of its own, named
// by the test's marker as its one argument ($1), before the engine goes on.
std::string NamedDaemon(const std::string& Body) {
    return "cat > daemon.sh <<'EOF'\n" + Body +
           "\nEOF\n"
           "(setsid sh ./daemon.sh \"$CHESSTERVIX_TEST_MARK\" </dev/null >/dev/null 2>&1 &)\n"
           "while [ ! -e daemon ]; do sleep 0.01; done\n";
}

// A daemon's body that drops its whole environment and stays, named by the marker.
const std::string WipedDaemon =
    "exec env -i /bin/sh -c 'touch daemon; while :; do sleep 1; done' \"$1\"";

// One feature line that offers fifty options, each to be answered.
const std::string ManyOptions = [] {
    std::string line = "feature";
    for (int i = 0; i < 50; ++i) line += " option=\"F" + std::to_string(i) + " -check 0\"";
    return line;
}();

// An xboard engine that shows it has started (the file "started"), asks for time
// (done=0), announces twenty thousand options and then neither reads nor writes.
const std::string FeatureFlood = "touch started\n"
                                 "echo 'feature done=0'\n"
                                 "yes 'feature option=\"Flood -spin 1 0 9\"' | head -n 20000\n"
                                 "exec sleep 300\n";

// The game's set-up, a new game and one move.
const std::string Conversation = "log off\r\nhash 64m\r\negtb\r\nst 0.05\r\nponder off\r\n"
                                 "alarm off\r\ndraw nooffer\r\noutput long\r\nnew\r\ne2e4\r\n";

// What the game does while the bridge works: nothing more, or "quit" or SIGTERM once the
// engine has started.
enum class TLater { Nothing, Quit, Terminate };

// In a row's script and environment, "@OUT" stands for a folder outside the bridge's,
// "@PORT" for the port of a listener on 127.0.0.1 and "@HELPER" for hostile_helper.

// Where a row runs the bridge: the whole program in the engines' sandbox, as the game does,
// which ends what the engine leaves behind, or its core in process with short waits, for the
// rows that sit out the bridge's waits.
enum class TRun { Sandboxed, InProcess };

// The answer of a UCI engine that plays its first move offered, to the game's one move.
const std::string UciReply = "Black\\(1\\): b8a6 \x1b\\[0m\n";

// A row; the fields after Run default to a UCI engine that plays the game's one move and quits.
struct THostileCase {
    const char* Id; // the test's name
    const char* Name;
    std::string Script;           // the stand-in; empty: the bridge itself
    std::vector<std::string> Env; // how it is named ("@" stands for its file)
    TRun Run = TRun::Sandboxed;
    std::string Input = Conversation + "quit\r\n"; // what the game sends at once
    TLater Later = TLater::Nothing;
    int Status = 0;
    std::string Out = UciReply; // regular expressions for the whole output
    std::string Err{};
    std::chrono::milliseconds Within = 5s;
};

const THostileCase HostileCases[] = {
    {.Id = "HelperInItsGroup",
     .Name = "a helper left in the engine's group, which exits on quit",
     .Script = "sleep 300 </dev/null >/dev/null 2>&1 &\n" + UciLoop,
     .Env = {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=uci"}},
    {.Id = "DaemonInItsOwnSession",
     .Name = "a daemon in a session of its own",
     .Script = Daemon("exec sleep 300") + UciLoop,
     .Env = {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=uci"}},
    {.Id = "BusyDoubleForkedDaemon",
     .Name = "a daemon that double-forks and keeps a core busy",
     .Script = Daemon("while :; do :; done") + UciLoop,
     .Env = {"CHESS_UCI_ENGINE=@"}},
    {.Id = "DaemonWithAWipedEnvironment",
     .Name = "a daemon in a session of its own that drops its whole environment",
     .Script = NamedDaemon(WipedDaemon) + UciLoop,
     .Env = {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=uci"}},
    {.Id = "DaemonThatOverwritesItsEnvironment",
     .Name = "a daemon that overwrites its own environment in place",
     .Script = NamedDaemon("touch daemon; exec @HELPER wipe-environment \"$1\"") + UciLoop,
     .Env = {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=uci"}},
    {.Id = "DaemonBehindASubreaperEngine",
     .Name = "a daemon whose engine made itself the reaper of its orphans",
     .Script = "[ \"$1\" = inner ] || exec @HELPER subreaper \"$0\" inner\n" +
               NamedDaemon(WipedDaemon) + UciLoop,
     .Env = {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=uci"}},
    {.Id = "ConnectsToALocalListener",
     .Name = "an engine that connects to a listener on 127.0.0.1",
     .Script = "@HELPER connect @PORT && echo connected >&2\n" + UciLoop,
     .Env = {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=uci"}},
    {.Id = "WritesOutsideItsFolder",
     .Name = "an engine that writes to its home folder, to /tmp and through a symlink out of its "
             "folder",
     .Script = "echo x > \"$HOME/escaped\"; echo x > /tmp/escaped-\"$CHESSTERVIX_TEST_MARK\"\n"
               "ln -s @OUT out; echo x > out/escaped-by-link\n" +
               UciLoop,
     .Env = {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=uci", "HOME=@OUT"},
     .Err = "(.*\n)*"},
    {.Id = "DaemonWithoutTheMarks",
     .Name = "a daemon in a session of its own that drops the marks of the game and the bridge",
     .Script =
         Daemon("exec env -u CHESSTERVIX_SPAWNED_BY -u CHESSTERVIX_BRIDGE sleep 300") + UciLoop,
     .Env = {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=uci"}},
    {.Id = "IgnoresQuitAndTerm",
     .Name = "an engine that ignores quit and SIGTERM",
     .Script = "trap '' TERM INT HUP\n" +
               std::regex_replace(UciLoop, std::regex("quit\\) exit 0"), "quit) sleep 300"),
     .Env = {"CHESS_UCI_ENGINE=@"},
     .Run = TRun::InProcess},
    {"BridgeAsItsOwnEngine",
     "the bridge named as its own engine",
     "",
     {"CHESSTERVIX_ENGINE=@"},
     TRun::Sandboxed,
     Conversation,
     TLater::Nothing,
     2,
     "",
     "crafty: cannot start the chess engine .*/crafty: it is this bridge itself, not a chess "
     "engine; name one such as stockfish\n",
     3s},
    {"BridgeAsAUciEngine",
     "the bridge named as a UCI engine",
     "",
     {"CHESS_UCI_ENGINE=@"},
     TRun::Sandboxed,
     Conversation,
     TLater::Nothing,
     2,
     "",
     "crafty: cannot start the UCI chess engine .*/crafty: it is this "
     "bridge itself, not a chess engine; name one such as stockfish\n",
     3s},
    {"BridgeThroughAScript",
     "the bridge reached through a script",
     "exec " CRAFTY_PATH " \"$@\"\n",
     {"CHESSTERVIX_ENGINE=@"},
     TRun::Sandboxed,
     Conversation,
     TLater::Nothing,
     2,
     "",
     "crafty: this bridge was started as the chess engine of another bridge \\(process "
     "[0-9]+\\): the engine named in CHESSTERVIX_ENGINE, CHESS_UCI_ENGINE or engine.conf "
     "leads back to the bridge; name a chess engine such as stockfish instead\n"
     "crafty: cannot start the chess engine .*: it speaks neither UCI nor xboard protocol 2 "
     "\\(the engine ended\\)\n",
     3s},
    {"XboardDoneZeroForever",
     "an xboard engine that sends done=0 and never done=1",
     "while read -r line; do\n"
     "    case \"$line\" in\n"
     "    protover*) echo 'feature myname=\"Slow\" done=0' ;;\n"
     "    e2e4) echo 'move e7e5' ;;\n"
     "    quit) exit 0 ;;\n"
     "    esac\n"
     "done\n",
     {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=xboard"},
     TRun::InProcess,
     Conversation + "quit\r\n",
     TLater::Nothing,
     0,
     "Black\\(1\\): e7e5 \x1b\\[0m\n",
     "",
     10s},
    {"NeverSaysUciOk",
     "a UCI engine that never says uciok",
     "while read -r line; do :; done\n",
     {"CHESS_UCI_ENGINE=@"},
     TRun::InProcess,
     Conversation,
     TLater::Nothing,
     2,
     "",
     "crafty: cannot start the UCI chess engine .*: it does not speak UCI \\(no answer "
     "\"uciok\" within " +
         std::to_string(QuickTimes().StartMs) + " ms\\)\n",
     10s},
    {"NeverSaysReadyOk",
     "a UCI engine that never says readyok",
     std::regex_replace(UciLoop, std::regex("isready\\) echo readyok"), "isready) :"),
     {"CHESS_UCI_ENGINE=@"},
     TRun::InProcess,
     Conversation,
     TLater::Nothing,
     1,
     "",
     "crafty: the UCI chess engine failed: no answer \"readyok\" within " +
         std::to_string(QuickTimes().ReadyMs) + " ms\n",
     7s},
    {"SilentOfNoProtocol",
     "an engine of no protocol that stays silent",
     "while read -r line; do :; done\n",
     {"CHESSTERVIX_ENGINE=@"},
     TRun::InProcess,
     Conversation,
     TLater::Nothing,
     2,
     "",
     "crafty: cannot start the chess engine .*: it speaks neither UCI nor xboard protocol 2 "
     "\\(no answer to \"uci\" or \"protover 2\" within " +
         std::to_string(QuickTimes().DetectMs) +
         " ms; naming its protocol gives a slow engine longer\\)\n",
     7s},
    {"StopsReadingAfterGreeting",
     "an engine that stops reading after its greeting",
     "read -r line; echo uciok; exec sleep 300\n",
     {"CHESS_UCI_ENGINE=@"},
     TRun::InProcess,
     Conversation,
     TLater::Nothing,
     1,
     "",
     "crafty: the UCI chess engine failed: no answer \"readyok\" within " +
         std::to_string(QuickTimes().ReadyMs) + " ms\n",
     7s},
    {"TwentyThousandFeatures",
     "twenty thousand option features before it reads",
     "read -r a; read -r b\n"
     "i=0; while [ $i -lt 20000 ]; do echo \"feature option=\\\"O$i -spin 1 0 9\\\"\"; "
     "i=$((i + 1)); done\n"
     "echo 'feature done=1'\n"
     "while read -r line; do case \"$line\" in e2e4) echo 'move e7e5' ;; quit) exit 0 ;; "
     "esac; done\n",
     {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=xboard"},
     TRun::Sandboxed,
     Conversation + "quit\r\n",
     TLater::Nothing,
     0,
     "Black\\(1\\): e7e5 \x1b\\[0m\n",
     "",
     10s},
    {"EndlessFeaturesNeverReading",
     "endless option features, never reading",
     "exec yes '" + ManyOptions + "'\n",
     {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=xboard"},
     TRun::InProcess,
     Conversation,
     TLater::Nothing,
     2,
     "",
     "crafty: cannot start the xboard chess engine .*: the engine does not read its input\n",
     7s},
    {"FeatureFloodAndQuit",
     "twenty thousand option features, no done=1, and the game quits",
     FeatureFlood,
     {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=xboard"},
     TRun::InProcess,
     "log off\r\nnew\r\n",
     TLater::Quit,
     0,
     "",
     "",
     3s},
    {"FeatureFloodAndTerm",
     "twenty thousand option features, no done=1, and SIGTERM",
     FeatureFlood,
     {"CHESSTERVIX_ENGINE=@", "CHESSTERVIX_ENGINE_PROTOCOL=xboard"},
     TRun::InProcess,
     "log off\r\nnew\r\n",
     TLater::Terminate,
     0,
     "",
     "",
     3s},
};

// A row in the test's listing: its description.
void PrintTo(const THostileCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class HostileEngineTest : public ::testing::TestWithParam<THostileCase> {};

// A listening socket on 127.0.0.1 at a port of the system's choice, never accepting.
struct TListener {
    int Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int Port = 0;
    TListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(Socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::listen(Socket, 4) == 0 &&
            ::getsockname(Socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            Port = ntohs(address.sin_port);
    }
    ~TListener() { ::close(Socket); }
    // True when a connection has come.
    bool Called() const {
        const int call = ::accept(Socket, nullptr, nullptr);
        if (call >= 0) ::close(call);
        return call >= 0;
    }
};

// Text with the placeholders of the rows replaced; Helper is hostile_helper's path.
std::string Filled(const std::string& Text, const std::string& Outside, int Port,
                   const std::string& Helper) {
    std::string filled = std::regex_replace(Text, std::regex("@OUT"), Outside);
    filled = std::regex_replace(filled, std::regex("@PORT"), std::to_string(Port));
    return std::regex_replace(filled, std::regex("@HELPER"), Helper);
}

TEST_P(HostileEngineTest, IsHandledInTimeAndLeavesNothingBehind) {
    const THostileCase& c = GetParam();
    const TScratchDir scratch, outside;
    const TListener listener;
    ASSERT_GT(listener.Port, 0);
    const std::string script = scratch.Path() + "/engine";
    const std::string helper = ProgramCopy(HOSTILE_HELPER, scratch.Path());
    std::ofstream(script) << "#!/bin/sh\n"
                          << Filled(c.Script, outside.Path(), listener.Port, helper);
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::vector<std::string> env;
    for (const std::string& entry : c.Env)
        env.push_back(std::regex_replace(Filled(entry, outside.Path(), listener.Port, helper),
                                         std::regex("@"), c.Script.empty() ? CRAFTY_PATH : script));
    const TProcessMarker marker;
    const std::string leftInTmp = std::filesystem::temp_directory_path().string() + "/escaped-" +
                                  marker.Entry().substr(marker.Entry().find('=') + 1);
    const auto start = TClock::now();
    TBridgeProcess bridge;
    if (c.Run == TRun::InProcess)
        bridge.StartInProcess(env, QuickTimes(), scratch.Path());
    else
        bridge.Start(env, scratch.Path(), true);
    ASSERT_TRUE(bridge.Send(c.Input));
    if (c.Later != TLater::Nothing) {
        for (int tries = 0; tries < 1000 && !std::filesystem::exists(scratch.Path() + "/started");
             ++tries)
            std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(c.Later == TLater::Quit ? bridge.Send("quit\r\n") : bridge.Signal(SIGTERM));
    }
    const TRunResult run = bridge.Finish();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    EXPECT_TRUE(std::regex_match(run.Out, std::regex(c.Out))) << run.Out;
    EXPECT_TRUE(std::regex_match(run.Err, std::regex(c.Err))) << run.Err;
    EXPECT_LT(took, c.Within);
    const bool gone = marker.NoneLeftWithin(1s);
    EXPECT_TRUE(gone) << marker.Marked().size() << " processes left";
    EXPECT_FALSE(listener.Called());
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
    EXPECT_FALSE(std::filesystem::exists(leftInTmp));
    std::cout << "[ handled  ] " << c.Name << ": " << took.count() << " ms, "
              << (gone ? "nothing left" : "processes left") << "\n";
}

INSTANTIATE_TEST_SUITE_P(StandIns, HostileEngineTest, ::testing::ValuesIn(HostileCases),
                         [](const ::testing::TestParamInfo<THostileCase>& Info) {
                             return std::string(Info.param.Id);
                         });

} // namespace
