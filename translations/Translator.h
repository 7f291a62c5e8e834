// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the sources translate a text marked with QT_TRANSLATE_NOOP in a context of theirs.
#pragma once

#include <string>

#include <QCoreApplication>
#include <QString>

// Translates texts in one context of the translations (a file's own, named as it marks them).
class TTranslator {
  public:
    explicit constexpr TTranslator(const char* AContext) : FContext(AContext) {}

    // Source in the program's language.
    QString operator()(const char* Source) const {
        return QCoreApplication::translate(FContext, Source);
    }
    // Source in the program's language, as UTF-8.
    std::string Utf8(const char* Source) const { return (*this)(Source).toStdString(); }

  private:
    const char* FContext;
};
