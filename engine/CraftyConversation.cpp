// SPDX-License-Identifier: GPL-3.0-or-later
#include "CraftyConversation.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <QCoreApplication>
#include <QString>

#include "EngineError.h"
#include "FenReader.h"
#include "PrintableText.h"

namespace {

// What an engine that does not implement "new" says when it gets it.
const std::string NewRefusedNotice = "new command not implemented";
// More output than this without an answer is taken for a runaway engine; between moves the
// collected output is dropped beyond it.
constexpr std::size_t KeptOutput = 1u << 20;
constexpr std::chrono::milliseconds DefaultMoveTime{3000};

// Only marked for translation here; Answer looks it up when it throws, under the same context
// name.
const char* const UnreadableText =
    QT_TRANSLATE_NOOP("TCraftyThinker", "Не удалось разобрать ответ шахматной программы: «%1».");

// The position of a "setboard <FEN>" line with White to move, or none.
std::optional<TFenPosition> SetBoardPosition(const std::string& Line) {
    const std::string word = "setboard ";
    if (Line.rfind(word, 0) != 0) return std::nullopt;
    TFenPosition position;
    std::string error;
    if (!ParseFen(std::string_view(Line).substr(word.size()), position, error) ||
        position.BlackToMove)
        return std::nullopt;
    return position;
}

} // namespace

TCraftyConversation::TCraftyConversation(std::vector<std::string> Setup)
    : FSetup(std::move(Setup)) {}

std::chrono::milliseconds TCraftyConversation::MoveTime() const {
    std::chrono::milliseconds time = DefaultMoveTime;
    // A later valid line wins and an unusable one changes nothing: "st 5", "st 0.5", "st 0" give
    // 500 ms.
    for (const std::string& line : FSetup)
        if (const auto seconds = MoveTimeOf(line)) time = *seconds;
    return time;
}

// FNewRefused is not reset, so a refusal of "new" stays known across restarts.
void TCraftyConversation::Restarted() {
    FGame.Reset();
    FStage = TGameStage::Fresh;
    FMoves = 0;
    FAwaited = {};
    FOutput.clear();
    FScanAt = {};
    FTail.clear();
    FOutOfStep = false;
    for (const std::string& line : FSetup)
        if (const std::optional<TFenPosition> position = SetBoardPosition(line)) {
            FGame = position->Board;
            // MoveLine counts up before it uses the number: a position at move 12 gives 11 here,
            // and the first answer awaited is 12.
            FMoves = position->MoveNumber - 1;
            FStage = TGameStage::Begun;
        }
}

std::string TCraftyConversation::NewGameLine() {
    FGame.Reset();
    FMoves = 0;
    FOutOfStep = false;
    // A Fresh game stays Fresh, because even an engine that refuses "new" is then on the initial
    // position.
    if (FStage == TGameStage::Begun) FStage = TGameStage::Renewed;
    return "new";
}

std::string TCraftyConversation::MoveLine(const TChessMove& Move) {
    // The piece must be looked up before MakeMove changes the board. A pawn of color 1 going from
    // (4,6) to (4,7) is sent as "e7e8q".
    const TChessSquare piece = FGame.GetSquare(TPoint{Move.FromX, Move.FromY});
    const bool promotes = piece.Piece == cpPawn && piece.Color == 1 && Move.ToY == 7;
    FAwaited = {MoveToCoordinates(Move, promotes ? 'q' : 0), ++FMoves};
    FStage = TGameStage::Begun;
    FGame.MakeMove(Move);
    FOutput.clear();
    // FScanAt holds offsets into FOutput, so it goes back to the start with it.
    FScanAt = {};
    return FAwaited.Sent;
}

std::string TCraftyConversation::ResyncLine() {
    if (!FOutOfStep) return std::string();
    FOutOfStep = false;
    TFenPosition game;
    game.Board = FGame;
    // The promotion was a pawn move, and White moves next: the next answer's number.
    game.HalfMoves = 0;
    game.MoveNumber = FMoves + 1;
    return "setboard " + WriteFen(game);
}

bool TCraftyConversation::FreshStartDue(bool ForNewGame) const {
    if (!FNewRefused) return false;
    // A new game needs a restart from any game but the initial one; a move needs it only after a
    // "new" that followed a begun game.
    return ForNewGame ? FStage != TGameStage::Fresh : FStage == TGameStage::Renewed;
}

void TCraftyConversation::Receive(const std::string& Chunk) {
    // While an answer is awaited nothing is dropped, as it may be in what was collected.
    if (FOutput.size() > KeptOutput && FAwaited.Sent.empty()) FOutput.clear();
    FOutput += Chunk;
    const std::string seen = FTail + Chunk;
    if (seen.find(NewRefusedNotice) != std::string::npos) FNewRefused = true;
    // One character less than the notice is kept, 26 of 27: enough to complete a notice split
    // between chunks, too little to hold a whole one and find it again.
    FTail = seen.substr(seen.size() - std::min(seen.size(), NewRefusedNotice.size() - 1));
}

TReplyScan TCraftyConversation::Scan() {
    // FScanAt moves on only while nothing is found, so a found reply is returned again by the next
    // call until the output or the awaited move changes.
    return ScanReply(FOutput, FScanAt, FAwaited);
}

TChessMove TCraftyConversation::Answer(const std::string& Text) {
    const TChessMove reply = ParseReplyMove(Text);
    // Under three characters the parse gives (0,0)->(1,1), which marks no move of the engine.
    if (Text.size() < 3 || !OnBoard(reply))
        throw EEngineError(QCoreApplication::translate("TCraftyThinker", UnreadableText)
                               .arg(QString::fromStdString(PrintableText(Text, 40)))
                               .toStdString());
    // Reached only with a usable move; after a throw the answer is still awaited and the game
    // unchanged.
    FAwaited = {};
    // The reply is in flipped orientation, so the board is turned for it and back afterwards;
    // meanwhile the engine's pawn passes the same promotion test as the user's in MoveLine.
    FGame.Flip();
    const TChessSquare piece = FGame.GetSquare(TPoint{reply.FromX, reply.FromY});
    const bool promotes = piece.Piece == cpPawn && piece.Color == 1 && reply.ToY == 7;
    const char promoted = ReplyPromotion(Text);
    // "e2e1=N" gives 'n' and makes ResyncLine due; a queen, or no piece named, leaves both boards
    // alike.
    if (promotes && promoted != 0 && promoted != 'q') FOutOfStep = true;
    FGame.MakeMove(reply);
    FGame.Flip();
    return reply;
}
