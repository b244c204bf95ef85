/*
 * Checks the context menu of a flowchart page: which items it offers for a given target, and what
 * choosing an item does to the project. Two parameterised suites run from tables, one pairing a
 * menu item with the block type it must insert, the other pairing a way of making a target with
 * item names to find visible, hidden, enabled or disabled. Single tests follow for cut, paste,
 * undo, fonts, folding, branches and comments. The menu is prepared for a target and point before
 * item states are read or items triggered. The copy and undo objects are reached through static
 * functions of TBlock, so the order of steps matters.
 */
#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/DialogService.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/MemoEditor_Form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <functional>
#include <ostream>

namespace {

// One case of the insertion suite: the object name of a menu action and the block type that must
// appear after choosing it.
struct TInsertRow
{
    const char *Item;
    TBlockType Kind;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TInsertRow. Without it a failing case would print the raw bytes of the row instead of the item
// name.
void PrintTo(const TInsertRow &ARow, std::ostream *AStream)
{
    *AStream << ARow.Item;
}

// A row added here becomes a further test without other changes. The action name and the type need
// not resemble each other: miRoutineCall must give blFuncCall.
const TInsertRow InsertRows[] = {
    {"miInstr", blInstr},   {"miMultiInstr", blMultiInstr},
    {"miInput", blInput},   {"miOutput", blOutput},
    {"miIf", blIf},         {"miIfElse", blIfElse},
    {"miCase", blCase},     {"miRoutineCall", blFuncCall},
    {"miReturn", blReturn}, {"miFor", blFor},
    {"miWhile", blWhile},   {"miRepeat", blRepeat},
    {"miText", blText},     {"miFolder", blFolder},
};

class InsertKindTest : public MainFormFixture, public ::testing::WithParamInterface<TInsertRow>
{
};

} // namespace

// Inserts the kind under test behind an existing instruction, so the check covers the position in
// the branch as well as the type.
TEST_P(InsertKindTest, PageMenuInsertsTheKindAtTheArrow)
{
    TMainBlock *main = NewProject();
    TBlock *first = InsertFirst(main, QStringLiteral("miInstr"));
    ASSERT_NE(first, nullptr);
    // Taken after the first insertion, so that the growth checked below can come from the second
    // block alone.
    const int heightBefore = main->height();
    // Below the first block (arrow 0): the new block follows it.
    ChooseAtArrow(first, 0, QString::fromLatin1(GetParam().Item));
    // An assertion rather than an expectation, because the next line reads index 1 and would run
    // past the end if nothing had been inserted.
    ASSERT_EQ(main->Branch->Count(), 2);
    TBlock *inserted = main->Branch->Blocks().at(1);
    EXPECT_EQ(inserted->BType(), GetParam().Kind);
    EXPECT_TRUE(inserted->isVisible());
    EXPECT_GT(main->height(), heightBefore);
    EXPECT_TRUE(TProject::Instance()->IsChanged());
}

// No name generator is given, so cases are numbered by their row: miInstr ends in /0 and miFolder
// in /13. Reordering the table therefore changes which number stands for which item.
INSTANTIATE_TEST_SUITE_P(EveryKind, InsertKindTest, ::testing::ValuesIn(InsertRows));

namespace {

// What the page menu offers for one kind of target.
struct TRuleRow
{
    // Serves as the printed value and as the suffix of the test name, so it must be unique in the
    // table and consist of letters, digits and underscores.
    const char *Name;
    // Makes the target and the canvas point of the opening.
    std::function<QWidget *(MainFormFixture &, TMainBlock *, QPoint &)> Target;
    // The four lists are partial: an item named in none of them is not checked, and an empty list
    // checks nothing. A row should name just the items its rule is about.
    QStringList Visible;
    QStringList Hidden;
    QStringList Enabled;
    QStringList Disabled;
};

// Same role as the printer of TInsertRow. It matters more here, since the row holds a
// std::function and string lists whose bytes tell a reader nothing.
void PrintTo(const TRuleRow &ARow, std::ostream *AStream)
{
    *AStream << ARow.Name;
}

} // namespace

// The lambdas in the rule table are not members of a fixture, so the using declarations republish
// the two helpers they call. The class is declared ahead of the table because the lambdas cast to
// it.
class PageMenuRulesTest : public MainFormFixture, public ::testing::WithParamInterface<TRuleRow>
{
public:
    // Open access for the table's target makers.
    using MainFormFixture::GripPoint;
    using MainFormFixture::InsertFirst;
};

// Runs one row: its maker builds the situation, the menu is prepared for the result, then the four
// lists are compared. Expectations are used in the loops so that one run reports every wrong item
// of the row.
TEST_P(PageMenuRulesTest, ItemsFollowTheTarget)
{
    TMainBlock *main = NewProject();
    QPoint point;
    // The maker may insert blocks, select an arrow or fill the copy store, and it fills in the
    // point. It therefore has to run before the menu is prepared, which reads the target and the
    // point.
    QWidget *target = GetParam().Target(*this, main, point);
    ASSERT_NE(target, nullptr);
    // The menu is prepared but not popped up. That is enough, because visibility and enabling are
    // properties of the QAction itself and do not depend on the menu being on screen.
    FForm->PreparePageMenu(target, point);
    for (const QString &name : GetParam().Visible)
        EXPECT_TRUE(Item(name)->isVisible()) << name.toStdString() << " visible";
    for (const QString &name : GetParam().Hidden)
        EXPECT_FALSE(Item(name)->isVisible()) << name.toStdString() << " hidden";
    for (const QString &name : GetParam().Enabled)
        EXPECT_TRUE(Item(name)->isEnabled()) << name.toStdString() << " enabled";
    for (const QString &name : GetParam().Disabled)
        EXPECT_FALSE(Item(name)->isEnabled()) << name.toStdString() << " disabled";
}

namespace {

// Makes a target hit at its grip. A null AItem stands for the main block itself; otherwise a new
// block of that kind is inserted first and becomes the target.
QWidget *AtGrip(PageMenuRulesTest &AFixture, TMainBlock *AMain, QPoint &APoint, const char *AItem)
{
    TBlock *block = AItem ? AFixture.InsertFirst(AMain, QString::fromLatin1(AItem)) : AMain;
    // Arrow -1 means that no arrow is selected. Clearing it keeps a selection left by the
    // insertion from turning the grip case into an arrow case.
    block->SetRedArrow(-1);
    APoint = AFixture.GripPoint(block);
    return block;
}

// Makes a target with the given arrow selected. The arrow is set directly instead of being derived
// from a mouse position, so the point is a fixed one, the same for every arrow; with AArrow -1 the
// block is hit at neither grip nor arrow.
QWidget *AtArrow(PageMenuRulesTest &AFixture, TMainBlock *AMain, QPoint &APoint, const char *AItem,
                 int AArrow)
{
    TBlock *block = AFixture.InsertFirst(AMain, QString::fromLatin1(AItem));
    block->SetRedArrow(AArrow);
    APoint = QPoint(1, 1);
    return block;
}

using TFixtureRef = MainFormFixture &;

// Lets the table list plain literals. The names are ASCII action names, so the Latin-1 conversion
// loses nothing.
QStringList Names(std::initializer_list<const char *> ANames)
{
    QStringList result;
    for (const char *name : ANames)
        result.append(QString::fromLatin1(name));
    return result;
}

// The columns after the maker are Visible, Hidden, Enabled, Disabled, in that order, and swapping
// two of them still compiles. The static_cast in the makers holds because the test body passes
// itself, a PageMenuRulesTest, as the fixture; a maker called from another fixture would break it.
const TRuleRow RuleRows[] = {
    {"InstructionAtGrip",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) {
         return AtGrip(static_cast<PageMenuRulesTest &>(f), m, p, "miInstr");
     },
     Names({"miRemove", "miFont", "miPrint2", "miCut", "miExport", "miCopy", "miFrame"}),
     Names({"miInsert", "miFoldUnfold", "miForAsc", "miMemo", "miIsHeader", "miPasteText"}),
     {},
     {}},
    {"ReturnAtGripHasNoExport",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) {
         return AtGrip(static_cast<PageMenuRulesTest &>(f), m, p, "miReturn");
     },
     Names({"miRemove", "miCopy"}),
     Names({"miExport"}),
     {},
     {}},
    {"MainBlockAtGripHasNoCopy",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) {
         // The null item picks the main block, so nothing is inserted and the program stays empty.
         return AtGrip(static_cast<PageMenuRulesTest &>(f), m, p, nullptr);
     },
     Names({"miRemove", "miCut", "miFoldUnfold"}),
     Names({"miCopy", "miAddBranch", "miUnfoldAll"}),
     {},
     {}},
    {"CaseAtGripOffersAddBranch",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) {
         // With no arrow selected there is no particular branch to act on: a branch can be added,
         // while removing or inserting one is not offered. The row with arrow 2 covers the
         // opposite case.
         return AtGrip(static_cast<PageMenuRulesTest &>(f), m, p, "miCase");
     },
     Names({"miAddBranch", "miFoldUnfold"}),
     Names({"miRemoveBranch", "miInsertBranch"}),
     {},
     {}},
    {"ForAtGripOffersItsDirection",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) {
         return AtGrip(static_cast<PageMenuRulesTest &>(f), m, p, "miFor");
     },
     Names({"miForAsc", "miForDesc"}),
     {},
     {},
     {}},
    {"BlockAtArrowOffersInsertion",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) {
         // The maker copies nothing, which is why Paste is expected to be disabled although an
         // arrow is selected.
         return AtArrow(static_cast<PageMenuRulesTest &>(f), m, p, "miInstr", 0);
     },
     Names({"miInsert", "miFrame", "miImport"}), Names({"miRemove", "miFont", "miCut", "miMemo"}),
     Names({"miInstrs", "miLoop", "miText", "miFolder", "miReturn", "miComment"}),
     Names({"miPaste"})},
    {"CaseValueArrowOffersBranchCommands",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) {
         return AtArrow(static_cast<PageMenuRulesTest &>(f), m, p, "miCase", 2);
     },
     Names({"miRemoveBranch", "miInsertBranch", "miInsert"}),
     {},
     {},
     {}},
    {"BlockAwayFromGripAndArrow",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) {
         // Insert stays visible here while its block kinds are disabled, and a comment can still
         // be added, since that needs no arrow.
         return AtArrow(static_cast<PageMenuRulesTest &>(f), m, p, "miInstr", -1);
     },
     Names({"miInsert", "miFrame"}), Names({"miRemove", "miMemo"}), Names({"miComment"}),
     Names({"miInstrs", "miLoop", "miText", "miFolder", "miReturn"})},
    {"Comment",
     [](TFixtureRef, TMainBlock *m, QPoint &p) -> QWidget * {
         auto *comment = new TComment(m->Page(), 400, 300, 150, 50);
         comment->show();
         p = QPoint(400, 300);
         return comment;
     },
     Names({"miRemove", "miFont", "miCopy", "miIsHeader"}),
     Names({"miInsert", "miCut", "miFrame", "miPrint2"}),
     {},
     {}},
    {"CopiedCommentIsNotPastedAtAnArrow",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) -> QWidget * {
         // This comment serves as the copy source and is never the target, so it is not shown. The
         // target is an instruction with a selected arrow, which leaves the kind of the copied
         // object as the reason for refusing Paste.
         auto *comment = new TComment(m->Page(), 400, 300, 150, 50);
         TBlock::SetCopyObject(comment);
         return AtArrow(static_cast<PageMenuRulesTest &>(f), m, p, "miInstr", 0);
     },
     {},
     {},
     {},
     Names({"miPaste"})},
    {"CopiedBlockIsPastedAtAnArrow",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) -> QWidget * {
         QWidget *target = AtArrow(static_cast<PageMenuRulesTest &>(f), m, p, "miInstr", 0);
         // The target is its own copy source. Together with the comment row this shows that the
         // same arrow accepts a block and refuses a comment.
         TBlock::SetCopyObject(target);
         return target;
     },
     {},
     {},
     Names({"miPaste"}),
     {}},
    {"CopiedReturnIsNotPastedWhereReturnIsRefused",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) -> QWidget * {
         auto &fixture = static_cast<PageMenuRulesTest &>(f);
         // The return goes in first and the instruction is then inserted above it, so arrow 0 of
         // the instruction lies between the two. Other instructions are still allowed at that
         // place, which shows that the refusal concerns the return kind and not the arrow.
         TBlock *returnBlock = fixture.InsertFirst(m, QStringLiteral("miReturn"));
         TBlock::SetCopyObject(returnBlock);
         // Above the return: no second return may go there.
         return AtArrow(fixture, m, p, "miInstr", 0);
     },
     {},
     {},
     Names({"miInstrs"}),
     Names({"miReturn", "miPaste"})},
    {"CopiedBlockIsNotPastedAwayFromAnArrow",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) -> QWidget * {
         // The copy store is filled as in the accepted case, but the arrow is -1, so Paste has no
         // place to insert into.
         QWidget *target = AtArrow(static_cast<PageMenuRulesTest &>(f), m, p, "miInstr", -1);
         TBlock::SetCopyObject(target);
         return target;
     },
     {},
     {},
     {},
     Names({"miPaste"})},
    {"RemovedFunctionIsPastedOntoAPageOverACopiedBlock",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) -> QWidget * {
         auto &fixture = static_cast<PageMenuRulesTest &>(f);
         // The copy is set after the main block is removed, because removing can empty the copy
         // store. The situation then has both a removed function and a copied block, and Paste
         // must be enabled for the function's sake.
         TBlock *instr = fixture.InsertFirst(m, QStringLiteral("miInstr"));
         m->Remove();
         TBlock::SetCopyObject(instr);
         p = QPoint(600, 400);
         return m->Page()->Box->Canvas();
     },
     Names({"miInsert"}),
     {},
     Names({"miPaste"}),
     {}},
    {"CopiedBlockIsNotPastedOntoAPage",
     [](TFixtureRef f, TMainBlock *m, QPoint &p) -> QWidget * {
         // Counterpart of the row above without a removed function: a block needs an arrow to be
         // pasted at, so on the bare page Paste stays disabled.
         TBlock::SetCopyObject(
             static_cast<PageMenuRulesTest &>(f).InsertFirst(m, QStringLiteral("miInstr")));
         p = QPoint(600, 400);
         return m->Page()->Box->Canvas();
     },
     Names({"miInsert"}),
     {},
     {},
     Names({"miPaste"})},
    {"EmptyPage",
     [](TFixtureRef, TMainBlock *m, QPoint &p) -> QWidget * {
         p = QPoint(600, 400);
         return m->Page()->Box->Canvas();
     },
     Names({"miInsert", "miComment", "miImport", "miNewFunction"}),
     Names({"miRemove", "miFont", "miFrame", "miCopy", "miNewFlowchart"}),
     {},
     Names({"miPaste"})},
};

} // namespace

