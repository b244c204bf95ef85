/*
 * Exercises the explorer, a tree listing the project's blocks, memo lines and case values, which
 * counts the marked ones and steps between them. A test inserts blocks into the main flowchart,
 * sets the text and colour of their statements and shows the window, which builds the tree; nodes
 * are then found through the control they stand for. Selecting, stepping and removing go through
 * the form's methods, its menu or sent events, and the checks read the tree and often the
 * flowchart too. Nodes are mostly looked up afresh, since a rebuild or a removal can end the life
 * of an earlier one.
 */
#include "support/FlowchartFixture.h"

#include "lang/LangDefinition.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/TreeNodeWithFriend.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QDomDocument>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

namespace {

// The explorer shown over a project with one main flowchart; statements are marked red or olive
// directly, the way their checks leave them.
class ExplorerFormTest : public FlowchartFixture
{
protected:
    // The main form is shown and exposed first, because the focus and scrolling checks need a real
    // window. Automatic navigation starts off, so selecting a node does not move the focus until a
    // test turns it on.
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        FProject->Name = QStringLiteral("demo");
        GetMainForm()->resize(800, 600);
        GetMainForm()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(GetMainForm()));
        Form()->chkAutoNav->setChecked(false);
    }

    static TExplorerForm *Form() { return GetExplorerForm(); }
    static QTreeWidget *Tree() { return Form()->tvExplorer; }
    // An empty AText leaves the statement's text alone, which lets a test recolour a block only.
    // The colour is set last, so whatever setting the text may do to it does not stay.
    static void Mark(TBlock *ABlock, TColor AColor, const QString &AText = QString())
    {
        if (!AText.isEmpty())
            ABlock->Statement()->setText(AText);
        ABlock->Statement()->SetFontColor(AColor);
    }
    // The node whose object is AObject (and part AOffset), null when none.
    static QTreeWidgetItem *NodeOf(const QObject *AObject, int AOffset = 0)
    {
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
            auto *node = dynamic_cast<TTreeNodeWithFriend *>(*it);
            if (node && node->Object() == AObject && node->Offset == AOffset)
                return node;
        }
        return nullptr;
    }
    // Nodes are tied to a block's text control and not to the block itself, so the search goes
    // through that control.
    static QTreeWidgetItem *NodeOf(TBlock *ABlock) { return NodeOf(ABlock->GetTextControl()); }
    // Gives access to the Friend and Offset of a node; null for an item of another type.
    static TTreeNodeWithFriend *Node(QTreeWidgetItem *AItem)
    {
        return dynamic_cast<TTreeNodeWithFriend *>(AItem);
    }
    // Two instructions marked AFirst and ASecond, with the explorer shown.
    std::pair<TBlock *, TBlock *> TwoBlocks(TColor AFirst, TColor ASecond)
    {
        TBlock *first = Insert(FMain->Branch, blInstr);
        // Inserted after the first, so the second block follows it in the tree as well.
        TBlock *second = Insert(FMain->Branch, blInstr, first);
        Mark(first, AFirst, QStringLiteral("first first first"));
        Mark(second, ASecond, QStringLiteral("second second second"));
        ShowExplorer();
        return {first, second};
    }
    // The keyboard focus is in AStatement: in the line edit that edits it.
    static bool FocusIn(TStatement *AStatement)
    {
        // focusWidget() gives the widget that holds the focus within the main form, even when that
        // window is not the active one. The editor is tested for null first, or a statement
        // without an editor would match a form without a focus widget.
        QWidget *focus = GetMainForm()->focusWidget();
        return TStatementEditor::EditorOf(AStatement) &&
               focus == TStatementEditor::EditorOf(AStatement);
    }
    static int NodeCount() { return static_cast<int>(Form()->AllNodes().size()); }
    // The explorer window shown, which builds the tree.
    static void ShowExplorer()
    {
        // Showing a window that is already visible does nothing, so it is hidden first and each
        // call builds the tree anew.
        Form()->hide();
        Form()->show();
    }
};

