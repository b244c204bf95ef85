#pragma once

#include "editor/FoldRegions.h"

#include <QObject>

#include <memory>

class QsciScintilla;

// Code folding of the editor by the current language's fold regions: the ranges come from our
// scanner and are handed to the component as fold levels; collapsing hides their rows.
class TCodeFolding final : public QObject
{
    Q_OBJECT

public:
    explicit TCodeFolding(QsciScintilla *AEditor);
    ~TCodeFolding() override;

    void SetRegions(const std::vector<TFoldRegionRecord> &ARegions, bool ACaseSensitive);
    bool HasRegions() const;
    bool Enabled() const { return FEnabled; }
    // Shows or hides the fold bar; turning folding off expands everything first.
    void SetEnabled(bool AEnabled);

    // Scans the whole text again.
    void Rescan();
    // Drops every range (all rows shown, no levels).
    void Clear();
    // Whether a text could open or close a range.
    bool HasFoldText(const QString &AText) const;

    const QList<TFoldRange> &Ranges() const { return FRanges; }
    // The range that starts on ARow; -1 when none.
    int RangeStartingAt(int ARow) const;
    bool IsCollapsed(int ARow) const;
    void Collapse(int ARow);
    void Expand(int ARow);
    void CollapseAll();
    void ExpandAll();
    // First rows of the collapsed ranges, top first.
    QList<int> CollapsedRows() const;
    // The first row of the outermost collapsed range that hides ARow; -1 when it is shown.
    int CollapsedRangeHiding(int ARow) const;
    bool IsRowVisible(int ARow) const;

private:
    QsciScintilla *FEditor;
    std::unique_ptr<TFoldScanner> FScanner;
    QList<TFoldRange> FRanges;
    bool FEnabled = false;
};
