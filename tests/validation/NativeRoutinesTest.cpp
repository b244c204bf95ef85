// The signatures of standard routines: how a definition file spells them, and the table that
// serves definition files written before signatures existed.
#include "support/TestSupport.h"

#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "validation/NativeRoutines.h"

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// An overload as "kinds -> result", each kind marked with var, ? and ... as written.
QString Describe(const TRoutineOverload &AOverload)
{
    QStringList kinds;
    for (const TRoutineArg &arg : AOverload.Args)
        kinds.append((arg.IsVar ? QStringLiteral("var ") : QString()) + arg.Kind +
                     (arg.Optional ? QStringLiteral("?") : QString()) +
                     (arg.Repeats ? QStringLiteral("...") : QString()));
    return kinds.join(QLatin1Char(',')) + QStringLiteral(" -> ") + AOverload.Result;
}

TEST(NativeRoutines, SignaturesAreReadOverloadByOverload)
{
    const struct
    {
        const char *Signature;
        const char *Overloads;
        int MinArgs, MaxArgs;
    } cases[] = {
        {"number: real", "number -> real", 1, 1},
        {": real | integer: integer", " -> real; integer -> integer", 0, 0},
        {"var ordinal, integer?:", "var ordinal,integer? -> ", 1, 2},
        {"string, string...: string", "string,string... -> string", 2, -1},
        {" Char :  Char ", "char -> Char", 1, 1},
        {"", "", 0, 0},
        {"no colon", "", 0, 0},
        {"integer, : real", "", 0, 0},
    };
    for (const auto &testCase : cases) {
        const QList<TRoutineOverload> overloads =
            ParseRoutineSignature(QString::fromLatin1(testCase.Signature));
        QStringList described;
        for (const TRoutineOverload &overload : overloads)
            described.append(Describe(overload));
        EXPECT_EQ(described.join(QStringLiteral("; ")), QString::fromLatin1(testCase.Overloads))
            << testCase.Signature;
        if (!overloads.isEmpty()) {
            EXPECT_EQ(overloads.first().MinArgs(), testCase.MinArgs) << testCase.Signature;
            EXPECT_EQ(overloads.first().MaxArgs(), testCase.MaxArgs) << testCase.Signature;
        }
    }
}

// The shipped Pascal definition and the table for older files say the same of every routine,
// so that a project checks alike with an old and a new definition file.
TEST(NativeRoutines, TheShippedDefinitionAgreesWithTheTableForOlderFiles)
{
    QFile file(QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions/Pascal.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    TXMLParseError error;
    ASSERT_TRUE(ReadXMLDocument(file.readAll(), true, doc, error)) << error.Reason.toStdString();
    TLangDefinition lang;
    ASSERT_EQ(lang.ImportFromXML(doc.documentElement(), impAll), errNone);
    int withSignature = 0;
    for (const TNativeFunction &function : lang.NativeFunctions) {
        EXPECT_EQ(function.Signature, StandardRoutineSignature(function.Name))
            << function.Name.toStdString();
        if (!function.Signature.isEmpty()) {
            ++withSignature;
            EXPECT_FALSE(ParseRoutineSignature(function.Signature).isEmpty())
                << function.Name.toStdString();
        }
    }
    EXPECT_GT(withSignature, 0);
    EXPECT_EQ(StandardRoutineSignature(QStringLiteral("ROUND")),
              StandardRoutineSignature(QStringLiteral("round")));
    EXPECT_TRUE(StandardRoutineSignature(QStringLiteral("nosuch")).isEmpty());
}

} // namespace