TEST_F(ExplorerFormTest, TreeListsTheProjectWithCountsAndExpandsAroundMarks)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    auto *loop = dynamic_cast<TGroupBlock *>(Insert(FMain->Branch, blWhile, first));
    ASSERT_NE(loop, nullptr);
    // Both blocks go into branch 1 of the loop, one level deeper than first, so that the tree has
    // a parent to open.
    TBlock *inner = Insert(loop->GetBranch(1), blInstr);
    TBlock *clean = Insert(loop->GetBranch(1), blInstr, inner);
    Mark(first, clOlive, QStringLiteral("a = 1"));
    Mark(inner, clRed, QStringLiteral("b = 2"));
    Mark(clean, clGreen, QStringLiteral("c = 3"));
    ShowExplorer();

    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    QTreeWidgetItem *root = Tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("PROJECT demo"));
    EXPECT_EQ(Tree()->currentItem(), root);
    // Root, the main program, four blocks.
    EXPECT_EQ(NodeCount(), 6);
    QTreeWidgetItem *loopNode = NodeOf(loop);
    ASSERT_NE(loopNode, nullptr);
    EXPECT_EQ(NodeOf(inner)->parent(), loopNode);
    EXPECT_TRUE(NodeOf(inner)->text(0).contains(QStringLiteral("b = 2")));
    // The parents of marked nodes are open, the others stay closed.
    EXPECT_TRUE(loopNode->isExpanded());
    EXPECT_TRUE(loopNode->parent()->isExpanded());
    // Red counts as an error and olive as a warning; the green block adds to neither, so three
    // marked blocks give 1 and 1.
    EXPECT_EQ(Form()->ErrWarnCount().ErrorCount, 1);
    EXPECT_EQ(Form()->ErrWarnCount().WarningCount, 1);
    EXPECT_EQ(Form()->lblErrors->text(), QStringLiteral("Errors: 1"));
    EXPECT_EQ(Form()->lblWarnings->text(), QStringLiteral("Warnings: 1"));
    EXPECT_TRUE(Form()->lblErrors->styleSheet().contains(QStringLiteral("red")));
}

TEST_F(ExplorerFormTest, CleanProjectHasGreenCountsAndNoStepping)
{
    Mark(Insert(FMain->Branch, blInstr), clGreen, QStringLiteral("a = 1"));
    ShowExplorer();
    EXPECT_EQ(Form()->lblErrors->text(), QStringLiteral("Errors: 0"));
    EXPECT_TRUE(Form()->lblErrors->styleSheet().contains(QStringLiteral("green")));
    // The items' states are brought up to date by this call, so it has to come before they are
    // read.
    Form()->UpdateMenu();
    EXPECT_FALSE(Form()->miNextError->isEnabled());
    EXPECT_FALSE(Form()->miPrevError->isEnabled());
    EXPECT_TRUE(Form()->miExpand->isEnabled());  // the root has children
    EXPECT_FALSE(Form()->miRemove->isEnabled()); // the root stands for no element
}

