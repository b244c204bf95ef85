/*
 * Checks how a fold scanner turns rows of source into fold ranges and how those ranges become
 * Scintilla fold levels. Keyword and Chars build the region records that configure a scanner, and
 * Lines splits a literal into rows. A range is written as first row, last row and nesting level,
 * with rows counted from 0.
 */
#include "support/TestSupport.h"

#include "editor/FoldRegions.h"

#include <Qsci/qsciscintillabase.h>

namespace {

TFoldRegionRecord Keyword(const char *AOpen, const char *AClose, bool AAddClose = true)
{
    TFoldRegionRecord region;
    region.Open = QString::fromLatin1(AOpen);
    region.Close = QString::fromLatin1(AClose);
    region.AddClose = AAddClose;
    region.NoSubFolds = false;
    region.WholeWords = true;
    region.RegionType = rtKeyword;
    return region;
}

// Starts from Keyword and then overrides it, since symbols such as braces have no word boundaries
// to respect.
TFoldRegionRecord Chars(const char *AOpen, const char *AClose, bool ANoSubFolds)
{
    TFoldRegionRecord region = Keyword(AOpen, AClose);
    region.RegionType = rtChar;
    region.WholeWords = false;
    region.NoSubFolds = ANoSubFolds;
    return region;
}

QStringList Lines(const char *AText)
{
    return QString::fromLatin1(AText).split(QLatin1Char('\n'));
}

// BEGIN matches in upper case, while the quoted 'end' in row 3 and the "end" within "backend"
// close nothing. If either counted, the ranges {2, 4} and {1, 8} would end too early.
TEST(FoldRegionsTest, PascalKeywordsNestAndEndClosesTheInnermostRegion)
{
    const TFoldScanner scanner(
        {Keyword("begin", "end"), Keyword("case", "end"), Keyword("repeat", "until")}, false);
    const QList<TFoldRange> ranges = scanner.Scan(Lines("program p;\n"
                                                        "BEGIN\n"
                                                        "  case x of\n"
                                                        "    1: y := 'end';\n"
                                                        "  end;\n"
                                                        "  repeat\n"
                                                        "    backend := 1;\n"
                                                        "  until done;\n"
                                                        "end."));
    EXPECT_EQ(ranges, (QList<TFoldRange>{{1, 8, 0}, {2, 4, 1}, {5, 7, 1}}));
}

TEST(FoldRegionsTest, OneRowRegionsAndStrayClosesMakeNoRange)
{
    const TFoldScanner scanner({Keyword("begin", "end")}, false);
    EXPECT_TRUE(scanner.Scan(Lines("end\nbegin x end\nend")).isEmpty());
}

// The brace in row 1 sits in a comment that allows no sub folds, and the one in row 5 in a string.
// Counting either would unbalance the outer range 0 to 6.
TEST(FoldRegionsTest, CharacterRegionsWithoutSubFoldsHideWhatTheyContain)
{
    const TFoldScanner scanner({Chars("{", "}", false), Chars("/*", "*/", true)}, true);
    const QList<TFoldRange> ranges = scanner.Scan(Lines("int main() {\n"
                                                        "  /* {\n"
                                                        "  */\n"
                                                        "  if (x) {\n"
                                                        "  }\n"
                                                        "  puts(\"}\");\n"
                                                        "}"));
    EXPECT_EQ(ranges, (QList<TFoldRange>{{0, 6, 0}, {1, 2, 1}, {3, 4, 1}}));
}

TEST(FoldRegionsTest, WithoutAddCloseTheClosingRowStaysOutside)
{
    const TFoldScanner scanner({Keyword("begin", "end", false)}, false);
    // The close is in row 2, so the range ends at row 1.
    EXPECT_EQ(scanner.Scan(Lines("begin\nx\nend")), (QList<TFoldRange>{{0, 1, 0}}));
}

// A header row does not count its own range: row 1 opens the inner range but has only the outer
// one around it, so base + 1. Row 2 lies in both, row 3 only in the outer, row 4 in none.
TEST(FoldRegionsTest, LevelsMarkHeadersAndCountEnclosingRanges)
{
    const int base = QsciScintillaBase::SC_FOLDLEVELBASE;
    const int header = QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
    const std::vector<int> levels = TFoldScanner::Levels({{0, 3, 0}, {1, 2, 1}}, 5);
    EXPECT_EQ(levels,
              (std::vector<int>{base | header, (base + 1) | header, base + 2, base + 1, base}));
}

} // namespace
