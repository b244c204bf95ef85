/*
 * Converts sample projects to another language through the main form's menu, then checks the
 * converted copy and the window that lists what was left untranslated. Picking a language replaces
 * the current project with the copy, so the tests fetch TProject::Instance() after the conversion
 * and not before. One test follows a conversion with nothing to report; the other two activate the
 * listed rows and check that each leads to its block, declaration or function header.
 */
#include "MainFormFixture.h"

#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "ui/Main_Form.h"
#include "build/BuildMarks.h"
#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Statement.h"
#include "ui/ConvertFindings_Form.h"
#include "ui/Forms.h"
#include "ui/Functions_Form.h"
#include "ui/Declarations_Form.h"
#include "project/DeclareList.h"
#include "project/UserFunction.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <QMenu>

namespace {

class ConvertMenuTest : public MainFormFixture
{
protected:
    // The macro has to expand to a string literal, because it is joined to the rest of the path at
    // compile time. The tests open this file in the source tree itself, not a temporary copy.
    QString FProjectFile =
        QStringLiteral(TESSALINE_SOURCE_DIR "/tests/fixtures/e2e/pascal/functions/project.xml");

    // The item of the Convert To menu for a language, as the user picks it.
    void ChooseConvertTo(const QString &ALanguage) const
    {
        // The menu is found by its object name, the item by its visible text, which must match
        // exactly.
        QMenu *menu = FForm->findChild<QMenu *>(QStringLiteral("miConvertToMenu"));
        ASSERT_NE(menu, nullptr);
        for (QAction *item : menu->actions()) {
            if (item->text() == ALanguage) {
                item->trigger();
                return;
            }
        }
        // The failure is recorded, but only this helper returns; the calling test runs on with the
        // project unconverted.
        FAIL() << "no item " << ALanguage.toStdString();
    }

    // Joins the generated lines of the current project's program into one text, so that a test can
    // search it for a fragment.
    static QString Program()
    {
        QString text;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            text += line.Text + QLatin1Char('\n');
        return text;
    }
};

TEST_F(ConvertMenuTest, ConvertsThePascalProjectIntoANewUnsavedCopy)
{
    // Read before the project is opened, to compare with the file after the conversion.
    const QString before = ReadTextFile(FProjectFile);
    ASSERT_TRUE(FForm->OpenProject(FProjectFile));
    // The popup handler is called before the item's state is read, as it would be when the menu
    // opens; the same is done again after the conversion.
    FForm->miProjectPopup();
    EXPECT_TRUE(Item(QStringLiteral("miConvertTo"))->isEnabled());
    ChooseConvertTo(QStringLiteral("ANSI C"));
    TProject *copy = TProject::Instance();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("ANSI C"));
    EXPECT_TRUE(copy->IsNew());
    EXPECT_TRUE(copy->IsChanged());
    // Everything translated: nothing to tell.
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
    const QString program = Program();
    // The two fragments belong together: the call passes addresses, so the body must reach the
    // values through pointers.
    EXPECT_TRUE(program.contains(QStringLiteral("Swap(&p, &q);"))) << program.toStdString();
    EXPECT_TRUE(program.contains(QStringLiteral("*x = *y;"))) << program.toStdString();
    EXPECT_EQ(ReadTextFile(FProjectFile), before);
    // A C project converts no further.
    FForm->miProjectPopup();
    EXPECT_FALSE(Item(QStringLiteral("miConvertTo"))->isEnabled());
}

