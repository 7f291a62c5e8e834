// SPDX-License-Identifier: GPL-3.0-or-later
#include "CraftyThinker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "ChessThinker.h"
#include "ConsoleIO.h"
#include "CraftyReply.h"

namespace {

const char* const EngineProgram = "crafty/crafty";
const char* const SetupCommands[] = {"log off",    "hash 64m",  "egtb",         "st 3",
                                     "ponder off", "alarm off", "draw nooffer", "output long"};
// What the wait for an answer adds to the move time of the last "st" command.
constexpr std::chrono::milliseconds ReplyMargin{12000};
constexpr std::chrono::milliseconds LongestReplyTimeout{30000};
constexpr std::chrono::milliseconds PumpInterval{100};
constexpr std::int32_t QuitWaitMilliseconds = 2000;
// More output than this without an answer is taken for a runaway engine.
constexpr std::size_t OutputLimit = 1u << 20;
// How much of the engine's standard error is kept for error messages.
constexpr std::size_t ErrorsKept = 4096;

const std::string EndedText = "Шахматная программа завершила работу, не ответив на ход.";
const std::string NotListeningText =
    "Шахматная программа завершила работу и больше не принимает ходы.";
const std::string TooMuchText =
    "Шахматная программа прислала слишком много текста, не ответив на ход.";
const std::string ClosedText = "Ожидание ответа прервано: шахматная программа закрыта.";

// The files the engine may leave in its working folder.
std::vector<std::string> EngineFiles() {
    std::vector<std::string> Names{"book.lrn"};
    for (char n = '1'; n <= '9'; ++n) {
        Names.push_back(std::string("log.00") + n);
        Names.push_back(std::string("game.00") + n);
    }
    Names.push_back("position.bin");
    Names.push_back("position.lrn");
    return Names;
}

// True when something (of any kind) exists at Path.
bool Exists(const std::string& Path) {
    struct stat Info;
    return lstat(Path.c_str(), &Info) == 0;
}

// The current folder, or "." when it cannot be read.
std::string CurrentFolder() {
    char Buffer[4096];
    return getcwd(Buffer, sizeof Buffer) != nullptr ? Buffer : ".";
}

// The system's text of an OS error without its "System Error" frame.
std::string Reason(const EOSError& Failure) {
    return "ошибка " + std::to_string(Failure.Code()) + ": " + std::strerror(Failure.Code());
}

// Engine text fit to be quoted to the user: bytes other than printable ASCII shown as '?',
// at most Limit of them.
std::string Quoted(const std::string& Text, std::size_t Limit = 40) {
    std::string Shown;
    for (const char c : Text.substr(0, Limit))
        Shown +=
            (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) ? '?' : c;
    return "«" + Shown + "»";
}

// Seconds as the user reads them: "15" or "0.5".
std::string Seconds(std::chrono::milliseconds Time) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%g", double(Time.count()) / 1000.0);
    return Text;
}

} // namespace

TCraftyThinker::TCraftyThinker() : FFolder(CurrentFolder()), FReplyTimeout(LongestReplyTimeout) {
    for (const std::string& Name : EngineFiles())
        if (!Exists(FFolder + "/" + Name)) FFilesToDelete.push_back(Name);
    FConsole = std::make_unique<TConsoleIO>();
    FConsole->OnReceiveOutput = [this](TConsoleIO*, const std::string& Cmd) {
        if (!FReading && FOutput.size() > OutputLimit) FOutput.clear();
        FOutput += Cmd;
    };
    FConsole->OnReceiveError = [this](TConsoleIO*, const std::string& Cmd) {
        FErrors += Cmd;
        if (FErrors.size() > ErrorsKept) FErrors.erase(0, FErrors.size() - ErrorsKept);
    };
    FConsole->OnProcessStatusChange = [this](TConsoleIO*, bool Running) {
        if (!Running) FEngineEnded = true;
    };
    try {
        FConsole->Start(EngineProgram, "", false);
    } catch (const EOSError& Failure) {
        Shutdown();
        throw EEngineError(std::string("Не удалось запустить шахматную программу ") +
                           EngineProgram + " (" + Reason(Failure) + ").");
    }
    FConsole->SplitMode = smNone;
    FConsole->SplitReceive = false;
    FConsole->TerminateCommand = "quit\r\n";
    try {
        for (const char* Command : SetupCommands) SendCommand(Command);
    } catch (...) {
        Shutdown();
        throw;
    }
}

TCraftyThinker::~TCraftyThinker() {
    Shutdown();
}

void TCraftyThinker::NewGame() {
    SendCommand("new");
    FGame.Reset();
}

void TCraftyThinker::SendMove(TChessMove Move) {
    if (!OnBoard(Move))
        throw EEngineError("Ход за пределами доски нельзя передать шахматной программе.");
    const TChessSquare Piece = FGame.GetSquare(TPoint{Move.FromX, Move.FromY});
    const bool Promotes = Piece.Piece == cpPawn && Piece.Color == 1 && Move.ToY == 7;
    SendCommand(EngineMoveText(Move, Promotes));
    FGame.MakeMove(Move);
}

