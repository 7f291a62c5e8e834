// SPDX-License-Identifier: GPL-3.0-or-later
#include "CraftyThinker.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "BridgeNotes.h"
#include "CommandWords.h"
#include "EngineFiles.h"
#include "OSError.h"
#include "PrintableText.h"
#include "ProgramFile.h"
#include "ScriptLine.h"
#include "Translator.h"
#include "WholeFile.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What the wait for an answer adds to the move time, and its most.
constexpr milliseconds ReplyMargin{12000};
constexpr milliseconds LongestReplyTimeout{30000};
// When the deadline finds output on its way, the wait goes on in steps while it comes, for
// at most the extra time.
constexpr milliseconds DrainStep{100};
constexpr milliseconds DrainExtra{2000};
// How often a wait for an answer looks whether the engine still reads its input, and how
// long after it found the input closed it waits for the engine's end and last words.
constexpr milliseconds InputLook{100};
constexpr milliseconds EndGrace{300};
// More output than this without an answer is taken for a runaway engine.
constexpr std::size_t OutputLimit = 1u << 20;
// How long a line of the engine's standard error that is kept may be.
constexpr std::size_t ErrorLineLimit = 4096;
// How long notes that come one after another are gathered into one call.
constexpr milliseconds NoteGathering{100};
// The note lines of the engine bridge.
const std::string NotePrefix = "crafty: note: ";

const char* const Context = "TCraftyThinker";
const char* const NotListeningText = QT_TRANSLATE_NOOP(
    "TCraftyThinker", "Шахматная программа завершила работу и больше не принимает ходы.");
const char* const InputClosedText = QT_TRANSLATE_NOOP(
    "TCraftyThinker", "Шахматная программа закрыла свой ввод и больше не принимает ходы.");
const char* const NoInterpreterText = QT_TRANSLATE_NOOP(
    "TCraftyThinker", "Не удалось запустить шахматную программу %1: нет интерпретатора %2, "
                      "названного в её первой строке.");
const char* const StrayCrText = QT_TRANSLATE_NOOP(
    "TCraftyThinker", "Не удалось запустить шахматную программу %1: её первая строка кончается "
                      "лишним символом CR (концы строк Windows), поэтому интерпретатор %2 не "
                      "найден.");
const char* const NotReadingText = QT_TRANSLATE_NOOP(
    "TCraftyThinker", "Шахматная программа не принимает команды: за %1 с она не прочла ни одной.");
const char* const TooMuchText = QT_TRANSLATE_NOOP(
    "TCraftyThinker", "Шахматная программа прислала слишком много текста, не ответив на ход.");
const char* const SilentText =
    QT_TRANSLATE_NOOP("TCraftyThinker", "Шахматная программа не ответила на ход за %1 с.");
const char* const RefusedText =
    QT_TRANSLATE_NOOP("TCraftyThinker", "Шахматная программа не приняла ход %1: «%2».");
const char* const NoStartText =
    QT_TRANSLATE_NOOP("TCraftyThinker", "Не удалось запустить шахматную программу %1 (%2).");
const char* const NoSendText =
    QT_TRANSLATE_NOOP("TCraftyThinker", "Не удалось передать команду шахматной программе (%1).");
const char* const OffBoardText = QT_TRANSLATE_NOOP(
    "TCraftyThinker", "Ход за пределами доски нельзя передать шахматной программе.");
const char* const EngineSaysText =
    QT_TRANSLATE_NOOP("TCraftyThinker", "Сообщение программы: «%1».");
const char* const ReasonText = QT_TRANSLATE_NOOP("TCraftyThinker", "ошибка %1: %2");
const char* const UnprotectedText = QT_TRANSLATE_NOOP(
    "TCraftyThinker",
    "Файлы %1 слишком велики, чтобы сохранить их копию: шахматная программа может их изменить.");

// Texts in the driver's context.
const TTranslator Tr(Context);

// Engine text fit to be quoted to the user.
QString Quoted(const std::string& Text, std::size_t Limit) {
    return QString::fromStdString(PrintableText(Text, Limit));
}

// "ошибка <n>: <system text>" for an OS error.
QString Reason(const EOSError& Failure) {
    return Tr(ReasonText)
        .arg(QString::number(Failure.Code()),
             QString::fromStdString(SystemErrorText(Failure.Code())));
}

// Seconds as the user reads them: "15" or "0.5".
QString Seconds(milliseconds Time) {
    return QString::number(double(Time.count()) / 1000.0);
}

// Why Program could not start, for the user: a script whose interpreter, named in its first
// line, is missing or ends in a stray CR is told as such.
QString StartFailure(const std::string& Program, const EOSError& Failure) {
    const QString name = QString::fromStdString(Program);
    if (Failure.Code() == ENOENT) {
        const std::string file = FindProgram(Program, ":" + ProgramSearchPath());
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            std::string head;
            ReadWholeFile(file, head, ScriptHeadSize);
            const TScriptLine line = ReadScriptLine(head);
            if (line.Script && line.CrInInterpreter)
                return Tr(StrayCrText).arg(name, Quoted(line.Interpreter, 200));
            if (line.Script && ::access(line.Interpreter.c_str(), F_OK) != 0)
                return Tr(NoInterpreterText).arg(name, Quoted(line.Interpreter, 200));
        }
    }
    return Tr(NoStartText).arg(name, Reason(Failure));
}

