// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineSettings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TextLine.h"
#include "WholeFile.h"

namespace {

// Turns the text of engine.conf into a TEngineSettings and works out where that file lies.
// LoadEngineSettings checks the path and reads the file, ReadEngineSettings walks its lines, and
// ReadSetting splits one line and stores its value. An error gains context on its way up: first
// the reason, then the line number, then the path. The caller's settings change only when the
// whole text has been read without an error.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t MaxSettingsSize = 1 << 16;

// Reads one "key = value" line of engine.conf into Settings; false with Error.
bool ReadSetting(std::string_view Line, TEngineSettings& Settings, std::string& Error) {
    // The first '=' divides the line, so a value may hold more of them: "option.Book = a=b" gives
    // the value "a=b".
    const std::size_t equals = Line.find('=');
    if (equals == std::string_view::npos) {
        Error = "not a \"key = value\" line";
        return false;
    }
    const std::string_view key = TrimText(Line.substr(0, equals));
    const std::string value(TrimText(Line.substr(equals + 1)));
    // A control byte in a line sent on to the engine could end that line early.
    for (const char c : Line) {
        // Without the cast, UTF-8 bytes above 127 would be negative where char is signed, and
        // would be refused here.
        if (static_cast<unsigned char>(c) < 32 && c != '\t') {
            Error = "a control character in the line";
            return false;
        }
    }
    if (key == "command") {
        Settings.Command = value;
    } else if (key == "protocol") {
        const auto protocol = ParseProtocol(value);
        if (!protocol) {
            Error = "the protocol is uci or xboard";
            return false;
        }
        Settings.Protocol = *protocol;
    } else if (key.substr(0, 7) == "option." && key.size() > 7) {
        // A repeated option adds another entry, while a repeated command or protocol replaces the
        // earlier one. A bare "option." has no name and ends as an unknown key.
        Settings.Options.emplace_back(key.substr(7), value);
    } else {
        Error = "unknown key \"" + std::string(key) + "\" (command, protocol or option.<Name>)";
        return false;
    }
    return true;
}

// Why the file at Path, which lstat found, cannot be read as settings; empty when it can.
std::string Unusable(const std::string& Path) {
    struct stat status {};
    // stat follows links, so ENOENT here means that the target is missing, not the link that lstat
    // found.
    if (stat(Path.c_str(), &status) != 0) {
        if (errno == ENOENT) return "a link to a missing file";
        if (errno == ELOOP) return "a loop of links";
        return std::strerror(errno);
    }
    return S_ISREG(status.st_mode) ? std::string() : "not a plain file";
}

} // namespace

std::optional<TProtocol> ParseProtocol(std::string_view Text) {
    std::string lower;
    for (const char c : TrimText(Text)) lower += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (lower == "uci") return TProtocol::Uci;
    if (lower == "xboard") return TProtocol::Xboard;
    return std::nullopt;
}

bool ReadEngineSettings(std::string_view Text, TEngineSettings& Settings, std::string& Error) {
    if (Text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        Text.remove_prefix(ByteOrderMark.size());
    TEngineSettings settings;
    int number = 0;
    while (!Text.empty()) {
        ++number;
        const std::size_t end = Text.find('\n');
        const std::string_view line = TrimText(Text.substr(0, end));
        // npos + 1 wraps to 0, so without this case a last line with no LF would be read again for
        // ever.
        Text = end == std::string_view::npos ? std::string_view() : Text.substr(end + 1);
        if (line.empty() || line[0] == '#') continue;
        if (!ReadSetting(line, settings, Error)) {
            Error = "line " + std::to_string(number) + ": " + Error;
            return false;
        }
    }
    Settings = std::move(settings);
    return true;
}

std::string EngineSettingsPath(const char* XdgConfigHome, const char* Home) {
    if (XdgConfigHome != nullptr && XdgConfigHome[0] == '/')
        return std::string(XdgConfigHome) + "/chesstervix/engine.conf";
    if (Home != nullptr && Home[0] != '\0')
        return std::string(Home) + "/.config/chesstervix/engine.conf";
    return std::string();
}

bool LoadEngineSettings(const std::string& Path, TEngineSettings& Settings, std::string& Error) {
    struct stat link {};
    if (Path.empty()) return true;
    // lstat looks at the link itself, so a link that leads nowhere goes on to Unusable instead of
    // passing for a missing file.
    if (lstat(Path.c_str(), &link) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        Error = "cannot read " + Path + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::string why = Unusable(Path), text;
    // One byte past the limit tells a file that is too long, however long it is.
    if (why.empty() && !ReadWholeFile(Path, text, MaxSettingsSize)) why = std::strerror(errno);
    // A text of exactly 65536 bytes is already refused; 65535 is the longest that is read.
    if (why.empty() && text.size() >= MaxSettingsSize) why = "too long";
    if (!why.empty()) {
        Error = "cannot read " + Path + " (" + why + ")";
        return false;
    }
    if (ReadEngineSettings(text, Settings, Error)) return true;
    Error = Path + ": " + Error;
    return false;
}
