// A statement is never hidden: typed wider than its place, its block widens (up to a limit),
// and the blocks around follow; a block read from a file keeps its width until it is edited.
#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "services/DialogService.h"
#include "editor/Editor_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/UndoHistory.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

namespace {

TMainBlock *Main()
{
    return TProject::Instance() ? TProject::Instance()->GetMainBlock() : nullptr;
}

TBlock *Top(int APosition)
{
    return Main() ? Main()->Branch->Blocks().value(APosition, nullptr) : nullptr;
}

// The x on the page canvas of a point of ABlock.
int CanvasX(const TBlock *ABlock, const QPoint &APoint)
{
    return ABlock->mapTo(ABlock->Page()->Box->Canvas(), APoint).x();
}

const QString LongText = QStringLiteral("total := first_value + second_value * third_value");

} // namespace

class StatementWidthTest : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm));
        ASSERT_NE(NewProject(), nullptr);
        // Files are compared for the flowchart alone: a code pane in view saves its own text.
        if (auto *pane = qobject_cast<QDockWidget *>(GetEditorForm()->parentWidget()))
            pane->close();
        QApplication::processEvents();
    }
    // A click on the statement and the keys, as a user types.
    void Type(TStatement *AStatement, const QString &AText)
    {
        auto *block = qobject_cast<TBlock *>(AStatement->parentWidget());
        QTest::mouseClick(block, Qt::LeftButton, {},
                          AStatement->pos() + QPoint(3, AStatement->height() / 2));
        QLineEdit *edit = AStatement->Edit();
        ASSERT_NE(edit, nullptr);
        edit->end(false);
        QTest::keyClicks(edit, AText);
    }
    void ClickPage()
    {
        QWidget *canvas = ActivePage()->Box->Canvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() - 20, 20));
        QApplication::processEvents();
    }
    QByteArray Saved(const QString &AName) const
    {
        QDir().mkpath(TempPath(AName));
        const QString path = TempPath(AName + QStringLiteral("/project.xml"));
        EXPECT_EQ(TProject::Instance()->ExportToXMLFile(path), errNone);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The room the statement needs for its whole text.
    static int TextRoom(const TStatement *AStatement)
    {
        return AStatement->fontMetrics().horizontalAdvance(AStatement->text()) +
               AStatement->LMargin() + AStatement->RMargin() + 2 * TStatementEditor::TextInset;
    }
};

TEST_F(StatementWidthTest, TypingALongStatementWidensItsBlockAndTheBlocksAroundFollow)
{
    for (const QString &kind :
         {QStringLiteral("miInstr"), QStringLiteral("miInput"), QStringLiteral("miRoutineCall")}) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_NE(NewProject(), nullptr);
        TBlock *typed = InsertFirst(Main(), kind);
        ChooseAtArrow(typed, 0, QStringLiteral("miInstr"));
        TBlock *below = Top(1);
        const int before = typed->width();
        const int mainBefore = Main()->width();
        Type(typed->Statement(), LongText);
        EXPECT_GT(typed->width(), before);
        EXPECT_GE(typed->Statement()->width(), TextRoom(typed->Statement()));
        // The block below still hangs from the middle of the widened one; the flowchart holds it.
        EXPECT_EQ(CanvasX(below, QPoint(below->TopHook.x(), 0)),
                  CanvasX(typed, QPoint(typed->BottomPoint.x(), 0)));
        EXPECT_EQ(typed->BottomPoint.x(), typed->width() / 2);
        EXPECT_GT(Main()->width(), mainBefore);
        EXPECT_GE(Main()->width(), typed->Right());
        // Deleting what was typed gives the width back, never less than before the typing.
        QLineEdit *edit = typed->Statement()->Edit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(typed->width(), before);
        ClickPage();
    }
}