// The consoles of the real engine program: its child processes.
std::unique_ptr<TConsoleIO> ProgramConsole() {
    return std::make_unique<TConsoleIO>();
}

} // namespace

TCraftyThinker::TCraftyThinker(TCraftySettings Settings)
    : TCraftyThinker(std::move(Settings), ProgramConsole) {}

TCraftyThinker::TCraftyThinker(TCraftySettings Settings, TConsoleFactory Factory)
    : FSettings(std::move(Settings)), FRun(QuoteCommandWord(FSettings.Program), std::move(Factory)),
      FTalk(FSettings.Setup),
      FReplyTimeout(std::min(FTalk.MoveTime() + ReplyMargin, LongestReplyTimeout)) {
    FRun.OnOutput = [this](TConsoleIO*, const std::string& Chunk) {
        if (Chunk.empty()) return;
        FTalk.Receive(Chunk);
        FWait.Wake();
    };
    FRun.OnError = [this](TConsoleIO*, const std::string& Chunk) { ReceiveErrors(Chunk); };
    FRun.OnEnded = [this] { EngineEnded(); };
    FNoteGathering.setSingleShot(true);
    QObject::connect(&FNoteGathering, &QTimer::timeout, &FPosted, [this] {
        if (OnNotes) OnNotes(std::exchange(FNotes, {}));
    });
    FInputWatch.setSingleShot(true);
    QObject::connect(&FInputWatch, &QTimer::timeout, &FPosted, [this] { WatchInput(); });
    if (FSettings.ReplyTimeout) SetReplyTimeout(*FSettings.ReplyTimeout);
    FRun.SetQuitWait(FSettings.QuitWait);
    StartEngine();
    WarnOfUnprotectedFiles();
}

void TCraftyThinker::WarnOfUnprotectedFiles() const {
    if (FRun.Files() == nullptr || FRun.Files()->Unprotected().empty()) return;
    QStringList names;
    for (const std::string& name : FRun.Files()->Unprotected())
        names << QString::fromStdString(name);
    std::cerr << Tr(UnprotectedText).arg(names.join(QStringLiteral(", "))).toStdString()
              << std::endl;
}

TCraftyThinker::~TCraftyThinker() = default;

void TCraftyThinker::StartEngine() {
    FFault = TFault::None;
    FLastErrorLine.clear();
    FErrorLine.clear();
    FSent = 0;
    FInputWatch.stop();
    try {
        FRun.Start();
    } catch (const EOSError& failure) {
        throw EEngineError(StartFailure(FSettings.Program, failure).toStdString());
    }
    FTalk.Restarted();
    for (const std::string& line : FTalk.Setup()) SendLine(line);
}

void TCraftyThinker::NewGame() {
    if (FTalk.FreshStartDue(true) && FRun.State() == TRunState::Running)
        StartEngine();
    else
        SendLine(FTalk.NewGameLine());
}

void TCraftyThinker::SendMove(TChessMove Move) {
    if (!OnBoard(Move)) throw EEngineError(Tr(OffBoardText).toStdString());
    // The notice may have come only after "new" went out.
    if (FTalk.FreshStartDue(false) && FRun.State() == TRunState::Running) StartEngine();
    // The answer is awaited from here on: nothing of the output may be dropped.
    FRun.AllowDropping(false);
    if (const std::string resync = FTalk.ResyncLine(); !resync.empty()) SendLine(resync);
    SendLine(FTalk.MoveLine(Move));
}

bool TCraftyThinker::ReadReply(const TChessPosition& Position, TChessMove& Move) {
    (void)Position;
    TReplyScan found;
    // When the engine was first seen to read its input no more.
    std::optional<steady_clock::time_point> closedAt;
    const auto settled = [&] {
        found = FTalk.Scan();
        if (found.Kind != TReplyKind::None || FFault != TFault::None ||
            FTalk.Unread() > OutputLimit)
            return true;
        if (!FRun.InputClosed()) return false;
        if (!closedAt) closedAt = steady_clock::now();
        return steady_clock::now() - *closedAt >= EndGrace;
    };
    const auto deadline = steady_clock::now() + FReplyTimeout;
    TWaitOutcome outcome;
    do outcome = FWait.Run(settled, std::min(deadline, steady_clock::now() + InputLook));
    while (outcome == TWaitOutcome::TimedOut && steady_clock::now() < deadline);
    // Output already on its way when the wait timed out is read before the wait counts as
    // timed out, for at most the extra time from then: however late the wait ended (the game
    // was stopped, say), what the engine wrote meanwhile is looked at.
    const auto drainEnd = steady_clock::now() + DrainExtra;
    while (outcome == TWaitOutcome::TimedOut && FRun.OutputPending() &&
           steady_clock::now() < drainEnd)
        outcome = FWait.Run(settled, steady_clock::now() + DrainStep);
    if (outcome == TWaitOutcome::Cancelled) return false;
    // An engine that closed its input and runs on takes no more moves.
    if (found.Kind == TReplyKind::None && FFault == TFault::None && FRun.InputClosed()) {
        FInputWatch.stop();
        FRun.Kill();
        FFault = TFault::InputClosed;
    }
    // A move the engine has not even taken by the deadline: it does not read.
    if (found.Kind == TReplyKind::None && FFault == TFault::None && FRun.Unsent() > 0) {
        FInputWatch.stop();
        FRun.Kill();
        FFault = TFault::NotReading;
    }
    if (found.Kind == TReplyKind::Refusal)
        throw EEngineError(
            Tr(RefusedText)
                .arg(QString::fromStdString(FTalk.Awaited().Sent), Quoted(found.Text, 80))
                .toStdString());
    if (found.Kind != TReplyKind::Answer) throw WaitError();
    const TChessMove reply = FTalk.Answer(found.Text);
    // Until the next move nothing is awaited: a flood of output may be dropped.
    FRun.AllowDropping(true);
    Move.FromX = reply.FromX;
    Move.FromY = reply.FromY;
    Move.ToX = reply.ToX;
    Move.ToY = reply.ToY;
    return true;
}

