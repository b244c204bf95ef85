#pragma once

#include "flowchart/Base_Block.h"

#include <functional>

class QComboBox;
class QLineEdit;

// A counting loop: control variable, start and stop values in a road sign above the body.
class TForDoBlock final : public TGroupBlock
{
    Q_OBJECT

public:
    TForDoBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TForDoBlock(TBranch *ABranch);

    bool DescOrder() const { return FDescOrder; }
    void RetranslateLabels() override;
    void SetDescOrder(bool AValue);

    void SetWidth(int AMinX) override;
    void ResizeHorz(bool AContinue) override;
    void ResizeVert(bool AContinue) override;
    void OnFontChanged() override { LayoutEdits(); }
    QObject *GetTextControl() const override;
    TErrWarnCount CountErrWarn() const override;
    void PopulateComboBoxes() override;
    void PerformRefreshStatements() override;
    void CloneFrom(const TBlock *ABlock) override;
    void ChangeColor(TColor AColor) override;
    int GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                     int AFromLine = -1) override;
    QString FillCodedTemplate(const QString &ALangId) const override;
    QString FillTemplate(const QString &ALangId,
                         const QString &ATemplate = QString()) const override;
    QString GetDescTemplate(const QString &ALangId) const override;
    void UpdateEditor(QObject *AEdit) override;
    void SaveInXML(QDomElement &ANode) override;
    TError GetFromXML(const TXMLNode &ANode) override;

    // Re-lays out the caption and the three edits from the branch hook.
    void LayoutEdits();
    // Runs the checks of the start, stop and variable edits once (after loading or cloning).
    void RunChecks();

    // Where the captions are drawn: "for", the language's variable string and the direction.
    QRect CaptionRect() const { return FCaptionRect; }
    QRect VarStringRect() const { return FVarStringRect; }
    QRect DirectionRect() const { return FDirectionRect; }
    QString DirectionText() const;

    TStatement *edtStart = nullptr;
    TStatement *edtStop = nullptr;
    // The drop-down list of loop variables, made when the language offers one.
    QComboBox *VarList();
    QComboBox *cbVar = nullptr;
    TStatement *edtVar = nullptr;

    // Whether the declarations accept a text as the loop variable of ABlock, and the loop
    // variables they offer; installed by the declaration lists.
    static inline std::function<bool(const TForDoBlock *, const QString &)> IsValidLoopVar;
    static inline std::function<QStringList(const TForDoBlock *)> LoopVarList;

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
    void SetFoldedControlsVisible(bool AVisible) override;
    void mousePressEvent(QMouseEvent *AEvent) override;

private:
    void EditChanged(TStatement *AEdit);
    void VarChanged();
    void VarChosen();
    // Width of an edit from its text, at least 30; true when it changed.
    bool AutoSize(QObject *AEdit, const QString &AText);
    bool ForDoVarList() const;

    bool FDescOrder = false;
    bool FIsInitialized = false;
    QString FForLabel;
    QRect FCaptionRect;
    QRect FVarStringRect;
    QRect FDirectionRect;
    QRect FVarListRect;
};