// Names each case after its row, for example
// Targets/PageMenuRulesTest.ItemsFollowTheTarget/EmptyPage, so a single rule can be picked with a
// test filter and keeps its name when rows move.
INSTANTIATE_TEST_SUITE_P(Targets, PageMenuRulesTest, ::testing::ValuesIn(RuleRows),
                         [](const ::testing::TestParamInfo<TRuleRow> &AInfo) {
                             return std::string(AInfo.param.Name);
                         });

using PageMenuTest = MainFormFixture;

// Cut puts the same block into both stores, but they are used differently: Paste makes a new block
// from it, and undo brings back the block itself. The main branch goes from 2 blocks to 1 and back
// to 2, while the loop's body gains the copy.
TEST_F(PageMenuTest, CutThenPasteInsertsAVisibleCopyAndUndoRemoveStillWorks)
{
    TMainBlock *main = NewProject();
    TBlock *loop = InsertFirst(main, QStringLiteral("miWhile"));
    TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
    ASSERT_EQ(main->Branch->Count(), 2);
    ChooseAtGrip(instr, QStringLiteral("miCut"));
    EXPECT_EQ(main->Branch->Count(), 1);
    EXPECT_EQ(TBlock::CopyObject(), instr);
    EXPECT_EQ(TBlock::UndoObject(), instr);
    // Paste into the loop's body.
    loop->SetRedArrow(1);
    // Prepared by hand instead of through ChooseAtArrow, so that the enabled state of Paste can be
    // read before it is triggered.
    FForm->PreparePageMenu(loop, QPoint(1, 1));
    EXPECT_TRUE(Item(QStringLiteral("miPaste"))->isEnabled());
    Trigger(QStringLiteral("miPaste"));
    auto *group = qobject_cast<TGroupBlock *>(loop);
    ASSERT_EQ(group->Branch->Count(), 1);
    TBlock *copy = group->Branch->First();
    EXPECT_NE(copy, instr);
    EXPECT_EQ(copy->BType(), blInstr);
    EXPECT_TRUE(copy->isVisible());
    // The cut block itself can still come back.
    Trigger(QStringLiteral("miUndoRemove"));
    EXPECT_EQ(main->Branch->Count(), 2);
    EXPECT_TRUE(instr->isVisible());
    // Once the block is back, the undo store has to be empty, or a second undo could insert a
    // block that is already in the flowchart.
    EXPECT_EQ(TBlock::UndoObject(), nullptr);
    EXPECT_FALSE(Item(QStringLiteral("miUndoRemove"))->isEnabled());
}

