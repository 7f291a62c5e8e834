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
#include "ConsoleChannel.h"
#include "CraftyReply.h"
#include "OSError.h"
#include "PrintableText.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const char* const EngineProgram = "crafty/crafty";
const char* const SetupCommands[] = {"log off",    "hash 64m",  "egtb",         "st 3",
                                     "ponder off", "alarm off", "draw nooffer", "output long"};
// What an engine that does not implement "new" says when it gets it.
const std::string NewRefusedNotice = "new command not implemented";
// What the wait for an answer adds to the move time of the last "st" command.
constexpr milliseconds ReplyMargin{12000};
constexpr milliseconds LongestReplyTimeout{30000};
constexpr milliseconds QuitWait{2000};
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
    return "«" + PrintableText(Text, Limit) + "»";
}

// Seconds as the user reads them: "15" or "0.5".
std::string Seconds(milliseconds Time) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%g", double(Time.count()) / 1000.0);
    return Text;
}

// True for the lines that set a new game or position rather than a setting.
bool StartsAGame(const std::string& Line) {
    return Line == "new" || Line.rfind("setboard", 0) == 0;
}

} // namespace

TCraftyThinker::TCraftyThinker()
    : TCraftyThinker([] { return std::make_unique<TConsoleChannel>(EngineProgram); }) {}

TCraftyThinker::TCraftyThinker(TEngineChannelFactory Factory)
    : FFactory(std::move(Factory)), FTimers(std::make_unique<QObject>()),
      FSettings(std::begin(SetupCommands), std::end(SetupCommands)), FFolder(CurrentFolder()),
      FReplyTimeout(LongestReplyTimeout) {
    for (const std::string& Name : EngineFiles())
        if (!Exists(FFolder + "/" + Name)) FFilesToDelete.push_back(Name);
    try {
        StartEngine();
    } catch (...) {
        StopEngine();
        DeleteEngineFiles();
        throw;
    }
}

// A wait in progress is woken first; it learns of the driver's end once it runs again.
TCraftyThinker::~TCraftyThinker() {
    Wake();
    StopEngine();
    DeleteEngineFiles();
    *FAlive = false;
}

void TCraftyThinker::StartEngine() {
    FChannel = FFactory();
    FEngineEnded = false;
    FGameBegun = false;
    FNewSentMidGame = false;
    FChannel->OnOutput = [this](const std::string& Chunk) { Receive(Chunk); };
    FChannel->OnError = [this](const std::string& Chunk) {
        FErrors += Chunk;
        if (FErrors.size() > ErrorsKept) FErrors.erase(0, FErrors.size() - ErrorsKept);
    };
    FChannel->OnEnded = [this] {
        FEngineEnded = true;
        Wake();
    };
    ++FStarts;
    try {
        FChannel->Start();
    } catch (const EOSError& Failure) {
        FEngineEnded = true;
        throw EEngineError(std::string("Не удалось запустить шахматную программу ") +
                           EngineProgram + " (" + Reason(Failure) + ").");
    }
    for (const std::string& Line : FSettings) {
        Send(Line + "\r\n");
        if (const auto MoveTime = MoveTimeOf(Line)) SetReplyTimeout(*MoveTime + ReplyMargin);
    }
}

void TCraftyThinker::StopEngine() {
    if (FChannel && !FEngineEnded) {
        try {
            FChannel->Send("quit\r\n");
        } catch (const EOSError&) {
            // An engine that reads no more is ended below.
        }
    }
    const auto AllEnded = [this] {
        return (!FChannel || FEngineEnded) && std::all_of(FRetired.begin(), FRetired.end(),
                                                          [](const auto& r) { return r.second; });
    };
    if (!AllEnded()) WaitUntil(AllEnded, steady_clock::now() + QuitWait);
    FChannel.reset();
    FRetired.clear();
}

void TCraftyThinker::Restart() {
    Retire();
    StartEngine();
}

