#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/DialogService.h"
#include "ui/History.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

// Types AText into the statement of ABlock (or of a case branch) as a person would.
void Type(TStatement *AStatement, const QString &AText)
{
    ASSERT_NE(AStatement, nullptr);
    AStatement->BeginEdit(Qt::MouseFocusReason);
    ASSERT_NE(AStatement->Edit(), nullptr);
    AStatement->Edit()->selectAll();
    QTest::keyClicks(AStatement->Edit(), AText);
    AStatement->EndEdit();
}

QStringList Captions(const QTabWidget *APages)
{
    QStringList result;
    for (int i = 0; i < APages->count(); ++i)
        result.append(APages->tabText(i));
    return result;
}

// The kinds of the blocks of ABranch, in order.
QList<TBlockType> Kinds(const TBranch *ABranch)
{
    QList<TBlockType> result;
    for (const TBlock *block : ABranch->Blocks())
        result.append(block->BType());
    return result;
}

} // namespace

class MenuEndToEndTest : public MainFormFixture
{
protected:
    void ChooseOnTab(int AIndex, const QString &AItem)
    {
        FForm->PrepareTabMenu(qobject_cast<TBlockTabSheet *>(FForm->PageControl()->widget(AIndex)));
        Trigger(AItem);
    }
    TBlock *At(TMainBlock *AMain, int AIndex) const { return AMain->Branch->Blocks().at(AIndex); }
};