// A block moved by Cut and Paste or by a drag brings its comment along and leaves none behind.
TEST_F(PageMenuTest, AMovedBlockTakesItsCommentOnce)
{
    // Both ways of moving are wrapped in the same signature, so they go through identical setup
    // and checks in the loop below.
    const std::function<void(TBlock *, TBlock *)> moves[] = {
        [this](TBlock *ABlock, TBlock *ALoop) {
            ChooseAtGrip(ABlock, QStringLiteral("miCut"));
            ChooseAtArrow(ALoop, 1, QStringLiteral("miPaste"));
        },
        [](TBlock *ABlock, TBlock *ALoop) {
            ALoop->SetRedArrow(1);
            ALoop->DropBlock(ABlock, false);
        },
    };
    for (const auto &move : moves) {
        TMainBlock *main = NewProject();
        auto *loop = qobject_cast<TGroupBlock *>(InsertFirst(main, QStringLiteral("miWhile")));
        TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
        // Placed at an offset of (5, 3) from the block's corner. The comment is given no link to
        // the block here, so the assertion on GetComments confirms the setup before the move is
        // tried.
        auto *note =
            new TComment(ActivePage(), instr->PagePos().x() + 5, instr->PagePos().y() + 3, 40, 25);
        note->SetText(QStringLiteral("note"));
        note->show();
        ASSERT_EQ(instr->GetComments().size(), 1);
        move(instr, loop);
        ASSERT_EQ(loop->Branch->Count(), 1);
        TBlock *moved = loop->Branch->First();
        QList<TComment *> shown;
        // Hidden comments are skipped, because after a Cut the original block is still held for
        // undo and may keep its own comment out of sight.
        for (TComment *comment : TProject::Instance()->GetComponents<TComment>()) {
            if (comment->isVisible())
                shown << comment;
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->Text(), QStringLiteral("note"));
        // The offset must survive the move: if the block lands at (200, 100), the comment has to
        // be at (205, 103).
        EXPECT_EQ(shown[0]->pos(), moved->PagePos() + QPoint(5, 3));
        // Both stores are emptied and the project closed, so the second round does not start with
        // blocks left over from the first.
        TBlock::FreeUndoObject();
        TBlock::SetCopyObject(nullptr);
        TProject::Close();
    }
}

