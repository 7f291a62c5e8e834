// SPDX-License-Identifier: GPL-3.0-or-later
// The engine bridge's messages in the words of the window's language: the bridge writes
// them in fixed forms with arguments, and the game words each known form anew.
#pragma once

#include <cstddef>
#include <string>

#include <QString>

// Message, a note or an error of the bridge without its "crafty: " (and "note: ") head,
// in the language of the translation installed; a form the game does not know comes back
// as it is, printable and at most Limit characters long.
QString BridgeMessageText(const std::string& Message, std::size_t Limit);

// A line of the engine's standard error for the user: a message of the bridge
// ("crafty: ...") worded by BridgeMessageText, any other line as it is, printable and at
// most Limit characters long.
QString EngineLineText(const std::string& Line, std::size_t Limit);
