/*
 * Drives the tool windows through the main window's actions and checks what becomes visible,
 * enabled or inserted. SetUp() shows the main window and switches its project menu on, and the
 * tests then look the actions up by object name with Item(). The last test goes the whole way from
 * the menu to the toolbox button and on to a click in the flowchart.
 */
#include "support/FlowchartFixture.h"

#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "services/Infrastructure.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/Navigator_Form.h"
#include "ui/Settings_Form.h"
#include "ui/Toolbox_Form.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The tool windows reached from the main window's menus, with the main window's own insertion
// command behind the toolbox.
class ToolWindowMenusTest : public FlowchartFixture
{
protected:
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        GetMainForm()->resize(800, 600);
        GetMainForm()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(GetMainForm()));
        GetMainForm()->SetProjectMenu(true);
    }
    static QAction *Item(const char *AName)
    {
        auto *action = GetMainForm()->findChild<QAction *>(QLatin1String(AName));
        EXPECT_NE(action, nullptr) << AName;
        return action;
    }
};

TEST_F(ToolWindowMenusTest, ItemsToggleTheirWindows)
{
    struct TCase
    {
        const char *Item;
        QWidget *Window;
        QKeySequence Shortcut;
    };
    const TCase cases[] = {
        {"miExplorer", GetExplorerForm(), QKeySequence(QStringLiteral("Ctrl+E"))},
        {"miNavigator", GetNavigatorForm(), QKeySequence(QStringLiteral("Ctrl+B"))},
        {"miToolbox", GetToolboxForm(), QKeySequence(Qt::Key_F7)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Item);
        QAction *item = Item(c.Item);
        EXPECT_EQ(item->shortcut(), c.Shortcut);
        ASSERT_TRUE(item->isEnabled());
        // The same action shows and hides, so this relies on the window being hidden when its case
        // starts.
        item->trigger();
        EXPECT_TRUE(c.Window->isVisible());
        item->trigger();
        EXPECT_FALSE(c.Window->isVisible());
    }
    // Shown from the menu, the explorer builds its tree.
    Item("miExplorer")->trigger();
    EXPECT_EQ(GetExplorerForm()->tvExplorer->topLevelItemCount(), 1);
}

TEST_F(ToolWindowMenusTest, ExplorerItemFollowsTheLanguage)
{
    TLangDefinition *lang = GInfra->CurrentLang();
    const bool enabled = lang->EnabledExplorer;
    lang->EnabledExplorer = false;
    // The item's state is read after SetProjectMenu(), so the changed flag is followed by another
    // call. The flag belongs to the language definition that GInfra hands out, hence the old value
    // is put back before the test ends.
    GetMainForm()->SetProjectMenu(true);
    EXPECT_FALSE(Item("miExplorer")->isEnabled());
    lang->EnabledExplorer = enabled;
    GetMainForm()->SetProjectMenu(true);
    EXPECT_TRUE(Item("miExplorer")->isEnabled());
}

TEST_F(ToolWindowMenusTest, SettingsItemOpensTheDialogAndCancelEndsIt)
{
    QAction *item = Item("miSettings");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F8));
    bool shown = false;
    // The trigger below returns when the dialog has ended, so the click on its button has to be
    // queued beforehand. The zero timer fires in the dialog's own event loop, and the captured
    // variable outlives it because the trigger is still running then.
    QTimer::singleShot(0, [&shown] {
        shown = GetSettingsForm()->isVisible();
        GetSettingsForm()->findChild<QPushButton *>(QStringLiteral("btnDiscardSettings"))->click();
    });
    item->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(GetSettingsForm()->isVisible());
}

TEST_F(ToolWindowMenusTest, ToolboxKindIsInsertedAtTheClickedArrow)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    Item("miToolbox")->trigger();
    QTest::mouseClick(GetToolboxForm()->findChild<QToolButton *>(QStringLiteral("sbIf")),
                      Qt::LeftButton);
    // Four pixels below the block's bottom point lies on the arrow that leaves it, so the new
    // block must follow the first one in the branch.
    const QPoint below = first->BottomPoint + QPoint(0, 4);
    // From elsewhere first: the pointer may still rest where an earlier test left it.
    QTest::mouseMove(first, QPoint(2, 2));
    QTest::mouseMove(first, below);
    QTest::mouseClick(first, Qt::LeftButton, {}, below);
    const QList<TBlock *> blocks = FMain->Branch->Blocks();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0], first);
    EXPECT_EQ(blocks[1]->BType(), blIf);
}

} // namespace
