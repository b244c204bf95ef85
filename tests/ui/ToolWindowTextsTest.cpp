/*
 * Checks where the captions of the explorer, the navigator and the import dialog come from. The
 * first test reads the built-in texts; the second loads another translation file while the
 * explorer is shown and expects the open window to change at once. The import dialog is
 * constructed anew in both tests, so it shows the texts that are current at that moment.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "ui/SelectImport_Form.h"
#include "services/LocalizationManager.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Navigator_Form.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The tool windows take their texts from their sections of the translation file, the built-in
// English one by default.
class ToolWindowTextsTest : public FlowchartFixture
{
};

TEST_F(ToolWindowTextsTest, BuiltInFileNamesEveryControl)
{
    TExplorerForm *explorer = GetExplorerForm();
    EXPECT_EQ(explorer->windowTitle(), QStringLiteral("Explorer"));
    EXPECT_EQ(explorer->miNextError->text(), QStringLiteral("Next error/warning"));
    EXPECT_EQ(explorer->miRebuild->text(), QStringLiteral("Rebuild"));
    EXPECT_EQ(explorer->chkAutoNav->text(), QStringLiteral("Enable auto-navigation"));
    EXPECT_EQ(GetNavigatorForm()->windowTitle(), QStringLiteral("Navigator"));
    TSelectImportForm select(QStringLiteral("ImportFunc"), {QStringLiteral("f")});
    EXPECT_EQ(select.chkSelectAll->text(), QStringLiteral("Select All"));
    EXPECT_EQ(select.btnOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(select.btnCancel->text(), QStringLiteral("Cancel"));
}

TEST_F(ToolWindowTextsTest, AnotherFileReachesWindowsMadeLaterAndTheShownTree)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("old"));
    TExplorerForm *explorer = GetExplorerForm();
    explorer->show();
    // Walks down from the root through its first child to the row of the inserted block. The
    // pointer is kept and read again after the file is loaded, so that row has to survive the
    // change of language.
    QTreeWidgetItem *node = explorer->tvExplorer->topLevelItem(0)->child(0)->child(0);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->text(0).contains(QStringLiteral("old")));
    // The element's text changes before the labels are loaded, and the row is not checked until
    // afterwards.
    block->Statement()->setText(QStringLiteral("new"));

    const QString file = TempPath(QStringLiteral("other.lng"));
    // The file names some keys of three sections and leaves btnOK out on purpose, for the last
    // check.
    WriteTextFile(file,
                  QStringLiteral("[Others]\nlblErrors=Fehler: %d\n"
                                 "[ExplorerForm]\nFormCaption=Baum\nmiRebuild=Neu\n"
                                 "[SelectImportForm]\nchkSelectAll=Alle\nbtnCancel=Abbruch\n"));
    ASSERT_GT(i18Manager->LoadAllLabels(file), 0);
    EXPECT_EQ(explorer->windowTitle(), QStringLiteral("Baum"));
    EXPECT_EQ(explorer->miRebuild->text(), QStringLiteral("Neu"));
    // The shown tree follows the element's text without being rebuilt.
    EXPECT_TRUE(node->text(0).contains(QStringLiteral("new")));
    TSelectImportForm select(QStringLiteral("ImportFunc"), {QStringLiteral("f")});
    EXPECT_EQ(select.chkSelectAll->text(), QStringLiteral("Alle"));
    EXPECT_EQ(select.btnCancel->text(), QStringLiteral("Abbruch"));
    // A key the file lacks keeps the window's own text.
    EXPECT_EQ(select.btnOK->text(), QStringLiteral("OK"));
}

} // namespace