void TCraftyThinker::Retire() {
    if (!FChannel) return;
    TEngineChannel* const Channel = FChannel.get();
    FRetired.emplace_back(std::move(FChannel), FEngineEnded);
    Channel->OnOutput = [](const std::string&) {};
    Channel->OnError = [](const std::string&) {};
    // The channel is not to be freed inside its own handler.
    Channel->OnEnded = [this, Channel] {
        for (auto& Run : FRetired)
            if (Run.first.get() == Channel) Run.second = true;
        Wake();
        QTimer::singleShot(0, FTimers.get(), [this, Channel] { Forget(Channel); });
    };
    if (FRetired.back().second) return Forget(Channel);
    try {
        Channel->Send("quit\r\n");
    } catch (const EOSError&) {
        // It reads no more: it is ending, or is ended when its time is up.
    }
    QTimer::singleShot(QuitWait, FTimers.get(), [this, Channel] { Forget(Channel); });
}

void TCraftyThinker::Forget(const TEngineChannel* Channel) {
    std::erase_if(FRetired, [Channel](const auto& Run) { return Run.first.get() == Channel; });
}

void TCraftyThinker::Receive(const std::string& Chunk) {
    if (!FReading && FOutput.size() > OutputLimit) FOutput.clear();
    FOutput += Chunk;
    const std::string Seen = FTail + Chunk;
    if (Seen.find(NewRefusedNotice) != std::string::npos) FNewRefused = true;
    FTail = Seen.substr(Seen.size() - std::min(Seen.size(), NewRefusedNotice.size() - 1));
    Wake();
}

void TCraftyThinker::NewGame() {
    if (FNewRefused && FGameBegun && !FEngineEnded) {
        Restart();
    } else {
        SendCommand("new");
        FNewSentMidGame = FGameBegun;
        FGameBegun = false;
    }
    FGame.Reset();
}

void TCraftyThinker::SendMove(TChessMove Move) {
    if (!OnBoard(Move))
        throw EEngineError("Ход за пределами доски нельзя передать шахматной программе.");
    // The notice may have come only after "new" went out.
    if (FNewSentMidGame && FNewRefused && !FEngineEnded) Restart();
    const TChessSquare Piece = FGame.GetSquare(TPoint{Move.FromX, Move.FromY});
    const bool Promotes = Piece.Piece == cpPawn && Piece.Color == 1 && Move.ToY == 7;
    FLastMove = MoveToCoordinates(Move, Promotes ? 'q' : 0);
    Send(FLastMove + "\r\n");
    FGameBegun = true;
    FNewSentMidGame = false;
    FGame.MakeMove(Move);
}

void TCraftyThinker::ReadReply(const TChessPosition& Position, TChessMove& Move) {
    (void)Position;
    FOutput.clear();
    FScanAt = {};
    FCancelled = false;
    FReading = true;
    const std::shared_ptr<bool> Alive = FAlive;
    std::string Text;
    try {
        Text = AwaitAnswer();
    } catch (...) {
        if (*Alive) FReading = false;
        throw;
    }
    FReading = false;
    const TChessMove Reply = CheckedReply(Text);
    Move.FromX = Reply.FromX;
    Move.FromY = Reply.FromY;
    Move.ToX = Reply.ToX;
    Move.ToY = Reply.ToY;
}

void TCraftyThinker::CancelWait() {
    if (!FReading) return;
    FCancelled = true;
    Wake();
}

void TCraftyThinker::SetBoard(const std::string& Fen, const TChessPosition& Game) {
    SendCommand("setboard " + Fen);
    FGameBegun = true;
    FGame.Assign(Game);
}

void TCraftyThinker::SendCommand(const std::string& Line) {
    Send(Line + "\r\n");
    if (!StartsAGame(Line)) FSettings.push_back(Line);
    if (const auto MoveTime = MoveTimeOf(Line)) SetReplyTimeout(*MoveTime + ReplyMargin);
}

void TCraftyThinker::SetReplyTimeout(milliseconds Timeout) {
    FReplyTimeout = std::clamp(Timeout, milliseconds(0), LongestReplyTimeout);
}

void TCraftyThinker::Send(const std::string& Text) {
    if (FEngineEnded || !FChannel) throw EEngineError(NotListeningText + EngineMessage());
    try {
        FChannel->Send(Text);
    } catch (const EOSError& Failure) {
        if (Failure.Code() != EPIPE)
            throw EEngineError("Не удалось передать команду шахматной программе (" +
                               Reason(Failure) + ").");
        // Its last words on standard error come with its end.
        const std::shared_ptr<bool> Alive = FAlive;
        WaitUntil([this] { return FEngineEnded; }, steady_clock::now() + QuitWait);
        if (!*Alive) throw EEngineError(ClosedText);
        throw EEngineError(NotListeningText + EngineMessage());
    }
}

