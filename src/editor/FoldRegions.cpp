/*
 * Turns the text of a program into fold ranges and those into the level numbers that the editor
 * component folds by. Scan walks each row character by character, asks MatchAt for an open or
 * close text at that spot and keeps a stack of open regions; a close text pops the stack and may
 * yield a range. Levels then needs only the ranges and the row count. The scanner holds no state
 * between calls besides its regions and case rule.
 */
#include "editor/FoldRegions.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

TFoldScanner::TFoldScanner(const std::vector<TFoldRegionRecord> &ARegions, bool ACaseSensitive)
    : FCase(ACaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive)
{
    // Regions lacking either text are dropped. An empty text would match everywhere with length 0,
    // and Scan would never move past it.
    for (const TFoldRegionRecord &region : ARegions) {
        if (!region.Open.isEmpty() && !region.Close.isEmpty())
            FRegions.push_back(region);
    }
}

namespace {

bool IsWordChar(QChar AChar)
{
    return AChar.isLetterOrNumber() || AChar == QLatin1Char('_');
}

} // namespace

bool TFoldScanner::MatchesAt(const QString &ALine, int APos, const QString &AText,
                             bool AWholeWord) const
{
    // Near the end of the row the slice is shorter than AText and so does not match.
    if (QStringView(ALine).mid(APos, AText.size()).compare(AText, FCase) != 0)
        return false;
    if (!AWholeWord)
        return true;
    // Both neighbours must be non-word characters or the row's edge: "end" matches in "end;" but
    // not in "endif".
    const int end = APos + int(AText.size());
    return (APos == 0 || !IsWordChar(ALine[APos - 1])) &&
           (end >= ALine.size() || !IsWordChar(ALine[end]));
}

TFoldScanner::TMatch TFoldScanner::MatchAt(const QString &ALine, int APos, int AInsideNoSub) const
{
    // The first region in list order wins, even if a later one has a longer text here. With
    // AInsideNoSub set, only the close text of that region counts.
    for (int i = 0; i < int(FRegions.size()); ++i) {
        const TFoldRegionRecord &region = FRegions[size_t(i)];
        const bool whole = region.RegionType == rtKeyword && region.WholeWords;
        if ((AInsideNoSub < 0 || AInsideNoSub == i) && MatchesAt(ALine, APos, region.Close, whole))
            return {i, false, int(region.Close.size())};
        if (AInsideNoSub < 0 && MatchesAt(ALine, APos, region.Open, whole))
            return {i, true, int(region.Open.size())};
    }
    return {};
}

bool TFoldScanner::HasFoldText(const QString &ALine) const
{
    // A plain search that ignores quotes and word limits, so it may say true where Scan finds
    // nothing, but not the reverse.
    for (const TFoldRegionRecord &region : FRegions) {
        if (ALine.contains(region.Open, FCase) || ALine.contains(region.Close, FCase))
            return true;
    }
    return false;
}

QList<TFoldRange> TFoldScanner::Scan(const QStringList &ALines) const
{
    struct TOpen
    {
        int Region;
        int Row;
        int ResultIndex;
    };
    QList<TFoldRange> result;
    if (FRegions.empty())
        return result;
    std::vector<TOpen> open;
    int noSub = -1; // the region with NoSubFolds that is open, if any
    for (int row = 0; row < ALines.size(); ++row) {
        const QString &line = ALines[row];
        // Declared per row, so an unclosed quote hides only the rest of its own row.
        QChar quote;
        for (int pos = 0; pos < line.size();) {
            const QChar c = line[pos];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                ++pos;
                continue;
            }
            // Quotes mean nothing inside a NoSubFolds region; an apostrophe in a comment region
            // cannot hide its close text.
            if (noSub < 0 && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
                quote = c;
                ++pos;
                continue;
            }
            const TMatch match = MatchAt(line, pos, noSub);
            if (match.Region < 0) {
                ++pos;
                continue;
            }
            pos += match.Length;
            if (match.Open) {
                open.push_back({match.Region, row, -1});
                if (!FRegions[size_t(match.Region)].NoSubFolds)
                    continue;
                noSub = match.Region;
                continue;
            }
            // The innermost open region this text closes; a stray close text is ignored.
            const QString &close = FRegions[size_t(match.Region)].Close;
            // Close texts are compared, not region numbers, because regions may share one and
            // MatchAt reports only the first of them.
            auto it = std::find_if(open.rbegin(), open.rend(), [&](const TOpen &AOpen) {
                return FRegions[size_t(AOpen.Region)].Close.compare(close, FCase) == 0;
            });
            if (it == open.rend())
                continue;
            // Copied before the erase invalidates the iterator. The erase also drops unclosed
            // regions opened inside this one, leaving the stack size as its depth.
            const TOpen opened = *it;
            open.erase(std::next(it).base(), open.end());
            noSub = -1;
            // A region opened on row 0 and closed on row 2 gives 0 to 2 with AddClose, else 0 to
            // 1. If it closes on row 1 without AddClose, one row remains and no range is added.
            const int last = FRegions[size_t(opened.Region)].AddClose ? row : row - 1;
            if (last > opened.Row)
                result.append({opened.Row, last, int(open.size())});
        }
    }
    // Inner regions close first and so come first in the list; sorting puts the outer one ahead,
    // also when both start on the same row.
    std::stable_sort(result.begin(), result.end(), [](const TFoldRange &A, const TFoldRange &B) {
        return A.FirstRow < B.FirstRow || (A.FirstRow == B.FirstRow && A.Depth < B.Depth);
    });
    return result;
}

std::vector<int> TFoldScanner::Levels(const QList<TFoldRange> &ARanges, int ALineCount)
{
    const int base = QsciScintillaBase::SC_FOLDLEVELBASE;
    // The extra element takes the decrement of a range that ends on the last row. Ranges 0 to 3
    // and 1 to 2 over five rows give depths 0, 1, 2, 1, 0, with headers on rows 0 and 1.
    std::vector<int> depth(size_t(qMax(ALineCount, 0)) + 1, 0);
    std::vector<bool> header(size_t(qMax(ALineCount, 0)), false);
    // Each range adds one level to its rows after the first: a difference array.
    for (const TFoldRange &range : ARanges) {
        // A range outside the text would index past the vectors.
        if (range.FirstRow < 0 || range.LastRow >= ALineCount)
            continue;
        header[size_t(range.FirstRow)] = true;
        depth[size_t(range.FirstRow) + 1] += 1;
        depth[size_t(range.LastRow) + 1] -= 1;
    }
    std::vector<int> levels(size_t(qMax(ALineCount, 0)));
    int current = 0;
    for (int row = 0; row < ALineCount; ++row) {
        current += depth[size_t(row)];
        levels[size_t(row)] = (base + current) |
                              (header[size_t(row)] ? QsciScintillaBase::SC_FOLDLEVELHEADERFLAG : 0);
    }
    return levels;
}
