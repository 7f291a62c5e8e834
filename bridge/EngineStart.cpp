// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineStart.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>

#include "BridgeStopped.h"
#include "EngineProcess.h"
#include "UciEngine.h"
#include "XboardEngine.h"

namespace {

using TClock = std::chrono::steady_clock;

// True when Program is the file this program runs from.
bool IsThisProgram(const std::string& Program) {
    struct stat self {
    }, other{};
    return stat("/proc/self/exe", &self) == 0 && stat(Program.c_str(), &other) == 0 &&
           self.st_dev == other.st_dev && self.st_ino == other.st_ino;
}

// The line "uciok", alone or followed by a blank.
bool IsUciOk(const std::string& Line) {
    return Line == "uciok" || Line.rfind("uciok ", 0) == 0 || Line.rfind("uciok\t", 0) == 0;
}

} // namespace

const char* ProtocolName(TProtocol Protocol) {
    switch (Protocol) {
    case TProtocol::Uci:
        return "UCI";
    case TProtocol::Xboard:
        return "xboard";
    default:
        return "";
    }
}

TProtocol DetectProtocol(const std::vector<std::string>& Argv, const TEngineLink& Link,
                         std::string& Error) {
    const TBridgeTimes& times = Link.Times;
    // The program asked is ended without much ado, also when a stop cuts the wait short.
    TEngineProcess probe(Link, std::chrono::milliseconds(times.ProbeGraceMs));
    if (!probe.Start(Argv, Error)) return TProtocol::Unknown;
    // Both greetings at once: a UCI engine answers the first with "uciok", an xboard
    // engine the last with its features, and the program is started afresh afterwards.
    std::string line, ignored;
    for (const char* greeting : {"uci", "xboard", "protover 2"}) probe.Send(greeting, ignored);
    TProtocol found = TProtocol::Unknown;
    const auto answer = [&found](const std::string& Line) {
        if (IsUciOk(Line)) found = TProtocol::Uci;
        if (ParseFeatures(Line)) found = TProtocol::Xboard;
        return found != TProtocol::Unknown;
    };
    TReadResult got;
    try {
        got = probe.WaitFor(answer, "", times.DetectMs, line, Error);
    } catch (const EBridgeStopped&) {
        probe.Stop("quit");
        throw;
    }
    probe.Stop("quit");
    if (got == TReadResult::TimedOut)
        Error = "no answer to \"uci\" or \"protover 2\" within " + std::to_string(times.DetectMs) +
                " ms; naming its protocol gives a slow engine longer";
    if (found == TProtocol::Unknown)
        Error = "it speaks neither UCI nor xboard protocol 2 (" + Error + ")";
    return found;
}

std::unique_ptr<TChessEngine> StartEngine(const TEngineSpec& Spec, const TEngineLink& Link,
                                          std::string& Error) {
    const TBridgeTimes& times = Link.Times;
    // A bare program name is looked for on PATH and then in /usr/games, like the known engines.
    std::vector<std::string> argv = Spec.Argv;
    if (!argv.empty() && argv[0].find('/') == std::string::npos) {
        const std::string program = FindEngineProgram(argv[0], std::getenv("PATH"));
        if (!program.empty()) argv[0] = program;
    }
    if (!argv.empty() && IsThisProgram(argv[0])) {
        Error = "it is this bridge itself, not a chess engine; name one such as stockfish";
        return nullptr;
    }
    const auto begin = TClock::now();
    TProtocol protocol = Spec.Protocol;
    int greetingMs = times.StartMs;
    if (protocol == TProtocol::Unknown) {
        protocol = DetectProtocol(argv, Link, Error);
        if (protocol == TProtocol::Unknown) return nullptr;
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - begin);
        greetingMs = std::max(times.MinGreetingMs, times.StartMs - int(spent.count()));
    }
    std::unique_ptr<TChessEngine> engine;
    if (protocol == TProtocol::Uci) engine = std::make_unique<TUciEngine>(Link);
    if (protocol == TProtocol::Xboard) engine = std::make_unique<TXboardEngine>(Link);
    if (engine->Start(argv, greetingMs, Error)) return engine;
    return nullptr;
}
