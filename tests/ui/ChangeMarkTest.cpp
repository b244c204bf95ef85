/*
 * Chooses menu commands one at a time on a small prepared flowchart and checks that a command
 * which alters the exported XML also leaves the project marked as changed. A table row names the
 * menu item, the place where its menu is opened and the block it is opened on; for each row the
 * test builds the same project, saves it, exports it before and after the command and compares the
 * bytes. The mark must be clear before the command runs, or the final check would tell nothing
 * about that command.
 */
#include "ui/MainFormFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "flowchart/XMLProcessor.h"
#include "services/DialogService.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/MemoEditor_Form.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <ostream>

namespace {

// Where a command of the page, tab, statement or memo menus is chosen.
enum TTarget
{
    tgGrip,      // the page menu on a block's grip
    tgArrow,     // the page menu at an insertion point of a block
    tgComment,   // the page menu on a comment
    tgPage,      // the page menu on the free page
    tgTab,       // the tab menu of the main page
    tgStatement, // the edit menu of a statement being edited, its whole text selected
};

// One case of the test. The last two members may be left out of a row: {"miInstr", tgArrow} opens
// the menu on the miInstr block at arrow 0. Arrow is read for tgArrow alone.
struct TCommandRow
{
    const char *Item;
    TTarget Target;
    // The block the menu is opened on, by the menu item that inserted it; the arrow used.
    const char *Block = "miInstr";
    int Arrow = 0;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a row with it. The names
// are indexed by the enum value, so they must keep the order of TTarget: tgTab is 4 and reads
// "tab".
void PrintTo(const TCommandRow &ARow, std::ostream *AStream)
{
    const char *const targets[] = {"grip", "arrow", "comment", "page", "tab", "statement"};
    *AStream << ARow.Item << " at the " << targets[ARow.Target] << " of " << ARow.Block;
}

// A Block named here must be one of the five kinds the test puts in its map; another name would
// look up a null block.
const TCommandRow CommandRows[] = {
    {"miInstr", tgArrow},
    {"miMultiInstr", tgArrow},
    {"miInput", tgArrow},
    {"miOutput", tgArrow},
    {"miIf", tgArrow},
    {"miIfElse", tgArrow},
    {"miCase", tgArrow},
    {"miRoutineCall", tgArrow},
    {"miFor", tgArrow},
    {"miWhile", tgArrow, "miWhile", 1},
    {"miRepeat", tgArrow},
    {"miText", tgArrow},
    {"miFolder", tgArrow},
    {"miPaste", tgArrow},
    {"miImport", tgArrow},
    {"miNewFlowchart", tgPage},
    {"miNewFunction", tgPage},
    {"miComment", tgPage},
    {"miStyleBold", tgGrip},
    {"miStyleItalic", tgGrip},
    {"miStyleUnderline", tgGrip},
    {"miStyleStrikeOut", tgGrip},
    {"miStyleNormal", tgGrip, "miWhile"},
    {"miFontSize12", tgGrip},
    {"miFrame", tgGrip},
    {"miFoldUnfold", tgGrip, "miWhile"},
    {"miUnfoldAll", tgGrip, "miMultiInstr"},
    {"miAddBranch", tgGrip, "miCase"},
    {"miInsertBranch", tgArrow, "miCase", 2},
    {"miRemoveBranch", tgArrow, "miCase", 2},
    {"miCut", tgGrip},
    {"miCopy", tgGrip},
    {"miRemove", tgGrip},
    {"miExport", tgGrip},
    {"miPrint2", tgGrip},
    {"miForAsc", tgGrip, "miFor"},
    {"miForDesc", tgGrip, "miFor"},
    {"miMemoVScroll", tgGrip, "miMultiInstr"},
    {"miMemoHScroll", tgGrip, "miMultiInstr"},
    {"miMemoWordWrap", tgGrip, "miMultiInstr"},
    {"miMemoAlignRight", tgGrip, "miMultiInstr"},
    {"miMemoEdit", tgGrip, "miMultiInstr"},
    {"miMemoHScroll", tgComment},
    {"miMemoAlignRight", tgComment},
    {"miMemoEdit", tgComment},
    {"miIsHeader", tgComment},
    {"miCopy", tgComment},
    {"miRemove", tgComment},
    {"miAddPage", tgTab},
    {"miRenamePage", tgTab},
    {"miCut1", tgStatement},
    {"miPaste1", tgStatement},
    {"miRemove1", tgStatement},
};

// Runs one command on a saved project: when the file it would save differs from the saved one,
// the project must be marked changed.
class ChangeMarkTest : public MainFormFixture, public ::testing::WithParamInterface<TCommandRow>
{
protected:
    // Exports the project as it stands to a file of its own and returns the bytes. A file that
    // cannot be opened gives an empty array.
    QByteArray SavedBytes(const QString &AName)
    {
        TProject *project = TProject::Instance();
        const QString path = TempPath(AName);
        const bool changingOn = project->ChangingOn;
        // The flag is held off only while the export runs and then gets its earlier value back, so
        // the command between the two exports runs with the project's own setting.
        project->ChangingOn = false;
        EXPECT_EQ(TXMLProcessor::ExportToXMLFile(
                      [project](QDomElement &ARoot) { project->ExportToXML(ARoot); }, path),
                  errNone);
        project->ChangingOn = changingOn;
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(ChangeMarkTest, AnEditThatChangesTheFileMarksTheProjectChanged)
{
    const TCommandRow &row = GetParam();
    TMainBlock *main = NewProject();
    ASSERT_NE(main, nullptr);
    QMap<QString, TBlock *> blocks;
    // Each block is kept under the name of the menu item that inserted it, the same name a row
    // gives in Block.
    for (const char *kind : {"miWhile", "miCase", "miFor", "miMultiInstr", "miInstr"})
        blocks[QString::fromLatin1(kind)] = InsertFirst(main, QString::fromLatin1(kind));
    blocks[QStringLiteral("miInstr")]->Statement()->setText(QStringLiteral("x := 1"));
    // This second case block stays out of the map, so a row naming miCase still gets the one
    // inserted in the loop.
    InsertFirst(main, QStringLiteral("miCase"));
    auto *comment = new TComment(ActivePage(), 700, 400, 150, 50);
    comment->SetText(QStringLiteral("note"));
    comment->show();
    // Something to paste, unchanged itself.
    TBlock::SetCopyObject(blocks[QStringLiteral("miInstr")]);
    QApplication::clipboard()->setText(QStringLiteral("y"));
    ASSERT_EQ(TProject::Instance()->ExportToXMLFile(TempPath(QStringLiteral("project.xml"))),
              errNone);
    ASSERT_FALSE(TProject::Instance()->IsChanged());
    const QByteArray before = SavedBytes(QStringLiteral("before.xml"));

    // Both answers are set before the menu is used, since a dialog opened by the command would
    // need them while Trigger is still running.
    Dialogs().MessageAnswers = {TMsgResult::Yes};
    Dialogs().TextAnswers = {QStringLiteral("other")};
    const QString item = QString::fromLatin1(row.Item);
    TBlock *block = blocks.value(QString::fromLatin1(row.Block));
    switch (row.Target) {
    case tgGrip:
        ChooseAtGrip(block, item);
        break;
    case tgArrow:
        ChooseAtArrow(block, row.Arrow, item);
        break;
    case tgComment:
        FForm->PreparePageMenu(comment, comment->pos() + QPoint(5, 5));
        Trigger(item);
        break;
    case tgPage:
        FForm->PreparePageMenu(ActivePage()->Box->Canvas(), QPoint(900, 100));
        Trigger(item);
        break;
    case tgTab:
        FForm->PrepareTabMenu(ActivePage());
        Trigger(item);
        break;
    case tgStatement: {
        TStatement *statement = block->Statement();
        // Editing has to begin before Edit() is asked for the line edit, and the text is selected
        // before the menu is prepared for that edit.
        statement->BeginEdit();
        QLineEdit *edit = statement->Edit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        FForm->PrepareEditMenu(edit);
        Trigger(item);
        break;
    }
    }
    // A memo editor left open by the command is finished here: new text is typed and accepted, so
    // the edit is complete before the second export.
    if (TMemoEditorForm *editor = GetMemoEditorForm(); editor && editor->isVisible()) {
        editor->memEditor->setPlainText(QStringLiteral("edited"));
        editor->Accept();
    }
    const bool fileChanged = SavedBytes(QStringLiteral("after.xml")) != before;
    // An implication, written as "not changed, or marked". A row whose two exports are equal
    // passes whatever the mark says.
    EXPECT_TRUE(!fileChanged || TProject::Instance()->IsChanged())
        << "the file changed, the project is not marked changed";
}

INSTANTIATE_TEST_SUITE_P(Commands, ChangeMarkTest, ::testing::ValuesIn(CommandRows),
                         [](const ::testing::TestParamInfo<TCommandRow> &AInfo) {
                             // The index keeps the names unique where an item occurs twice: miCopy
                             // gives miCopy_31 for the grip and miCopy_46 for the comment.
                             return std::string(AInfo.param.Item) + "_" +
                                    std::to_string(AInfo.index);
                         });

} // namespace