TEST_F(PageMenuTest, CopyKeepsTheBlockAndPasteAddsASecond)
{
    TMainBlock *main = NewProject();
    TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
    ChooseAtGrip(instr, QStringLiteral("miCopy"));
    EXPECT_EQ(TBlock::CopyObject(), instr);
    ChooseAtArrow(instr, 0, QStringLiteral("miPaste"));
    EXPECT_EQ(main->Branch->Count(), 2);
    // A block freed meanwhile is no longer pasted.
    ChooseAtGrip(main->Branch->Blocks().at(1), QStringLiteral("miCopy"));
    // The copied block is removed and then freed through the undo store, so a stale pointer in the
    // copy store would now be dangling. Choosing Paste must then do nothing: 2 blocks less the
    // removed one leaves 1.
    ChooseAtGrip(main->Branch->Blocks().at(1), QStringLiteral("miRemove"));
    TBlock::FreeUndoObject();
    ChooseAtArrow(instr, 0, QStringLiteral("miPaste"));
    EXPECT_EQ(main->Branch->Count(), 1);
}

// Here Remove differs from Cut: the block moves to the undo store but leaves the copy store,
// whereas after Cut both stores hold it.
TEST_F(PageMenuTest, RemovingTheCopiedBlockEmptiesTheCopyStore)
{
    TMainBlock *main = NewProject();
    TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
    ChooseAtGrip(instr, QStringLiteral("miCopy"));
    ChooseAtGrip(instr, QStringLiteral("miRemove"));
    EXPECT_EQ(TBlock::CopyObject(), nullptr);
    EXPECT_EQ(TBlock::UndoObject(), instr);
}

