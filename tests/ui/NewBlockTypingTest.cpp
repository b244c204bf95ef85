// A new project as a new user meets it: a block just inserted is typed into at once, the code
// editor shows its line where the program has it, and its first Save As proposes a name.
#include "MainFormFixture.h"

#include "editor/Editor_Form.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QtTest/QTest>

namespace {

class NewBlockTypingTest : public MainFormFixture
{
protected:
    QString SettingsLines() const override { return QStringLiteral("AutoUpdateCode=1\n"); }
    // What the code editor shows, row by row.
    static QStringList EditorRows()
    {
        QStringList rows;
        for (int row = 0; row < GetEditorForm()->RowCount(); ++row)
            rows << GetEditorForm()->RowText(row);
        return rows;
    }
    static QStringList ProgramRows()
    {
        QStringList rows;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            rows << line.Text;
        return rows;
    }
    // The statement of the block inserted last takes the keyboard; AText is typed into it.
    static void TypeIntoFocused(TStatement *AStatement, const QString &AText)
    {
        QApplication::processEvents();
        ASSERT_TRUE(AStatement->hasFocus());
        QTest::keyClicks(TStatementEditor::EditorOf(AStatement), AText);
    }
};

TEST_F(NewBlockTypingTest, InsertedBlockTakesTheKeyboardAndItsRowKeepsItsIndent)
{
    TMainBlock *main = NewProject();
    ASSERT_NE(main, nullptr);
    Trigger(QStringLiteral("miGenerate"));
    ASSERT_TRUE(GetEditorForm()->isVisible());

    ChooseAtArrow(main, 1, QStringLiteral("miIf"));
    auto *branching = qobject_cast<TGroupBlock *>(main->Branch->First());
    ASSERT_NE(branching, nullptr);
    TypeIntoFocused(branching->Statement(), QStringLiteral("1 > 0"));
    ChooseAtArrow(branching, 1, QStringLiteral("miInstr"));
    TBlock *inner = branching->GetBranch(1)->First();
    ASSERT_NE(inner, nullptr);
    TypeIntoFocused(inner->Statement(), QStringLiteral("writeln(1)"));
    ChooseAtArrow(branching, 0, QStringLiteral("miInstr"));
    TBlock *after = main->Branch->Last();
    ASSERT_NE(after, branching);
    TypeIntoFocused(after->Statement(), QStringLiteral("writeln(2)"));

    EXPECT_EQ(inner->Statement()->text(), QStringLiteral("writeln(1)"));
    EXPECT_EQ(after->Statement()->text(), QStringLiteral("writeln(2)"));
    // Typed into rows the program wrote empty, the lines stand as the whole program has them.
    EXPECT_EQ(EditorRows(), ProgramRows());
}

// Save As of a project never saved proposes a name, which the chosen type's extension follows.
TEST_F(NewBlockTypingTest, SaveAsOfANewProjectProposesAName)
{
    ASSERT_NE(NewProject(), nullptr);
    Dialogs().FileRequests.clear();
    Trigger(QStringLiteral("miSaveAs"));
    ASSERT_EQ(Dialogs().FileRequests.size(), 1);
    EXPECT_EQ(Dialogs().FileRequests.first().FileName, QStringLiteral("untitled"));
}

} // namespace
