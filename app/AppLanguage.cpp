// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace AppLanguage {

namespace {

// Where the built-in translations are, and their names: chesstervix_<language>.qm.
const QString BuiltInFolder = QStringLiteral(":/i18n");
const QString ProgramCatalog = QStringLiteral("chesstervix");
// Qt's own translations of its widgets' texts, as Debian installs them.
const QString QtCatalog = QStringLiteral("qtbase");
// The name that marks the translators installed here.
const QString TranslatorName = QStringLiteral("AppLanguage");

// True when Locale names no locale: unset, C or POSIX, with or without a code set.
bool NoLocale(const QString& Locale) {
    const QString name = Locale.section(u'.', 0, 0).section(u'@', 0, 0);
    return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX");
}

// The language of a tag such as "en-GB", "en_GB.UTF-8" or "de"; AnyLanguage when unknown.
QLocale::Language LanguageOf(const QString& Tag) {
    const QString code =
        Tag.section(u'.', 0, 0).section(u'@', 0, 0).section(u'_', 0, 0).section(u'-', 0, 0);
    return QLocale::codeToLanguage(code.toLower());
}

// Loads Catalog's translation into Language from Folder and installs it; false when the
// file is missing or unreadable.
bool Load(const QString& Catalog, const QString& Language, const QString& Folder) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    translator->setObjectName(TranslatorName);
    if (!translator->load(Catalog + u'_' + Language, Folder)) return false;
    QCoreApplication::installTranslator(translator.release());
    return true;
}

// Removes and frees the translators that Install put in.
void Uninstall() {
    const QList<QTranslator*> installed = QCoreApplication::instance()->findChildren<QTranslator*>(
        TranslatorName, Qt::FindDirectChildrenOnly);
    for (QTranslator* translator : installed) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The language chosen for this user from the environment and the built-in translations.
QString UserLanguage() {
    return Choose(MessagesLocale(), QLocale::system().uiLanguages(), BuiltInLanguages());
}

} // namespace

QString MessagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) return value;
    }
    return {};
}

QStringList BuiltInLanguages() {
    const QString prefix = ProgramCatalog + u'_';
    QStringList languages;
    for (const QString& file : QDir(BuiltInFolder).entryList({prefix + QStringLiteral("*.qm")}))
        languages << file.mid(prefix.size()).chopped(3);
    return languages;
}

QString Choose(const QString& MessagesLocale, const QStringList& UiLanguages,
               const QStringList& BuiltIn) {
    const QString source = QString::fromLatin1(SourceLanguage);
    if (NoLocale(MessagesLocale) || UiLanguages.isEmpty() || NoLocale(UiLanguages.first()))
        return source;
    const QLocale::Language first = LanguageOf(UiLanguages.first());
    if (first == QLocale::Russian) return source;
    const QString code = QLocale::languageToCode(first);
    if (first != QLocale::AnyLanguage && BuiltIn.contains(code)) return code;
    return QString::fromLatin1(FallbackLanguage);
}

bool Install(const QString& Language) {
    Uninstall();
    Load(QtCatalog, Language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return Language == QLatin1String(SourceLanguage) ||
           Load(ProgramCatalog, Language, BuiltInFolder);
}

QString InstallForUser() {
    const QString language = UserLanguage();
    Install(language);
    return language;
}

QString TranslateForUser(const char* Context, const char* Source) {
    const QString language = UserLanguage();
    QTranslator translator;
    if (language != QLatin1String(SourceLanguage) &&
        translator.load(ProgramCatalog + u'_' + language, BuiltInFolder)) {
        const QString translated = translator.translate(Context, Source);
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromUtf8(Source);
}

} // namespace AppLanguage
