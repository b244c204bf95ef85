/*
 * Checks the language and count texts in the main window's status bar through the life of one
 * project: none open, new, with a wrong block, with an empty one as well, and closed. After a
 * change to the flowchart the test calls Refresh() and then reads the button's text.
 */
#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/StatusPanels.h"

#include <QStatusBar>
#include <QToolButton>

namespace {

class StatusPanelsTest : public MainFormFixture
{
protected:
    QString SettingsLines() const override
    {
        return QStringLiteral("ParseAssign=1\nParseInput=1\nParseOutput=1\n");
    }
    TStatusPanels *Panels() const { return GetStatusPanels(); }
};

TEST_F(StatusPanelsTest, ShowTheLanguageAndCountTheErrorsAndWarnings)
{
    ASSERT_NE(Panels(), nullptr);
    EXPECT_TRUE(FForm->statusBar()->isAncestorOf(Panels()->CountsButton()));
    EXPECT_EQ(Panels()->LanguageText(), QStringLiteral("Language: Pascal"));
    EXPECT_TRUE(Panels()->CountsText().isEmpty());

    TMainBlock *main = NewProject();
    Panels()->Refresh();
    EXPECT_EQ(Panels()->CountsButton()->text(), QStringLiteral("Errors: 0  Warnings: 0"));
    TBlock *wrong = InsertFirst(main, QStringLiteral("miInstr"));
    // The doubled := makes the assignment malformed, which gives the one error. The block stays in
    // place, so the empty one inserted later adds its warning to that error.
    wrong->Statement()->setText(QStringLiteral("x := := 1"));
    Panels()->Refresh();
    EXPECT_EQ(Panels()->CountsButton()->text(), QStringLiteral("Errors: 1  Warnings: 0"));
    // An empty instruction is a warning.
    InsertFirst(main, QStringLiteral("miInstr"));
    Panels()->Refresh();
    EXPECT_EQ(Panels()->CountsButton()->text(), QStringLiteral("Errors: 1  Warnings: 1"));

    // A click on the counts opens the explorer.
    Panels()->CountsButton()->click();
    EXPECT_TRUE(GetExplorerForm()->isVisible());

    // Answers the question about the changed project with No; the null Instance() then shows that
    // the close went through.
    Dialogs().MessageAnswers = {TMsgResult::No};
    Trigger(QStringLiteral("miClose"));
    ASSERT_EQ(TProject::Instance(), nullptr);
    EXPECT_TRUE(Panels()->CountsText().isEmpty());
    EXPECT_FALSE(Panels()->CountsButton()->isEnabled());
}

} // namespace