EEngineError TCraftyThinker::WaitError() const {
    if (FFault != TFault::None) return EEngineError(FaultText(FFault));
    if (FTalk.Unread() > OutputLimit) return EEngineError(Tr(TooMuchText).toStdString());
    return EEngineError(Tr(SilentText).arg(Seconds(FReplyTimeout)).toStdString());
}

void TCraftyThinker::CancelWait() {
    FWait.Cancel();
}

void TCraftyThinker::SetReplyTimeout(milliseconds Timeout) {
    FReplyTimeout = std::clamp(Timeout, milliseconds(0), LongestReplyTimeout);
}

void TCraftyThinker::SendLine(const std::string& Line) {
    if (FFault != TFault::None) throw EEngineError(FaultText(FFault));
    try {
        FRun.Send(Line + "\r\n");
    } catch (const EOSError& failure) {
        // An engine that reads no more is ending: its end, with its last words on standard
        // error, is told when it comes.
        if (failure.Code() == EPIPE) return;
        throw EEngineError(Tr(NoSendText).arg(Reason(failure)).toStdString());
    }
    FSent += Line.size() + 2;
    if (FRun.Unsent() > 0 && !FInputWatch.isActive()) {
        FTakenAtWatch = FSent - FRun.Unsent();
        FInputWatch.start(FReplyTimeout);
    }
}

void TCraftyThinker::WatchInput() {
    if (FFault != TFault::None || FRun.Unsent() == 0) return;
    const std::size_t taken = FSent - FRun.Unsent();
    if (taken > FTakenAtWatch) {
        FTakenAtWatch = taken;
        FInputWatch.start(FReplyTimeout);
        return;
    }
    FRun.Kill();
    TellFailure(TFault::NotReading);
}

void TCraftyThinker::EngineEnded() {
    FInputWatch.stop();
    TellFailure(TFault::Ended);
}

void TCraftyThinker::TellFailure(TFault Fault) {
    FFault = Fault;
    if (FWait.Active()) {
        FWait.Wake();
        return;
    }
    QTimer::singleShot(0, &FPosted, [this] {
        // A ReadReply begun meanwhile reports the failure itself; a fresh start clears it.
        if (!FWait.Active() && FFault != TFault::None && OnFailed) OnFailed(FaultText(FFault));
    });
}

std::string TCraftyThinker::FaultText(TFault Fault) const {
    if (Fault == TFault::NotReading)
        return Tr(NotReadingText).arg(Seconds(FReplyTimeout)).toStdString();
    if (Fault == TFault::InputClosed) return (Tr(InputClosedText) + EngineMessage()).toStdString();
    return (Tr(NotListeningText) + EngineMessage()).toStdString();
}

void TCraftyThinker::ReceiveErrors(const std::string& Chunk) {
    for (const char c : Chunk) {
        if (c != '\n' && c != '\r') {
            if (FErrorLine.size() < ErrorLineLimit) FErrorLine += c;
            continue;
        }
        if (FErrorLine.empty()) continue;
        if (FErrorLine.rfind(NotePrefix, 0) == 0) {
            const std::string note = PrintableText(FErrorLine.substr(NotePrefix.size()), 400);
            std::cerr << NotePrefix << note << std::endl;
            FNotes.push_back(BridgeMessageText(note, 400).toStdString());
            if (!FNoteGathering.isActive()) FNoteGathering.start(NoteGathering);
        } else {
            FLastErrorLine = FErrorLine;
        }
        FErrorLine.clear();
    }
}

QString TCraftyThinker::EngineMessage() const {
    std::string last = FErrorLine;
    if (last.empty() || last.rfind(NotePrefix, 0) == 0) last = FLastErrorLine;
    if (last.empty()) return QString();
    return " " + Tr(EngineSaysText).arg(EngineLineText(last, 200));
}
