// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineStart.h"

#include <cstdlib>

#include "EngineProcess.h"
#include "UciEngine.h"
#include "XboardEngine.h"

namespace {

constexpr int DetectMs = 5000;

// A line by which an engine shows that "uci" meant nothing to it.
bool RefusesUci(const std::string& Line) {
    return Line.rfind("feature", 0) == 0 || Line.rfind("Error", 0) == 0 ||
           Line.rfind("Illegal", 0) == 0 || Line.rfind("Invalid", 0) == 0 ||
           Line.rfind("Unknown command", 0) == 0 || Line.rfind("tellics", 0) == 0;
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

TProtocol DetectProtocol(const std::vector<std::string>& Argv, TWaitStop* Stop,
                         std::string& Error) {
    TEngineProcess probe(Stop);
    if (!probe.Start(Argv, Error)) return TProtocol::Unknown;
    std::string line, ignored;
    probe.Send("uci", ignored);
    bool uci = false;
    const auto answer = [&uci](const std::string& Line) {
        uci = Line == "uciok" || Line.rfind("uciok ", 0) == 0;
        return uci || RefusesUci(Line);
    };
    const TReadResult got = probe.WaitFor(answer, "uciok", DetectMs, line, ignored);
    probe.Stop("quit");
    if (got == TReadResult::Stopped) {
        Error = "interrupted";
        return TProtocol::Unknown;
    }
    return uci ? TProtocol::Uci : TProtocol::Xboard;
}

std::unique_ptr<TChessEngine> StartEngine(const TEngineSpec& Spec, TWaitStop* Stop,
                                          std::string& Error) {
    // A bare program name is looked for on PATH and then in /usr/games, like the known engines.
    std::vector<std::string> argv = Spec.Argv;
    if (!argv.empty() && argv[0].find('/') == std::string::npos) {
        const std::string program = FindProgram(argv[0], std::getenv("PATH"));
        if (!program.empty()) argv[0] = program;
    }
    TProtocol protocol = Spec.Protocol;
    if (protocol == TProtocol::Unknown) protocol = DetectProtocol(argv, Stop, Error);
    std::unique_ptr<TChessEngine> engine;
    if (protocol == TProtocol::Uci) engine = std::make_unique<TUciEngine>(Stop);
    if (protocol == TProtocol::Xboard) engine = std::make_unique<TXboardEngine>(Stop);
    if (engine && engine->Start(argv, Error)) return engine;
    // A program that answered neither greeting is told as such.
    const std::string xboard = "it does not speak xboard protocol 2";
    if (engine && Spec.Protocol == TProtocol::Unknown && Error.rfind(xboard, 0) == 0)
        Error = "it speaks neither UCI nor xboard protocol 2" + Error.substr(xboard.size());
    return nullptr;
}
