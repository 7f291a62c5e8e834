// SPDX-License-Identifier: GPL-3.0-or-later
// The translator of the sources: each text looked up in its own context, and its UTF-8 form.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <string>

#include "Translator.h"

namespace {

// Answers every look-up in context "TKnown" with the context and the text joined, so that a
// look-up in the wrong context or of the wrong text shows; other contexts find nothing.
class TJoiningTranslator : public QTranslator {
  public:
    bool isEmpty() const override { return false; }
    QString translate(const char* Context, const char* Source, const char* /*Disambiguation*/,
                      int /*Count*/) const override {
        if (QString::fromUtf8(Context) != QStringLiteral("TKnown")) return QString();
        return QString::fromUtf8(Context) + "|" + QString::fromUtf8(Source) + "|ok";
    }
};

struct TTranslateCase {
    const char* Name;
    const char* Context;
    const char* Source;
    std::string Expected;
};

void PrintTo(const TTranslateCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TranslatorTest : public ::testing::TestWithParam<TTranslateCase> {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "translator_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        static TJoiningTranslator joining;
        ASSERT_TRUE(QCoreApplication::installTranslator(&joining));
    }
};

TEST_P(TranslatorTest, LooksTheTextUpInItsContext) {
    const TTranslateCase& testCase = GetParam();
    const TTranslator translator(testCase.Context);
    EXPECT_EQ(translator(testCase.Source), QString::fromStdString(testCase.Expected));
    EXPECT_EQ(translator.Utf8(testCase.Source), testCase.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslatorTest,
    ::testing::Values(TTranslateCase{"Translated", "TKnown", "Ничья.", "TKnown|Ничья.|ok"},
                      TTranslateCase{"PlaceholdersKept", "TKnown", "%1 и %2", "TKnown|%1 и %2|ok"},
                      // Without a translation, the source text itself, whole and in UTF-8.
                      TTranslateCase{"OtherContextUntranslated", "TOther", "Белые выиграли.",
                                     "Белые выиграли."},
                      TTranslateCase{"EmptyText", "TOther", "", ""}),
    [](const ::testing::TestParamInfo<TTranslateCase>& Info) {
        return std::string(Info.param.Name);
    });

} // namespace
