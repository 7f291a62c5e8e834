// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bridge.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "BridgeCommand.h"
#include "BridgeStopped.h"
#include "ChildProcess.h"
#include "EngineChoice.h"
#include "EngineStart.h"
#include "MoveText.h"
#include "PrintableText.h"

namespace {

// Runs a conversation between a game driver and a chess engine: Play starts an engine, then reads
// lines one at a time and passes each through Handle to Carry, which acts on the parsed command.
// FGame holds the rules' view of the game and the engine is told of it, so a move or position is
// checked by FGame before the engine sees it. Every step returns a TStep that decides whether the
// loop goes on. A stop during a wait for the engine arrives as EBridgeStopped, which Start and
// Handle turn into an ordinary result.
constexpr int DefaultMoveTimeMs = 3000;

// The words of Argv, one blank apart, for messages.
std::string Joined(const std::vector<std::string>& Argv) {
    std::string text;
    for (const std::string& word : Argv) text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

TBridge::TBridge(TGameInput& Input, int OutFd, int ErrorFd, const TBridgeEnvironment& Environment,
                 const TBridgeTimes& Times)
    : FInput(Input), FOut(OutFd), FError(ErrorFd), FEnvironment(Environment), FTimes(Times),
      FMoveTimeMs(DefaultMoveTimeMs) {}

TBridge::~TBridge() = default;

int TBridge::Play() {
    const TStart started = Start();
    // A stop asked for during the start counts as a normal end, so it gives 0 like the end of the
    // conversation.
    if (started != TStart::Started) return started == TStart::Failed ? 2 : 0;
    TStep step = TStep::Go;
    std::string line;
    while (step == TStep::Go) {
        const TReadResult got = FInput.ReadLine(line);
        if (got == TReadResult::TooLong) {
            // The overlong line is answered and dropped, and the loop goes on. If the answer can't
            // be written, step is still Go, so the exit status is 0.
            if (!Say("Illegal move: a line of more than 4096 characters, ignored")) break;
            continue;
        }
        if (got != TReadResult::Line) break;
        step = Handle(line);
    }
    // Reached from every way out of the loop, so the engine is ended after a failure as well as
    // after a normal end.
    Quit();
    return step == TStep::Fail ? 1 : 0;
}

TStart TBridge::Start() {
    const std::string path = EngineSettingsPath(FEnvironment.ConfigHome, FEnvironment.Home);
    TEngineSettings settings;
    TEngineSpec chosen;
    std::string error;
    // The settings must load first, because ChosenEngine reads them; the || stops at the first
    // failure, so error holds that one's message.
    if (!LoadEngineSettings(path, settings, error) ||
        !ChosenEngine(FEnvironment.Engine, FEnvironment.Protocol, FEnvironment.UciEngine, settings,
                      chosen, error)) {
        Complain(error);
        return TStart::Failed;
    }
    ApplyKnownEngine(chosen, FEnvironment.Path);
    std::vector<TEngineSpec> candidates{chosen};
    // A choice without a command line leaves the engine open: the installed ones that match
    // chosen.Protocol become the candidates. A named engine stays the only candidate, so its
    // failure is not hidden by starting another.
    if (chosen.Argv.empty()) candidates = InstalledEngines(FEnvironment.Path, chosen.Protocol);
    if (candidates.empty()) {
        Complain("no chess engine found: install the stockfish package (or fairymax, "
                 "gnuchess...), or name the engine in CHESSTERVIX_ENGINE or in " +
                 (path.empty() ? std::string("engine.conf") : path));
        return TStart::Failed;
    }
    std::vector<std::string> failures;
    try {
        for (const TEngineSpec& candidate : candidates) {
            FEngine = StartEngine(candidate, {&FInput, FTimes, FError}, error);
            // The first engine that starts is final: if its options then fail, Start fails too and
            // no later candidate is tried. Failures collected from earlier candidates are reported
            // only when none starts.
            if (FEngine) return SetOptions(settings.Options);
            const std::string protocol = ProtocolName(candidate.Protocol);
            failures.push_back("cannot start the " + protocol + (protocol.empty() ? "" : " ") +
                               "chess engine " + Joined(candidate.Argv) + ": " + error);
        }
    } catch (const EBridgeStopped&) {
        return TStart::Stopped;
    }
    for (const std::string& failure : failures) Complain(failure);
    return TStart::Failed;
}

TStep TBridge::Handle(const std::string& Line) {
    try {
        return Carry(Line);
    } catch (const EBridgeStopped&) {
        // The exception leaves Carry before its own Answering(false), so the flag is cleared here
        // too.
        FInput.Answering(false);
        return TStep::Quit;
    }
}

TStep TBridge::Carry(const std::string& Line) {
    const TCommand command = ParseCommand(Line);
    std::string error;
    switch (command.Kind) {
    case TCommandKind::Empty:
    case TCommandKind::Quiet:
        return TStep::Go;
    case TCommandKind::Invalid:
        return Say(command.Text) ? TStep::Go : TStep::Quit;
    case TCommandKind::MoveTime:
        FMoveTimeMs = command.Value;
        return TStep::Go;
    case TCommandKind::Quit:
        return TStep::Quit;
    case TCommandKind::Hash:
        return FEngine->SetHash(command.Value, error) ? TStep::Go : EngineFailed(error);
    case TCommandKind::New:
        // The game is reset before the engine is told, since NewGame hands FGame to it.
        FGame.NewGame();
        return FEngine->NewGame(FGame, error) ? TStep::Go : EngineFailed(error);
    case TCommandKind::SetBoard:
    case TCommandKind::Move: {
        // Input is marked as answering for the whole of a move or set-up, and the mark is cleared
        // on a normal return below or in Handle after a stop.
        FInput.Answering(true);
        const TStep step =
            command.Kind == TCommandKind::Move ? Answer(command.Text) : SetBoard(command.Text);
        FInput.Answering(false);
        return step;
    }
    }
    return TStep::Go;
}

void TBridge::Quit() {
    if (FEngine) FEngine->Quit();
}

TStart TBridge::SetOptions(const TEngineOptions& Options) {
    std::vector<std::string> skipped;
    std::string error;
    const bool set = FEngine->SetOptions(Options, skipped, error);
    for (const std::string& note : skipped) Complain("note: " + note);
    if (set) return TStart::Started;
    // The returned step is dropped: during the start a failure is reported as TStart::Failed,
    // which Play turns into exit status 2, not 1.
    EngineFailed(error);
    return TStart::Failed;
}

TStep TBridge::SetBoard(const std::string& Fen) {
    std::string reason, error;
    if (!FEngine->TakesPositions())
        reason = "Illegal position: the chess engine cannot be given a position";
    // A reason already set skips FGame.SetBoard, so an engine that takes no positions leaves the
    // current game as it was.
    if (!reason.empty() || !FGame.SetBoard(Fen, reason))
        return Say(reason) ? TStep::Go : TStep::Quit;
    if (!FEngine->NewGame(FGame, error)) return EngineFailed(error);
    // A given position may already be decided; its result is then announced at once, without
    // waiting for a move.
    if (FGame.State() != TGameState::WhiteToMove && !Say(GameOverText(FGame.State())))
        return TStep::Quit;
    return TStep::Go;
}

TStep TBridge::Answer(const std::string& Text) {
    std::string reason;
    if (!FGame.PlayWhite(Text, reason)) return Say(reason) ? TStep::Go : TStep::Quit;
    // White's move may end the game, and then the engine is not asked for a reply.
    if (FGame.State() != TGameState::BlackToMove)
        return Say(GameOverText(FGame.State())) ? TStep::Go : TStep::Quit;
    std::string best, error;
    if (!FEngine->Reply(FGame, FMoveTimeMs, best, error)) return EngineFailed(error);
    // Read before PlayBlack changes the game, so that the announcement carries the number of the
    // move being answered.
    const int number = FGame.MoveNumber();
    std::string announced;
    // The reply is first tried as given; only when the rules refuse it is it tried as a promotion
    // to another piece.
    if (!FGame.PlayBlack(best, announced) && !PlayUnderPromotion(best, announced, error))
        return EngineFailed(error);
    if (!Tell(Announcement(number, announced))) return TStep::Quit;
    if (FGame.State() != TGameState::WhiteToMove && !Say(GameOverText(FGame.State())))
        return TStep::Quit;
    return TStep::Go;
}

bool TBridge::PlayUnderPromotion(const std::string& Move, std::string& Announced,
                                 std::string& Error) {
    const std::string answered = "it answered " + PrintableText(Move, 40);
    if (FEngine->Restricted()) {
        Error = answered + ", a move it was not offered";
        return false;
    }
    // For "e2e1n" the first four characters "e2e1" are kept and 'q' is added, giving "e2e1q". A
    // reply with no promotion, or already with a queen, has been refused as it stands and gains
    // nothing from a second try.
    const auto parsed = ParseMoveText(Move);
    if (!parsed || parsed->Promotion == 0 || parsed->Promotion == 'q' ||
        !FGame.PlayBlack(Move.substr(0, 4) + 'q', Announced)) {
        Error = answered + ", which the rules do not allow";
        return false;
    }
    std::string why;
    // The engine believes in the piece it chose, while FGame now has a queen, so the engine must
    // take over FGame's position before the next move.
    if (FEngine->Correct(FGame, why)) return true;
    Error = answered + ", played here as a queen promotion, and " + why;
    return false;
}

// Needs a started engine, since it asks FEngine for the protocol's name.
TStep TBridge::EngineFailed(const std::string& Error) {
    Complain(std::string("the ") + FEngine->Protocol() + " chess engine failed: " + Error);
    return TStep::Fail;
}

bool TBridge::Tell(std::string_view Text) {
    while (!Text.empty()) {
        pollfd ready[2] = {{FOut, POLLOUT, 0}, {FInput.StopDescriptor(), POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            // An interrupted poll has written nothing, so the same text is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // The stop is looked at before the output, so it wins even when both are ready. An error
        // on FOut is not tested here; the write below reports it.
        if (ready[1].revents != 0) return false;
        // After POLLOUT a pipe takes up to PIPE_BUF bytes without waiting.
        const std::size_t size = std::min<std::size_t>(Text.size(), PIPE_BUF);
        if (WriteFully(FOut, Text.data(), size) != 0) return false;
        Text.remove_prefix(size);
    }
    return true;
}

bool TBridge::Say(std::string_view Line) {
    return Tell(std::string(Line) + '\n');
}

void TBridge::Complain(std::string_view Message) {
    const std::string line = "crafty: " + std::string(Message) + '\n';
    // The result is ignored: a message that can't be written does not change how the bridge goes
    // on.
    WriteFully(FError, line.data(), line.size());
}