// Unlike an ordinary block, which is pasted as a copy, a cut main block comes back as the same
// object. That is why the test compares pointers and expects the undo store to be empty
// afterwards.
TEST_F(PageMenuTest, ARemovedMainProgramIsPastedBackAtThePoint)
{
    TMainBlock *main = NewProject();
    ChooseAtGrip(main, QStringLiteral("miCut"));
    EXPECT_FALSE(main->isVisible());
    FForm->PreparePageMenu(ActivePage()->Box->Canvas(), QPoint(300, 250));
    EXPECT_TRUE(Item(QStringLiteral("miPaste"))->isEnabled());
    Trigger(QStringLiteral("miPaste"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->pos(), QPoint(300, 250));
    EXPECT_EQ(TProject::Instance()->GetMainBlock(), main);
    EXPECT_EQ(TBlock::UndoObject(), nullptr);
}

// The changes are made on the loop, and the instruction in its body is checked for bold and size
// to show that they reach children.
TEST_F(PageMenuTest, FontStyleTogglesAndSizeReachChildBlocks)
{
    TMainBlock *main = NewProject();
    TBlock *loop = InsertFirst(main, QStringLiteral("miWhile"));
    auto *group = qobject_cast<TGroupBlock *>(loop);
    ChooseAtArrow(loop, 1, QStringLiteral("miInstr"));
    TBlock *inner = group->Branch->First();
    ASSERT_NE(inner, nullptr);
    ChooseAtGrip(loop, QStringLiteral("miStyleBold"));
    EXPECT_TRUE(loop->GetFont().bold());
    EXPECT_TRUE(inner->GetFont().bold());
    // The menu is prepared again before the check marks are read, since they have to reflect the
    // font of the current target.
    FForm->PreparePageMenu(loop, GripPoint(loop));
    EXPECT_TRUE(Item(QStringLiteral("miStyleBold"))->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("miStyleNormal"))->isChecked());
    // Bold is on at this point, so italic joins it and the second bold switches bold off alone.
    // Normal then clears the remaining italic.
    ChooseAtGrip(loop, QStringLiteral("miStyleItalic"));
    ChooseAtGrip(loop, QStringLiteral("miStyleBold"));
    EXPECT_FALSE(loop->GetFont().bold());
    EXPECT_TRUE(loop->GetFont().italic());
    ChooseAtGrip(loop, QStringLiteral("miStyleNormal"));
    EXPECT_FALSE(loop->GetFont().italic());
    ChooseAtGrip(loop, QStringLiteral("miFontSize11"));
    EXPECT_EQ(loop->GetFont().pointSize(), 11);
    EXPECT_EQ(inner->GetFont().pointSize(), 11);
    FForm->PreparePageMenu(loop, GripPoint(loop));
    EXPECT_TRUE(Item(QStringLiteral("miFontSize11"))->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("miFontSize8"))->isChecked());
}