void TCraftyThinker::ReadReply(const TChessPosition& Position, TChessMove& Move) {
    (void)Position;
    FOutput.clear();
    FReading = true;
    const std::shared_ptr<bool> Alive = FAlive;
    try {
        WaitForOutput();
    } catch (...) {
        if (*Alive) FReading = false;
        throw;
    }
    FReading = false;
    const TChessMove Reply = CheckedReply(FindReplyEnd(FOutput));
    Move.FromX = Reply.FromX;
    Move.FromY = Reply.FromY;
    Move.ToX = Reply.ToX;
    Move.ToY = Reply.ToY;
}

void TCraftyThinker::SetBoard(const std::string& Fen, const TChessPosition& Game) {
    SendCommand("setboard " + Fen);
    FGame.Assign(Game);
}

void TCraftyThinker::SendCommand(const std::string& Line) {
    Send(Line + "\r\n");
    if (const auto MoveTime = MoveTimeOf(Line)) SetReplyTimeout(*MoveTime + ReplyMargin);
}

void TCraftyThinker::SetReplyTimeout(std::chrono::milliseconds Timeout) {
    FReplyTimeout = std::clamp(Timeout, std::chrono::milliseconds(0), LongestReplyTimeout);
}

void TCraftyThinker::Send(const std::string& Text) {
    if (FEngineEnded) throw EEngineError(NotListeningText + EngineMessage());
    try {
        FConsole->SendLine(Text);
    } catch (const EOSError& Failure) {
        if (Failure.Code() != EPIPE)
            throw EEngineError("Не удалось передать команду шахматной программе (" +
                               Reason(Failure) + ").");
        const std::shared_ptr<bool> Alive = FAlive;
        AwaitEnd();
        if (!*Alive) throw EEngineError(ClosedText);
        throw EEngineError(NotListeningText + EngineMessage());
    }
}

// Handles events until the engine's end has been handled, 2 s at most, so that its last
// words on standard error are in.
void TCraftyThinker::AwaitEnd() {
    const std::shared_ptr<bool> Alive = FAlive;
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(QuitWaitMilliseconds);
    while (*Alive && !FEngineEnded && std::chrono::steady_clock::now() < Deadline &&
           QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string TCraftyThinker::EngineMessage() const {
    const std::size_t End = FErrors.find_last_not_of("\r\n");
    if (End == std::string::npos) return "";
    const std::size_t Start = FErrors.find_last_of("\r\n", End);
    const std::size_t First = Start == std::string::npos ? 0 : Start + 1;
    return " Сообщение программы: " + Quoted(FErrors.substr(First, End + 1 - First), 200) + ".";
}

// Each round handles the pending events, then events for another 100 ms, and looks for
// the answer's end from the start of FOutput.
void TCraftyThinker::WaitForOutput() {
    const std::shared_ptr<bool> Alive = FAlive;
    const auto Deadline = std::chrono::steady_clock::now() + FReplyTimeout;
    for (;;) {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents();
            QEventLoop Wait;
            QTimer::singleShot(PumpInterval, &Wait, &QEventLoop::quit);
            Wait.exec();
        } else {
            std::this_thread::sleep_for(PumpInterval);
        }
        if (!*Alive) throw EEngineError(ClosedText);
        if (FindReplyEnd(FOutput) != std::string::npos) return;
        if (FEngineEnded) throw EEngineError(EndedText + EngineMessage());
        if (FOutput.size() > OutputLimit) throw EEngineError(TooMuchText);
        if (std::chrono::steady_clock::now() >= Deadline)
            throw EEngineError("Шахматная программа не ответила на ход за " +
                               Seconds(FReplyTimeout) + " с.");
    }
}

// The rules are asked about the game the engine was told; the game then goes on with it.
TChessMove TCraftyThinker::CheckedReply(std::size_t Esc) {
    const std::string Text = ReplyMoveText(ReplyWindow(FOutput, Esc));
    const TChessMove Reply = ParseReplyMove(Text);
    // Under three characters the parse gives (0,0)->(1,1), which marks no move of the engine.
    if (Text.size() < 3 || !OnBoard(Reply))
        throw EEngineError("Не удалось разобрать ответ шахматной программы: " + Quoted(Text) + ".");
    TChessThinker Rules;
    Rules.Position.Assign(FGame);
    Rules.Position.Flip();
    Rules.LegalMoves();
    const auto Same = [&](const TChessMove& m) {
        return m.FromX == Reply.FromX && m.FromY == Reply.FromY && m.ToX == Reply.ToX &&
               m.ToY == Reply.ToY;
    };
    if (std::none_of(Rules.Moves.begin(), Rules.Moves.end(), Same))
        throw EEngineError("Шахматная программа ответила ходом " + Quoted(Text) +
                           ", который не допускают правила.");
    Rules.Position.MakeMove(Reply);
    Rules.Position.Flip();
    FGame.Assign(Rules.Position);
    return Reply;
}

// "quit" with its line end, up to 2 s for the engine to end, then termination.
void TCraftyThinker::Shutdown() {
    *FAlive = false;
    if (FConsole) {
        FConsole->EnableKill = true;
        FConsole->WaitTimeout = QuitWaitMilliseconds;
        FConsole->Stop();
        FConsole.reset();
    }
    DeleteEngineFiles();
}

void TCraftyThinker::DeleteEngineFiles() const {
    for (const std::string& Name : FFilesToDelete) std::remove((FFolder + "/" + Name).c_str());
}
