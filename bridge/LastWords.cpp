// SPDX-License-Identifier: GPL-3.0-or-later
#include "LastWords.h"

#include "PrintableText.h"
#include "TextLine.h"

namespace {

// Keeps an engine's latest messages, so that the news of its end can quote them. Error joins raw
// chunks into lines, Output picks the whole lines that carry a message, and both store through
// Keep, which drops the oldest line beyond two. Text merges both lists.
constexpr std::size_t Kept = 2;
constexpr std::size_t MaxLine = 4096;
constexpr std::size_t QuotedLimit = 200;

// Text starts with Word.
bool StartsWith(std::string_view Text, std::string_view Word) {
    return Text.substr(0, Word.size()) == Word;
}

} // namespace

void TLastWords::Keep(std::deque<std::string>& Lines, std::string_view Line) {
    Line = TrimText(Line);
    if (Line.empty() || StartsWith(Line, "crafty: ")) return;
    Lines.emplace_back(Line.substr(0, MaxLine));
    if (Lines.size() > Kept) Lines.pop_front();
}

void TLastWords::Error(std::string_view Chunk) {
    for (const char c : Chunk) {
        if (c != '\n') {
            // A line may be spread over several chunks, so FPartial lasts between calls; past 4096
            // bytes the rest of the line is dropped up to its LF.
            if (FPartial.size() < MaxLine) FPartial += c;
            continue;
        }
        Keep(FError, FPartial);
        FPartial.clear();
    }
}

void TLastWords::Output(std::string_view Line) {
    Line = TrimText(Line);
    if (StartsWith(Line, "info string "))
        Line.remove_prefix(12);
    else if (StartsWith(Line, "tellusererror "))
        Line.remove_prefix(14);
    else if (!StartsWith(Line, "Error"))
        return;
    Keep(FOutput, Line);
}

std::string TLastWords::Text() const {
    std::deque<std::string> words = FError;
    if (!FPartial.empty()) Keep(words, FPartial);
    // Output lines come last and push out older errors: errors a and b with output c leave b and
    // c.
    for (const std::string& line : FOutput) Keep(words, line);
    while (words.size() > Kept) words.pop_front();
    std::string text;
    for (const std::string& line : words)
        text += (text.empty() ? "" : " / ") + PrintableText(line, QuotedLimit);
    return text.empty() ? text : "\"" + text + "\"";
}

void TLastWords::Clear() {
    FError.clear();
    FOutput.clear();
    FPartial.clear();
}
