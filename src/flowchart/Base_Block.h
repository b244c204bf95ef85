#pragma once

#include "lang/XMLFileReader.h"
#include "services/GraphicExport.h"
#include "services/Interfaces.h"
#include "services/Types.h"

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QDomElement;

#include <functional>

class ICodeEditor;
class TBlockTabSheet;
class TBranch;
class TComment;
class TGroupBlock;
class TMemoEx;
class TStatement;
class QTreeWidgetItem;
class QPainter;
class QMimeData;
class QLineEdit;
class QMenu;
class TBlock;

// What a block asks of the main window and the tool windows when the user acts on it. The main
// window installs these; an empty hook does nothing.
struct TBlockHooks
{
    // The kind the toolbox offers for insertion; blUnknown when it offers none.
    std::function<TBlockType()> ChosenKind;
    // The insertion command of AKind at ATarget's insertion point (its RedArrow).
    std::function<void(TBlock *ATarget, TBlockType AKind)> InsertBlock;
    // The Copy, Cut and Paste commands; Paste inserts at ATarget's insertion point.
    std::function<void(TBlock *ABlock)> CopyBlock;
    std::function<void(TBlock *ABlock)> CutBlock;
    std::function<void(TBlock *ATarget)> PasteBlock;
    // Opens the page menu at AGlobalPos with ATarget as its target: a block, a comment or the
    // drawing area of a page.
    std::function<void(QWidget *ATarget, const QPoint &AGlobalPos)> PopupPageMenu;
    // Opens the statement-edit menu at AGlobalPos for the line edit AEdit, which is editing a
    // statement (the menu's commands act on the edit: undo, cut, copy, paste, insert function).
    std::function<void(QLineEdit *AEdit, const QPoint &AGlobalPos)> PopupEditMenu;
    // Adds ABlock's commands, as its grip menu offers them, to AMenu, the text menu of one of
    // ABlock's memos.
    std::function<void(QMenu *AMenu, TBlock *ABlock)> AddBlockCommands;
    // The code editor selects (ASelect) or unselects the code rows of ABlock.
    std::function<void(TBlock *ABlock, bool ASelect)> SelectCode;
    // The overview window repaints.
    std::function<void()> RepaintOverview;
    // The cursor shown over an insertion arrow: the toolbox's insertion cursor.
    std::function<QCursor()> InsertCursor;
    // The undo store now holds another object or nothing (Undo Remove follows it).
    std::function<void()> UndoStoreChanged;
    // The code editor whose rows follow the blocks' edits; none when unset.
    std::function<ICodeEditor *()> CodeEditor;
    // Paints over the block after its own drawing (the step of a traced run shown on it); not
    // while the block is painted into a picture.
    std::function<void(const TBlock &ABlock, QPainter &APainter)> PaintOverlay;
};