TEST_F(StatementWidthTest, AShortStatementKeepsTheWidthAndALongOneStopsAtTheLimit)
{
    TBlock *instr = InsertFirst(Main(), QStringLiteral("miInstr"));
    Type(instr->Statement(), QStringLiteral("a := 1"));
    EXPECT_EQ(instr->width(), 140);
    // A program's whole line would not fit on a page: the edit scrolls beyond the limit.
    const QFontMetrics metrics = instr->Statement()->fontMetrics();
    const int limit = instr->width() - instr->Statement()->width() +
                      TBlock::MaxTypedChars * metrics.averageCharWidth();
    Type(instr->Statement(), QString(3 * TBlock::MaxTypedChars, QLatin1Char('b')));
    EXPECT_EQ(instr->width(), limit);
    EXPECT_LT(instr->Statement()->width(), TextRoom(instr->Statement()));
    ClickPage();
    // A statement set from elsewhere (not typed) leaves the width alone.
    TBlock *other = Top(0);
    ChooseAtArrow(other, 0, QStringLiteral("miInstr"));
    Top(1)->Statement()->setText(LongText);
    EXPECT_EQ(Top(1)->width(), 140);
}

TEST_F(StatementWidthTest, ABlockReadFromAFileKeepsItsWidthUntilEdited)
{
    // A long statement in a narrow block and in a wide one, as a file may hold them.
    TBlock *narrow = InsertFirst(Main(), QStringLiteral("miInstr"));
    narrow->Statement()->setText(LongText);
    ChooseAtArrow(narrow, 0, QStringLiteral("miWhile"));
    auto *loop = qobject_cast<TWhileDoBlock *>(Top(1));
    ASSERT_NE(loop, nullptr);
    ChooseAtArrow(loop, 1, QStringLiteral("miInstr"));
    loop->Branch->First()->Statement()->setText(QStringLiteral("x := 1"));
    Saved(QStringLiteral("written"));

    // Opened and saved, the file is the same bytes each time; going into a statement and out
    // again without typing changes nothing.
    ASSERT_TRUE(FForm->OpenProject(TempPath(QStringLiteral("written/project.xml"))));
    QApplication::processEvents();
    EXPECT_EQ(Top(0)->width(), 140);
    const QByteArray opened = Saved(QStringLiteral("opened"));
    ASSERT_TRUE(FForm->OpenProject(TempPath(QStringLiteral("opened/project.xml"))));
    QApplication::processEvents();
    EXPECT_EQ(Saved(QStringLiteral("reopened")).toStdString(), opened.toStdString());
    TStatement *statement = Top(0)->Statement();
    QTest::mouseClick(Top(0), Qt::LeftButton, {}, statement->pos() + QPoint(3, 5));
    ASSERT_NE(statement->Edit(), nullptr);
    QTest::keyClick(statement->Edit(), Qt::Key_End);
    ClickPage();
    EXPECT_EQ(Top(0)->width(), 140);
    EXPECT_EQ(Saved(QStringLiteral("resaved")).toStdString(), opened.toStdString());

    // A block stored wider than its text needs keeps that width when a short text is typed.
    QByteArray wide = opened;
    const QByteArray narrowInstr = "type=\"blInstr\" w=\"140\"";
    ASSERT_TRUE(wide.contains(narrowInstr));
    wide.replace(wide.indexOf(narrowInstr), narrowInstr.size(), "type=\"blInstr\" w=\"400\"");
    QDir().mkpath(TempPath(QStringLiteral("wide")));
    WriteTextFile(TempPath(QStringLiteral("wide/project.xml")), QString::fromUtf8(wide));
    ASSERT_TRUE(FForm->OpenProject(TempPath(QStringLiteral("wide/project.xml"))));
    QApplication::processEvents();
    ASSERT_EQ(Top(0)->width(), 400);
    Top(0)->Statement()->setText(QString());
    Type(Top(0)->Statement(), QStringLiteral("x"));
    EXPECT_EQ(Top(0)->width(), 400);
    ClickPage();
    // The typing is not kept.
    Dialogs().MessageAnswers = {TMsgResult::No};
    ASSERT_TRUE(FForm->OpenProject(TempPath(QStringLiteral("opened/project.xml"))));
    QApplication::processEvents();

    // Edited, it widens, and the loop below follows it.
    TBlock *inLoop = qobject_cast<TGroupBlock *>(Top(1))->Branch->First();
    const int loopWidth = Top(1)->width();
    Type(inLoop->Statement(), LongText);
    EXPECT_GT(inLoop->width(), 140);
    EXPECT_GT(Top(1)->width(), loopWidth);
    EXPECT_GE(Top(1)->width(), inLoop->Right() + 30);
}

