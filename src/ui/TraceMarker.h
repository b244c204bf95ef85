#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

class QLabel;
class QPainter;
class TBlock;

// The block of a step of a traced run, shown on the flowchart: outlined, its page brought to the
// front and the block scrolled into view. A failed step is outlined in red with the failure's
// text beside the block. While a marker lives it paints the blocks' overlay.
class TTraceMarker final
{
public:
    TTraceMarker();
    ~TTraceMarker();
    TTraceMarker(const TTraceMarker &) = delete;
    TTraceMarker &operator=(const TTraceMarker &) = delete;

    // Shows the block with id AId (the innermost visible block holding it when it lies inside a
    // folded one); AFailure, when not empty, is the failure's text; else AValues (rich text),
    // when not empty, goes beside the block. Nothing for an unknown id.
    void Show(int AId, const QString &AFailure = QString(), const QString &AValues = QString());
    void Clear();
    // The block shown; null when none.
    TBlock *Block() const { return FBlock; }
    // The text shown beside the block; null when none.
    QLabel *Note() const { return FNote; }
    // The values shown beside the block; null when none.
    QLabel *Values() const { return FValues; }

    // The block with id AId in the open project; null when there is none.
    static TBlock *FindBlock(int AId);
    // The part of ABlock that a step of it is about, in its coordinates: the statements of a
    // group block (the condition of a loop, say) or its head, else the whole block.
    static QRect StepArea(const TBlock &ABlock);

private:
    void Paint(const TBlock &ABlock, QPainter &APainter) const;

    QPointer<TBlock> FBlock;
    bool FFailed = false;
    QPointer<QLabel> FNote;
    QPointer<QLabel> FValues;
};
