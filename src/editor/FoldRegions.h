#pragma once

#include "lang/LangDefinition.h"

#include <QList>
#include <QStringList>

#include <vector>

// One foldable stretch of code: its first and last rows (0-based) and how many ranges enclose it.
struct TFoldRange
{
    int FirstRow = 0;
    int LastRow = 0;
    int Depth = 0;
    bool operator==(const TFoldRange &) const = default;
};

// Finds the fold ranges of a text from a language's fold regions: a character region opens and
// closes on its texts anywhere, a keyword region on whole words when WholeWords is set. A close
// text ends the innermost open region it closes; a region with NoSubFolds opens nothing inside
// itself; AddClose keeps the closing row inside the range. Texts in quotes are skipped.
class TFoldScanner final
{
public:
    TFoldScanner(const std::vector<TFoldRegionRecord> &ARegions, bool ACaseSensitive);

    bool IsEmpty() const { return FRegions.empty(); }
    // Ranges ordered by their first row; only those spanning at least two rows.
    QList<TFoldRange> Scan(const QStringList &ALines) const;
    // Whether a row holds any open or close text (a change elsewhere cannot move a range).
    bool HasFoldText(const QString &ALine) const;
    // Fold levels of the editor component for ALineCount rows: base level plus depth, and the
    // header flag on the first row of each range.
    static std::vector<int> Levels(const QList<TFoldRange> &ARanges, int ALineCount);

private:
    struct TMatch
    {
        int Region = -1;
        bool Open = false;
        int Length = 0;
    };
    bool MatchesAt(const QString &ALine, int APos, const QString &AText, bool AWholeWord) const;
    TMatch MatchAt(const QString &ALine, int APos, int AInsideNoSub) const;

    std::vector<TFoldRegionRecord> FRegions;
    Qt::CaseSensitivity FCase;
};
