/*
 * Presses the toolbox buttons and clicks below blocks, checking which insertion the main window
 * would be asked for. A button sets the current number in TInsertCursors, a block shows the
 * matching cursor over its arrow, and a click there calls the InsertBlock hook. The fixture
 * replaces that hook with a recorder, so the chart itself stays unchanged. Button numbers and
 * cursor numbers are the same, with 0 for the normal arrow that inserts nothing.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/Main_Block.h"
#include "ui/Forms.h"
#include "ui/InsertCursors.h"
#include "ui/Main_Form.h"
#include "ui/Settings_Form.h"
#include "ui/Toolbox_Form.h"

#include <QPainter>
#include <QTest>
#include <QToolButton>

namespace {

// The toolbox driven by its buttons, with the main window's insertion command recorded.
class ToolboxFormTest : public FlowchartFixture
{
protected:
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        // Requests are recorded instead of carried out, so the blocks of a test keep their places
        // however many kinds are tried.
        TBlock::Hooks.InsertBlock = [this](TBlock *ATarget, TBlockType AKind) {
            FInserted.append({ATarget, AKind});
        };
        GetMainForm()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(GetMainForm()));
        GetToolboxForm()->show();
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture's pointer, so it must be cleared
        // before the fixture is destroyed.
        TBlock::Hooks.InsertBlock = nullptr;
        FlowchartFixture::TearDown();
    }

    static void Press(const char *AButtonName)
    {
        auto *button = GetToolboxForm()->findChild<QToolButton *>(QLatin1String(AButtonName));
        // A fatal assertion leaves only Press; the calling test goes on after the failure is
        // recorded.
        ASSERT_NE(button, nullptr) << AButtonName;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QPoint BelowOf(TBlock *ABlock) { return ABlock->BottomPoint + QPoint(0, 4); }
    static void ClickBelow(TBlock *ABlock)
    {
        // The pointer is brought over the arrow first, so the block has seen it there before the
        // click arrives.
        QTest::mouseMove(ABlock, BelowOf(ABlock));
        QTest::mouseClick(ABlock, Qt::LeftButton, {}, BelowOf(ABlock));
    }

    QList<QPair<TBlock *, TBlockType>> FInserted;
};

TEST_F(ToolboxFormTest, EachButtonInsertsItsKindAtTheClickedArrow)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    // Placed after first, this block ends the branch, so its arrow is the one spot here where a
    // return block may go.
    TBlock *last = Insert(FMain->Branch, blInstr, first);
    struct TCase
    {
        const char *Button;
        TBlock *Target;
        TBlockType Inserted; // blUnknown: nothing inserted
    };
    // The return button appears twice in a row with different targets: accepted below last,
    // refused below first. Pressing it while it is already down must leave it down.
    const TCase cases[] = {
        {"sbIfElse", first, blIfElse},
        {"sbFor", first, blFor},
        {"sbRepeat", first, blRepeat},
        {"sbWhile", first, blWhile},
        {"sbInstr", first, blInstr},
        {"sbMultiInstr", first, blMultiInstr},
        {"sbIf", first, blIf},
        {"sbFuncCall", first, blFuncCall},
        {"sbInput", first, blInput},
        {"sbOutput", first, blOutput},
        {"sbCase", first, blCase},
        {"sbText", first, blText},
        {"sbFolder", first, blFolder},
        {"sbReturn", last, blReturn},
        // A return block may only end a branch; the normal arrow inserts nothing.
        {"sbReturn", first, blUnknown},
        {"sbNormal", last, blUnknown},
    };
    for (const TCase &c : cases) {
        // Emptied for each case, so a size of 1 means that this click alone made the request.
        FInserted.clear();
        Press(c.Button);
        EXPECT_TRUE(
            GetToolboxForm()->findChild<QToolButton *>(QLatin1String(c.Button))->isChecked());
        ClickBelow(c.Target);
        if (c.Inserted == blUnknown) {
            EXPECT_TRUE(FInserted.isEmpty()) << c.Button;
        } else {
            ASSERT_EQ(FInserted.size(), 1) << c.Button;
            EXPECT_EQ(FInserted[0].first, c.Target) << c.Button;
            EXPECT_EQ(FInserted[0].second, c.Inserted) << c.Button;
        }
    }
}

TEST_F(ToolboxFormTest, ExactlyOneButtonIsDown)
{
    TToolboxForm *toolbox = GetToolboxForm();
    EXPECT_TRUE(toolbox->Button(0)->isChecked());
    Press("sbCase");
    Press("sbFor");
    int down = 0;
    // Pressing sbFor must release sbCase. Counting over all buttons would give 2 if the earlier
    // one stayed down, and 0 if none were.
    for (int number = 0; number < TInsertCursors::Count; ++number)
        down += toolbox->Button(number)->isChecked() ? 1 : 0;
    EXPECT_EQ(down, 1);
    EXPECT_TRUE(toolbox->Button(2)->isChecked());
    EXPECT_EQ(TInsertCursors::Current(), 2);
}

TEST_F(ToolboxFormTest, ArrowShowsTheChosenInsertionCursor)
{
    TBlock *instr = Insert(FMain->Branch, blInstr);
    Press("sbWhile");
    QTest::mouseMove(instr, BelowOf(instr));
    // Equal cache keys mean that the very same pixmap is in use, not just a similar picture; 4 is
    // the number of sbWhile. The loop below compares pixels instead, since separate pixmaps have
    // different keys even when they look alike.
    EXPECT_EQ(instr->cursor().pixmap().cacheKey(), TInsertCursors::CursorOf(4).pixmap().cacheKey());
    // Every kind has a glyph of its own.
    for (int a = 1; a < TInsertCursors::Count; ++a) {
        // Starting at a + 1 compares each pair once and never a glyph with itself.
        for (int b = a + 1; b < TInsertCursors::Count; ++b)
            EXPECT_NE(TInsertCursors::CursorOf(a).pixmap().toImage(),
                      TInsertCursors::CursorOf(b).pixmap().toImage())
                << a << " " << b;
    }
}

TEST_F(ToolboxFormTest, ClosingEndsInsertionButHidingKeepsIt)
{
    TToolboxForm *toolbox = GetToolboxForm();
    Press("sbIf");
    // Hiding leaves the chosen number, 7 for sbIf, in force; only close() below returns it to 0
    // and presses the arrow button again.
    toolbox->hide();
    EXPECT_EQ(TInsertCursors::Current(), 7);
    toolbox->show();
    toolbox->close();
    EXPECT_EQ(TInsertCursors::Current(), 0);
    EXPECT_TRUE(toolbox->Button(0)->isChecked());

    toolbox->show();
    Press("sbText");
    // Resetting does what closing does and also takes the window off the screen.
    toolbox->ResetForm();
    EXPECT_EQ(TInsertCursors::Current(), 0);
    EXPECT_TRUE(toolbox->Button(0)->isChecked());
    EXPECT_FALSE(toolbox->isVisible());
}

TEST_F(ToolboxFormTest, CaptionAndHintsComeFromTheTranslation)
{
    TToolboxForm *toolbox = GetToolboxForm();
    EXPECT_EQ(toolbox->windowTitle(), QStringLiteral("ToolBox"));
    EXPECT_EQ(toolbox->Button(1)->toolTip(), QStringLiteral("If..Else"));
    EXPECT_EQ(toolbox->Button(6)->toolTip(), QStringLiteral("Multiple Instructions"));
    // The normal arrow has no hint, so an empty text is right for number 0.
    EXPECT_TRUE(toolbox->Button(0)->toolTip().isEmpty());
}

// Look at the glyphs: TESSALINE_SHOT_DIR=folder writes them as one picture.
TEST_F(ToolboxFormTest, ToolboxPicture)
{
    const QString folder = qEnvironmentVariable("TESSALINE_SHOT_DIR");
    // An unset variable reads as an empty string, so an ordinary run skips this test and writes no
    // files.
    if (folder.isEmpty())
        GTEST_SKIP();
    // One column of 32 pixels for each number, with the cursor on top and the 24-pixel glyph
    // below. For n = 2 the cursor starts at x = 64 and the glyph at 68, leaving 4 pixels on either
    // side; the glyph ends at y = 60 of 64.
    QImage sheet(32 * TInsertCursors::Count, 64, QImage::Format_ARGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    for (int n = 0; n < TInsertCursors::Count; ++n) {
        painter.drawPixmap(n * 32, 0, TInsertCursors::CursorOf(n).pixmap());
        painter.drawPixmap(n * 32 + 4, 36, TInsertCursors::GlyphOf(n, 24));
    }
    // Painting has to be finished before the image is read for scaling.
    painter.end();
    // Enlarged three times to make single pixels visible. The folder has to exist already, since
    // save() creates none.
    sheet.scaled(sheet.size() * 3).save(folder + QStringLiteral("/cursors.png"));
    GetToolboxForm()->grab().save(folder + QStringLiteral("/toolbox.png"));
    GetSettingsForm()->show();
    GetSettingsForm()->grab().save(folder + QStringLiteral("/settings.png"));
}

} // namespace
