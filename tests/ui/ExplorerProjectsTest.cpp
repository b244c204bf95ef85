/*
 * Opens each Pascal fixture project, breaks the first instruction found and compares the explorer
 * with the project. The objects carried by the tree nodes are collected in a set, which must
 * contain the headers of active functions, the active data types and the text controls of the
 * blocks. The error and warning counts must equal the project's own, and stepping forward must
 * reach the broken block.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/TreeNodeWithFriend.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QCheckBox>
#include <QDir>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The sorted folder names become the test parameters, so a new fixture folder is tested without a
// change here.
QStringList PascalFixtures()
{
    return QDir(QStringLiteral(TESSALINE_SOURCE_DIR "/tests/fixtures/e2e/pascal"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Every Pascal fixture project opened with all checks on: the explorer lists each function and
// each block, and steps to every block left with an error.
class ExplorerProjectsTest : public FlowchartFixture, public ::testing::WithParamInterface<QString>
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=Pascal\nParseInput=1\nParseOutput=1\n"
                              "ParseAssign=1\nParseMulAssign=1\nParseCondition=1\n"
                              "ParseRoutineCall=1\nParseFor=1\nParseCase=1\nParseReturn=1\n");
    }
    static QSet<const QObject *> NodeObjects()
    {
        QSet<const QObject *> objects;
        for (QTreeWidgetItemIterator it(GetExplorerForm()->tvExplorer); *it; ++it) {
            if (auto *node = dynamic_cast<TTreeNodeWithFriend *>(*it))
                objects.insert(node->Object());
        }
        return objects;
    }
    // Appends the blocks below ABlock, a parent before its children, but not ABlock itself. A
    // block that is no group ends the recursion.
    static void AllBlocks(const TBlock *ABlock, QList<TBlock *> &AList)
    {
        if (const auto *group = qobject_cast<const TGroupBlock *>(ABlock)) {
            for (TBlock *block : group->GetAllBlocks()) {
                AList.append(block);
                AllBlocks(block, AList);
            }
        }
    }
};

TEST_P(ExplorerProjectsTest, ListsEveryElementAndStepsToEachError)
{
    ASSERT_TRUE(
        ReopenProject(FProject, QStringLiteral(TESSALINE_SOURCE_DIR "/tests/fixtures/e2e/pascal/") +
                                    GetParam() + QStringLiteral("/project.xml")));
    QList<TBlock *> blocks;
    for (TUserFunction *function : FProject->GetUserFunctions()) {
        if (function->Active() && function->Body())
            AllBlocks(function->Body(), blocks);
    }
    // With an empty list the loops below would check nothing and the test would pass.
    ASSERT_FALSE(blocks.isEmpty());
    // The first instruction is broken.
    QList<TBlock *> broken;
    for (TBlock *block : blocks) {
        if (block->BType() == blInstr && !broken.contains(block)) {
            // The doubled assignment sign is the error. It is put in before the explorer is shown,
            // so the tree is built with it.
            block->Statement()->setText(QStringLiteral("x := := 1"));
            broken.append(block);
            break;
        }
    }
    TExplorerForm *explorer = GetExplorerForm();
    explorer->chkAutoNav->setChecked(false);
    explorer->show();

    const QSet<const QObject *> objects = NodeObjects();
    for (TUserFunction *function : FProject->GetUserFunctions()) {
        if (function->Active() && function->Header()) {
            EXPECT_TRUE(objects.contains(function->Header()));
        }
    }
    for (TUserDataType *dataType : FProject->GetUserDataTypes()) {
        if (dataType->Active()) {
            EXPECT_TRUE(objects.contains(dataType));
        }
    }
    for (TBlock *block : blocks) {
        // Blocks without a text control are left out of this check.
        if (QObject *control = block->GetTextControl()) {
            EXPECT_TRUE(objects.contains(control)) << block->GetTreeNodeText(0).toStdString();
        }
    }
    const TErrWarnCount counts = FProject->CountErrWarn();
    EXPECT_EQ(explorer->ErrWarnCount().ErrorCount, counts.ErrorCount);
    EXPECT_EQ(explorer->ErrWarnCount().WarningCount, counts.WarningCount);
    // At least, not exactly: a fixture may bring errors of its own.
    EXPECT_GE(counts.ErrorCount, static_cast<int>(broken.size()));

    QSet<const QObject *> reached;
    // The loop ends because stepping stops at the last mark and returns false instead of starting
    // over.
    while (explorer->SelectNextError(true)) {
        auto *node = dynamic_cast<TTreeNodeWithFriend *>(explorer->tvExplorer->currentItem());
        reached.insert(node->Object());
    }
    for (TBlock *block : broken)
        EXPECT_TRUE(reached.contains(block->GetTextControl()));
}

INSTANTIATE_TEST_SUITE_P(Pascal, ExplorerProjectsTest, ::testing::ValuesIn(PascalFixtures()),
                         [](const ::testing::TestParamInfo<QString> &AInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the fixture folders have to keep to them.
                             return AInfo.param.toStdString();
                         });

} // namespace
