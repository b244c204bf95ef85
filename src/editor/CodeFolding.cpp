/*
 * Hands the ranges found by TFoldScanner to Scintilla as fold levels and lets it hide and show the
 * rows. SetRegions replaces the scanner, Rescan fills FRanges and writes the levels, and Clear
 * undoes both. FRanges tells what can fold, while the editor alone knows what is folded now, so
 * queries such as IsCollapsed combine the two. The ranges describe the text as it was at the last
 * Rescan.
 */
#include "editor/CodeFolding.h"

#include <Qsci/qsciscintilla.h>

TCodeFolding::TCodeFolding(QsciScintilla *AEditor)
    : QObject(AEditor)
    , FEditor(AEditor)
    , FScanner(std::make_unique<TFoldScanner>(std::vector<TFoldRegionRecord>(), false))
{
}

TCodeFolding::~TCodeFolding() = default;

void TCodeFolding::SetRegions(const std::vector<TFoldRegionRecord> &ARegions, bool ACaseSensitive)
{
    FScanner = std::make_unique<TFoldScanner>(ARegions, ACaseSensitive);
    // While folding is off only the scanner is swapped; SetEnabled(true) does the scan later.
    if (FEnabled)
        Rescan();
}

bool TCodeFolding::HasRegions() const
{
    return !FScanner->IsEmpty();
}

void TCodeFolding::SetEnabled(bool AEnabled)
{
    if (FEnabled && !AEnabled)
        ExpandAll();
    FEnabled = AEnabled;
    FEditor->setFolding(AEnabled ? QsciScintilla::BoxedTreeFoldStyle : QsciScintilla::NoFoldStyle,
                        2);
    // The lexers' own folding knows nothing of our regions: the levels are ours alone.
    FEditor->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "0");
    if (AEnabled)
        Rescan();
    else
        Clear();
}

bool TCodeFolding::HasFoldText(const QString &AText) const
{
    return FScanner->HasFoldText(AText);
}

void TCodeFolding::Rescan()
{
    // Without regions there is nothing to scan, but levels left by an earlier set must still go.
    if (!FEnabled || FScanner->IsEmpty()) {
        Clear();
        return;
    }
    // Splitting keeps the empty last row, so "a\nb\n" gives three rows, as the editor counts them.
    QStringList lines = FEditor->text().split(QLatin1Char('\n'));
    FRanges = FScanner->Scan(lines);
    const std::vector<int> levels = TFoldScanner::Levels(FRanges, int(lines.size()));
    for (int row = 0; row < int(levels.size()); ++row) {
        // Writing just the levels that differ leaves unchanged rows alone on a rescan.
        if (FEditor->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, row) != levels[size_t(row)])
            FEditor->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, row, levels[size_t(row)]);
    }
}

void TCodeFolding::Clear()
{
    // Expanding comes before the levels are reset: afterwards hidden rows would have no fold
    // header to open them by.
    if (!FRanges.isEmpty())
        ExpandAll();
    FRanges.clear();
    const int count = FEditor->lines();
    const long base = QsciScintillaBase::SC_FOLDLEVELBASE;
    for (int row = 0; row < count; ++row) {
        if (FEditor->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, row) != base)
            FEditor->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, row, base);
    }
}

int TCodeFolding::RangeStartingAt(int ARow) const
{
    for (int i = 0; i < FRanges.size(); ++i) {
        if (FRanges[i].FirstRow == ARow)
            return i;
        // The early stop relies on FRanges being ordered by FirstRow.
        if (FRanges[i].FirstRow > ARow)
            break;
    }
    return -1;
}

bool TCodeFolding::IsCollapsed(int ARow) const
{
    return RangeStartingAt(ARow) >= 0 &&
           !FEditor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, ARow);
}

void TCodeFolding::Collapse(int ARow)
{
    if (RangeStartingAt(ARow) >= 0)
        FEditor->SendScintilla(QsciScintillaBase::SCI_FOLDLINE, ARow,
                               QsciScintillaBase::SC_FOLDACTION_CONTRACT);
}

void TCodeFolding::Expand(int ARow)
{
    if (RangeStartingAt(ARow) >= 0)
        FEditor->SendScintilla(QsciScintillaBase::SCI_FOLDLINE, ARow,
                               QsciScintillaBase::SC_FOLDACTION_EXPAND);
}

void TCodeFolding::CollapseAll()
{
    // Going from the last range to the first folds inner ranges before the outer ones around them.
    for (auto it = FRanges.crbegin(); it != FRanges.crend(); ++it)
        Collapse(it->FirstRow);
}

void TCodeFolding::ExpandAll()
{
    FEditor->SendScintilla(QsciScintillaBase::SCI_FOLDALL, QsciScintillaBase::SC_FOLDACTION_EXPAND);
}

QList<int> TCodeFolding::CollapsedRows() const
{
    QList<int> result;
    for (const TFoldRange &range : FRanges) {
        // Ranges that share a first row stand next to each other, so comparing with the last entry
        // is enough: 2-9 and 2-5 list row 2 once.
        if (IsCollapsed(range.FirstRow) && (result.isEmpty() || result.last() != range.FirstRow))
            result << range.FirstRow;
    }
    return result;
}

int TCodeFolding::CollapsedRangeHiding(int ARow) const
{
    for (const TFoldRange &range : FRanges) {
        if (range.FirstRow >= ARow)
            break;
        // The first hit is the outermost, as outer ranges start earlier. With 2-9 and 4-6 both
        // collapsed, row 5 answers 2; row 2 itself answers -1, since a first row stays visible.
        if (ARow <= range.LastRow && IsCollapsed(range.FirstRow))
            return range.FirstRow;
    }
    return -1;
}

bool TCodeFolding::IsRowVisible(int ARow) const
{
    return FEditor->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, ARow) != 0;
}
