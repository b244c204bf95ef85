// The statement checker against the Free Pascal compiler: every statement of a corpus is checked
// and compiled in the same surroundings, and the two verdicts are compared. Skipped when the
// compiler is not installed.
#include "validation/CompilerJudge.h"
#include "validation/ValidationFixture.h"

#include <QMap>

#include <gtest/gtest.h>

#include <iostream>

namespace {

QString CorpusPath(const char *AName)
{
    // The macro must expand to a quoted string, since the compiler joins it with the literal after
    // it.
    return QStringLiteral(TESSALINE_SOURCE_DIR "/tests/fixtures/checker/") + QLatin1String(AName);
}

TBlockType BlockOf(TYYMode AMode)
{
    // Picks the block a statement of this mode would stand in. A selector and its branch values
    // share blCase, and modes without a block of their own, such as yymAssign, fall back to
    // blInstr.
    switch (AMode) {
    case yymCondition:
        return blIf;
    case yymInput:
        return blInput;
    case yymOutput:
        return blOutput;
    case yymFor:
        return blFor;
    case yymFuncCall:
        return blFuncCall;
    case yymCase:
    case yymCaseValue:
        return blCase;
    case yymReturn:
        return blReturn;
    default:
        return blInstr;
    }
}

// For each entry counted, exactly one of the other three fields grows, so Count equals Agreed +
// FalseErrors + FalsePasses. Strict entries are not counted at all.
struct TTally
{
    int Count = 0;
    int Agreed = 0;
    // Valid for the compiler, refused by the checker; and the other way round.
    int FalseErrors = 0;
    int FalsePasses = 0;
};

class CompilerAgreementTest : public TValidationFixture
{
protected:
    void SetUp() override
    {
        // Looked for before the base set-up, because without a compiler the test is skipped and
        // needs no surroundings.
        FCompiler = TCompilerJudge::FindCompiler();
        if (FCompiler.isEmpty())
            GTEST_SKIP() << "fpc is not installed";
        TValidationFixture::SetUp();
    }

    // Rebuilds the surroundings named in the entry's context, parses the text there and returns
    // the checker's verdict.
    bool Check(const TCorpusEntry &AEntry)
    {
        // The chain starts with the statement's own block; a loop from the context is added after
        // it.
        QList<TBlockType> chain{BlockOf(AEntry.Mode)};
        if (AEntry.Has(QStringLiteral("loop")))
            chain.append(blWhile);
        // A "for" variable wins over a "case" one. With neither given, only the modes yymFor and
        // yymCaseValue get the default i; for the others the variable stays empty.
        QString variable = AEntry.ContextValue(QStringLiteral("for"));
        if (variable.isEmpty())
            variable = AEntry.ContextValue(QStringLiteral("case"));
        if (variable.isEmpty() && (AEntry.Mode == yymFor || AEntry.Mode == yymCaseValue))
            variable = QStringLiteral("i");
        CheckIn(chain, AEntry.ContextValue(QStringLiteral("fn")), variable);
        // A selector is compiled with one branch, of the label given or 0.
        if (AEntry.Mode == yymCase) {
            const QString label = AEntry.ContextValue(QStringLiteral("label"));
            FSource->SetCaseValues({label.isEmpty() ? QStringLiteral("0") : label});
        }
        // The verdict is kept before the checked block is cleared. The parser's message is still
        // read later, in Compare.
        const bool valid = FParser->Parse(AEntry.Text, AEntry.Mode);
        FSource->ClearCheckedBlock();
        return valid;
    }