// Folds the inner loop through its own menu and unfolds it through the outer one, so Unfold all
// has to reach nested blocks.
TEST_F(PageMenuTest, FoldUnfoldAndUnfoldAll)
{
    TMainBlock *main = NewProject();
    TBlock *outer = InsertFirst(main, QStringLiteral("miWhile"));
    ChooseAtArrow(outer, 1, QStringLiteral("miRepeat"));
    auto *outerGroup = qobject_cast<TGroupBlock *>(outer);
    auto *innerGroup = qobject_cast<TGroupBlock *>(outerGroup->Branch->First());
    ASSERT_NE(innerGroup, nullptr);
    ChooseAtGrip(innerGroup, QStringLiteral("miFoldUnfold"));
    EXPECT_FALSE(innerGroup->Expanded());
    FForm->PreparePageMenu(innerGroup, GripPoint(innerGroup));
    EXPECT_EQ(Item(QStringLiteral("miFoldUnfold"))->text(), QStringLiteral("Unfold"));
    // The inner block was inserted at an arrow of this one. Clearing the selection makes sure the
    // menu is prepared for the grip.
    outerGroup->SetRedArrow(-1);
    FForm->PreparePageMenu(outerGroup, GripPoint(outerGroup));
    EXPECT_TRUE(Item(QStringLiteral("miUnfoldAll"))->isVisible());
    Trigger(QStringLiteral("miUnfoldAll"));
    EXPECT_TRUE(innerGroup->Expanded());
}

