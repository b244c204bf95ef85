#pragma once

#include <QObject>
#include <QString>

class QsciScintilla;

// Paints every occurrence of the open find dialog's search text over a yellow background,
// keeping the token's own font and colour.
class TMatchHighlighter final : public QObject
{
    Q_OBJECT

public:
    static constexpr int Indicator = 8;

    explicit TMatchHighlighter(QsciScintilla *AEditor);

    void SetSearch(const QString &AText, bool AMatchCase);
    void Clear();
    // The highlighted ranges as (0-based character offset, length).
    QList<QPair<int, int>> Ranges() const { return FRanges; }

private:
    void Paint();

    QsciScintilla *FEditor;
    QString FText;
    bool FMatchCase = false;
    QList<QPair<int, int>> FRanges;
};
