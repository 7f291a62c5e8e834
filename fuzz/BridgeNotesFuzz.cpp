// SPDX-License-Identifier: GPL-3.0-or-later
// Words arbitrary lines of an engine's standard error as the game shows them: nothing a
// line holds makes the wording fail, a line of another program stays as it is, and the
// text shown is printable and no longer than its limit allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BridgeNotes.h"
#include "PrintableText.h"

namespace {

constexpr std::size_t Limit = 200;

// The shown text is within the limit, and holds no control character.
void CheckShown(const QString& Shown) {
    if (Shown.size() > qsizetype(Limit + 3)) std::abort();
    for (const QChar c : Shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string line(reinterpret_cast<const char*>(Data), Size);
    const QString shown = EngineLineText(line, Limit);
    CheckShown(shown);
    if (line.rfind("crafty: ", 0) != 0 &&
        shown != QString::fromStdString(PrintableText(line, Limit)))
        std::abort();
    CheckShown(BridgeMessageText(line, Limit));
    return 0;
}
