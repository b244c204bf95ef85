#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "flowchart/ZoomView.h"
#include "project/Project.h"
#include "ui/MainToolbar.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QWheelEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

const QString EveryAttribute = QStringLiteral(TESSALINE_FIXTURES_DIR "/files/every-attribute.xml");

QByteArray ReadBytes(const QString &APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first line where two saved files differ; empty when they are the same.
std::string FirstDifference(const QByteArray &AOne, const QByteArray &AOther)
{
    const QList<QByteArray> one = AOne.split('\n');
    const QList<QByteArray> other = AOther.split('\n');
    for (qsizetype line = 0; line < qMax(one.size(), other.size()); ++line) {
        if (one.value(line) != other.value(line))
            return "line " + std::to_string(line + 1) + ": " + one.value(line).toStdString() +
                   "\n    was: " + other.value(line).toStdString();
    }
    return std::string();
}

TEST(ZoomStepsTest, StepAlongTheLadderWithinItsEnds)
{
    struct TCase
    {
        double From;
        int Steps;
        double Expected;
    };
    const TCase cases[] = {
        {1.0, 1, 1.1},    {1.0, -1, 0.9},     {1.0, 3, 1.5},    {4.0, 1, 4.0},
        {0.25, -1, 0.25}, {0.63, 1, 2.0 / 3}, {0.63, -1, 0.5},  {2.0, -2, 1.5},
        {10.0, -1, 3.5},  {1.0, 20, 4.0},     {1.0, -20, 0.25},
    };
    for (const TCase &testCase : cases)
        EXPECT_NEAR(Zoom::Stepped(testCase.From, testCase.Steps), testCase.Expected, 1e-9)
            << testCase.From << " by " << testCase.Steps;
    EXPECT_EQ(Zoom::Clamped(10.0), Zoom::Max);
    EXPECT_EQ(Zoom::Clamped(0.01), Zoom::Min);
    EXPECT_EQ(Zoom::Clamped(std::nan("")), 1.0);
    // Fitting never enlarges and never goes below the smallest scale.
    EXPECT_DOUBLE_EQ(Zoom::Fitting(QSize(2000, 1000), QSize(1000, 800)), 0.5);
    EXPECT_DOUBLE_EQ(Zoom::Fitting(QSize(200, 100), QSize(1000, 800)), 1.0);
    EXPECT_DOUBLE_EQ(Zoom::Fitting(QSize(100000, 100), QSize(1000, 800)), Zoom::Min);
}

class ZoomTest : public MainFormFixture
{
protected:
    TMainToolbar *Toolbar() const { return GetMainToolbar(); }
    TScrollBoxEx *Box() const { return ActivePage()->Box; }
    // Where ABlock's point APoint is drawn, in the viewport of the page's zoom view (or of the
    // box at 100%).
    QPoint DrawnAt(const TBlock *ABlock, const QPoint &APoint) const
    {
        const QPoint onCanvas = ABlock->mapTo(Box()->Canvas(), APoint);
        auto *view = Box()->findChild<TZoomView *>();
        if (!view)
            return Box()->viewport()->mapFrom(Box()->Canvas(), onCanvas);
        return view->mapFromScene(QPointF(onCanvas) + QPointF(0.5, 0.5));
    }
    QWidget *MouseTarget() const
    {
        auto *view = Box()->findChild<TZoomView *>();
        return view ? view->viewport() : nullptr;
    }
};

// Zoom scales a page: without a project its commands and its box wait.
TEST_F(ZoomTest, ZoomWaitsForAProject)
{
    const QStringList items{QStringLiteral("miZoomIn"), QStringLiteral("miZoomOut"),
                            QStringLiteral("miZoom100"), QStringLiteral("miZoomFit")};
    const auto box = [this] { return FForm->findChild<QComboBox *>(QStringLiteral("cbZoom")); };
    ASSERT_NE(box(), nullptr);
    for (const QString &item : items)
        EXPECT_FALSE(Item(item)->isEnabled()) << item.toStdString();
    EXPECT_FALSE(box()->isEnabled());
    NewProject();
    for (const QString &item : items)
        EXPECT_TRUE(Item(item)->isEnabled()) << item.toStdString();
    EXPECT_TRUE(box()->isEnabled());
    Dialogs().MessageAnswers = {TMsgResult::No};
    ASSERT_TRUE(FForm->CloseProject());
    for (const QString &item : items)
        EXPECT_FALSE(Item(item)->isEnabled()) << item.toStdString();
    EXPECT_FALSE(box()->isEnabled());
}

TEST_F(ZoomTest, ZoomingLeavesTheSavedFileByteForByte)
{
    ASSERT_TRUE(FForm->OpenProject(EveryAttribute));
    QCoreApplication::processEvents();
    const QString before = TempPath(QStringLiteral("before.xml"));
    ASSERT_EQ(TProject::Instance()->ExportToXMLFile(before), errNone);
    TMainBlock *main = TProject::Instance()->GetMainBlock();
    ASSERT_NE(main, nullptr);
    const QRect mainGeometry = main->geometry();

    // Each way of scaling, a save at each scale, and back.
    const char *const steps[] = {"miZoomIn",  "miZoomIn",  "miZoomIn",  "miZoomOut", "miZoomOut",
                                 "miZoomOut", "miZoomOut", "miZoomOut", "miZoomFit", "miZoom100"};
    int saved = 0;
    for (const char *step : steps) {
        Trigger(QString::fromLatin1(step));
        QCoreApplication::processEvents();
        // The blocks keep the geometry they are laid out in.
        EXPECT_EQ(main->geometry(), mainGeometry) << step;
        const QString after = TempPath(QStringLiteral("after-%1.xml").arg(++saved));
        ASSERT_EQ(TProject::Instance()->ExportToXMLFile(after), errNone);
        EXPECT_EQ(FirstDifference(ReadBytes(after), ReadBytes(before)), std::string())
            << step << " at " << Zoom::Percent(Toolbar()->Zoom()) << "%";
    }
    EXPECT_EQ(Toolbar()->Zoom(), 1.0);

    // Opened on a scaled page, it saves as opened at 100%.
    Trigger(QStringLiteral("miClose"));
    ASSERT_EQ(TProject::Instance(), nullptr);
    Toolbar()->SetZoom(2.0);
    ASSERT_TRUE(FForm->OpenProject(EveryAttribute));
    QCoreApplication::processEvents();
    EXPECT_EQ(ActivePage()->Box->Zoom(), 2.0);
    const QString scaled = TempPath(QStringLiteral("opened-scaled.xml"));
    ASSERT_EQ(TProject::Instance()->ExportToXMLFile(scaled), errNone);
    EXPECT_EQ(FirstDifference(ReadBytes(scaled), ReadBytes(before)), std::string());
}

TEST_F(ZoomTest, KeysAndWheelScaleEveryPageBetweenItsEnds)
{
    NewProject();
    Trigger(QStringLiteral("miAddPage"));
    TBlockTabSheet *first = ActivePage();
    QTest::keyClick(FForm, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(Toolbar()->Zoom(), 1.1, 1e-9);
    QTest::keyClick(FForm, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_NEAR(Toolbar()->Zoom(), 1.25, 1e-9);
    EXPECT_NEAR(first->Box->Zoom(), 1.25, 1e-9);
    QTest::keyClick(FForm, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(Toolbar()->Zoom(), 1.1, 1e-9);
    QTest::keyClick(FForm, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(Toolbar()->Zoom(), 1.0);
    EXPECT_EQ(first->Box->findChild<TZoomView *>(), nullptr);
    EXPECT_EQ(first->Box->widget(), first->Box->Canvas());

    for (int i = 0; i < 30; ++i)
        Trigger(QStringLiteral("miZoomOut"));
    EXPECT_EQ(Toolbar()->Zoom(), Zoom::Min);
    for (int i = 0; i < 30; ++i)
        Trigger(QStringLiteral("miZoomIn"));
    EXPECT_EQ(Toolbar()->Zoom(), Zoom::Max);
    EXPECT_EQ(FForm->findChild<QLabel *>(QStringLiteral("lblStatusZoom"))->text(),
              QStringLiteral("Zoom: 400%"));
    EXPECT_EQ(FForm->findChild<QComboBox *>(QStringLiteral("cbZoom"))->currentText(),
              QStringLiteral("400%"));

    // Ctrl with the wheel over the page, one notch a step.
    Trigger(QStringLiteral("miZoom100"));
    TScrollBoxEx::WheelZoom(first->Box, 120, QPoint(10, 10));
    EXPECT_NEAR(Toolbar()->Zoom(), 1.1, 1e-9);
    TScrollBoxEx::WheelZoom(first->Box, -360, QPoint(10, 10));
    EXPECT_NEAR(Toolbar()->Zoom(), 0.75, 1e-9);

    // A typed scale.
    auto *box = FForm->findChild<QComboBox *>(QStringLiteral("cbZoom"));
    box->lineEdit()->setText(QStringLiteral("150 %"));
    emit box->lineEdit()->editingFinished();
    EXPECT_NEAR(Toolbar()->Zoom(), 1.5, 1e-9);
    // The page brought to the front takes the scale.
    FForm->PageControl()->setCurrentIndex(1);
    EXPECT_NEAR(ActivePage()->Box->Zoom(), 1.5, 1e-9);
}

TEST_F(ZoomTest, CtrlWheelOverThePageOrACommentScalesThePageNotTheComment)
{
    NewProject();
    auto *comment = new TComment(ActivePage(), 300, 20, 150, 50);
    comment->show();
    QCoreApplication::processEvents();
    const QFont commentFont = comment->font();
    // Sent as the window system would: whether the receiver left it to its parents.
    const auto wheel = [](QWidget *AWidget, int AAngle) {
        const QPointF at(AWidget->rect().center());
        QWheelEvent event(at, AWidget->mapToGlobal(at), QPoint(), QPoint(0, AAngle), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(AWidget, &event);
        return event.isAccepted();
    };
    // Over the page at 100%.
    EXPECT_TRUE(wheel(Box()->viewport(), 120));
    EXPECT_NEAR(Toolbar()->Zoom(), 1.1, 1e-9);
    Trigger(QStringLiteral("miZoom100"));
    // A comment leaves it to the page under it (the window system passes it on) and keeps
    // the size of its text.
    EXPECT_FALSE(wheel(comment, 120));
    EXPECT_FALSE(wheel(comment->Memo()->viewport(), 120));
    EXPECT_EQ(comment->font(), commentFont);
    // Over the scaled page.
    Trigger(QStringLiteral("miZoomIn"));
    EXPECT_TRUE(wheel(MouseTarget(), -120));
    EXPECT_EQ(Toolbar()->Zoom(), 1.0);
}

TEST_F(ZoomTest, APressLandsOnTheBlockDrawnUnderItAtAnyScale)
{
    TMainBlock *main = NewProject();
    TBlock *instruction = InsertFirst(main, QStringLiteral("miInstr"));
    QCoreApplication::processEvents();
    for (const char *percent : {"200%", "50%", "300%"}) {
        auto *box = FForm->findChild<QComboBox *>(QStringLiteral("cbZoom"));
        box->lineEdit()->setText(QString::fromLatin1(percent));
        emit box->lineEdit()->editingFinished();
        QCoreApplication::processEvents();
        ASSERT_NE(MouseTarget(), nullptr) << percent;
        // Scrolled into view as a jump to the block does.
        Box()->ShowWidget(instruction);
        QCoreApplication::processEvents();
        TStatement *statement = instruction->Statement();
        const QPoint inStatement = DrawnAt(instruction, statement->pos() + QPoint(5, 5));
        ASSERT_TRUE(MouseTarget()->rect().contains(inStatement)) << percent;
        QTest::mouseClick(MouseTarget(), Qt::LeftButton, Qt::NoModifier, inStatement);
        QCoreApplication::processEvents();
        TStatementEditor *editor = TStatementEditor::Existing();
        ASSERT_NE(editor, nullptr) << percent;
        EXPECT_EQ(editor->Statement(), statement) << percent;
        // The status bar names the kind of the block being typed in, and of the block under
        // the mouse.
        Toolbar()->ShowBlock(nullptr);
        EXPECT_EQ(Toolbar()->BlockText(), QStringLiteral("Block: Instruction")) << percent;
        QTest::mouseMove(MouseTarget(), inStatement + QPoint(0, 1));
        QCoreApplication::processEvents();
        EXPECT_EQ(Toolbar()->BlockText(), QStringLiteral("Block: Instruction")) << percent;
        statement->EndEdit();
    }
}

TEST_F(ZoomTest, ThePageMenuOpensAtThePagePointUnderTheMouse)
{
    NewProject();
    auto *box = FForm->findChild<QComboBox *>(QStringLiteral("cbZoom"));
    box->lineEdit()->setText(QStringLiteral("300%"));
    emit box->lineEdit()->editingFinished();
    QCoreApplication::processEvents();
    ASSERT_NE(MouseTarget(), nullptr);
    // A free place of the page, right of every flowchart.
    const QPoint pagePoint(Box()->GetBottomRight().x() + 20, 40);
    auto *view = Box()->findChild<TZoomView *>();
    Box()->ShowPageArea(QRect(pagePoint, QSize(1, 1)), 10);
    QCoreApplication::processEvents();
    const QPoint drawn = view->mapFromScene(QPointF(pagePoint) + QPointF(0.5, 0.5));
    ASSERT_TRUE(MouseTarget()->rect().contains(drawn));
    // The menu would block: its point is taken as the press and release give it.
    QTest::mousePress(MouseTarget(), Qt::RightButton, Qt::NoModifier, drawn);
    QObject::connect(FForm->PageMenu(), &QMenu::aboutToShow, FForm->PageMenu(),
                     [this] { FForm->PageMenu()->close(); });
    QTest::mouseRelease(MouseTarget(), Qt::RightButton, Qt::NoModifier, drawn);
    QCoreApplication::processEvents();
    EXPECT_EQ(FForm->PageMenuPoint(), pagePoint);
}

TEST_F(ZoomTest, ADraggedFlowchartFollowsTheMouseOnAScaledPage)
{
    TMainBlock *main = NewProject();
    InsertFirst(main, QStringLiteral("miInstr"));
    Trigger(QStringLiteral("miZoomIn"));
    auto *box = FForm->findChild<QComboBox *>(QStringLiteral("cbZoom"));
    box->lineEdit()->setText(QStringLiteral("200%"));
    emit box->lineEdit()->editingFinished();
    QCoreApplication::processEvents();
    const QPoint topLeft = main->pos();
    // A free place of the main block: beside its branch, under START.
    const QPoint free(main->width() - 4, main->height() / 2);
    ASSERT_EQ(main->childAt(free), nullptr);
    const QPoint from = DrawnAt(main, free);
    QTest::mousePress(MouseTarget(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(MouseTarget(), from + QPoint(30, 20));
    QTest::mouseMove(MouseTarget(), from + QPoint(60, 40));
    QTest::mouseRelease(MouseTarget(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 40));
    // 60 by 40 on the screen is 30 by 20 on a page shown twice as large.
    EXPECT_EQ(main->pos(), topLeft + QPoint(30, 20));
}

TEST_F(ZoomTest, TheToolbarShowsTheMenuItemsWithSharpIconsAndKeepsItsPlace)
{
    QToolBar *toolbar = Toolbar()->ToolBar();
    ASSERT_TRUE(toolbar->isVisible());
    EXPECT_FALSE(ProgramIconsFolder().isEmpty());
    const char *const names[] = {"miNew",      "miOpen",        "miSave",         "miEditUndo",
                                 "miEditRedo", "miGenerate",    "miBuildProgram", "miRunProgram",
                                 "actTrace",   "miStopProgram", "miZoomOut",      "miZoomIn",
                                 "miZoom100",  "miZoomFit"};
    for (const char *name : names) {
        QAction *item = FForm->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(toolbar->actions().contains(item)) << name;
        // Never a blank button, and drawn anew for a screen of twice the density.
        EXPECT_FALSE(item->icon().isNull()) << name;
        const QPixmap sharp = item->icon().pixmap(QSize(24, 24), 2.0);
        EXPECT_EQ(sharp.size(), QSize(48, 48)) << name;
        EXPECT_EQ(sharp.toImage().pixelColor(QPoint(0, 0)).alpha(), 0) << name;
    }
    // The buttons are the menu items: enabled as those are.
    QAction *save = Item(QStringLiteral("miSave"));
    EXPECT_FALSE(save->isEnabled());
    NewProject();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(FForm->findChild<QToolButton *>(QStringLiteral("btnToolbarLanguage"))->text(),
              QStringLiteral("Pascal"));

    // Hidden from the View menu, it stays hidden in the layout kept for the next start.
    QAction *toggle = FForm->findChild<QAction *>(QStringLiteral("miToolbar"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    EXPECT_FALSE(toolbar->isVisible());
    const QByteArray layout = FForm->PanesLayout();
    toggle->trigger();
    EXPECT_TRUE(toolbar->isVisible());
    ASSERT_TRUE(FForm->restoreState(layout, 1));
    EXPECT_FALSE(toolbar->isVisible());
}

} // namespace