// Each round runs a nested event loop that any news from the engine, a cancel, the
// driver's end or the deadline quits.
bool TCraftyThinker::WaitUntil(const std::function<bool()>& Done,
                               steady_clock::time_point Deadline) {
    const std::shared_ptr<bool> Alive = FAlive;
    while (*Alive && !Done()) {
        const auto Left = std::chrono::ceil<milliseconds>(Deadline - steady_clock::now());
        if (Left <= milliseconds(0)) return false;
        if (QCoreApplication::instance() == nullptr) {
            std::this_thread::sleep_for(std::min(Left, milliseconds(10)));
            continue;
        }
        QEventLoop Loop;
        QTimer::singleShot(Left, &Loop, &QEventLoop::quit);
        FWaits.push_back(&Loop);
        Loop.exec();
        if (!*Alive) return false;
        FWaits.pop_back();
    }
    return *Alive;
}

void TCraftyThinker::Wake() {
    for (QEventLoop* Loop : FWaits) Loop->quit();
}

std::string TCraftyThinker::EngineMessage() const {
    const std::size_t End = FErrors.find_last_not_of("\r\n");
    if (End == std::string::npos) return "";
    const std::size_t Start = FErrors.find_last_of("\r\n", End);
    const std::size_t First = Start == std::string::npos ? 0 : Start + 1;
    return " Сообщение программы: " + Quoted(FErrors.substr(First, End + 1 - First), 200) + ".";
}

std::string TCraftyThinker::AwaitAnswer() {
    const std::shared_ptr<bool> Alive = FAlive;
    const auto Deadline = steady_clock::now() + FReplyTimeout;
    TReplyScan Found;
    const auto Settled = [&] {
        Found = ScanReply(FOutput, FScanAt, {FLastMove});
        return Found.Kind != TReplyKind::None || FEngineEnded || FCancelled ||
               FOutput.size() > OutputLimit;
    };
    const bool Came = WaitUntil(Settled, Deadline);
    if (!*Alive || FCancelled) throw EEngineError(ClosedText);
    if (Found.Kind == TReplyKind::Answer) return Found.Text;
    if (Found.Kind == TReplyKind::Refusal)
        throw EEngineError("Шахматная программа не приняла ход " + FLastMove + ": " +
                           Quoted(Found.Text, 80) + ".");
    if (FEngineEnded) throw EEngineError(EndedText + EngineMessage());
    if (FOutput.size() > OutputLimit) throw EEngineError(TooMuchText);
    (void)Came;
    throw EEngineError("Шахматная программа не ответила на ход за " + Seconds(FReplyTimeout) +
                       " с.");
}

// The rules are asked about the game the engine was told; the game then goes on with it.
TChessMove TCraftyThinker::CheckedReply(const std::string& Text) {
    const TChessMove Reply = ParseReplyMove(Text);
    // Under three characters the parse gives (0,0)->(1,1), which marks no move of the engine.
    if (Text.size() < 3 || !OnBoard(Reply))
        throw EEngineError("Не удалось разобрать ответ шахматной программы: " + Quoted(Text) + ".");
    TChessThinker Rules;
    Rules.Position.Assign(FGame);
    Rules.Position.Flip();
    Rules.LegalMoves();
    const auto Same = [&](const TChessMove& m) { return SameSquares(m, Reply); };
    if (std::none_of(Rules.Moves.begin(), Rules.Moves.end(), Same))
        throw EEngineError("Шахматная программа ответила ходом " + Quoted(Text) +
                           ", который не допускают правила.");
    Rules.Position.MakeMove(Reply);
    Rules.Position.Flip();
    FGame.Assign(Rules.Position);
    return Reply;
}

void TCraftyThinker::DeleteEngineFiles() const {
    for (const std::string& Name : FFilesToDelete) std::remove((FFolder + "/" + Name).c_str());
}
