// SPDX-License-Identifier: GPL-3.0-or-later
// The language the window speaks: the user's choice among the built-in translations.
#pragma once

#include <QString>
#include <QStringList>

namespace AppLanguage {

// The language of the program's own texts, which need no translation of ours.
inline constexpr char SourceLanguage[] = "ru";
// The language shown when neither the source language nor another translation fits.
inline constexpr char FallbackLanguage[] = "en";

// The locale that messages follow, as the C library picks it: LC_ALL, else LC_MESSAGES,
// else LANG; empty when none of them is set.
QString MessagesLocale();
// The languages that have a translation built into the program, as ISO 639 codes.
QStringList BuiltInLanguages();
// The language for a user whose messages follow MessagesLocale and whose interface
// languages are UiLanguages, best first: the source language when no locale is set (C,
// POSIX) or Russian comes first; the first language itself when BuiltIn has it; otherwise
// the fallback language.
QString Choose(const QString& MessagesLocale, const QStringList& UiLanguages,
               const QStringList& BuiltIn);
// Puts the program's texts and Qt's own (where Qt's translations are installed) into
// Language, in place of any language put in before. Needs the application object. False
// when the program has no translation into Language.
bool Install(const QString& Language);
// Chooses the language from the environment and the built-in translations, installs it
// and returns it.
QString InstallForUser();
// Source of Context in the language InstallForUser would choose, read from the built-in
// translation itself: for texts needed before the application object exists (or when it
// cannot be made). Source (UTF-8) itself when it has no translation there.
QString TranslateForUser(const char* Context, const char* Source);

} // namespace AppLanguage