// Tracks the list size relative to its start: count + 1 after adding, count + 2 after inserting,
// unchanged when the question is answered No, and count + 1 after Yes.
TEST_F(PageMenuTest, CaseBranchesAreAddedInsertedAndRemovedOnlyWhenConfirmed)
{
    TMainBlock *main = NewProject();
    auto *caseBlock = qobject_cast<TCaseBlock *>(InsertFirst(main, QStringLiteral("miCase")));
    ASSERT_NE(caseBlock, nullptr);
    const int count = caseBlock->BranchListCount();
    ChooseAtGrip(caseBlock, QStringLiteral("miAddBranch"));
    EXPECT_EQ(caseBlock->BranchListCount(), count + 1);
    ChooseAtArrow(caseBlock, 2, QStringLiteral("miInsertBranch"));
    EXPECT_EQ(caseBlock->BranchListCount(), count + 2);
    // The answer has to be queued before the item is chosen, because the question is asked while
    // the command runs.
    Dialogs().MessageAnswers = {TMsgResult::No};
    ChooseAtArrow(caseBlock, 2, QStringLiteral("miRemoveBranch"));
    EXPECT_EQ(caseBlock->BranchListCount(), count + 2);
    Dialogs().MessageAnswers = {TMsgResult::Yes};
    ChooseAtArrow(caseBlock, 2, QStringLiteral("miRemoveBranch"));
    EXPECT_EQ(caseBlock->BranchListCount(), count + 1);
}

// Descending and ascending exclude each other, so both check marks are read after one choice.
TEST_F(PageMenuTest, ForDirectionAndFrame)
{
    TMainBlock *main = NewProject();
    auto *forBlock = qobject_cast<TForDoBlock *>(InsertFirst(main, QStringLiteral("miFor")));
    ASSERT_NE(forBlock, nullptr);
    ChooseAtGrip(forBlock, QStringLiteral("miForDesc"));
    EXPECT_TRUE(forBlock->DescOrder());
    FForm->PreparePageMenu(forBlock, GripPoint(forBlock));
    EXPECT_TRUE(Item(QStringLiteral("miForDesc"))->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("miForAsc"))->isChecked());
    ChooseAtGrip(forBlock, QStringLiteral("miForAsc"));
    EXPECT_FALSE(forBlock->DescOrder());
    ChooseAtGrip(forBlock, QStringLiteral("miFrame"));
    EXPECT_TRUE(forBlock->Frame());
}

TEST_F(PageMenuTest, CommentsAreInsertedCopiedPastedAndRemoved)
{
    NewProject();
    QWidget *canvas = ActivePage()->Box->Canvas();
    FForm->PreparePageMenu(canvas, QPoint(500, 300));
    Trigger(QStringLiteral("miComment"));
    QList<TComment *> comments = TProject::Instance()->GetComponents<TComment>();
    ASSERT_EQ(comments.size(), 1);
    TComment *comment = comments.first();
    // The new comment takes its corner from the point the menu was prepared for, with a size of
    // 150 by 50.
    EXPECT_EQ(comment->geometry(), QRect(500, 300, 150, 50));
    comment->SetText(QStringLiteral("note"));
    FForm->PreparePageMenu(comment, QPoint(510, 310));
    Trigger(QStringLiteral("miCopy"));
    EXPECT_EQ(TBlock::CopyObject(), comment);
    FForm->PreparePageMenu(canvas, QPoint(100, 400));
    Trigger(QStringLiteral("miPaste"));
    comments = TProject::Instance()->GetComponents<TComment>();
    ASSERT_EQ(comments.size(), 2);
    // Relies on the newest comment standing last in the list.
    EXPECT_EQ(comments.last()->pos(), QPoint(100, 400));
    EXPECT_EQ(comments.last()->Text(), QStringLiteral("note"));

    // Remove with a selection deletes only the selected text.
    QTextCursor cursor = comment->Memo()->textCursor();
    // Selects positions 0 to 2 of "note", that is "no", so removing the selection leaves "te" and
    // the comment itself survives.
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    comment->Memo()->setTextCursor(cursor);
    FForm->PreparePageMenu(comment, QPoint(510, 310));
    EXPECT_TRUE(Item(QStringLiteral("miCut"))->isVisible());
    Trigger(QStringLiteral("miRemove"));
    EXPECT_EQ(comment->Text(), QStringLiteral("te"));
    FForm->PreparePageMenu(comment, QPoint(510, 310));
    Trigger(QStringLiteral("miIsHeader"));
    EXPECT_TRUE(comment->IsHeader());
    FForm->PreparePageMenu(comment, QPoint(510, 310));
    // No selection remains now, so the same item removes the whole comment and the count drops
    // from 2 to 1.
    Trigger(QStringLiteral("miRemove"));
    EXPECT_EQ(TProject::Instance()->GetComponents<TComment>().size(), 1);
}

