#pragma once

#include "flowchart/Base_Block.h"

// Input or output: the statement in a parallelogram behind its caption.
class TInOutBlock : public TBlock
{
    Q_OBJECT

public:
    void OnFontChanged() override;
    bool WidensWithStatement() const override { return true; }
    QString Caption() const { return FCaption; }
    void RetranslateLabels() override;

protected:
    // ANew: built from default parameters, so the block widens to fit the language's text.
    TInOutBlock(TBranch *ABranch, const TBlockParms &AParms, TYYMode AMode,
                const QString &ACaptionKey, const QString &AInitialText, bool ANew);
    void resizeEvent(QResizeEvent *AEvent) override;
    void Paint(QPainter &APainter) override;
    void LayoutStatement();
    int CaptionWidth() const;

    QString FCaptionKey;
    QString FCaption;
};

class TInputBlock final : public TInOutBlock
{
    Q_OBJECT

public:
    TInputBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TInputBlock(TBranch *ABranch);

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
};

class TOutputBlock final : public TInOutBlock
{
    Q_OBJECT

public:
    TOutputBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TOutputBlock(TBranch *ABranch);

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
};
