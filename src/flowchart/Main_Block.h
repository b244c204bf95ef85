#pragma once

#include "flowchart/Base_Block.h"

#include <QRect>

#include <functional>

class TVarDeclareList;
class TUserFunction;

// The root of a flowchart: START at the top, STOP at the bottom, the body of the main program
// or of one user function. It lies on a page and nothing can be attached below it.
class TMainBlock final : public TGroupBlock, public IWinControl
{
    Q_OBJECT

public:
    TMainBlock(TBlockTabSheet *APage, const TBlockParms &AParms);
    TMainBlock(TBlockTabSheet *APage, const QPoint &ATopLeft);

    TBlockTabSheet *Page() const override { return FPage; }
    void RetranslateLabels() override;
    // Moves the block (and the comments lying on it) to another page.
    void SetPage(TBlockTabSheet *APage);

    void SetWidth(int AMinX) override;
    void ResizeHorz(bool AContinue) override;
    void ResizeVert(bool AContinue) override;
    QObject *GetUndoObject() override;
    void SaveInXML(QDomElement &ANode) override;
    TError GetFromXML(const TXMLNode &ANode) override;
    int GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                     int AFromLine = -1) override;
    bool Remove(QTreeWidgetItem *ANode = nullptr) override;
    bool IsBoldDesc() const override { return true; }
    // The blocks' nodes go straight under AParentNode: the function gives the flowchart's node.
    QTreeWidgetItem *GenerateTree(QTreeWidgetItem *AParentNode) override;
    // A function body proposes its function's name and exports the function.
    QString GetExportFileName() const override;
    TError ExportToXMLFile(const QString &AFile) override;
    // False when the body's function is removed or its header hides the body.
    bool CanBeFocusedAsBody() const;
    // After a resize: scroll ranges follow and the block stays reachable on its page.
    void KeepReachable();
    // Whether the flowchart as read carries no layout of its own: a block came without a stored
    // position and size, or all its blocks (two or more) sit at one spot.
    bool NeedsLayout() const;

    // IWinControl
    QWidget *GetHandle() const override;
    void BringAllToFront() override;
    void SetZOrder(int AValue) override;
    int GetZOrder() const override { return FZOrder; }

    QSize StartHalfAxes() const;
    QSize StopHalfAxes() const;
    QString StartLabel() const { return FStartLabel; }
    QString StopLabel() const { return FStopLabel; }
    // Whether the branch ends the flowchart with a return block (no STOP is drawn).
    bool EndsWithReturn() const;

    // The name and the local variables of the user function whose body this is; installed by
    // the user functions.
    static inline std::function<QString(const TMainBlock *)> BodyName;
    static inline std::function<TVarDeclareList *(const TMainBlock *)> BodyVariables;
    // The program's name in the generated code; installed by code generation.
    static inline std::function<QString()> ProgramName;
    // The function label: its text from the current language, and where it goes (empty when
    // none is shown).
    QString FunctionLabelText() const;
    QRect FunctionLabelRect() const;
    // Draws the function label again where it belongs now.
    void DrawLabel();
    // A folded main block only selects and shows resize cursors.
    int InsertionPointAt(const QPoint &APos) const override;
    // The picture covers the block and the comments lying on it.
    QSize GraphicSize() override;

    // The label text of a function with a header; installed with the function headers.
    static inline std::function<QString(const TUserFunction *)> HeaderLabelText;

    TUserFunction *UserFunction = nullptr;
    // The body of a user function, not the main program.
    bool IsFunctionBody() const;
    // Right edge of the function label where it was last drawn (0 when none).
    QRect FLabelRect;

protected:
    TBlock *NewInstance(TBranch *, const TBlockParms &) const override { return nullptr; }
    void Paint(QPainter &APainter) override;

private:
    TBlockTabSheet *FPage;
    int FZOrder = -1;
    QString FStartLabel;
    QString FStopLabel;
};
