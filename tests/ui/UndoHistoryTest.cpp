// The undo history on the real main window: every kind of edit is one step that gives the saved
// project back byte for byte, both ways.
#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Case_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "ui/DataTypes_Form.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "services/DialogService.h"
#include "editor/Editor_Form.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/UndoHistory.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <random>

namespace {

// Asked for anew on every use instead of being kept, because undo and redo can make blocks again
// and leave older pointers dangling. Null when no project is open.
TMainBlock *Main()
{
    return TProject::Instance() ? TProject::Instance()->GetMainBlock() : nullptr;
}

// The block at APosition of the main flowchart's branch.
TBlock *Top(int APosition)
{
    // Position 0 is the topmost block. A position past the end gives null, as does a missing
    // project.
    return Main() ? Main()->Branch->Blocks().value(APosition, nullptr) : nullptr;
}

// Needs an open project, which it uses unchecked; gives null when the project has no comment.
TComment *FirstComment()
{
    const QList<TComment *> comments = TProject::Instance()->GetComponents<TComment>();
    return comments.isEmpty() ? nullptr : comments.first();
}

// Where two saved files part: a stretch of each around the first byte that differs.
std::string Difference(const QByteArray &A, const QByteArray &B)
{
    // Ends at the first differing byte, or at the end of the shorter file when one is the
    // beginning of the other.
    qsizetype at = 0;
    while (at < A.size() && at < B.size() && A[at] == B[at])
        ++at;
    // Keeps 80 bytes of lead-in, held at the start of the file: a difference at byte 200 shows
    // bytes 120 to 359, one at byte 30 shows bytes 0 to 239.
    const qsizetype from = qMax<qsizetype>(0, at - 80);
    return ("\n  got:      " + A.mid(from, 240).replace('\n', ' ') +
            "\n  expected: " + B.mid(from, 240).replace('\n', ' '))
        .toStdString();
}

// Every block in the unfolded groups of AGroup is shown: a block made again by a step is not
// left hidden.
bool AllBlocksShown(const TGroupBlock *AGroup)
{
    // The blocks of a folded group are hidden rightly, so the search does not go into it.
    if (!AGroup->Expanded())
        return true;
    for (const TBranch *branch : AGroup->Branches()) {
        for (const TBlock *block : branch->Blocks()) {
            // isHidden() tells of the block's own state. isVisible() would also fail for a block
            // whose page or window is not on screen.
            if (block->isHidden())
                return false;
            if (const auto *group = qobject_cast<const TGroupBlock *>(block);
                group && !AllBlocksShown(group))
                return false;
        }
    }
    return true;
}

// A drag with the left button on AWidget from AFrom by AOffset.
void Drag(QWidget *AWidget, const QPoint &AFrom, const QPoint &AOffset)
{
    // Both points are in AWidget's own coordinates: a press at (10, 10) with an offset of (40, 30)
    // is released at (50, 40).
    QTest::mousePress(AWidget, Qt::LeftButton, {}, AFrom);
    const QPoint to = AFrom + AOffset;
    // Built by hand to look like a real drag: no button caused the event, but the left one is held
    // while it happens.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(AWidget->mapToGlobal(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &move);
    QTest::mouseRelease(AWidget, Qt::LeftButton, {}, to);
}

// The press with which a user reaches for a window before choosing one of its commands.
void ReachFor(QWidget *AWindow)
{
    QTest::mouseClick(AWindow, Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

// The tests share one pattern: make an edit with a helper, call Settle() so that it becomes a
// step, take the file with Saved(), then undo or redo and compare the bytes. Blocks are looked up
// again through Main() and Top() after a step, as the old ones may be gone.
class UndoHistoryTest : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        FForm->activateWindow();
        // Typing depends on keyboard focus, which a widget gets only in an active window, so the
        // tests wait for that before sending keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm));
        ASSERT_NE(NewProject(), nullptr);
        // The steps are compared as files of the flowchart alone: a code pane in view would
        // save its own text, generated at its own moments. The tests of the code editor
        // following the history bring it back.
        if (auto *pane = qobject_cast<QDockWidget *>(GetEditorForm()->parentWidget()))
            pane->close();
        QApplication::processEvents();
    }

    // Read for counts and the index, and used for jumps with setIndex(). Single steps go through
    // UndoHistory() or the menu.
    QUndoStack *Stack() const { return FForm->UndoHistory()->Stack(); }
    // What is pending becomes a step, as it would once the user goes on.
    void Settle() const
    {
        // Events come first, so that changes still waiting in the queue are part of what Commit()
        // turns into a step.
        QApplication::processEvents();
        FForm->UndoHistory()->Commit();
    }
    // The project file as Save writes it.
    // Each in its own folder under one file name: the project takes its name from the file,
    // and the main program's label shows it.
    QByteArray Saved(const QString &AName) const
    {
        // AName is a folder even when it ends in ".xml": "before.xml" gives
        // "before.xml/project.xml". Using a name twice overwrites the earlier file.
        QDir().mkpath(TempPath(AName));
        const QString path = TempPath(AName + QStringLiteral("/project.xml"));
        // EXPECT and not ASSERT, because the function returns a value and a fatal assertion needs
        // a void one.
        EXPECT_EQ(TProject::Instance()->ExportToXMLFile(path), errNone);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The page menu opened on the page's free area.
    void ChooseOnPage(const QString &AItem, const QPoint &APoint = QPoint(500, 300))
    {
        // The menu is prepared for the thing under the pointer, and Trigger() then acts on that.
        // The two calls must stay in this order.
        FForm->PreparePageMenu(ActivePage()->Box->Canvas(), APoint);
        Trigger(AItem);
    }
    void ChooseOnComment(const QString &AItem)
    {
        // Acts on the first comment of the project, so one has to exist.
        FForm->PreparePageMenu(FirstComment(), QPoint(3, 3));
        Trigger(AItem);
    }
    void ChooseOnTab(int AIndex, const QString &AItem)
    {
        // AIndex counts the tabs from the left, beginning at 0.
        FForm->PrepareTabMenu(qobject_cast<TBlockTabSheet *>(FForm->PageControl()->widget(AIndex)));
        Trigger(AItem);
    }
    // Typing into a statement the way a user does: a click on it, the keys, a click on the page.
    void TypeInto(TStatement *AStatement, const QString &AText)
    {
        auto *block = qobject_cast<TBlock *>(AStatement->parentWidget());
        // The click goes to the block and not to the statement, so the statement's position is
        // added: 5 pixels in from its left edge, at half its height.
        QTest::mouseClick(block, Qt::LeftButton, {},
                          AStatement->pos() + QPoint(5, AStatement->height() / 2));
        QLineEdit *edit = AStatement->Edit();
        // No editor means that the click missed. The assertion leaves this helper alone; the
        // calling test goes on.
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, AText);
        // Clicking elsewhere ends the burst of typing, so the text is finished as one edit.
        ClickPage();
    }
    void ClickPage()
    {
        QWidget *canvas = ActivePage()->Box->Canvas();
        // Measured from the right edge of the canvas, so that the point stays on it whatever the
        // size of the page.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() - 20, 20));
        QApplication::processEvents();
    }
    // A small flowchart: an if block with an instruction in it, a case block and, unless
    // left out, a comment.
    void BuildFixture(bool AWithComment = true)
    {
        // The step cases count on the layout made here: Top(0) is the if block and Top(1) the case
        // block. Changing the order changes what nearly every case acts on.
        TBlock *ifBlock = InsertFirst(Main(), QStringLiteral("miIf"));
        ASSERT_NE(ifBlock, nullptr);
        // Arrow 1 leads into the first branch of a group block, while arrow 0 inserts below the
        // block itself. The instruction therefore lands inside the if block and the case block
        // after it.
        ChooseAtArrow(ifBlock, 1, QStringLiteral("miInstr"));
        ChooseAtArrow(Top(0), 0, QStringLiteral("miCase"));
        if (AWithComment)
            ChooseOnPage(QStringLiteral("miComment"), QPoint(20, 300));
        // Closes the building steps, so that nothing of them runs together with the edit under
        // test.
        Settle();
    }
};

// Declared ahead because the two types need each other: a case takes the test in its functions,
// and the test takes a case as its parameter.
class UndoStepTest;

// One kind of step: what comes before it (not part of the step), then the edit itself.
struct TStepCase
{
    const char *Name;
    // May be null, which makes an empty function that CheckStep() passes over.
    std::function<void(UndoStepTest &)> Prepare;
    // Must change the saved file and come out as exactly one step once it is settled; CheckStep()
    // fails otherwise.
    std::function<void(UndoStepTest &)> Edit;
    // The edit acts on the fixture's comment.
    bool NeedsComment = false;
};

void PrintTo(const TStepCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

// The lambdas in StepCases are not members, so the protected helpers they call are made public
// here, by using declarations or by the short forwarding methods.
class UndoStepTest : public UndoHistoryTest, public ::testing::WithParamInterface<TStepCase>
{
public:
    using UndoHistoryTest::BuildFixture;
    using UndoHistoryTest::ChooseOnComment;
    using UndoHistoryTest::ChooseOnPage;
    using UndoHistoryTest::ChooseOnTab;
    using UndoHistoryTest::ClickPage;
    using UndoHistoryTest::Dialogs;
    using UndoHistoryTest::TypeInto;
    // ATarget is the block and AArrow the insertion arrow on it: 0 below the block, 1 and up into
    // its branches.
    void AtArrow(TBlock *ATarget, int AArrow, const QString &AItem)
    {
        ChooseAtArrow(ATarget, AArrow, AItem);
    }
    void AtGrip(TBlock *ATarget, const QString &AItem) { ChooseAtGrip(ATarget, AItem); }
    void Run(const QString &AItem) { Trigger(AItem); }

    // The step's edit on the fixture: undo gives the file before, redo the file after.
    void CheckStep(bool AWithComment);
};

TEST_P(UndoStepTest, UndoGivesTheFileBeforeAndRedoTheFileAfter)
{
    CheckStep(true);
}

// Without a comment on the page, the edits of blocks keep and rebuild those blocks alone.
TEST_P(UndoStepTest, OnAPageWithoutCommentsUndoGivesTheFileBeforeAndRedoTheFileAfter)
{
    // Such a case would have no comment to act on, as BuildFixture() leaves it out in this run.
    if (GetParam().NeedsComment)
        GTEST_SKIP() << "the edit acts on a comment";
    CheckStep(false);
}

void UndoStepTest::CheckStep(bool AWithComment)
{
    // Saved once first: the project takes its name (and the main program's label) then.
    Saved(QStringLiteral("start"));
    BuildFixture(AWithComment);
    if (GetParam().Prepare)
        GetParam().Prepare(*this);
    // Turns what Prepare did into steps of its own. Otherwise the edit could merge with it, and
    // undo would go back further than "before".
    Settle();
    const QByteArray before = Saved(QStringLiteral("before.xml"));
    // Taken after the settling, so the count holds the fixture and the preparation but nothing of
    // the edit.
    const int steps = Stack()->count();
    GetParam().Edit(*this);
    Settle();
    const QByteArray after = Saved(QStringLiteral("after.xml"));
    // Without this an edit that does nothing would pass, since undoing nothing also gives the
    // earlier file back.
    ASSERT_NE(before, after) << "the edit changed nothing";
    // Two steps would make the user undo twice for one action; no step would make undo take back
    // something older.
    EXPECT_EQ(Stack()->count(), steps + 1) << "the edit is not exactly one step";

    FForm->UndoHistory()->Undo();
    const QByteArray undone = Saved(QStringLiteral("undone.xml"));
    // Compared as a boolean with Difference() added, as EXPECT_EQ would print both files whole.
    EXPECT_TRUE(undone == before) << Difference(undone, before);
    // Looked at apart from the file: blocks can be right in the saved bytes and still not be on
    // the screen.
    EXPECT_TRUE(AllBlocksShown(Main()));
    // Starts from the state that the undo rebuilt, so it also shows whether that state can be
    // worked on further.
    FForm->UndoHistory()->Redo();
    const QByteArray redone = Saved(QStringLiteral("redone.xml"));
    EXPECT_TRUE(redone == after) << Difference(redone, after);
    EXPECT_TRUE(AllBlocksShown(Main()));
}

// Each entry gives the name, the preparation or nullptr, the edit, and true if it needs the
// comment. Positions follow BuildFixture(), with Top(0) the if block and Top(1) the case block;
// something inserted at arrow 0 of Top(1) becomes Top(2).
const TStepCase StepCases[] = {
    {"InsertInstruction", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miInstr")); }},
    {"InsertMultipleInstructions", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miMultiInstr")); }},
    {"InsertInput", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(1), 0, QStringLiteral("miInput")); }},
    {"InsertOutput", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(1), 0, QStringLiteral("miOutput")); }},
    {"InsertIfElse", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miIfElse")); }},
    {"InsertFunctionCall", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miRoutineCall")); }},
    {"InsertReturn", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(1), 0, QStringLiteral("miReturn")); }},
    {"InsertFor", nullptr, [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miFor")); }},
    {"InsertWhile", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miWhile")); }},
    {"InsertRepeat", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miRepeat")); }},
    {"InsertText", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miText")); }},
    {"InsertFolder", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 0, QStringLiteral("miFolder")); }},
    {"InsertIntoABranch", nullptr,
     [](UndoStepTest &T) { T.AtArrow(Top(0), 1, QStringLiteral("miWhile")); }},
    {"RemoveBlock", nullptr, [](UndoStepTest &T) { T.AtGrip(Top(0), QStringLiteral("miRemove")); }},
    {"DeleteKeyOnASelectedBlock", nullptr,
     [](UndoStepTest &) {
         TBlock *block = Top(1);
         // A move with no button held, just below the block's IPoint, stands for the mouse resting
         // over it, which is what selects a block.
         QMouseEvent over(QEvent::MouseMove, QPointF(block->IPoint + QPoint(0, 3)),
                          QPointF(block->mapToGlobal(block->IPoint + QPoint(0, 3))), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(block, &over);
         // Makes sure that the hover selected this block, since the Delete key goes to the form
         // and acts on the selection.
         ASSERT_EQ(TProject::Instance()->FindSelectedBlock(), block);
         GetMainForm()->KeyDown(Qt::Key_Delete, Qt::NoModifier);
     }},
    {"CutBlock", nullptr, [](UndoStepTest &T) { T.AtGrip(Top(1), QStringLiteral("miCut")); }},
    {"PasteBlock", [](UndoStepTest &T) { T.AtGrip(Top(0), QStringLiteral("miCopy")); },
     [](UndoStepTest &T) { T.AtArrow(Top(1), 0, QStringLiteral("miPaste")); }},
    {"UndoRemove", [](UndoStepTest &T) { T.AtGrip(Top(1), QStringLiteral("miRemove")); },
     [](UndoStepTest &T) { T.Run(QStringLiteral("miUndoRemove")); }},
    {"Fold", nullptr, [](UndoStepTest &T) { T.AtGrip(Top(0), QStringLiteral("miFoldUnfold")); }},
    {"Unfold", [](UndoStepTest &T) { T.AtGrip(Top(0), QStringLiteral("miFoldUnfold")); },
     [](UndoStepTest &T) { T.AtGrip(Top(0), QStringLiteral("miFoldUnfold")); }},
    {"UnfoldAll",
     [](UndoStepTest &T) {
         // Puts a loop at the head of the if block's first branch, ahead of the instruction there,
         // so First() on the next line finds the loop. It is folded while the if block stays open,
         // so the edit has to reach a nested group.
         T.AtArrow(Top(0), 1, QStringLiteral("miWhile"));
         T.AtGrip(qobject_cast<TGroupBlock *>(Top(0))->GetBranch(1)->First(),
                  QStringLiteral("miFoldUnfold"));
     },
     [](UndoStepTest &T) { T.AtGrip(Top(0), QStringLiteral("miUnfoldAll")); }},
    {"ForOrder", [](UndoStepTest &T) { T.AtArrow(Top(1), 0, QStringLiteral("miFor")); },
     [](UndoStepTest &T) { T.AtGrip(Top(2), QStringLiteral("miForDesc")); }},
    {"TypeIntoAMultipleInstructionsBlock",
     [](UndoStepTest &T) { T.AtArrow(Top(1), 0, QStringLiteral("miMultiInstr")); },
     [](UndoStepTest &T) {
         // The block inserted below the case block is Top(2). The cast relies on that, as its
         // result is not checked.
         TMemoEx *memo = qobject_cast<TMultiLineBlock *>(Top(2))->Memo();
         memo->setFocus();
         QTest::keyClicks(memo, QStringLiteral("a := 1"));
         T.ClickPage();
     }},
    {"Frame", nullptr, [](UndoStepTest &T) { T.AtGrip(Top(0), QStringLiteral("miFrame")); }},
    {"BoldBlock", nullptr,
     [](UndoStepTest &T) { T.AtGrip(Top(0), QStringLiteral("miStyleBold")); }},
    {"FontSizeOfABlock", nullptr,
     [](UndoStepTest &T) { T.AtGrip(Top(1), QStringLiteral("miFontSize12")); }},
    {"AddCaseBranch", nullptr,
     [](UndoStepTest &T) { T.AtGrip(Top(1), QStringLiteral("miAddBranch")); }},
    {"RemoveCaseBranch", [](UndoStepTest &T) { T.AtGrip(Top(1), QStringLiteral("miAddBranch")); },
     [](UndoStepTest &T) {
         // The removal asks for confirmation, so the answer has to be waiting before the command
         // runs.
         T.Dialogs().MessageAnswers = {TMsgResult::Yes};
         // Arrow 2 stands for the second branch of the case block, which is there because the
         // preparation added a branch.
         T.AtArrow(Top(1), 2, QStringLiteral("miRemoveBranch"));
     }},
    {"InsertComment", nullptr,
     [](UndoStepTest &T) { T.ChooseOnPage(QStringLiteral("miComment")); }},
    {"RemoveComment", nullptr,
     [](UndoStepTest &T) { T.ChooseOnComment(QStringLiteral("miRemove")); }, true},
    {"CommentWordWrap", nullptr,
     [](UndoStepTest &T) { T.ChooseOnComment(QStringLiteral("miMemoWordWrap")); }, true},
    {"CommentIsHeader", nullptr,
     [](UndoStepTest &T) { T.ChooseOnComment(QStringLiteral("miIsHeader")); }, true},
    {"CommentBold", nullptr,
     [](UndoStepTest &T) { T.ChooseOnComment(QStringLiteral("miStyleBold")); }, true},
    {"NewFlowchart", nullptr,
     [](UndoStepTest &T) { T.ChooseOnPage(QStringLiteral("miNewFlowchart")); }},
    {"NewFunction", nullptr,
     [](UndoStepTest &T) {
         T.ChooseOnPage(QStringLiteral("miNewFunction"));
         // The window it shows keeps its place whatever the history does.
         GetFunctionsForm()->hide();
     }},
    {"AddPage", nullptr,
     [](UndoStepTest &T) {
         // Answers the question for the page name. Like the message answers, it has to be set
         // before the command is triggered.
         T.Dialogs().TextAnswers = {QStringLiteral("second")};
         T.ChooseOnTab(0, QStringLiteral("miAddPage"));
     }},
    {"RenamePage",
     [](UndoStepTest &T) {
         T.Dialogs().TextAnswers = {QStringLiteral("second")};
         T.ChooseOnTab(0, QStringLiteral("miAddPage"));
     },
     [](UndoStepTest &T) {
         // Tab 1 is the page "second" added in the preparation, so the edit is the renaming alone.
         T.Dialogs().TextAnswers = {QStringLiteral("third")};
         T.ChooseOnTab(1, QStringLiteral("miRenamePage"));
     }},
    {"RemovePage",
     [](UndoStepTest &T) {
         // A second page has to exist, so that page 1 can be removed while the first one remains.
         T.Dialogs().TextAnswers = {QStringLiteral("second")};
         T.ChooseOnTab(0, QStringLiteral("miAddPage"));
         T.ChooseOnPage(QStringLiteral("miComment"));
     },
     [](UndoStepTest &T) {
         T.Dialogs().MessageAnswers = {TMsgResult::Yes};
         T.ChooseOnTab(1, QStringLiteral("miRemovePage"));
     }},
    {"SwapPages",
     [](UndoStepTest &T) {
         T.Dialogs().TextAnswers = {QStringLiteral("second")};
         T.ChooseOnTab(0, QStringLiteral("miAddPage"));
     },
     [](UndoStepTest &) { GetMainForm()->SwapPages(0, 1); }},
    {"TypeAStatement", nullptr,
     [](UndoStepTest &T) { T.TypeInto(Top(0)->Statement(), QStringLiteral("x > 1")); }},
    {"TypeIntoAComment", nullptr,
     [](UndoStepTest &T) {
         TComment *comment = FirstComment();
         // The memo has to be in editing mode before the keys arrive.
         comment->BeginEdit();
         QTest::keyClicks(comment->Memo(), QStringLiteral("a note"));
         T.ClickPage();
     },
     true},
    {"MoveTheFlowchartWithTheMouse", nullptr,
     [](UndoStepTest &) {
         TMainBlock *main = Main();
         // No insertion arrow is lit: the press takes the whole flowchart.
         main->SetRedArrow(-1);
         // Begins 6 pixels in from the upper right corner of the main block.
         Drag(main, QPoint(main->width() - 6, 6), QPoint(40, 30));
     }},
    {"MoveACommentWithTheMouse", nullptr,
     [](UndoStepTest &) {
         // The memo is a scroll area, and mouse events of such a widget arrive at its viewport. A
         // drag from the middle moves the comment; the next case drags its corner instead.
         QWidget *viewport = FirstComment()->Memo()->viewport();
         Drag(viewport, viewport->rect().center(), QPoint(40, 30));
     },
     true},
    {"ResizeACommentWithTheMouse", nullptr,
     [](UndoStepTest &) {
         TComment *comment = FirstComment();
         QWidget *viewport = comment->Memo()->viewport();
         // The corner, 2 pixels inside the comment, is known in the comment's coordinates and is
         // mapped to the viewport, which receives the events.
         Drag(viewport,
              viewport->mapFrom(comment, QPoint(comment->width() - 2, comment->height() - 2)),
              QPoint(30, 20));
     },
     true},
    {"ResizeAFramedBlockWithTheMouse",
     [](UndoStepTest &T) { T.AtGrip(Top(1), QStringLiteral("miFrame")); },
     [](UndoStepTest &) {
         TBlock *block = Top(1);
         // As when the whole flowchart is moved: with an arrow lit, the press would be taken for
         // that arrow and not for the corner.
         block->SetRedArrow(-1);
         Drag(block, QPoint(block->width() - 2, block->height() - 2), QPoint(30, 20));
     }},
    {"AddAFunctionInItsWindow", nullptr,
     [](UndoStepTest &) {
         ReachFor(GetFunctionsForm());
         GetFunctionsForm()->miAdd->trigger();
         GetFunctionsForm()->hide();
     }},
    {"AddADataTypeInItsWindow", nullptr,
     [](UndoStepTest &) {
         ReachFor(GetDataTypesForm());
         GetDataTypesForm()->miAdd->trigger();
     }},
    {"RenameADataTypeByTyping",
     [](UndoStepTest &) {
         // The type is created in the preparation, so that typing its name is the only thing in
         // the step.
         ReachFor(GetDataTypesForm());
         GetDataTypesForm()->miAdd->trigger();
         GetDataTypesForm()->hide();
     },
     [](UndoStepTest &T) {
         TDataTypesForm *window = GetDataTypesForm();
         window->show();
         // Finds the type added in the preparation, the first in the list. A project without types
         // would give null here.
         QLineEdit *name = TProject::Instance()->GetUserDataTypes().value(0)->edtName;
         name->setFocus();
         QTest::keyClicks(name, QStringLiteral("point"));
         // The burst ends where the focus goes.
         window->hide();
         T.ClickPage();
     }},
    {"AddAGlobalVariable", nullptr,
     [](UndoStepTest &) {
         TVarDeclareList *vars = TProject::Instance()->GlobalVars();
         // The name is put in directly, since the edit under test is the click on the button that
         // adds the variable.
         vars->edtName->setText(QStringLiteral("count"));
         QTest::mouseClick(vars->btnAdd, Qt::LeftButton);
     }},
};

// The case names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EveryKind, UndoStepTest, ::testing::ValuesIn(StepCases),
                         [](const auto &AInfo) { return std::string(AInfo.param.Name); });

TEST_F(UndoHistoryTest, TheEditMenuNamesTheStep)
{
    // Arrow 1 of the main block inserts at the head of the flowchart. Settle() is not called in
    // this test: the menu text has to be right as soon as the command returns.
    ChooseAtArrow(Main(), 1, QStringLiteral("miWhile"));
    EXPECT_EQ(Item(QStringLiteral("miEditUndo"))->text(), QStringLiteral("Undo Insert While"));
    ChooseAtGrip(Top(0), QStringLiteral("miRemove"));
    EXPECT_EQ(Item(QStringLiteral("miEditUndo"))->text(), QStringLiteral("Undo Remove Block"));
    Trigger(QStringLiteral("miEditUndo"));
    // The undone step moves to the redo item under the same name.
    EXPECT_EQ(Item(QStringLiteral("miEditRedo"))->text(), QStringLiteral("Redo Remove Block"));
    EXPECT_TRUE(Item(QStringLiteral("miEditRedo"))
                    ->shortcuts()
                    .contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    EXPECT_EQ(Item(QStringLiteral("miEditUndo"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Z")));
}

TEST_F(UndoHistoryTest, ABurstOfTypingIsOneStepThatEndsWhereThePageIsClicked)
{
    TBlock *block = InsertFirst(Main(), QStringLiteral("miInstr"));
    // Makes the insertion a step of its own, so the count below holds it and the typing adds
    // exactly one.
    Settle();
    const int steps = Stack()->count();
    // Six keys, which must not become six steps.
    TypeInto(block->Statement(), QStringLiteral("a := 1"));
    EXPECT_EQ(Stack()->count(), steps + 1);
    EXPECT_EQ(Stack()->undoText(), QStringLiteral("Typing"));
    FForm->UndoHistory()->Undo();
    // Looked up again instead of going through block, which the undo may have replaced.
    EXPECT_TRUE(Top(0)->Statement()->text().isEmpty());
}

TEST_F(UndoHistoryTest, TheChangeMarkFollowsTheCleanState)
{
    // The project has no file yet, so Save asks for one; the answer must be there beforehand.
    AnswerSaveAs(TempPath(QStringLiteral("p.xml")));
    Trigger(QStringLiteral("miSave"));
    ASSERT_FALSE(FForm->windowTitle().endsWith(QLatin1Char('*')));
    ChooseAtArrow(Main(), 1, QStringLiteral("miInstr"));
    EXPECT_TRUE(FForm->windowTitle().endsWith(QLatin1Char('*')));
    // Goes back to the saved state, so both the title and the project have to count as unchanged
    // again.
    FForm->UndoHistory()->Undo();
    EXPECT_FALSE(FForm->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_FALSE(TProject::Instance()->IsChanged());
    FForm->UndoHistory()->Redo();
    EXPECT_TRUE(FForm->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_TRUE(TProject::Instance()->IsChanged());
    // Moves the clean state to the one with the instruction in it. The undo that follows therefore
    // leaves the clean state, where the same undo reached it before.
    Trigger(QStringLiteral("miSave"));
    EXPECT_FALSE(FForm->windowTitle().endsWith(QLatin1Char('*')));
    FForm->UndoHistory()->Undo();
    EXPECT_TRUE(FForm->windowTitle().endsWith(QLatin1Char('*')));
}

TEST_F(UndoHistoryTest, NewOpenAndCloseEmptyTheHistory)
{
    ChooseAtArrow(Main(), 1, QStringLiteral("miInstr"));
    // Something has to be in the history, or the check after opening would show nothing.
    ASSERT_TRUE(Stack()->canUndo());
    const QString path = TempPath(QStringLiteral("p.xml"));
    TProject::Instance()->ExportToXMLFile(path);
    ASSERT_TRUE(FForm->OpenProject(path));
    EXPECT_EQ(Stack()->count(), 0);
    ChooseAtArrow(Main(), 1, QStringLiteral("miInstr"));
    // The edit just made leaves the project unsaved, so closing asks. No discards the change and
    // lets the close go on.
    Dialogs().MessageAnswers = {TMsgResult::No};
    Trigger(QStringLiteral("miClose"));
    EXPECT_EQ(Stack()->count(), 0);
    NewProject();
    EXPECT_EQ(Stack()->count(), 0);
}

// Steps that keep blocks and steps that keep the whole project, walked over in one jump each
// way: every state comes back as it was saved.
TEST_F(UndoHistoryTest, AJumpOverBlockStepsAndProjectStepsGivesEachStateBack)
{
    Saved(QStringLiteral("name"));
    // states[i] is the file after i edits, with the untouched project at 0. The loop below relies
    // on that match with the index of the stack.
    QList<QByteArray> states = {Saved(QStringLiteral("0"))};
    const std::function<void()> edits[] = {
        [this] { ChooseAtArrow(Main(), 1, QStringLiteral("miWhile")); },
        [] {
            ReachFor(GetDataTypesForm());
            GetDataTypesForm()->miAdd->trigger();
        },
        [this] { ChooseAtArrow(Top(0), 1, QStringLiteral("miInstr")); },
        [] {
            // The first edit put the loop at the top and the third put an instruction in its
            // branch, so the order of this list matters to the casts and lookups here.
            auto *loop = qobject_cast<TGroupBlock *>(Top(0));
            loop->GetBranch(1)->First()->Statement()->setText(QStringLiteral("i := i + 1"));
        },
        [this] {
            Dialogs().TextAnswers = {QStringLiteral("second")};
            ChooseOnTab(0, QStringLiteral("miAddPage"));
        },
        [this] { ChooseAtGrip(Top(0), QStringLiteral("miFrame")); },
    };
    for (const auto &edit : edits) {
        edit();
        Settle();
        states.append(Saved(QString::number(states.size())));
    }
    // Six edits must be six steps. With one more or one fewer, an index would no longer name the
    // state saved for it.
    ASSERT_EQ(Stack()->count(), int(std::size(edits)));
    // Runs 0, 6, 2, 5, 1, 4, so the jumps go both ways over different stretches, and each one
    // starts from a state that a jump has rebuilt.
    for (const int index : {0, int(std::size(edits)), 2, 5, 1, 4}) {
        Stack()->setIndex(index);
        const QByteArray saved = Saved(QStringLiteral("at%1").arg(index));
        EXPECT_TRUE(saved == states[index])
            << "at step " << index << Difference(saved, states[index]);
    }
}

// Two flowcharts on a page: an edit of the one behind brings it to the front, and its undo
// puts the stacking order back with everything else; the edits of the one in front after it
// too.
TEST_F(UndoHistoryTest, AnEditOfAFlowchartBehindAnotherUndoesItsStackingToo)
{
    Saved(QStringLiteral("name"));
    // Made after the main flowchart and therefore in front of it, which leaves Main() behind for
    // the first round.
    ChooseOnPage(QStringLiteral("miNewFlowchart"), QPoint(600, 40));
    Settle();
    // Round 0 edits the flowchart while it is behind, rounds 1 and 2 while it is already in front.
    // Every round ends with a redo, so the next builds on its edit.
    for (const int round : {0, 1, 2}) {
        const QByteArray before = Saved(QStringLiteral("before%1").arg(round));
        if (round == 2)
            ChooseAtArrow(Main(), 1, QStringLiteral("miWhile"));
        else
            ChooseAtArrow(Main(), 1, QStringLiteral("miInstr"));
        Settle();
        const QByteArray after = Saved(QStringLiteral("after%1").arg(round));
        FForm->UndoHistory()->Undo();
        const QByteArray undone = Saved(QStringLiteral("undone%1").arg(round));
        EXPECT_TRUE(undone == before) << "round " << round << Difference(undone, before);
        FForm->UndoHistory()->Redo();
        const QByteArray redone = Saved(QStringLiteral("redone%1").arg(round));
        EXPECT_TRUE(redone == after) << "round " << round << Difference(redone, after);
    }
}

// A loop's condition is typed into: the step keeps the text, not the blocks the loop holds.
TEST_F(UndoHistoryTest, TypingIntoALoopThatHoldsManyBlocksKeepsItsTextAlone)
{
    // Saved once first: the project takes its name (and the main program's label) then.
    Saved(QStringLiteral("name"));
    TBlock *loop = InsertFirst(Main(), QStringLiteral("miWhile"));
    ASSERT_NE(loop, nullptr);
    // No step is undone in this loop, so the pointer to the loop block stays good throughout.
    for (int i = 0; i < 40; ++i)
        ChooseAtArrow(loop, 1, QStringLiteral("miInstr"));
    Settle();
    const QByteArray before = Saved(QStringLiteral("before.xml"));
    // Taken after the settling, so the memory of the 40 insertions is not counted against the
    // typing.
    const qsizetype used = FForm->UndoHistory()->MemoryUsed();
    TypeInto(Top(0)->Statement(), QStringLiteral("i < 10"));
    // Leaves room for the condition's short text before and after, but is meant to fail if the
    // step also stores the 40 blocks inside.
    EXPECT_LT(FForm->UndoHistory()->MemoryUsed() - used, 1024);
    const QByteArray after = Saved(QStringLiteral("after.xml"));
    FForm->UndoHistory()->Undo();
    const QByteArray undone = Saved(QStringLiteral("undone.xml"));
    EXPECT_TRUE(undone == before) << Difference(undone, before);
    FForm->UndoHistory()->Redo();
    const QByteArray redone = Saved(QStringLiteral("redone.xml"));
    EXPECT_TRUE(redone == after) << Difference(redone, after);
}

TEST_F(UndoHistoryTest, TheHistoryWindowJumpsToAStep)
{
    ChooseAtArrow(Main(), 1, QStringLiteral("miInstr"));
    ChooseAtArrow(Top(0), 0, QStringLiteral("miWhile"));
    ChooseAtArrow(Top(1), 0, QStringLiteral("miFor"));
    Trigger(QStringLiteral("miEditHistory"));
    ASSERT_NE(FForm->HistoryWindow(), nullptr);
    auto *view = FForm->HistoryWindow()->findChild<QUndoView *>();
    ASSERT_NE(view, nullptr);
    // Three steps and, in row 0, the state before the first of them, which QUndoView lists as
    // well.
    EXPECT_EQ(view->model()->rowCount(), 4);
    // Row 1 is the state after the first step, so two steps are undone in one jump and a single
    // block is left.
    view->setCurrentIndex(view->model()->index(1, 0));
    EXPECT_EQ(Main()->Branch->Count(), 1);
    EXPECT_EQ(Stack()->index(), 1);
}

TEST_F(UndoHistoryTest, ARandomWalkOfEditsUndoesToTheStartAndRedoesToTheEnd)
{
    const QByteArray start = Saved(QStringLiteral("start.xml"));
    const QString kinds[] = {QStringLiteral("miInstr"), QStringLiteral("miWhile"),
                             QStringLiteral("miIf"),    QStringLiteral("miOutput"),
                             QStringLiteral("miFor"),   QStringLiteral("miCase")};
    // The fixed seed, with a generator whose sequence the C++ standard lays down, makes a failing
    // walk come out the same when it is run again.
    std::mt19937 random(20270103);
    int edits = 0;
    // Counts edits really made: a draw that hits a block without a statement goes round again
    // without being counted.
    while (edits < 500) {
        // The blocks at the top level and in the first branch of group blocks.
        QList<TBlock *> blocks = Main()->Branch->Blocks();
        // Of ten values, six insert, two remove, one toggles the frame and one sets a text. The
        // list holds the blocks of Main()'s own branch. Fewer than three of them force an
        // insertion, so the other choices always have a block to draw from.
        const int choice = int(random() % 10);
        if (choice < 6 || blocks.size() < 3) {
            TBlock *target = blocks.isEmpty() ? Main() : blocks[int(random() % blocks.size())];
            // The main block takes an insertion at arrow 1, into its branch; any other block at
            // arrow 0, below itself.
            const int arrow = target == Main() ? 1 : 0;
            ChooseAtArrow(target, arrow, kinds[random() % std::size(kinds)]);
        } else if (choice < 8) {
            ChooseAtGrip(blocks[int(random() % blocks.size())], QStringLiteral("miRemove"));
        } else if (choice < 9) {
            ChooseAtGrip(blocks[int(random() % blocks.size())], QStringLiteral("miFrame"));
        } else {
            TBlock *block = blocks[int(random() % blocks.size())];
            if (!block->Statement())
                continue;
            // The counter makes the text differ from those set before, so this is a real change.
            block->Statement()->setText(QStringLiteral("x%1").arg(edits));
            Settle();
        }
        ++edits;
    }
    Settle();
    const QByteArray end = Saved(QStringLiteral("end.xml"));
    const int steps = Stack()->index();
    // Leaves slack for up to 50 edits that add no step, while still showing that the walk built a
    // long history.
    EXPECT_GE(steps, 450);
    while (Stack()->canUndo())
        FForm->UndoHistory()->Undo();
    const QByteArray undone = Saved(QStringLiteral("undone.xml"));
    EXPECT_TRUE(undone == start) << Difference(undone, start);
    while (Stack()->canRedo())
        FForm->UndoHistory()->Redo();
    const QByteArray redone = Saved(QStringLiteral("redone.xml"));
    EXPECT_TRUE(redone == end) << Difference(redone, end);
}

// Every block of AGroup's branches that is shown, nested ones included.
void CollectShownBlocks(const TGroupBlock *AGroup, QList<TBlock *> &ABlocks)
{
    for (const TBranch *branch : AGroup->Branches()) {
        for (TBlock *block : branch->Blocks()) {
            // isVisible() also depends on the parents, so blocks inside folded groups are left
            // out, as a user could not point at them.
            if (!block->isVisible())
                continue;
            // A group goes in before the blocks it holds, and the walk then goes down into it.
            ABlocks.append(block);
            if (const auto *group = qobject_cast<const TGroupBlock *>(block))
                CollectShownBlocks(group, ABlocks);
        }
    }
}

// Edits anywhere in a nested flowchart: inserting into the branches of group blocks moves and
// widens every block around, and undo and redo must still give the files byte for byte.
TEST_F(UndoHistoryTest, ARandomWalkOfNestedEditsUndoesToTheStartAndRedoesToTheEnd)
{
    const QByteArray start = Saved(QStringLiteral("start.xml"));
    const QString kinds[] = {
        QStringLiteral("miInstr"),  QStringLiteral("miWhile"),      QStringLiteral("miIf"),
        QStringLiteral("miIfElse"), QStringLiteral("miFor"),        QStringLiteral("miCase"),
        QStringLiteral("miRepeat"), QStringLiteral("miMultiInstr"), QStringLiteral("miOutput")};
    std::mt19937 random(20270104);
    for (int edits = 0; edits < 300; ++edits) {
        QList<TBlock *> blocks;
        CollectShownBlocks(Main(), blocks);
        // Of twelve values, 0 to 5 insert, 6 and 7 remove, 8 frames, 9 folds, 10 adds a branch or
        // sets the font size, and 11 sets a text.
        const int choice = int(random() % 12);
        if (choice < 6 || blocks.size() < 4) {
            TBlock *target = blocks.isEmpty() ? Main() : blocks[int(random() % blocks.size())];
            auto *group = qobject_cast<TGroupBlock *>(target);
            // Arrow 0 is below the block. An open group goes, half of the time, to one of its
            // branches, which count from 1: with a BranchListCount() of 3 the draw gives arrow 1
            // or 2. A folded group keeps 0.
            int arrow = 0;
            if (target == Main())
                arrow = 1;
            else if (group && group->Expanded() && random() % 2 == 0)
                arrow = 1 + int(random() % (group->BranchListCount() - 1));
            ChooseAtArrow(target, arrow, kinds[random() % std::size(kinds)]);
            continue;
        }
        TBlock *block = blocks[int(random() % blocks.size())];
        switch (choice) {
        case 6:
        case 7:
            ChooseAtGrip(block, QStringLiteral("miRemove"));
            break;
        case 8:
            ChooseAtGrip(block, QStringLiteral("miFrame"));
            break;
        case 9:
            // For a block that is not a group the pass does nothing, yet it counts towards the
            // 300.
            if (qobject_cast<TGroupBlock *>(block))
                ChooseAtGrip(block, QStringLiteral("miFoldUnfold"));
            break;
        case 10:
            if (qobject_cast<TCaseBlock *>(block))
                ChooseAtGrip(block, QStringLiteral("miAddBranch"));
            else
                ChooseAtGrip(block, QStringLiteral("miFontSize12"));
            break;
        default:
            if (block->Statement()) {
                // arg() fills both places marked %1, so pass 7 gives "x7 := a + b * 7". The length
                // changes with the text, and the block may change its width.
                block->Statement()->setText(QStringLiteral("x%1 := a + b * %1").arg(edits));
                Settle();
            }
            break;
        }
    }
    Settle();
    const QByteArray end = Saved(QStringLiteral("end.xml"));
    // Some passes make no step, so fewer than 300 are expected. A much shorter history would prove
    // too little, and the test stops here.
    ASSERT_GE(Stack()->index(), 200);
    while (Stack()->canUndo())
        FForm->UndoHistory()->Undo();
    const QByteArray undone = Saved(QStringLiteral("undone.xml"));
    EXPECT_TRUE(undone == start) << Difference(undone, start);
    while (Stack()->canRedo())
        FForm->UndoHistory()->Redo();
    const QByteArray redone = Saved(QStringLiteral("redone.xml"));
    EXPECT_TRUE(redone == end) << Difference(redone, end);
    // Folding is among the edits of this walk, so blocks made again must also have come back in
    // the right state on the screen.
    EXPECT_TRUE(AllBlocksShown(Main()));
}

class UndoMemoryTest : public UndoHistoryTest
{
protected:
    // A small bound, so that the forty long texts of the test go well past it.
    QString SettingsLines() const override { return QStringLiteral("UndoMemoryLimitMB=1\n"); }
};

TEST_F(UndoMemoryTest, TheOldestStepsGoBeyondTheMemoryBound)
{
    // Saved once first: the project takes its name (and the main program's label) then.
    Saved(QStringLiteral("start"));
    // Each step holds a long text block's text both ways.
    TBlock *block = InsertFirst(Main(), QStringLiteral("miInstr"));
    ASSERT_NE(block, nullptr);
    // Random letters make every text different and hard to compress, so the steps really take up
    // memory.
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        QString text;
        for (int c = 0; c < 40000; ++c)
            text.append(QChar(u'a' + int(random() % 26)));
        Top(0)->Statement()->setText(text);
        Settle();
    }
    TUndoHistory *history = FForm->UndoHistory();
    EXPECT_LE(history->MemoryUsed(), history->MemoryLimit());
    // One insertion and 40 texts would make 41 steps, so fewer means that some were dropped; the
    // next line makes sure that more than one is left.
    EXPECT_LT(Stack()->count(), 41);
    EXPECT_GT(Stack()->count(), 1);
    // What is left still undoes exactly, to the state of its first step.
    const QByteArray end = Saved(QStringLiteral("end.xml"));
    while (Stack()->canUndo())
        history->Undo();
    // The insertion and the first text are among the dropped steps, so undoing everything left
    // ends at a later text and not at the empty statement.
    EXPECT_FALSE(Top(0)->Statement()->text().isEmpty());
    while (Stack()->canRedo())
        history->Redo();
    const QByteArray redone = Saved(QStringLiteral("redone.xml"));
    EXPECT_TRUE(redone == end) << Difference(redone, end);
}

TEST_F(UndoHistoryTest, AHundredStepsAreKeptWithinTheDefaultBound)
{
    InsertFirst(Main(), QStringLiteral("miInstr"));
    for (int i = 0; i < 150; ++i) {
        Top(0)->Statement()->setText(QStringLiteral("a := %1").arg(i));
        Settle();
    }
    // The insertion and 150 texts. It is settled together with the first text's round and must
    // still count as a step apart.
    EXPECT_EQ(Stack()->count(), 151);
}

TEST_F(UndoHistoryTest, AnEditRightAfterOpenUndoesToTheOpenedProject)
{
    InsertFirst(Main(), QStringLiteral("miWhile"));
    Saved(QStringLiteral("first"));
    // Saved() puts its file in a folder of the given name, hence this path.
    ASSERT_TRUE(FForm->OpenProject(TempPath(QStringLiteral("first/project.xml"))));
    // Saved again after opening, so that the undo is compared with what the opened project writes.
    const QByteArray opened = Saved(QStringLiteral("opened.xml"));
    ChooseAtArrow(Top(0), 0, QStringLiteral("miInstr"));
    ASSERT_EQ(Main()->Branch->Count(), 2);
    // Goes through the menu, without a Settle() first, as a user would right after the edit.
    Trigger(QStringLiteral("miEditUndo"));
    EXPECT_EQ(Main()->Branch->Count(), 1);
    const QByteArray undone = Saved(QStringLiteral("undone.xml"));
    EXPECT_TRUE(undone == opened) << Difference(undone, opened);
}

// Runs with automatic code updates switched on, so that the code pane, brought up again by
// miGenerate, regenerates along with the edits.
class UndoWithCodeTest : public UndoHistoryTest
{
protected:
    QString SettingsLines() const override { return QStringLiteral("AutoUpdateCode=1\n"); }
};

TEST_F(UndoWithCodeTest, TheCodeEditorAndTheExplorerFollowUndoAndRedo)
{
    Trigger(QStringLiteral("miGenerate"));
    Trigger(QStringLiteral("miExplorer"));
    QApplication::processEvents();
    QsciScintilla *code = GetEditorForm()->Editor();
    TExplorerForm *explorer = GetExplorerForm();
    ASSERT_TRUE(explorer->isVisible());
    const QString codeBefore = code->text();
    // The tree as it is built for the project at each end.
    explorer->BuildTree();
    // The tree is built by hand for the two reference counts. After the undo and the redo the test
    // does not build it, so the window has to follow by itself.
    const qsizetype nodesBefore = explorer->AllNodes().size();
    ChooseAtArrow(Main(), 1, QStringLiteral("miWhile"));
    QApplication::processEvents();
    const QString codeAfter = code->text();
    explorer->BuildTree();
    const qsizetype nodesAfter = explorer->AllNodes().size();
    // If the edit changed neither the tree nor the code, the comparisons below would hold without
    // anything following.
    ASSERT_NE(nodesBefore, nodesAfter);
    ASSERT_NE(codeBefore, codeAfter);

    Trigger(QStringLiteral("miEditUndo"));
    QApplication::processEvents();
    EXPECT_EQ(code->text(), codeBefore);
    EXPECT_EQ(explorer->AllNodes().size(), nodesBefore);
    Trigger(QStringLiteral("miEditRedo"));
    QApplication::processEvents();
    EXPECT_EQ(code->text(), codeAfter);
    EXPECT_EQ(explorer->AllNodes().size(), nodesAfter);
}

// The code pane regenerates its text after the edits, at its own moments: that text is saved
// with the project but is no edit of the user's, and the steps before it stay.
TEST_F(UndoWithCodeTest, TheCodePaneFollowingTheEditsKeepsTheSteps)
{
    Trigger(QStringLiteral("miGenerate"));
    QApplication::processEvents();
    ChooseAtArrow(Main(), 1, QStringLiteral("miInstr"));
    ChooseAtArrow(Top(0), 0, QStringLiteral("miWhile"));
    ChooseAtGrip(Top(0), QStringLiteral("miRemove"));
    // The loop has been removed, so the instruction is Top(0) again and takes the text.
    Top(0)->Statement()->setText(QStringLiteral("x < 3"));
    Settle();
    QApplication::processEvents();
    // Two insertions, a removal and a text. A regeneration that counted as an edit would raise
    // this number.
    ASSERT_EQ(Stack()->count(), 4);
    while (Stack()->canUndo())
        FForm->UndoHistory()->Undo();
    QApplication::processEvents();
    EXPECT_EQ(Main()->Branch->Count(), 0);
    while (Stack()->canRedo())
        FForm->UndoHistory()->Redo();
    QApplication::processEvents();
    // Guards the next line, which uses Top(0) without a check.
    ASSERT_EQ(Main()->Branch->Count(), 1);
    EXPECT_EQ(Top(0)->Statement()->text(), QStringLiteral("x < 3"));
    EXPECT_TRUE(GetEditorForm()->Editor()->text().contains(QStringLiteral("x < 3")));
}

TEST_F(UndoHistoryTest, UndoFromTheMenuWhileAStatementIsEditedTakesBackTheTyping)
{
    TBlock *block = InsertFirst(Main(), QStringLiteral("miInstr"));
    Settle();
    TStatement *statement = block->Statement();
    QTest::mouseClick(block, Qt::LeftButton, {},
                      statement->pos() + QPoint(5, statement->height() / 2));
    // The page is not clicked afterwards, unlike in TypeInto(), so the typing is still under way
    // when undo is chosen.
    QTest::keyClicks(statement->Edit(), QStringLiteral("a := 1"));
    // The editor still has the focus and lies over the statement the undo frees.
    Trigger(QStringLiteral("miEditUndo"));
    // The insertion was settled before, so undo takes back the typing alone and the block is still
    // there.
    ASSERT_NE(Top(0), nullptr);
    EXPECT_TRUE(Top(0)->Statement()->text().isEmpty());
    // Typing again shows that the editor works on the statement now in place. The pointers block
    // and statement from above must not be used any more.
    TypeInto(Top(0)->Statement(), QStringLiteral("b := 2"));
    EXPECT_EQ(Top(0)->Statement()->text(), QStringLiteral("b := 2"));
}