// What stays untranslated is listed in a window beside the copy; each block listed is marked,
// and a row brings its block's page forward with the caret in its statement.
TEST_F(ConvertMenuTest, ListsWhatStaysUntranslatedAndGoesToEach)
{
    const QString project =
        QStringLiteral(TESSALINE_SOURCE_DIR "/tests/fixtures/convert/untranslatable.xml");
    ASSERT_TRUE(FForm->OpenProject(project));
    ChooseConvertTo(QStringLiteral("Java"));
    ASSERT_NE(TProject::Instance(), nullptr);
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Java"));
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
    // The window is found by its type among the children of the main form, so no name is needed.
    TConvertFindingsForm *findings = FForm->findChild<TConvertFindingsForm *>();
    ASSERT_NE(findings, nullptr);
    EXPECT_TRUE(findings->isVisible());
    EXPECT_EQ(findings->windowTitle(), QStringLiteral("Untranslated"));
    // Only the start of the summary is compared, up to the count of one finding; its remaining
    // words may vary.
    EXPECT_TRUE(findings->lblSummary->text().startsWith(
        QStringLiteral("The copy in Java is open as a new project. 1 ")))
        << findings->lblSummary->text().toStdString();
    ASSERT_EQ(findings->lvFindings->topLevelItemCount(), 1);
    QTreeWidgetItem *row = findings->lvFindings->topLevelItem(0);
    // Column 1 holds the source text left as it was, column 2 the reason.
    EXPECT_EQ(row->text(1), QStringLiteral("writeln(r:10)"));
    EXPECT_TRUE(row->text(2).contains(QStringLiteral("without decimal places")));

    // The block is marked with the reason as its hint.
    auto *block = qobject_cast<TBlock *>(TProject::Instance()->FindObject(104));
    ASSERT_NE(block, nullptr);
    TStatement *statement = TBuildMarks::StatementOf(block);
    ASSERT_NE(statement, nullptr);
    EXPECT_TRUE(statement->toolTip().contains(QStringLiteral("Not translated:")))
        << statement->toolTip().toStdString();
    // Activating the row focuses the block's statement on its page.
    FForm->activateWindow();
    // Emitting the signal stands in for the user's double click or Enter on the row.
    emit findings->lvFindings->itemActivated(row, 0);
    EXPECT_EQ(block->Page()->FPageControl->currentWidget(), block->Page());
    EXPECT_TRUE(statement->hasFocus());

    // Another project empties and hides the list; the copy is left unsaved.
    Dialogs().MessageAnswers = {TMsgResult::No};
    ASSERT_TRUE(FForm->OpenProject(FProjectFile));
    EXPECT_FALSE(findings->isVisible());
}

// A declaration left untranslated brings its window forward: the global declarations with
// its row, a function's header.
TEST_F(ConvertMenuTest, GoesToTheDeclarationsAndHeadersLeftUntranslated)
{
    ASSERT_TRUE(FForm->OpenProject(QStringLiteral(
        TESSALINE_SOURCE_DIR "/tests/fixtures/convert/untranslated_declarations.xml")));
    ChooseConvertTo(QStringLiteral("Java"));
    TConvertFindingsForm *findings = FForm->findChild<TConvertFindingsForm *>();
    ASSERT_NE(findings, nullptr);
    ASSERT_EQ(findings->lvFindings->topLevelItemCount(), 2);
    // The rows are taken by position, the variable first and the parameter second; the two texts
    // below confirm that order.
    QTreeWidgetItem *var = findings->lvFindings->topLevelItem(0);
    QTreeWidgetItem *parameter = findings->lvFindings->topLevelItem(1);
    EXPECT_EQ(var->text(0), QStringLiteral("var pts"));
    EXPECT_EQ(parameter->text(0), QStringLiteral("function Show.f"));

    emit findings->lvFindings->itemActivated(var, 0);
    EXPECT_TRUE(GetDeclarationsForm()->isVisible());
    TVarDeclareList *vars = TProject::Instance()->GlobalVars();
    // The row is checked before it serves as an index into the list's cells.
    ASSERT_GE(vars->sgList->currentRow(), 0);
    EXPECT_EQ(vars->Cell(0, vars->sgList->currentRow()), QStringLiteral("pts"));

    emit findings->lvFindings->itemActivated(parameter, 0);
    EXPECT_TRUE(GetFunctionsForm()->isVisible());
    TUserFunction *show = TProject::Instance()->GetUserFunction(QStringLiteral("Show"));
    ASSERT_NE(show, nullptr);
    // A parameter belongs to the header, so the function's header has to be the current tab, not
    // just any tab of that function.
    EXPECT_EQ(GetFunctionsForm()->CurrentTab(), show->Header());
}

} // namespace
