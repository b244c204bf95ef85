#pragma once

#include "flowchart/Base_Block.h"

#include <functional>

// Leaves the function: the RETURN ellipse with the returned value under it. Nothing follows it.
class TReturnBlock final : public TBlock
{
    Q_OBJECT

public:
    TReturnBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TReturnBlock(TBranch *ABranch);

    void ChangeColor(TColor AColor) override;
    void RetranslateLabels() override;
    bool CanInsertReturnBlock() const override { return false; }
    int GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                     int AFromLine = -1) override;
    QString GetDescTemplate(const QString &ALangId) const override;
    void UpdateEditor(QObject *AEdit) override;
    QSize EllipseHalfAxes() const;
    // Name of the active user function with a return type whose body holds this block;
    // empty when there is none. Installed by the user functions.
    QString ReturningFunctionName() const;
    static inline std::function<QString(const TReturnBlock *)> ReturningFunction;

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
    // A return block only selects: nothing follows it and it has no resize zones.
    void MouseMoveAt(const QPoint &APos) override;
    int InsertionPointAt(const QPoint &) const override { return -1; }

private:
    QString FReturnLabel;
};