    // Checks and compiles the corpus; the disagreements go to ADisagreements.
    TTally Compare(const char *AName, QStringList &ADisagreements)
    {
        QString error;
        const QList<TCorpusEntry> entries = ReadCorpus(CorpusPath(AName), error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_FALSE(entries.isEmpty());
        // The whole corpus is compiled first, and the verdicts come back as one list in the order
        // of the entries.
        TCompilerJudge judge(FCompiler);
        QList<bool> verdicts;
        EXPECT_TRUE(judge.Judge(entries, verdicts, error)) << error.toStdString();
        // Verdicts and entries are paired by index, so lists of different length cannot be
        // compared. The empty tally returned has a count of 0.
        if (verdicts.size() != entries.size())
            return {};
        TTally total;
        QMap<int, TTally> byMode;
        for (int index = 0; index < entries.size(); ++index) {
            const TCorpusEntry &entry = entries[index];
            const bool valid = Check(entry);
            const bool compiles = verdicts[index];
            // Strict entries are expected to differ, so they are reported only when they break
            // their own rule, and they never touch the percentages.
            if (entry.Strict) {
                // Refused for teaching: the compiler must take it and the checker must not.
                if (valid || !compiles)
                    ADisagreements.append(QStringLiteral("%1: strict \"%2\": checker %3, fpc %4")
                                              .arg(entry.Where, entry.Text,
                                                   valid ? "valid" : "invalid",
                                                   compiles ? "valid" : "invalid"));
                continue;
            }
            // The same counting serves the total and the mode's own tally; byMode creates a zeroed
            // one when a mode first appears.
            for (TTally *tally : {&total, &byMode[entry.Mode]}) {
                ++tally->Count;
                // Each comparison adds 0 or 1. A statement that compiles but is refused adds 1 to
                // Count and FalseErrors and nothing to the other two.
                tally->Agreed += valid == compiles;
                tally->FalseErrors += compiles && !valid;
                tally->FalsePasses += valid && !compiles;
            }
            if (valid != compiles) {
                // The message belongs to this entry because Check has just parsed it; it is left
                // out when the checker accepted the text.
                ADisagreements.append(QStringLiteral("%1: %2 \"%3\": checker %4 (%5), fpc %6")
                                          .arg(entry.Where, ModeName(entry.Mode), entry.Text,
                                               valid ? "valid" : "invalid",
                                               valid ? QString() : FParser->GetErrMsg(),
                                               compiles ? "valid" : "invalid"));
            }
        }
        std::cout << AName << ": " << total.Count << " statements, " << judge.Compilations()
                  << " compilations; agreement " << Percent(total.Agreed, total.Count)
                  << "%, false errors " << Percent(total.FalseErrors, total.Count)
                  << "%, false passes " << Percent(total.FalsePasses, total.Count) << "%\n";
        for (auto it = byMode.cbegin(); it != byMode.cend(); ++it)
            std::cout << "  " << ModeName(static_cast<TYYMode>(it.key())) << ": "
                      << it.value().Agreed << "/" << it.value().Count << "\n";
        return total;
    }

    // Multiplying by 100.0 first keeps the division in floating point: 3 of 4 gives 75, where
    // whole numbers would lose the fraction. An empty whole gives 0 instead of a division by zero.
    static double Percent(int APart, int AWhole) { return AWhole ? 100.0 * APart / AWhole : 0.0; }

    QString FCompiler;
};

// The surroundings compile without a statement, so every error belongs to a statement.
TEST_F(CompilerAgreementTest, SurroundingsCompileCleanly)
{
    QList<TCorpusEntry> entries(1);
    entries[0].Mode = yymAssign;
    entries[0].Text = QStringLiteral("i := 1");
    TCompilerJudge judge(FCompiler);
    QList<bool> verdicts;
    QString error;
    ASSERT_TRUE(judge.Judge(entries, verdicts, error)) << error.toStdString();
    EXPECT_EQ(verdicts, QList<bool>{true});
}

// The corpora the checker was built against: every statement agrees.
TEST_F(CompilerAgreementTest, TunedCorpusAgreesStatementByStatement)
{
    // Each corpus gets a fresh list, and the expectation is not fatal, so one failing corpus does
    // not hide the results of the next. Broken strict entries fail this test as well.
    for (const char *corpus : {"tuned.txt", "seen.txt", "heldout.txt", "fresh.txt"}) {
        QStringList disagreements;
        Compare(corpus, disagreements);
        EXPECT_TRUE(disagreements.isEmpty()) << corpus << "\n"
                                             << disagreements.join(QLatin1Char('\n')).toStdString();
    }
}

// Statements written apart and never tuned to: the agreement the learner meets.
TEST_F(CompilerAgreementTest, HeldOutCorpusAgreesAlmostAlways)
{
    QStringList disagreements;
    // Disagreements are only printed here; the percentages decide. With 200 counted statements, 6
    // disagreements still reach 97 percent, but 2 false errors are exactly 1 percent and already
    // fail.
    const TTally tally = Compare("fresh2.txt", disagreements);
    for (const QString &line : disagreements)
        std::cout << "  " << line.toStdString() << "\n";
    // With nothing counted, the false error rate would be 0 and look like a pass, so an empty
    // tally stops the test here.
    ASSERT_GT(tally.Count, 0);
    EXPECT_GE(Percent(tally.Agreed, tally.Count), 97.0);
    EXPECT_LT(Percent(tally.FalseErrors, tally.Count), 1.0);
}

} // namespace
