/*
 * Checks the project's pages and functions through the objects they create: finding or adding a
 * page by caption, z-order by page, canvas size, and what is freed when a project ends. The tests
 * start from the page and main block the fixture supplies as FPage and FMain, then act on
 * FProject. The last two close or reset the project, after which FMain points to a destroyed
 * block, so they watch it through a QPointer.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QTabWidget>

namespace {

class PageTest : public FlowchartFixture
{
};

TEST_F(PageTest, PagesAreFoundByCaptionWithoutCaseOrAccelerators)
{
    EXPECT_EQ(FPage->Caption(), QStringLiteral("main"));
    // A blank caption gives no page, even when the second argument asks for a missing page to be
    // made.
    EXPECT_EQ(FProject->GetPage(QStringLiteral("  "), true), nullptr);
    EXPECT_EQ(FProject->GetPage(QStringLiteral("MAIN"), false), FPage);
    EXPECT_EQ(FProject->GetPage(QStringLiteral("mainPage#!"), false), FPage);
    EXPECT_EQ(FProject->GetPage(QStringLiteral("other"), false), nullptr);
    TBlockTabSheet *other = FProject->GetPage(QStringLiteral("&Other"), true);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(FProject->GetPage(QStringLiteral("other"), false), other);
    EXPECT_EQ(GetMainForm()->PageControl()->count(), 2);
    EXPECT_TRUE(FPage->IsMain());
    EXPECT_FALSE(other->IsMain());
}

TEST_F(PageTest, ZOrderCountsThePageIndex)
{
    FProject->GetPage(QStringLiteral("second"), true);
    TBlockTabSheet *third = FProject->GetPage(QStringLiteral("third"), true);
    auto *body = new TMainBlock(third, QPoint(0, 0));
    new TUserFunction(nullptr, body);
    body->SetZOrder(3);
    // Pages main, second and third have indexes 0, 1 and 2, so order 3 on the third page reads
    // back as 2 * 100 + 3 = 203.
    EXPECT_EQ(body->GetZOrder(), 203);
    EXPECT_EQ(FMain->GetZOrder(), -1);
}

TEST_F(PageTest, BottomRightAndScrollRangesCoverTheFlowchart)
{
    FPage->Box->resize(300, 200);
    EXPECT_EQ(FPage->Box->GetBottomRight(), QPoint(FMain->Right() + 50, FMain->Bottom() + 50));
    FMain->SetBounds(FMain->x(), FMain->y(), 900, 700);
    FPage->Box->SetScrollBars();
    EXPECT_EQ(FPage->Box->Canvas()->size(), QSize(FMain->Right() + 50, FMain->Bottom() + 50));
    // The block shrinks again, so the canvas must fall back on the viewport size as its lower
    // limit.
    FMain->SetBounds(FMain->x(), FMain->y(), FMain->minimumWidth(), 101);
    FPage->Box->SetScrollBars();
    // Never smaller than the client area.
    EXPECT_GE(FPage->Box->Canvas()->width(), FPage->Box->viewport()->width());
    EXPECT_GE(FPage->Box->Canvas()->height(), FPage->Box->viewport()->height());
}

TEST_F(PageTest, MainBlockOutOfReachComesBackToTheEdge)
{
    FMain->MoveTo(-400, 20);
    FMain->ResizeWithDrawLock();
    EXPECT_EQ(FMain->x(), 0);
    EXPECT_EQ(FMain->y(), 20);
}

TEST_F(PageTest, MainProgramIsTheFirstActiveFunctionWithoutHeader)
{
    EXPECT_EQ(FProject->GetMainBlock(), FMain);
    // Removal keeps the function alive as the undo object and makes it inactive, so FMain can
    // still be read below.
    ASSERT_TRUE(FMain->Remove());
    EXPECT_EQ(TBlock::UndoObject(), FMain->UserFunction);
    EXPECT_FALSE(FMain->UserFunction->Active());
    EXPECT_EQ(FProject->GetMainBlock(), nullptr);
}

TEST_F(PageTest, ClosingTheProjectFreesItsFunctions)
{
    QPointer<TMainBlock> body(FMain);
    TProject::Close();
    EXPECT_TRUE(body.isNull());
    EXPECT_EQ(TProject::Instance(), nullptr);
}

} // namespace

namespace {

TEST_F(PageTest, ResetEndsTheProjectAndItsUndoObject)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    ASSERT_TRUE(block->Remove());
    // A QPointer turns null when its object is destroyed, which shows that the undo object was
    // freed and not just forgotten.
    QPointer<QObject> undo(TBlock::UndoObject());
    QPointer<TMainBlock> body(FMain);
    GetMainForm()->setWindowTitle(QStringLiteral("Tessaline - x.xml"));
    TInfra::Reset();
    EXPECT_EQ(TProject::Instance(), nullptr);
    EXPECT_TRUE(undo.isNull());
    EXPECT_TRUE(body.isNull());
    EXPECT_EQ(TBlock::UndoObject(), nullptr);
    EXPECT_EQ(GetMainForm()->windowTitle(), QStringLiteral("Tessaline"));
}

} // namespace
