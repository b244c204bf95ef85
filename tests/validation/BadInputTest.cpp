/*
 * Feeds the statement checker text that is malformed, overlong or deeply nested, and expects a
 * verdict each time. Most texts are parsed in each listed mode and must be refused with that
 * mode's generic message. Other tests mark the near side of the limits, where long or nested
 * statements still pass. All parsing in a test goes through the one FParser, so a rejected text
 * must not affect the next.
 */
#include "validation/ValidationFixture.h"

#include "validation/ParseContext.h"

#include <gtest/gtest.h>

namespace {

// A mode missing from this list is not covered by ExpectGenericRejection, so a new mode has to be
// added here as well.
constexpr TYYMode AllModes[] = {yymUndefined, yymCondition, yymAssign,   yymInput,
                                yymOutput,    yymFor,       yymFuncCall, yymCase,
                                yymCaseValue, yymReturn,    yymVarSize};

class BadInputTest : public TValidationFixture
{
protected:
    // Whatever a user can type ends in a verdict; an invalid one brings the generic text of the
    // mode, since nothing in these texts reaches a type check.
    void ExpectGenericRejection(const QString &AText, const char *AWhat)
    {
        // A text passed in must be invalid in each mode, not only in the one it resembles. The
        // message is read right after its Parse call because the next call brings a new one.
        for (const TYYMode mode : AllModes) {
            EXPECT_FALSE(FParser->Parse(AText, mode)) << AWhat << " " << ModeName(mode);
            EXPECT_EQ(FParser->GetErrMsg(), TParseContext::GenericMessage(mode))
                << AWhat << " " << ModeName(mode);
        }
    }
};

TEST_F(BadInputTest, UnusualCharactersGiveTheGenericMessage)
{
    // Some texts begin with "i := 1", which is valid as an assignment. A checker that stopped at
    // the NUL or the line feed would accept them, so these cases show that it reads on to the end.
    const struct
    {
        QString Text;
        const char *What;
    } cases[] = {
        {QStringLiteral("i := 1 ?"), "question mark"},
        {QStringLiteral("i := 1 \\ 2"), "backslash"},
        {QStringLiteral("\u00e9 := 1"), "letter outside ASCII"},
        {QStringLiteral("i := 1 \u20ac"), "character outside Latin-1"},
        {QStringLiteral("writeln('\u20ac')"), "character outside Latin-1 in quotes"},
        {QStringLiteral("writeln('abc)"), "unclosed quote"},
        {QStringLiteral("i := 1") + QChar(u'\0') + QStringLiteral("j := 2"), "embedded NUL"},
        {QStringLiteral("i := 1\nj := 2"), "line feed"},
        {QStringLiteral("i := 1\r\nj := 2"), "line break"},
        {QStringLiteral("writeln('a\nb')"), "line feed in quotes"},
        {QStringLiteral("$"), "lone dollar"},
    };
    for (const auto &testCase : cases)
        ExpectGenericRejection(testCase.Text, testCase.What);
}

TEST_F(BadInputTest, OverlongTokensMakeTheStatementInvalid)
{
    ExpectGenericRejection(QStringLiteral("i := ") + QString(10000, u'a'), "long identifier");
    // Together with the accepted literal at the end, this puts the limit for a literal between
    // 1000 and 2000 characters.
    ExpectGenericRejection(QStringLiteral("writeln('") + QString(2000, u'x') + QStringLiteral("')"),
                           "long literal");
    ExpectGenericRejection(QStringLiteral("writeln('") + QString(10000, u'x'),
                           "long unclosed literal");
    ExpectGenericRejection(QString(10000, u'9'), "long number");
    // Right below the limit the literal is an ordinary one.
    EXPECT_TRUE(FParser->Parse(
        QStringLiteral("writeln('") + QString(1000, u'x') + QStringLiteral("')"), yymOutput));
}

TEST_F(BadInputTest, DeepNestingMakesTheStatementInvalid)
{
    // Ten times the depth that the next test accepts. Parentheses, prefix operators and indexes
    // are tried separately because each nests through different grammar.
    const int depth = 5000;
    const QString parentheses = QString(depth, u'(') + u'1' + QString(depth, u')');
    ExpectGenericRejection(parentheses, "parentheses");
    // A prefix operator cannot be finished before its operand is read, so all 5000 signs are still
    // open when the 1 arrives. The "not" chain works the same way.
    QString minus;
    for (int i = 0; i < depth; ++i)
        minus += QStringLiteral("- ");
    ExpectGenericRejection(minus + u'1', "unary minus");
    QString negations;
    for (int i = 0; i < depth; ++i)
        negations += QStringLiteral("not ");
    ExpectGenericRejection(negations + QStringLiteral("i = 1"), "not");
    // Built from the inside out: after two rounds the text is a[a[1]].
    QString indexes = QStringLiteral("1");
    for (int i = 0; i < depth; ++i)
        indexes = QStringLiteral("a[") + indexes + u']';
    ExpectGenericRejection(indexes, "indexes");
}

TEST_F(BadInputTest, NestingWithinTheStackLimitIsAccepted)
{
    // The statement needs surroundings here: it is checked as part of a for block whose variable
    // is i, since these texts are meant to pass.
    CheckIn({blFor}, QString(), QStringLiteral("i"));
    const int depth = 500;
    EXPECT_TRUE(FParser->Parse(QString(depth, u'(') + u'1' + QString(depth, u')'), yymFor));
    QString indexes = QStringLiteral("1");
    for (int i = 0; i < depth; ++i)
        indexes = QStringLiteral("a[") + indexes + u']';
    EXPECT_TRUE(FParser->Parse(indexes, yymFor));
}

TEST_F(BadInputTest, LongFlatStatementsAreChecked)
{
    CheckIn({blFor}, QString(), QStringLiteral("i"));
    // A sum groups from the left, so each term can be finished before the next is read: 3000 terms
    // make the text long but not deep.
    QString sum = QStringLiteral("1");
    for (int i = 0; i < 3000; ++i)
        sum += QStringLiteral(" + i");
    EXPECT_TRUE(FParser->Parse(sum, yymFor));
    // The string stands at the very end, so the type message proves that the checker carried the
    // integer type through all the terms before it.
    EXPECT_FALSE(FParser->Parse(sum + QStringLiteral(" + s"), yymFor));
    EXPECT_EQ(FParser->GetErrMsg(), QStringLiteral("Incompatible types: integer and string"));
    QString assignments;
    // Each assignment ends with a semicolon, the last one too, so a trailing separator has to be
    // accepted.
    for (int i = 0; i < 2000; ++i)
        assignments += QStringLiteral("i := i + 1; ");
    EXPECT_TRUE(FParser->Parse(assignments, yymAssign));
}

TEST_F(BadInputTest, TheCheckerRecoversAfterARejectedStatement)
{
    // The first text breaks off inside open parentheses and the second inside an open quote.
    // Nesting or quote state left behind by either would spoil the two valid statements that
    // follow.
    EXPECT_FALSE(FParser->Parse(QString(5000, u'('), yymAssign));
    EXPECT_FALSE(FParser->Parse(QStringLiteral("'abc"), yymOutput));
    EXPECT_TRUE(FParser->Parse(QStringLiteral("i := 1"), yymAssign));
    EXPECT_TRUE(FParser->Parse(QStringLiteral("writeln('abc')"), yymOutput));
}

} // namespace