// A block of a flowchart: a control that holds one statement (or a memo) and knows how it
// connects to the blocks above and below it.
class TBlock : public QWidget,
               public IWithId,
               public IWithFocus,
               public IExportable,
               public IMemoEx,
               public IGraphicPainter
{
    Q_OBJECT

public:
    // A block in a branch; the caller inserts it (TBranch::InsertAfter) and resizes the parent.
    TBlock(TBranch *ABranch, const TBlockParms &AParms, TColorShape AShape, TYYMode AParserMode,
           Qt::Alignment AAlignment);
    ~TBlock() override;

    TGroupBlock *ParentBlock() const { return FParentBlock; }
    TBranch *ParentBranch() const { return FParentBranch; }
    TGroupBlock *TopParentBlock() const { return FTopParentBlock; }
    TBlockType BType() const { return FType; }
    TColorShape Shape() const { return FShape; }
    int GetId() const override { return FId; }
    // Takes AId when no other object holds it.
    void RequestId(int AId);
    // False for a block read from an element that gave no position or size: it waits for a
    // layout.
    bool HasStoredGeometry() const { return FStoredGeometry; }
    void SetStoredGeometry(bool AValue) { FStoredGeometry = AValue; }
    int RedArrow() const { return FRedArrow; }
    // The insertion point under the mouse: -1 none, 0 below the block, n into branch n.
    void SetRedArrow(int AValue) { FRedArrow = AValue; }
    TStatement *Statement() const { return FStatement; }
    bool Frame() const { return FFrame; }
    void SetFrame(bool AValue);
    void ChangeFrame() { SetFrame(!FFrame); }
    // A traced run of the program stops here when walked from breakpoint to breakpoint; the
    // block shows a mark in its corner and the project file keeps it.
    bool Breakpoint() const { return FBreakpoint; }
    void SetBreakpoint(bool AValue);
    // The block after this one in its branch; none for the last one or one not in a branch.
    TBlock *Next() const;

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Right() const { return x() + width(); }
    int Bottom() const { return y() + height(); }
    // Moves the block (and the comments lying on it) without resizing it.
    void MoveTo(int ALeft, int ATop);
    // Sets position and size; a size below the minimum or refused by CanResize is not taken.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The check during every size change; accepted user resizes move the connection points.
    virtual bool CanResize(int ANewWidth, int ANewHeight);
    // A statement typed wider than its place widens a block whose statement spans its width,
    // as a user widening would (the blocks around follow), in steps of a few characters and up
    // to MaxTypedChars characters of the block font; it never gets narrower than AWidthBefore,
    // the width the block had when the typing began. Widths are the block's own, unscaled.
    void FitTypedStatement(const TStatement *AStatement, int AWidthBefore);
    // The statement spans the block's width and widens with it.
    virtual bool WidensWithStatement() const { return false; }
    static constexpr int MaxTypedChars = 60;
    static constexpr int TypedWidthStepChars = 4;

    virtual void OnFontChanged() {}
    // The block's font, taken by the block, every control in it and its child blocks
    // (Base_Block_Font.cpp); a new size or font then lets each block place its edits again.
    // AStyle is the stored style set (bold 1, italic 2, underline 4, strikeout 8).
    void SetFontStyle(int AStyle);
    void SetFontSize(int ASize);
    void SetFont(const QFont &AFont);
    QFont GetFont() const { return font(); }
    virtual QObject *GetUndoObject() { return this; }
    virtual TBlockTabSheet *Page() const;
    virtual void MoveComments(int ALeft, int ATop);
    virtual TBlockParms GetBlockParms() const;
    virtual void ChangeColor(TColor AColor);
    virtual void PopulateComboBoxes() {}
    // The statement, memo or edit that holds the block's text.
    virtual QObject *GetTextControl() const;
    // The block's text, as its text control holds it (a memo's whole text, a statement's as
    // typed); a block that makes its memo on first need keeps it without the memo.
    virtual QString BlockText() const;
    virtual void SetBlockText(const QString &AText);
    virtual bool CanInsertReturnBlock() const;
    virtual TErrWarnCount CountErrWarn() const;
    virtual void SetVisible(bool AVisible, bool ASetComments = true);
    virtual void CloneFrom(const TBlock *ABlock);
    virtual void OnMouseLeave(bool AClearRedArrow = true);
    // The mouse went onto a control of the block (its statement, a memo): it left the block.
    void ControlEntered();
    // Rewrites the block's code rows in the code editor after AEdit changed (a statement, a
    // line edit or the memo) and moves the editor's caret to the statement's place.
    virtual void UpdateEditor(QObject *AEdit);
    // Whether edits of the block may move the code editor's caret (the editor is visible, the
    // block is not refreshing and not struck out), and may rewrite its rows as well.
    bool MayUpdateEditor() const;
    bool ShouldUpdateEditor() const;

    // Comments lying on the block: not pinned, on its page, their top-left inside the block;
    // with AInFront only those stacked above its flowchart.
    QList<TComment *> GetComments(bool AInFront = false) const;
    QList<TComment *> GetPinComments() const;
    int PinComments();
    virtual void UnPinComments();
    void CloneComments(TBlock *ASource);
    void BringAllToFront();
    // Brings the block to front with the comments that were in front of its flowchart.
    void BringToFrontWithCommentsInFront();
    // The block's top-left on its page's canvas.
    QPoint PagePos() const;

    // XML: the block's attributes and children in its existing element, and back.
    virtual void SaveInXML(QDomElement &ANode);
    virtual TError GetFromXML(const TXMLNode &ANode);
    // Appends the block's element and those of the framed blocks right after it.
    void ExportToXML(QDomElement &ANode);
    // Imports the blocks of an export file at the red arrow.
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode);
    void ImportCommentsFromXML(const TXMLNode &ANode);

    // Code generation: the block's lines for the language named ALangId at depth ADeep,
    // inserted at AFromLine (appended when negative); answers the number of lines.
    virtual int GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                             int AFromLine = -1);
    void GenerateDefaultTemplate(TOutputLines &ALines, const QString &ALangId, int ADeep);
    void GenerateTemplateSection(TOutputLines &ALines, const QString &ATemplate,
                                 const QString &ALangId, int ADeep);
    virtual void GenerateTemplateSection(TOutputLines &ALines, const TOutputLines &ATemplate,
                                         const QString &ALangId, int ADeep);
    // The block's statement as code.
    virtual QString FillCodedTemplate(const QString &ALangId) const;
    // A one-line rendering of the block from ATemplate, or from its block template.
    virtual QString FillTemplate(const QString &ALangId,
                                 const QString &ATemplate = QString()) const;
    virtual QString GetDescTemplate(const QString &ALangId) const;
    // The description shown for the block (explorer, hints).
    QString GetDescription(const QString &ALangId) const;
    QString GetBlockTemplate(const QString &ALangId) const;
    virtual int FindLastRow(int AStart, const TOutputLines &ALines) const;
    // Struck-out blocks are left out of generated code.
    bool IsStruckOut() const { return font().strikeOut(); }
    virtual TBlock *FindSelectedBlock();
    // The captions the block paints (START, TRUE, for...) from the messages of the translation,
    // after it changed.
    virtual void RetranslateLabels() {}

    // A copy in ABranch with a fresh id (paste); null when the kind cannot be copied.
    TBlock *Clone(TBranch *ABranch) const;
    // Puts a removed block back into its branch; false when that is refused.
    bool UndoRemove();
    // Removal with undo; false when the block cannot be removed.
    bool Remove(QTreeWidgetItem *ANode = nullptr) override;
    bool CanRemove() const override { return isVisibleTo(parentWidget()); }

    // Re-runs the check of every statement inside the block.
    virtual void PerformRefreshStatements();
    void LockDrawing();
    void UnlockDrawing();
    // Repaints the block and every control inside it.
    void RepaintAll();
    void DeSelect();
    bool IsSelected() const;

    // Mouse zones in the block's coordinates.
    bool IsAtSelectPos(const QPoint &APos) const;
    // Whether the mouse is over the grip now.
    bool IsMouseAtSelectPos() const;
    // The grip is drawn while the mouse is over the block (or one of its controls), while the
    // block is selected or framed and while its statement is being edited.
    bool ShowsGrip() const;
    // Repaints the grip's place after what ShowsGrip answers changed.
    void UpdateGrip();
    // The insertion point at APos: -1 none, 0 below the block, n into branch n.
    virtual int InsertionPointAt(const QPoint &APos) const;
    // Where the outgoing arrow starts (the top of the bottom arrow zone).
    virtual QPoint BottomArrowStart() const { return BottomPoint; }
    // The arrow drawn red: -1 none, else the insertion point shown.
    int ShownRedArrow() const { return FShownRedArrow; }
    // Keys the block handles alone while selected (F10, F11, F12); true when used.
    bool BlockKeyDown(int AKey);
    // Whether ASource may be dropped here now (insertion point set, kind and ancestry allowed).
    bool CanDrop(const TBlock *ASource, bool ACopy) const;
    // Drops ASource at the insertion point: copied with ACopy, else moved.
    void DropBlock(TBlock *ASource, bool ACopy);
    // The drag data of a block, and the block it names.
    QMimeData *CreateDragData() const;
    static TBlock *BlockFromDragData(const QMimeData *AData);
    static inline const QString DragMimeType = QStringLiteral("application/x-tessaline-block");

    static inline TBlockHooks Hooks;
    // Set while the shared line edit passes a mouse event of a statement on to its block.
    static inline bool FromStatementEditor = false;

    TColor Color() const { return FColor; }
    TColor GetFocusColor() const override;

    // IWithFocus
    bool RetrieveFocus(TFocusInfo &AInfo) override;
    bool CanBeFocused() const override;
    bool IsBoldDesc() const override { return false; }
    QString GetTreeNodeText(int ANodeOffset) const override;
    // Adds the block's explorer node under AParentNode (and, for group blocks, those of its
    // branches under it); answers the new node, or AParentNode when the block adds none.
    virtual QTreeWidgetItem *GenerateTree(QTreeWidgetItem *AParentNode);

    // IExportable
    QString GetExportFileName() const override { return QString(); }
    TError ExportToXMLFile(const QString &AFile) override;
    void ExportToGraphic(QImage &AGraphic) override;
    void ExportCode(TOutputLines &ALines) override;

    // IGraphicPainter: the block with the comments lying on it, 1 pixel in from the edges.
    QSize GraphicSize() override;
    void PaintGraphic(QPainter &APainter) override;

    // IMemoEx
    TMemoEx *GetMemoEx() const override { return nullptr; }
    // The block's memo if it has been made; group blocks make their fold memo on first use,
    // multi-line blocks theirs when it is first needed.
    virtual TMemoEx *ExistingMemo() const { return GetMemoEx(); }
    // Whether the memo is made on first need: until then its options are the defaults.
    virtual bool MakesMemoOnDemand() const { return false; }

    // Line height of one-line edits in the block's font: the font height in pixels + 6.
    int LineHeight() const;

    QPoint BottomPoint;
    QPoint IPoint;
    int BottomHook = 0;
    QPoint TopHook;

    // The process-wide store of the object removed last (undo) and of the copied block.
    static QObject *UndoObject();
    static void SetUndoObject(QObject *AObject);
    static void FreeUndoObject();
    static QObject *CopyObject();
    static void SetCopyObject(QObject *AObject);
    // The block's own drawing without its child controls, at the painter's origin: the
    // overview of a page paints each block this way at any scale.
    void PaintOverview(QPainter &APainter) { Paint(APainter); }

