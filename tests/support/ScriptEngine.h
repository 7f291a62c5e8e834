// SPDX-License-Identifier: GPL-3.0-or-later
// Engines written as shell scripts, placed where the game looks for its engine.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes Text to Path below Folder, creating its folder, executable when asked.
inline bool PutFile(const QString& Folder, const QString& Path, const QByteArray& Text,
                    bool Executable = false) {
    QDir dir(Folder);
    if (!dir.mkpath(QFileInfo(dir.filePath(Path)).path())) return false;
    QFile file(dir.filePath(Path));
    if (!file.open(QIODevice::WriteOnly) || file.write(Text) != Text.size()) return false;
    file.close();
    return !Executable ||
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A script engine: notes its id in engine.pid and each line it reads in input.log; runs
// Begin first, Quit at "quit", New at "new" and Move (with $n counting moves and $line the
// move) at each move.
inline QByteArray ScriptEngine(const QByteArray& Move, const QByteArray& Quit = "exit 0",
                               const QByteArray& Begin = ":", const QByteArray& New = ":") {
    return "#!/bin/sh\necho $$ >> engine.pid\ncr=$(printf '\\r')\nn=0\n" + Begin +
           "\nwhile IFS= read -r raw; do\n  line=${raw%\"$cr\"}\n"
           "  printf '%s\\n' \"$line\" >> input.log\n  case \"$line\" in\n"
           "    quit) " +
           Quit + " ;;\n    new) " + New +
           " ;;\n"
           "    [a-h][1-8][a-h][1-8]*) n=$((n+1)); " +
           Move +
           " ;;\n"
           "  esac\ndone\n";
}

// An engine move that answers the n-th move with the n-th of Replies, as "Black(n): <move>".
inline QByteArray Answering(const QByteArray& Replies) {
    return "set -- " + Replies + "; shift $((n-1)); printf 'Black(%d): %s\\n' $n \"$1\"";
}
