/*
 * Checks that a delta built between two byte arrays rebuilds the second from the first, and that a
 * small edit in a long text stays cheap to hold. One parameterised test runs each named pair in
 * both directions, so a pair that inserts bytes also covers removing them. A separate test bounds
 * the cost and expects equal texts to give an empty delta.
 */
#include "services/ByteDelta.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct TDeltaCase
{
    const char *Name;
    QByteArray From;
    QByteArray To;
};

// GoogleTest finds this overload through the argument's type and prints the name on a failure, not
// the struct's raw bytes.
void PrintTo(const TDeltaCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

// A text of ALength letters that does not compress to nothing.
QByteArray Letters(int ALength, unsigned ASeed)
{
    // A fixed seed repeats the same text on every run.
    std::mt19937 random(ASeed);
    QByteArray text;
    for (int i = 0; i < ALength; ++i)
        text.append(char('a' + random() % 26));
    return text;
}

const QByteArray Long = Letters(50000, 1);

} // namespace

class ByteDeltaTest : public ::testing::TestWithParam<TDeltaCase>
{
};

TEST_P(ByteDeltaTest, TurnsOneTextIntoTheOtherBothWays)
{
    const TDeltaCase &c = GetParam();
    EXPECT_EQ(TByteDelta::Between(c.From, c.To).ApplyTo(c.From), c.To);
    EXPECT_EQ(TByteDelta::Between(c.To, c.From).ApplyTo(c.To), c.From);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ByteDeltaTest,
    ::testing::Values(TDeltaCase{"Same", "<a x=\"1\"/>", "<a x=\"1\"/>"},
                      TDeltaCase{"FromNothing", "", "<a/>"},
                      TDeltaCase{"AttributeChanged", "<a x=\"1\" y=\"2\"/>",
                                 "<a x=\"10\" y=\"2\"/>"},
                      TDeltaCase{"AtTheStart", "bc", "abc"}, TDeltaCase{"AtTheEnd", "ab", "abc"},
                      // The shared start and end overlap: "aa" into "aaa".
                      TDeltaCase{"RepeatedBytes", "aa", "aaa"},
                      TDeltaCase{"LongStretchKeptCompressed", "<x/>", "<x>" + Long + "</x>"},
                      TDeltaCase{"LongTextsApart", Long, Letters(50000, 2)}),
    [](const auto &AInfo) { return std::string(AInfo.param.Name); });

TEST(ByteDeltaCost, ASmallChangeInABigTextHoldsOnlyTheChange)
{
    QByteArray changed = Long;
    // '#' lies outside a to z, so this byte surely differs.
    changed[25000] = '#';
    const TByteDelta delta = TByteDelta::Between(Long, changed);
    EXPECT_LT(delta.Cost(), 100);
    EXPECT_TRUE(TByteDelta::Between(Long, Long).IsEmpty());
}