TEST_F(ExplorerFormTest, NextAndPreviousErrorStepThroughMarksAndStopAtTheEnds)
{
    // Below the root and the main program the nodes run a (red), loop, b (olive), c (green).
    // Stepping forward from the root therefore stops at a, then at b, and finds nothing more;
    // errors and warnings are both stops, green is not.
    TBlock *a = Insert(FMain->Branch, blInstr);
    auto *loop = dynamic_cast<TGroupBlock *>(Insert(FMain->Branch, blWhile, a));
    TBlock *b = Insert(loop->GetBranch(1), blInstr);
    TBlock *c = Insert(FMain->Branch, blInstr, loop);
    Mark(a, clRed, QStringLiteral("a"));
    Mark(b, clOlive, QStringLiteral("b"));
    Mark(c, clGreen, QStringLiteral("c"));
    ShowExplorer();
    QTreeWidgetItem *root = Tree()->currentItem();

    // Previous from the root finds nothing and keeps the selection.
    EXPECT_FALSE(Form()->SelectNextError(false));
    EXPECT_EQ(Tree()->currentItem(), root);
    EXPECT_TRUE(Form()->SelectNextError(true));
    EXPECT_EQ(Tree()->currentItem(), NodeOf(a));
    // Collapsed parents are searched too and opened for the node found.
    NodeOf(loop)->setExpanded(false);
    EXPECT_TRUE(Form()->SelectNextError(true));
    EXPECT_EQ(Tree()->currentItem(), NodeOf(b));
    EXPECT_TRUE(NodeOf(loop)->isExpanded());
    EXPECT_FALSE(Form()->SelectNextError(true));
    EXPECT_EQ(Tree()->currentItem(), NodeOf(b));
    EXPECT_TRUE(Form()->SelectNextError(false));
    EXPECT_EQ(Tree()->currentItem(), NodeOf(a));

    // Next from the last node does nothing.
    Tree()->setCurrentItem(NodeOf(c));
    EXPECT_FALSE(Form()->SelectNextError(true));
    EXPECT_EQ(Tree()->currentItem(), NodeOf(c));
    // The menu's shortcut steps the same way.
    Form()->UpdateMenu();
    // The selection is on c, which is unmarked, so the step back lands on b, the nearest mark
    // before it.
    Form()->miPrevError->trigger();
    EXPECT_EQ(Tree()->currentItem(), NodeOf(b));
}

TEST_F(ExplorerFormTest, RemovingANodeTakesItsFriendByTheirPlaces)
{
    // The values index the list of blocks made for each case, so their order must match {first,
    // second, loop, inner}.
    enum TWho
    {
        First,
        Second,
        Loop,
        Inner
    };
    // A case removes one node and names another as its friend; the three differ in how the two lie
    // to each other in the tree.
    struct TCase
    {
        const char *Name;
        TWho Removed;
        TWho Friend;
    };
    const TCase cases[] = {
        // A friend elsewhere goes too.
        {"sibling", First, Second},
        // A friend below the node goes with the node's subtree.
        {"friend below", Loop, Inner},
        // A node below its friend takes the friend's whole subtree.
        {"node below", Inner, Loop},
    };
    // Made once, outside the loop over the cases, and never removed: it is the third node whose
    // link to a lost friend must be cleared.
    TBlock *last = Insert(FMain->Branch, blInstr);
    Mark(last, clGreen, QStringLiteral("last"));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TBlock *first = Insert(FMain->Branch, blInstr);
        TBlock *second = Insert(FMain->Branch, blInstr, first);
        auto *loop = dynamic_cast<TGroupBlock *>(Insert(FMain->Branch, blWhile, second));
        TBlock *inner = Insert(loop->GetBranch(1), blInstr);
        const QList<TBlock *> blocks{first, second, loop, inner};
        for (TBlock *block : blocks)
            Mark(block, clGreen, QStringLiteral("x"));
        // Four new blocks were added for this case, so the tree is built again before nodes are
        // counted and linked.
        ShowExplorer();
        const int before = NodeCount();
        TBlock *removed = blocks[c.Removed];
        // The link is set by hand and one way only, from the node being removed to its friend.
        Node(NodeOf(removed))->Friend = NodeOf(blocks[c.Friend]);
        // A third node pointing at a friend that goes is left without one.
        Node(NodeOf(last))->Friend = NodeOf(blocks[c.Friend]);
        Tree()->setCurrentItem(NodeOf(removed));
        Form()->UpdateMenu();
        ASSERT_TRUE(Form()->miRemove->isEnabled());
        Form()->miRemove->trigger();
        // Removing first takes second along. In both nested cases loop and inner go, whichever of
        // them was selected.
        const QList<TBlock *> gone =
            c.Removed == First ? QList<TBlock *>{first, second} : QList<TBlock *>{loop, inner};
        for (TBlock *block : gone)
            EXPECT_EQ(NodeOf(block), nullptr);
        // Two nodes go in each case. Where one lies inside the other, the inner node must not be
        // counted or removed twice.
        EXPECT_EQ(NodeCount(), before - 2);
        // The block is hidden and not destroyed, so its pointer can still be used here.
        EXPECT_TRUE(removed->isHidden());
        EXPECT_EQ(Node(NodeOf(last))->Friend, nullptr);
    }
}

