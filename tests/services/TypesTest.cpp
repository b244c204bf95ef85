/*
 * Checks the small value types shared by the program: block type names, bar-separated texts and
 * block parameters. The tests only convert or construct values, so they need no running process.
 */
#include "support/TestSupport.h"

#include "services/Types.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockTypeNames, NamesAndOrdinalsReadBack)
{
    // The round trip covers both written forms of every type, the name and the decimal ordinal.
    for (int ordinal = 0; ordinal < BlockTypeCount; ++ordinal) {
        const auto type = static_cast<TBlockType>(ordinal);
        EXPECT_EQ(BlockTypeFromString(BlockTypeToString(type)), type);
        EXPECT_EQ(BlockTypeFromString(QString::number(ordinal)), type);
    }
    // The loop would pass with any consistent set of names, so these lines pin actual texts and
    // one number; reordering the enum would break the last.
    EXPECT_EQ(BlockTypeToString(blIfElse), QStringLiteral("blIfElse"));
    EXPECT_EQ(BlockTypeToString(blFolder), QStringLiteral("blFolder"));
    EXPECT_EQ(BlockTypeFromString(QStringLiteral("14")), blReturn);
}

TEST(BlockTypeNames, UnknownTextsGiveNoKind)
{
    // Matching is exact: letter case, the "bl" prefix and spaces count, numbers must lie in range,
    // and an empty text is not taken as 0.
    for (const char *text : {"blinstr", "17", "-1", "", "Instr", "bl Instr"})
        EXPECT_EQ(BlockTypeFromString(QString::fromLatin1(text)), blUnknown) << text;
}

// Empty parts keep their place, so "|b|" puts b in the middle. Text after a third bar is dropped:
// "a|b|c|d" ends with "c", not "c|d".
TEST(ThreeStrings, SplitsAtBarsIntoAtMostThreeParts)
{
    const struct
    {
        const char *Text;
        const char *S0, *S1, *S2;
    } cases[] = {
        {"a", "a", "", ""},         {"a|b", "a", "b", ""}, {"a|b|c", "a", "b", "c"},
        {"a|b|c|d", "a", "b", "c"}, {"|b|", "", "b", ""},  {"", "", "", ""},
    };
    for (const auto &testCase : cases) {
        const T3Strings parts = T3Strings::Extract(QString::fromLatin1(testCase.Text));
        EXPECT_EQ(parts.S0, QString::fromLatin1(testCase.S0)) << testCase.Text;
        EXPECT_EQ(parts.S1, QString::fromLatin1(testCase.S1)) << testCase.Text;
        EXPECT_EQ(parts.S2, QString::fromLatin1(testCase.S2)) << testCase.Text;
    }
}

TEST(BlockParms, ThreeFormsLeaveUnnamedFieldsZero)
{
    const TBlockParms plain(blInstr, 1, 2, 3, 4, 7);
    EXPECT_EQ(plain.w, 3);
    EXPECT_EQ(plain.h, 4);
    EXPECT_EQ(plain.bid, 7);
    EXPECT_EQ(plain.br, QPoint());
    EXPECT_EQ(plain.bh, 0);

    const TBlockParms group(blWhile, 1, 2, 200, 131, 100, 109, 100, -1);
    EXPECT_EQ(group.br, QPoint(100, 109));
    EXPECT_EQ(group.bh, 100);
    EXPECT_EQ(group.th, 0);

    // The values checked here all differ, so two swapped arguments would show. The ninth argument,
    // 110, arrives in th, the tenth and eleventh form br2, and the last is bid.
    const TBlockParms ifElse(blIfElse, 0, 0, 240, 146, 20, 90, 120, 110, 220, 90, 30, 200, 5);
    EXPECT_EQ(ifElse.th, 110);
    EXPECT_EQ(ifElse.br2, QPoint(220, 90));
    EXPECT_EQ(ifElse.trh, 30);
    EXPECT_EQ(ifElse.flh, 200);
    EXPECT_EQ(ifElse.bid, 5);
    EXPECT_EQ(ifElse.bt, blIfElse);
}

} // namespace
