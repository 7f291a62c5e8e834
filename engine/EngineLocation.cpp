// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineLocation.h"

#include <filesystem>
#include <system_error>

#include <QCoreApplication>

#include "ProgramFile.h"

namespace {

namespace fs = std::filesystem;

// The engine program in the current folder, as the game starts it.
const char* const LocalProgram = "crafty/crafty";

const char* const NotFoundText = QT_TRANSLATE_NOOP(
    "TEngineLocation", "Уровень «Сложный (Crafty)» недоступен: нет ни %1, ни %2.");
const char* const DanglingText =
    QT_TRANSLATE_NOOP("TEngineLocation", "%1 — ссылка на несуществующий файл %2.");

// Source translated in the finder's context.
QString Tr(const char* Source) {
    return QCoreApplication::translate("TEngineLocation", Source);
}

// True when Path is a file, following links.
bool IsFile(const fs::path& Path) {
    std::error_code Error;
    return fs::is_regular_file(Path, Error);
}

// Path for the user: absolute, as far as it can be made so.
QString Shown(const fs::path& Path) {
    std::error_code Error;
    const fs::path Full = fs::absolute(Path, Error);
    return QString::fromStdString((Error ? Path : Full).lexically_normal().string());
}

// "…, a link to the missing file …" when Path is a link that leads nowhere; empty otherwise.
QString DanglingLink(const fs::path& Path) {
    std::error_code Error;
    if (!fs::is_symlink(fs::symlink_status(Path, Error)) || fs::exists(Path, Error))
        return QString();
    const fs::path Target = fs::read_symlink(Path, Error);
    return " " + Tr(DanglingText).arg(Shown(Path), QString::fromStdString(Target.string()));
}

} // namespace

TEngineLocation FindEngineProgram(const std::string& ExecutableFolder,
                                  const std::string& InstalledBridge) {
    if (IsFile(LocalProgram)) return {LocalProgram, QString()};
    const fs::path Installed = (fs::path(ExecutableFolder) / InstalledBridge).lexically_normal();
    if (!ExecutableFolder.empty() && IsFile(Installed)) return {Installed.string(), QString()};
    QString Here;
    try {
        Here = QString::fromStdString(CurrentFolder() + "/" + LocalProgram);
    } catch (const std::system_error&) {
        Here = LocalProgram;
    }
    return {std::string(), Tr(NotFoundText).arg(Here, Shown(Installed)) +
                               DanglingLink(LocalProgram) + DanglingLink(Installed)};
}