TEST_F(StatementWidthTest, UndoOfTheTypingGivesTheFileBefore)
{
    TBlock *instr = InsertFirst(Main(), QStringLiteral("miInstr"));
    ChooseAtArrow(instr, 0, QStringLiteral("miOutput"));
    QApplication::processEvents();
    FForm->UndoHistory()->Commit();
    // The first save names the program, whose label then widens the flowchart once.
    Saved(QStringLiteral("named"));
    const QByteArray before = Saved(QStringLiteral("before"));
    Type(instr->Statement(), LongText);
    ClickPage();
    ASSERT_GT(Top(0)->width(), 140);
    Trigger(QStringLiteral("miEditUndo"));
    QApplication::processEvents();
    EXPECT_EQ(Top(0)->width(), 140);
    const QByteArray undone = Saved(QStringLiteral("undone"));
    EXPECT_TRUE(undone == before);
    Trigger(QStringLiteral("miEditRedo"));
    EXPECT_GT(Top(0)->width(), 140);
    EXPECT_EQ(Top(0)->Statement()->text(), LongText);
}

// A condition keeps its diamond: while it is typed, the line edit grows across the block.
TEST_F(StatementWidthTest, ATypedConditionShowsAcrossItsBlockWhichKeepsItsSize)
{
    TBlock *ifBlock = InsertFirst(Main(), QStringLiteral("miIf"));
    TStatement *condition = ifBlock->Statement();
    const QRect place = condition->geometry();
    const QSize size = ifBlock->size();
    Type(condition, QStringLiteral("(a > b) and (c < d)"));
    QLineEdit *edit = condition->Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_GT(edit->width(), place.width());
    EXPECT_GE(edit->width(), TextRoom(condition));
    // Centred on the statement, inside the block.
    EXPECT_LE(qAbs(edit->geometry().center().x() - place.center().x()), 1);
    EXPECT_GE(edit->x(), 0);
    EXPECT_LE(edit->geometry().right(), ifBlock->width() - 1);
    EXPECT_EQ(condition->geometry(), place);
    EXPECT_EQ(ifBlock->size(), size);
    // A longer one than the block is wide scrolls in the edit as wide as the block allows.
    Type(condition, QString(80, QLatin1Char('x')));
    EXPECT_EQ(edit->width(), ifBlock->width() - 4);
    ClickPage();
    EXPECT_EQ(ifBlock->size(), size);
}

TEST_F(StatementWidthTest, ATypedCaseValueShowsLeftwardsFromItsRightEdge)
{
    auto *caseBlock = qobject_cast<TCaseBlock *>(InsertFirst(Main(), QStringLiteral("miCase")));
    ASSERT_NE(caseBlock, nullptr);
    TBranch *branch = caseBlock->InsertNewBranch(-1);
    ASSERT_NE(branch, nullptr);
    TStatement *value = branch->Statement;
    ASSERT_NE(value, nullptr);
    const QRect place = value->geometry();
    Type(value, QStringLiteral("first_value, second_value"));
    QLineEdit *edit = value->Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_GT(edit->width(), place.width());
    EXPECT_EQ(edit->geometry().right(), place.right());
    EXPECT_EQ(value->geometry(), place);
    ClickPage();
}
