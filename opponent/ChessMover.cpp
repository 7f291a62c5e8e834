// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChessMover.h"

#include <utility>

#include "Attacks.h"
#include "Legality.h"
#include "MoveGen.h"

// Builds, filters and orders move lists for colour 1, leaving chess rules to MoveRules.
// GenerateList points the mover at the caller's position and fills a local list through
// GenerateMoves. FilterLegal then relies on that remembered pointer, so the position must outlive
// the call and stay unchanged until filtering is done.
void TChessMoveList::Add(const TChessMove& Move) {
    Items[Count] = Move;
    if (Count < Capacity - 1) ++Count;
}

TChessMoveList TChessMover::GenerateList(const TChessPosition& APosition) {
    TChessMoveList result;
    Position = &APosition;
    List = &result;
    GenerateMoves();
    List = nullptr;
    return result;
}

void TChessMover::GenerateMoves() {
    if (List == nullptr) return;
    List->Count = 0;
    if (Position == nullptr) return;
    MoveRules::GenerateMoves(*Position, [this](const TChessMove& M) { List->Add(M); });
}

void TChessMover::AddMove(TPoint Origin, std::int32_t Dx, std::int32_t Dy) {
    if (List == nullptr || Position == nullptr) return;
    const TPoint to{Origin.X + Dx, Origin.Y + Dy};
    const bool capture = Position->GetSquare(to).Piece != cpEmpty;
    List->Add(TChessMove{Origin.X, Origin.Y, to.X, to.Y, std::uint8_t(capture)});
}

bool TChessMover::InCheck() const {
    return Position != nullptr && MoveRules::InCheck(*Position);
}

void TChessMover::FilterLegal(TChessMoveList& AList) const {
    if (Position == nullptr) return;
    const MoveRules::TLegalityTest test(*Position);
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < AList.Count; ++i)
        if (test.IsLegal(AList.Items[i])) AList.Items[kept++] = AList.Items[i];
    AList.Count = kept;
}

void TChessMover::CapturesFirst(TChessMoveList& AList) {
    std::int32_t i = 0;
    std::int32_t j = AList.Count - 1;
    // The exchange is not stable: flags 0,1,0,1 on moves a,b,c,d give d,b,c,a. An empty list
    // starts with j at -1 and skips the loop.
    while (j > i) {
        if (AList.Items[i].Capture != 0)
            ++i;
        else if (AList.Items[j].Capture == 0)
            --j;
        else
            std::swap(AList.Items[i], AList.Items[j]);
    }
}