TEST_F(ExplorerFormTest, MemoLinesAreNodesAndRemovingOneKeepsTheOthersOnTheirLines)
{
    auto *multi = InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr);
    ASSERT_NE(multi, nullptr);
    multi->Memo()->SetText(QStringLiteral("a = 1\nb = 2\nc = 3"));
    ShowExplorer();
    TMemoEx *memo = multi->Memo();
    // Offsets count lines from zero, so the third line has offset 2.
    ASSERT_NE(NodeOf(memo, 2), nullptr);
    EXPECT_EQ(NodeOf(memo, 1)->text(0), QStringLiteral("b = 2"));

    Tree()->setCurrentItem(NodeOf(memo, 0));
    Form()->RemoveSelected();
    EXPECT_EQ(memo->Text(), QStringLiteral("b = 2\nc = 3"));
    // The later lines moved up one part: refreshing keeps each node on its line.
    Form()->RefreshTree();
    EXPECT_EQ(NodeOf(memo, 0)->text(0), QStringLiteral("b = 2"));
    EXPECT_EQ(NodeOf(memo, 1)->text(0), QStringLiteral("c = 3"));
    // Two lines are left, with offsets 0 and 1, so no node may keep the old last offset.
    EXPECT_EQ(NodeOf(memo, 2), nullptr);

    // A node whose line changed meanwhile removes nothing.
    memo->SetText(QStringLiteral("z = 9\nc = 3"));
    Tree()->setCurrentItem(NodeOf(memo, 0));
    Form()->RemoveSelected();
    EXPECT_EQ(memo->Text(), QStringLiteral("z = 9\nc = 3"));
}

TEST_F(ExplorerFormTest, CaseBlockShowsItsValuesAndDefaultBranch)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    ASSERT_NE(caseBlock, nullptr);
    caseBlock->Statement()->setText(QStringLiteral("n"));
    TBranch *value = caseBlock->InsertNewBranch(-1);
    ASSERT_NE(value, nullptr);
    // With -1 the new branch goes to the end, so its index is the count less one. That index is
    // also the offset of the value's node.
    const int valueIndex = caseBlock->BranchListCount() - 1;
    TBlock *inValue = Insert(value, blInstr);
    Mark(inValue, clGreen, QStringLiteral("x"));
    value->Statement->setText(QStringLiteral("1"));
    // The value is the one red mark and the block inside it is green, so it must be the value that
    // opens the case node below.
    value->Statement->SetFontColor(clRed);
    ShowExplorer();
    QTreeWidgetItem *caseNode = NodeOf(caseBlock);
    ASSERT_NE(caseNode, nullptr);
    QTreeWidgetItem *valueNode = NodeOf(value->Statement, valueIndex);
    ASSERT_NE(valueNode, nullptr);
    EXPECT_EQ(valueNode->parent(), caseNode);
    // The node's text begins with the value itself, then a colon; only this start is compared.
    EXPECT_TRUE(valueNode->text(0).startsWith(QStringLiteral("1: ")));
    EXPECT_EQ(NodeOf(inValue)->parent(), valueNode);
    // The default branch comes last, under its localized name; an error on a value opens the
    // case node.
    EXPECT_EQ(caseNode->child(caseNode->childCount() - 1)->text(0), QStringLiteral("default"));
    EXPECT_TRUE(caseNode->isExpanded());
    // A value node is removed as its branch.
    const int branches = caseBlock->BranchListCount();
    const int nodes = NodeCount();
    Tree()->setCurrentItem(valueNode);
    Form()->RemoveSelected();
    EXPECT_EQ(caseBlock->BranchListCount(), branches - 1);
    // The value's node goes together with the block inside it: two nodes for one branch.
    EXPECT_EQ(NodeCount(), nodes - 2);
}