protected:
    // Main blocks: no branch, a child of the page's scroll box.
    TBlock(QWidget *ABox, const TBlockParms &AParms, TColorShape AShape);
    // Creates the kind with the (branch, parameters) constructor.
    virtual TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const = 0;

    // Painting: the kind's drawing on top of the block colour; kinds call the base first.
    // The frame and the grip mark are drawn over it afterwards.
    // Takes over what every kind shares from ABlock: visibility, font and frame.
    void CloneLookFrom(const TBlock *ABlock);
    // The background of the block's text control.
    virtual void SetTextBackColor(TColor AColor);

    virtual void Paint(QPainter &APainter);
    void paintEvent(QPaintEvent *AEvent) override;
    bool DrawingLocked() const;
    QColor PenColor() const;
    // The fill of a shape: none when its colour is the desktop colour.
    static QBrush ShapeBrush(TColorShape AShape);
    // Pen for outlines and lines; brush of the block's shape.
    void SetShapePens(QPainter &APainter) const;
    // Saves the painter and sets it up for crisp one-pixel lines through pixel centres; the
    // caller restores it.
    static void BeginCrisp(QPainter &APainter);
    void DrawLine(QPainter &APainter, const QPoint &AFrom, const QPoint &ATo) const;
    // The breakpoint's mark: a red dot in the top right corner.
    void DrawBreakpointMark(QPainter &APainter) const;
    void DrawPolyline(QPainter &APainter, const QList<QPoint> &APoints) const;
    // The block's shape as the rectangle covering the pixels APixels, outlined and filled.
    void DrawShapeRect(QPainter &APainter, const QRect &APixels) const;
    // A line with a 10 x 10 arrowhead at its end (or its middle); red when ARed.
    void DrawArrow(QPainter &APainter, const QPoint &AFrom, const QPoint &ATo,
                   bool AAtMiddle = false, bool ARed = false) const;
    // The arrow from the outgoing point to the bottom edge, red while it is the insertion point.
    void DrawBottomArrow(QPainter &APainter) const;
    // A caption in the block font and the pen colour; AAlign places APos (left/right,
    // top/bottom/vcentre of the text).
    void DrawCaption(QPainter &APainter, const QPoint &APos, const QString &AText,
                     Qt::Alignment AAlign = Qt::AlignLeft | Qt::AlignTop) const;
    // An ellipse around a caption, centred on ACenterX with its bottom at ABottom.
    void DrawEllipsedText(QPainter &APainter, int ACenterX, int ABottom, const QString &AText,
                          const QSize &AHalfAxes) const;
    // The language's label of the kind, in its label font, when the settings show labels.
    void DrawBlockLabel(QPainter &APainter, const QPoint &APos,
                        Qt::Alignment AAlign = Qt::AlignRight | Qt::AlignTop) const;
    QString BlockLabel() const;
    // The comments lying on the block that its picture shows.
    virtual QList<QWidget *> GetExportComments() const;

    // Tooltips, the context menu and mouse events over a statement go to the statement.
    bool event(QEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    // The block's own edits take the mouse off the block, as leaving it would.
    void childEvent(QChildEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dragLeaveEvent(QDragLeaveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;
    // What the mouse over APos shows: selection, cursor and insertion arrow.
    virtual void MouseMoveAt(const QPoint &APos);
    // Whether this is a main block shown folded.
    bool IsFoldedMain() const;
    // The user resize zone at APos (framed blocks only).
    void ResizeZoneAt(const QPoint &APos, bool &AHorz, bool &AVert) const;
    void SetInsertionPoint(int AValue);
    void EndUserResize();
    void FreeStatement();
    void SetColor(TColor AColor);
    // The text of the text control as the templates take it: a memo's raw text, an edit's
    // trimmed text.
    virtual QString StatementText() const;
    static TColor ControlFontColor(const QObject *AControl);
    static bool ControlCanFocus(const QObject *AControl);
    // Focuses AControl of the block: its page's box is shown, the block and its comments come
    // to front, the control is scrolled into view and gets the caret or selection of AInfo,
    // then flashes. False when the control is not the block's or cannot take the focus.
    bool FocusOnTextControl(QObject *AControl, const TFocusInfo &AInfo);
    // How long a control flashes after a jump to it.
    static constexpr int FlashMilliseconds = 400;

    TGroupBlock *FParentBlock = nullptr;
    TBranch *FParentBranch = nullptr;
    int FId = -1;
    bool FStoredGeometry = true;
    TBlockType FType = blUnknown;
    TStatement *FStatement = nullptr;
    TGroupBlock *FTopParentBlock = nullptr;
    bool FHResize = false;
    bool FVResize = false;
    bool FRefreshMode = false;
    bool FFrame = false;
    bool FBreakpoint = false;
    bool FMouseLeave = true;
    // The block is in its parent branch's list (a block being read is not, yet).
    bool FListed = false;
    TColorShape FShape = shpRectangle;
    int FRedArrow = -1;
    TColor FColor = clWhite;
    int FDrawLock = 0;
    int FShownRedArrow = -1;

    // Selects the block while the mouse is on its grip, deselects it elsewhere.
    void SelectAtGrip(bool AAtGrip);

private:
    void BeginDrag();
    // APagePos: where the mouse is on the page (PagePointOf).
    void UserResizeTo(const QPoint &APagePos);
    void MoveFlowchartTo(const QPoint &APagePos);

    // A user resize or flowchart move in progress: where the press was on the page (on the
    // screen for a block on no page) and what it held.
    QPoint FPressPoint;
    QSize FPressSize;
    QPoint FPressTopLeft;
    bool FMovingFlowchart = false;
    // The mouse is over a statement; the left button was pressed on FPressed.
    bool FOverStatement = false;
    QPointer<TStatement> FPressed;

    friend class TBranch;
    friend class TGroupBlock;
};

// A block that holds branches of blocks.
class TGroupBlock : public TBlock
{
    Q_OBJECT

public:
    TGroupBlock(TBranch *ABranch, const TBlockParms &AParms, TColorShape AShape,
                TYYMode AParserMode, Qt::Alignment AAlignment);
    ~TGroupBlock() override;

    // Branch AIndex for 1 <= AIndex < list length, else none.
    TBranch *GetBranch(int AIndex) const;
    // Length of the branch list, the placeholder at position 0 included.
    int BranchListCount() const { return static_cast<int>(FBranchList.size()); }
    QList<TBranch *> Branches() const { return FBranchList.mid(1); }
    int GetBranchIndexByControl(const QObject *AControl) const;
    QList<TBlock *> GetAllBlocks() const;
    virtual TBranch *AddBranch(const QPoint &AHook, int ABranchId = -1, int ABranchTextId = -1);
    void RetranslateLabels() override;
    bool RemoveBranch(int AIndex);
    bool HasFoldedBlocks() const;
    void ExpandAll();

    virtual void SetWidth(int AMinX);
    virtual QPoint GetDiamondTop() const { return QPoint(0, 0); }
    virtual void AfterRemovingBranch();
    virtual void ResizeHorz(bool AContinue);
    virtual void ResizeVert(bool AContinue);
    virtual void ExpandFold(bool AResize);
    void ResizeWithDrawLock();
    // Lays out the whole tree below this block again, innermost blocks first (for flowcharts
    // whose stored positions were not made by a layout, such as files written by scripts).
    void RelayoutAll();
    using TBlock::GenerateTemplateSection;
    void GenerateTemplateSection(TOutputLines &ALines, const TOutputLines &ATemplate,
                                 const QString &ALangId, int ADeep) override;
    // Appends the code of every block of branch ABranchInd; 0 when there is no such branch.
    int GenerateNestedCode(TOutputLines &ALines, int ABranchInd, int ADeep, const QString &ALangId);
    int FindLastRow(int AStart, const TOutputLines &ALines) const override;
    void LinkBranch(TBranch *ABranch);
    void LinkBlocks();

    bool CanResize(int ANewWidth, int ANewHeight) override;
    int InsertionPointAt(const QPoint &APos) const override;
    // The fold memo, made on first use: most blocks are never folded.
    TMemoEx *GetMemoEx() const override;
    TMemoEx *ExistingMemo() const override { return FMemoFolder; }
    bool MakesMemoOnDemand() const override { return true; }
    bool HasFoldMemo() const { return FMemoFolder != nullptr; }
    void ChangeColor(TColor AColor) override;
    void PopulateComboBoxes() override;
    TErrWarnCount CountErrWarn() const override;
    bool CanInsertReturnBlock() const override;
    void SetVisible(bool AVisible, bool ASetComments = true) override;
    void CloneFrom(const TBlock *ABlock) override;
    void PerformRefreshStatements() override;
    TBlock *FindSelectedBlock() override;
    bool Remove(QTreeWidgetItem *ANode = nullptr) override;
    bool CanBeFocused() const override;
    QTreeWidgetItem *GenerateTree(QTreeWidgetItem *AParentNode) override;
    TBlockParms GetBlockParms() const override;
    void UnPinComments() override;
    void SaveInXML(QDomElement &ANode) override;
    TError GetFromXML(const TXMLNode &ANode) override;
    void SetBlockImportMode(bool AValue) { FBlockImportMode = AValue; }
    bool BlockImportMode() const { return FBlockImportMode; }

    bool Expanded() const { return FExpanded; }
    const TInitParms &InitParms() const { return FInitParms; }
    const TInitParms &FoldParms() const { return FFoldParms; }
    const TDiamond &Diamond() const { return FDiamond; }
    int FixedBranches() const { return FFixedBranches; }

    TBranch *Branch = nullptr;

protected:
    // Main blocks.
    TGroupBlock(QWidget *ABox, const TBlockParms &AParms, TColorShape AShape);
    // Places the statement edit in the middle of the condition diamond.
    void PlaceInDiamond();
    // Places the kind's edits after a horizontal resize moved the hooks.
    virtual void PlaceStatement() {}
    // Moves the points that follow the height after a vertical resize of the unfolded block.
    virtual void PlaceAfterResizeVert() {}
    // Hides or shows what the kind shows only while unfolded (beyond the statement).
    virtual void SetFoldedControlsVisible(bool AVisible) { Q_UNUSED(AVisible); }
    // Whether a user widening moves the outgoing point of the unfolded block.
    virtual bool MovesBottomPointWithWidth() const { return true; }
    // Moves the branch hooks by a user change of the unfolded height.
    virtual void MoveBranchHooksY(int ADelta);
    void resizeEvent(QResizeEvent *AEvent) override;
    // Restores the branch hooks that only some kinds keep while folded.
    virtual void SaveFoldKindParms() {}
    virtual void RestoreFoldKindParms() {}
    // Leftmost left edge and rightmost right edge of a branch's blocks.
    static int MostLeft(const TBranch *ABranch);
    static int MostRightEdge(const TBranch *ABranch);

    // Painting: a folded block draws its fold note's double frame and outgoing arrow; kinds
    // draw the rest only while unfolded.
    void Paint(QPainter &APainter) override;
    // The arrow from (hook x, TopHook.y) into branch AIndex, red while it is the insertion point.
    void DrawBranchArrow(QPainter &APainter, int AIndex) const;
    // The condition diamond with its statement.
    void DrawDiamond(QPainter &APainter) const;
    // Where the flow leaves a branch at its bottom: its last block's outgoing x, or the hook.
    static int BranchEndX(const TBranch *ABranch);
    static int BranchBottom(const TBranch *ABranch);

    bool FBlockImportMode = false;
    mutable TMemoEx *FMemoFolder = nullptr;
    TInitParms FInitParms;
    QList<TBranch *> FBranchList;
    QString FTrueLabel;
    QString FFalseLabel;
    int FFixedBranches = 1;
    TDiamond FDiamond;
    bool FExpanded = true;
    TInitParms FFoldParms;

private:
    void InitGroup(const TBlockParms &AParms);
};

// An ordered list of blocks hanging from a hook of a group block.
class TBranch final : public QObject, public IWithId
{
    Q_OBJECT

public:
    TBranch(TGroupBlock *AParent, const QPoint &AHook, int AId = -1);
    ~TBranch() override;

    int GetId() const override { return FId; }
    // Takes AId when no other object holds it.
    void RequestId(int AId);
    TGroupBlock *ParentBlock() const { return FParentBlock; }
    const QList<TBlock *> &Blocks() const { return FBlocks; }
    int Count() const { return static_cast<int>(FBlocks.size()); }
    bool IsEmpty() const { return FBlocks.isEmpty(); }
    TBlock *First() const { return FBlocks.value(0, nullptr); }
    TBlock *Last() const { return FBlocks.isEmpty() ? nullptr : FBlocks.last(); }
    int IndexOf(const TBlock *ABlock) const;
    // Sum of the heights of the blocks.
    int Height() const;
    // Largest right edge of the blocks, at least Hook.x.
    int GetMostRight() const;
    // Inserts ANewBlock right after ABlock; at position 0 when ABlock is none or not here. A
    // block already in a branch is moved.
    void InsertAfter(TBlock *ANewBlock, TBlock *ABlock);
    // Takes a block out and records its position for undo.
    void Remove(TBlock *ABlock);
    // Takes a block out without recording anything: the position recorded for undo stays (a
    // failed import takes back the blocks it made).
    void Detach(TBlock *ABlock);
    // Puts a removed block back at its recorded position.
    bool UndoRemove(TBlock *ABlock);
    // Whether the code of the branch never runs past its end: its last block that gives a
    // statement is a return, or an if-else, folder or case every branch of which ends so.
    bool EndsWithReturn() const;
    // Position of the first block of exactly kind AType, -1 when none.
    int FindInstanceOf(TBlockType AType) const;
    int RemovedBlockIdx() const { return FRemovedBlockIdx; }

    QPoint Hook;
    TStatement *Statement = nullptr;

private:
    TGroupBlock *FParentBlock;
    QList<TBlock *> FBlocks;
    int FRemovedBlockIdx = -1;
    // Where IndexOf found a block last: blocks are mostly asked for in order (the next one,
    // the one just inserted after), so a long branch is not searched from its start each time.
    mutable int FIndexHint = 0;
    int FId = -1;
};