// A whole session through the menus: a program is built, edited, saved, closed and opened
// again from the recent files, and what is saved then equals what was saved before.
TEST_F(MenuEndToEndTest, BuildSaveCloseReopenAndSaveTheSameFile)
{
    TMainBlock *main = NewProject();
    ASSERT_NE(main, nullptr);

    // Every kind, one below the other, each at the arrow under the one before.
    const QStringList items{"miInstr",  "miMultiInstr", "miInput",       "miOutput", "miIf",
                            "miIfElse", "miCase",       "miRoutineCall", "miFor",    "miWhile",
                            "miRepeat", "miText",       "miFolder",      "miReturn"};
    TBlock *last = nullptr;
    for (const QString &item : items) {
        if (last)
            ChooseAtArrow(last, 0, item);
        else
            ChooseAtArrow(main, 1, item);
        ASSERT_EQ(main->Branch->Count(), items.indexOf(item) + 1) << item.toStdString();
        last = main->Branch->Last();
    }
    const QList<TBlockType> kinds{blInstr,  blMultiInstr, blInput,    blOutput, blIf,
                                  blIfElse, blCase,       blFuncCall, blFor,    blWhile,
                                  blRepeat, blText,       blFolder,   blReturn};
    EXPECT_EQ(Kinds(main->Branch), kinds);

    Type(At(main, 0)->Statement(), QStringLiteral("x := 1"));
    Type(At(main, 2)->Statement(), QStringLiteral("x"));
    Type(At(main, 3)->Statement(), QStringLiteral("x * 2"));
    Type(At(main, 4)->Statement(), QStringLiteral("x > 0"));
    Type(At(main, 9)->Statement(), QStringLiteral("x < 10"));
    EXPECT_EQ(At(main, 0)->Statement()->text(), QStringLiteral("x := 1"));

    // Cut the first instruction, paste it into the loop's body, and bring the cut one back.
    TBlock *instr = At(main, 0);
    ChooseAtGrip(instr, QStringLiteral("miCut"));
    ASSERT_EQ(main->Branch->Count(), 13);
    auto *loop = qobject_cast<TGroupBlock *>(At(main, 8));
    ASSERT_EQ(loop->BType(), blWhile);
    ChooseAtArrow(loop, 1, QStringLiteral("miPaste"));
    ASSERT_EQ(loop->Branch->Count(), 1);
    EXPECT_EQ(loop->Branch->First()->Statement()->text(), QStringLiteral("x := 1"));
    Trigger(QStringLiteral("miUndoRemove"));
    ASSERT_EQ(main->Branch->Count(), 14);
    EXPECT_EQ(At(main, 0), instr);

    // Fonts, a frame, a fold.
    ChooseAtGrip(At(main, 4), QStringLiteral("miStyleBold"));
    ChooseAtGrip(At(main, 6), QStringLiteral("miFontSize11"));
    ChooseAtGrip(At(main, 3), QStringLiteral("miFrame"));
    auto *repeat = qobject_cast<TGroupBlock *>(At(main, 10));
    ChooseAtGrip(repeat, QStringLiteral("miFoldUnfold"));
    EXPECT_FALSE(repeat->Expanded());

    // Case branches: two added, one of them removed after the confirmation.
    auto *caseBlock = qobject_cast<TCaseBlock *>(At(main, 6));
    ASSERT_NE(caseBlock, nullptr);
    Type(caseBlock->Statement(), QStringLiteral("x"));
    const int branches = caseBlock->BranchListCount();
    ChooseAtGrip(caseBlock, QStringLiteral("miAddBranch"));
    ChooseAtArrow(caseBlock, 2, QStringLiteral("miInsertBranch"));
    ASSERT_EQ(caseBlock->BranchListCount(), branches + 2);
    Dialogs().MessageAnswers = {TMsgResult::Yes};
    ChooseAtArrow(caseBlock, 2, QStringLiteral("miRemoveBranch"));
    ASSERT_EQ(caseBlock->BranchListCount(), branches + 1);
    for (int i = 2; i < caseBlock->BranchListCount(); ++i)
        Type(caseBlock->GetBranch(i)->Statement, QString::number(i));

    // Pages: three added, one renamed, two swapped, one removed.
    QTabWidget *pages = FForm->PageControl();
    Dialogs().TextAnswers = {QStringLiteral("second"), QStringLiteral("third"),
                             QStringLiteral("fourth"), QStringLiteral("helpers")};
    ChooseOnTab(0, QStringLiteral("miAddPage"));
    ChooseOnTab(0, QStringLiteral("miAddPage"));
    ChooseOnTab(0, QStringLiteral("miAddPage"));
    ChooseOnTab(1, QStringLiteral("miRenamePage"));
    FForm->SwapPages(1, 2);
    Dialogs().MessageAnswers = {TMsgResult::Yes};
    ChooseOnTab(3, QStringLiteral("miRemovePage"));
    EXPECT_EQ(Captions(pages), (QStringList{"main", "third", "helpers"}));
    pages->setCurrentIndex(0);

    // Save through the dialog, close, open again from the recent files. The window settles
    // first (scroll bars, layout), as it does between a person's actions.
    QApplication::processEvents();
    const QString path = TempPath(QStringLiteral("session.xml"));
    AnswerSaveAs(path);
    Trigger(QStringLiteral("miSave"));
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline - ") + path);
    const QString saved = ReadTextFile(path);
    ASSERT_FALSE(saved.isEmpty());
    Trigger(QStringLiteral("miClose"));
    ASSERT_EQ(TProject::Instance(), nullptr);
    EXPECT_EQ(pages->count(), 0);

    QMenu *reopen = Item(QStringLiteral("miReopen"))->menu();
    ASSERT_FALSE(reopen->actions().isEmpty());
    EXPECT_EQ(reopen->actions().first()->text(), path);
    reopen->actions().first()->trigger();
    ASSERT_NE(TProject::Instance(), nullptr);
    EXPECT_FALSE(TProject::Instance()->IsChanged());
    EXPECT_EQ(Captions(pages), (QStringList{"main", "third", "helpers"}));
    TMainBlock *opened = TProject::Instance()->GetMainBlock();
    ASSERT_NE(opened, nullptr);
    // The flowchart read from the file shows on the page, which scrolls down to its end.
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(At(opened, 0)->isVisible());
    EXPECT_GE(opened->Page()->Box->Canvas()->height(), opened->y() + opened->height());
    EXPECT_EQ(Kinds(opened->Branch), kinds);
    EXPECT_EQ(At(opened, 0)->Statement()->text(), QStringLiteral("x := 1"));
    EXPECT_TRUE(At(opened, 4)->GetFont().bold());
    EXPECT_EQ(At(opened, 6)->GetFont().pointSize(), 11);
    EXPECT_TRUE(At(opened, 3)->Frame());
    EXPECT_FALSE(qobject_cast<TGroupBlock *>(At(opened, 10))->Expanded());
    EXPECT_EQ(qobject_cast<TCaseBlock *>(At(opened, 6))->BranchListCount(), branches + 1);

    QApplication::processEvents();
    QFile::remove(path);
    Trigger(QStringLiteral("miSave"));
    EXPECT_EQ(ReadTextFile(path), saved);
}