// Opens the editor twice on one comment: the first round is cancelled and must leave the text
// alone, the second is accepted and must store both the text and the window size.
TEST_F(PageMenuTest, MemoEditorWritesBackOnOkOnly)
{
    NewProject();
    auto *comment = new TComment(ActivePage(), 300, 300, 150, 50);
    comment->show();
    comment->SetText(QStringLiteral("before"));
    FForm->PreparePageMenu(comment, QPoint(310, 310));
    EXPECT_TRUE(Item(QStringLiteral("miMemo"))->isVisible());
    Trigger(QStringLiteral("miMemoEdit"));
    TMemoEditorForm *editor = GetMemoEditorForm();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->size(), QSize(comment->Options().EditFormWidth, comment->Options().EditFormHeight));
    EXPECT_EQ(editor->memEditor->toPlainText(), QStringLiteral("before"));
    editor->memEditor->setPlainText(QStringLiteral("changed"));
    editor->Cancel();
    EXPECT_EQ(comment->Text(), QStringLiteral("before"));
    // Triggered without preparing the menu again, so the command still works on the comment the
    // menu was last prepared for.
    Trigger(QStringLiteral("miMemoEdit"));
    editor->memEditor->setPlainText(QStringLiteral("after"));
    // Resized before accepting, because the size is expected in the comment's options afterwards
    // and would be used for the next opening.
    editor->resize(400, 250);
    editor->Accept();
    EXPECT_EQ(comment->Text(), QStringLiteral("after"));
    EXPECT_EQ(comment->Options().EditFormWidth, 400);
    EXPECT_EQ(comment->Options().EditFormHeight, 250);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(PageMenuTest, MemoOptionsFlip)
{
    NewProject();
    auto *comment = new TComment(ActivePage(), 300, 300, 150, 50);
    comment->show();
    FForm->PreparePageMenu(comment, QPoint(310, 310));
    EXPECT_TRUE(Item(QStringLiteral("miMemoWordWrap"))->isChecked());
    // Horizontal scrolling and word wrap exclude each other: wrap starts switched on, and choosing
    // the scroll bar must switch it off.
    Trigger(QStringLiteral("miMemoHScroll"));
    EXPECT_TRUE(comment->Options().HasHScroll);
    EXPECT_FALSE(comment->Options().WordWrap);
    Trigger(QStringLiteral("miMemoAlignRight"));
    // Tested as a bit, since an alignment value can carry a vertical flag beside the horizontal
    // one.
    EXPECT_TRUE(comment->Options().Alignment & Qt::AlignRight);
}

TEST_F(PageMenuTest, NewFlowchartAndAddMainProgram)
{
    NewProject();
    // Compared as a difference, so the test does not depend on how many functions a new project
    // starts with.
    const int before = TProject::Instance()->GetUserFunctions().size();
    FForm->PreparePageMenu(ActivePage()->Box->Canvas(), QPoint(50, 300));
    Trigger(QStringLiteral("miNewFlowchart"));
    ASSERT_EQ(TProject::Instance()->GetUserFunctions().size(), before + 1);
    EXPECT_EQ(TProject::Instance()->GetUserFunctions().last()->Body()->pos(), QPoint(50, 300));
}

// Goes through a real mouse event instead of PreparePageMenu, so it covers the path from the
// canvas to the form: target, point and the opening of the menu.
TEST_F(PageMenuTest, RightReleaseOnTheEmptyPageOpensThePageMenu)
{
    NewProject();
    QWidget *canvas = ActivePage()->Box->Canvas();
    // In a release event the button is the one let go, while the set of buttons still held is
    // empty. The global position is computed from the same canvas point so that both agree.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(700, 500),
                        QPointF(canvas->mapToGlobal(QPoint(700, 500))), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &release);
    EXPECT_EQ(FForm->PageMenuTarget(), canvas);
    EXPECT_EQ(FForm->PageMenuPoint(), QPoint(700, 500));
    EXPECT_TRUE(FForm->PageMenu()->isVisible());
    // The popup would otherwise stay open after the test. Reaching this line also shows that
    // opening the menu does not block the event handler.
    FForm->PageMenu()->close();
}
