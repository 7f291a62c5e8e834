// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineLocation.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <QCoreApplication>

#include "ProgramFile.h"
#include "Translator.h"

namespace {

namespace fs = std::filesystem;

// The engine program in the current folder, as the game starts it.
const char* const LocalProgram = "crafty/crafty";

const char* const NotFoundText = QT_TRANSLATE_NOOP(
    "TEngineLocation", "Уровень «Сложный (Crafty)» недоступен: нет ни %1, ни %2.");
const char* const UnusableText = QT_TRANSLATE_NOOP(
    "TEngineLocation", "Уровень «Сложный (Crafty)» недоступен: ни %1, ни %2 не программа.");
const char* const DanglingText =
    QT_TRANSLATE_NOOP("TEngineLocation", "%1 — ссылка на несуществующий файл %2.");
const char* const LoopText = QT_TRANSLATE_NOOP(
    "TEngineLocation", "%1 — ссылка, которая через другие ссылки ведёт сама к себе.");
const char* const FolderText = QT_TRANSLATE_NOOP("TEngineLocation", "%1 — папка.");
const char* const FifoText = QT_TRANSLATE_NOOP("TEngineLocation", "%1 — именованный канал.");
const char* const SocketText = QT_TRANSLATE_NOOP("TEngineLocation", "%1 — сокет.");
const char* const DeviceText = QT_TRANSLATE_NOOP("TEngineLocation", "%1 — файл устройства.");
const char* const AbsentText = QT_TRANSLATE_NOOP("TEngineLocation", "%1 нет.");

// Texts in the finder's context.
constexpr TTranslator Tr("TEngineLocation");

// True when Path is a file, following links.
bool IsFile(const fs::path& Path) {
    std::error_code error;
    return fs::is_regular_file(Path, error);
}

// Path for the user: absolute, as far as it can be made so.
QString Shown(const fs::path& Path) {
    std::error_code error;
    const fs::path full = fs::absolute(Path, error);
    return QString::fromStdString((error ? Path : full).lexically_normal().string());
}

// What is at Path instead of a program, for the user: a folder, a FIFO, a socket, a device,
// a link to a missing file or a loop of links; empty when nothing is there, or a file.
QString WhatIsThere(const fs::path& Path) {
    std::error_code error;
    const fs::file_status link = fs::symlink_status(Path, error);
    if (error || link.type() == fs::file_type::not_found) return QString();
    const fs::file_status target = fs::status(Path, error);
    if (error && error.value() == ELOOP) return Tr(LoopText).arg(Shown(Path));
    if (target.type() == fs::file_type::not_found && fs::is_symlink(link)) {
        const fs::path to = fs::read_symlink(Path, error);
        return Tr(DanglingText).arg(Shown(Path), QString::fromStdString(to.string()));
    }
    switch (target.type()) {
    case fs::file_type::directory:
        return Tr(FolderText).arg(Shown(Path));
    case fs::file_type::fifo:
        return Tr(FifoText).arg(Shown(Path));
    case fs::file_type::socket:
        return Tr(SocketText).arg(Shown(Path));
    case fs::file_type::block:
    case fs::file_type::character:
        return Tr(DeviceText).arg(Shown(Path));
    default:
        return QString();
    }
}

} // namespace

TEngineLocation FindEngineProgram(const std::string& ExecutableFolder,
                                  const std::string& InstalledBridge) {
    if (IsFile(LocalProgram)) return {LocalProgram, QString()};
    const fs::path installed = (fs::path(ExecutableFolder) / InstalledBridge).lexically_normal();
    if (!ExecutableFolder.empty() && IsFile(installed)) return {installed.string(), QString()};
    QString here;
    try {
        here = QString::fromStdString(CurrentFolder() + "/" + LocalProgram);
    } catch (const std::system_error&) {
        here = LocalProgram;
    }
    const QString atHere = WhatIsThere(LocalProgram);
    const QString atInstalled = WhatIsThere(installed);
    if (atHere.isEmpty() && atInstalled.isEmpty())
        return {std::string(), Tr(NotFoundText).arg(here, Shown(installed))};
    return {std::string(),
            Tr(UnusableText).arg(here, Shown(installed)) + " " +
                (atHere.isEmpty() ? Tr(AbsentText).arg(here) : atHere) + " " +
                (atInstalled.isEmpty() ? Tr(AbsentText).arg(Shown(installed)) : atInstalled)};
}