TEST_F(ExplorerFormTest, AutoNavigationFocusesTheSelectedElementAndCtrlWheelSteps)
{
    auto [a, b] = TwoBlocks(clGreen, clGreen);
    // click() acts as the user does and emits clicked() besides toggled(), whereas setChecked()
    // emits only toggled().
    Form()->chkAutoNav->click();
    ASSERT_TRUE(Form()->chkAutoNav->isChecked());
    // Setting the current item is enough to navigate; nothing is clicked in the tree.
    Tree()->setCurrentItem(NodeOf(a));
    EXPECT_TRUE(FocusIn(a->Statement()));

    QWidget *viewport = Tree()->viewport();
    const QPoint at = viewport->rect().center();
    // One wheel notch is 120 units, and a negative value turns the wheel towards the user. The
    // event goes to the viewport, where a scroll area takes its wheel events. With Ctrl held it
    // moves the selection by one node, here between two unmarked blocks.
    QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(Tree()->currentItem(), NodeOf(b));
    EXPECT_TRUE(FocusIn(b->Statement()));
    QWheelEvent up(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    EXPECT_EQ(Tree()->currentItem(), NodeOf(a));
}

TEST_F(ExplorerFormTest, JumpingToAnErrorScrollsItsPageToIt)
{
    TBlock *after = nullptr;
    for (int i = 0; i < 40; ++i) {
        // Each block follows the one before it, so after the loop this pointer names the last of
        // forty, at the bottom of the page. That one is then marked red.
        after = Insert(FMain->Branch, blInstr, after);
        Mark(after, clGreen, QStringLiteral("fine"));
    }
    Mark(after, clRed, QStringLiteral("wrong"));
    FPage->Box->SetScrollBars();
    // The page must start at its top; otherwise the last block might be in view already and the
    // jump would prove nothing.
    ASSERT_EQ(FPage->Box->ScrollPos(), QPoint(0, 0));
    ShowExplorer();
    Form()->chkAutoNav->setChecked(true);
    ASSERT_TRUE(Form()->SelectNextError(true));
    EXPECT_EQ(Tree()->currentItem(), NodeOf(after));
    const QRect shown = FPage->Box->GetDisplayRect();
    // The statement's corner is mapped to the canvas, so that its rectangle and the displayed one
    // are compared in the same coordinates.
    const QRect edit(after->Statement()->mapTo(FPage->Box->Canvas(), QPoint(0, 0)),
                     after->Statement()->size());
    EXPECT_TRUE(shown.contains(edit)) << shown.y() << " " << edit.y();
    EXPECT_TRUE(FocusIn(after->Statement()));
}

TEST_F(ExplorerFormTest, WindowStateTravelsWithTheProjectFile)
{
    // Forty blocks make the tree longer than a window 200 high can show, so it can be scrolled.
    for (int i = 0; i < 40; ++i)
        Mark(Insert(FMain->Branch, blInstr), clGreen, QStringLiteral("x"));
    // Floating, the pane keeps a window's bounds.
    ShowExplorer();
    ASSERT_NE(Form()->Dock(), nullptr);
    Form()->Dock()->setFloating(true);
    Form()->SetWindowBounds(QRect(100, 100, 320, 200));
    QApplication::processEvents();
    // Node 12 is scrolled to the top, and the export below must write that same number as
    // tree_top_y.
    Tree()->scrollToItem(Form()->AllNodes().at(12), QAbstractItemView::PositionAtTop);
    QDomDocument document;
    QDomElement project = document.createElement(QStringLiteral("project"));
    Form()->ExportToXML(project);
    EXPECT_EQ(project.attribute(QStringLiteral("tree_win_show")), QStringLiteral("1"));
    EXPECT_EQ(project.attribute(QStringLiteral("tree_win_w")), QStringLiteral("320"));
    EXPECT_EQ(project.attribute(QStringLiteral("tree_top_y")), QStringLiteral("12"));

    // One import with a given tree_top_y and the index of the node that must then be at the top.
    struct TCase
    {
        const char *Name;
        QString TopY;
        int ExpectedTop;
    };
    const TCase cases[] = {
        {"inside", QStringLiteral("7"), 7},
        // Beyond the rebuilt tree: ignored, the tree shows from its top.
        {"beyond", QStringLiteral("5000"), 0},
        {"negative", QStringLiteral("-3"), 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The reset hides the window and empties the tree, so what is seen after the import comes
        // from the import and not from the case before.
        Form()->ResetForm();
        EXPECT_FALSE(Form()->isVisible());
        EXPECT_EQ(Tree()->topLevelItemCount(), 0);
        project.setAttribute(QStringLiteral("tree_top_y"), c.TopY);
        // A width of 330 differs from the 320 set earlier, which shows that the value in the
        // element was applied.
        project.setAttribute(QStringLiteral("tree_win_w"), 330);
        project.setAttribute(QStringLiteral("tree_win_h"), 210);
        Form()->ImportFromXML(project, impAll);
        EXPECT_TRUE(Form()->isVisible());
        EXPECT_EQ(Form()->width(), 330);
        EXPECT_EQ(Form()->TopIndex(), c.ExpectedTop);
    }

    // Hidden, it writes nothing.
    Form()->hide();
    // A fresh element is used, as the earlier one already has the attribute whose absence is
    // checked.
    QDomElement hidden = document.createElement(QStringLiteral("project"));
    Form()->ExportToXML(hidden);
    EXPECT_FALSE(hidden.hasAttribute(QStringLiteral("tree_win_show")));
}

TEST_F(ExplorerFormTest, LanguageWithoutTheExplorerKeepsItHidden)
{
    QDomDocument document;
    QDomElement project = document.createElement(QStringLiteral("project"));
    project.setAttribute(QStringLiteral("tree_win_show"), QStringLiteral("1"));
    TLangDefinition *lang = GInfra->CurrentLang();
    const bool enabled = lang->EnabledExplorer;
    // Switched off only around the import and then given its earlier value back, since the
    // language object does not belong to this test.
    lang->EnabledExplorer = false;
    Form()->ImportFromXML(project, impAll);
    lang->EnabledExplorer = enabled;
    EXPECT_FALSE(Form()->isVisible());
}

TEST_F(ExplorerFormTest, NodesArePaintedInTheColoursOfTheirMarks)
{
    auto [a, b] = TwoBlocks(clRed, clGreen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form()));
    // The picture is taken of the viewport, the same area whose coordinates visualItemRect() uses,
    // so the rectangles below fit it.
    const QImage picture = Tree()->viewport()->grab().toImage();
    // Counts pixels of exactly the given colour. Blended edges of the letters do not match, which
    // is why the checks ask for more than zero and not for a set number.
    const auto countPixels = [&picture](const QRect &ARect, const QColor &AColor) {
        int count = 0;
        for (int y = ARect.top(); y <= ARect.bottom(); ++y) {
            for (int x = ARect.left(); x <= ARect.right(); ++x) {
                if (picture.pixelColor(x, y) == AColor)
                    ++count;
            }
        }
        return count;
    };
    // The cut to the picture's own rectangle keeps the loops from reading pixels outside the image
    // when a row reaches past it.
    const QRect aRect = Tree()->visualItemRect(NodeOf(a)).intersected(picture.rect());
    const QRect bRect = Tree()->visualItemRect(NodeOf(b)).intersected(picture.rect());
    EXPECT_GT(countPixels(aRect, QColor(Qt::red)), 0);
    EXPECT_EQ(countPixels(bRect, QColor(Qt::red)), 0);
    // The green of the mark is 0, 128, 0, which is darker than Qt::green with its 0, 255, 0.
    EXPECT_GT(countPixels(bRect, QColor(0, 128, 0)), 0);
}

} // namespace
