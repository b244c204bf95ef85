// The explorer nodes of the blocks.

#include "flowchart/Base_Block.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/TreeNodeWithFriend.h"

namespace {

// Recurses through the virtual GenerateTree, so a group block adds its own branches in turn. A
// null branch adds nothing.
void AddBranchNodes(const TBranch *ABranch, QTreeWidgetItem *ANode)
{
    if (!ABranch)
        return;
    for (TBlock *block : ABranch->Blocks())
        block->GenerateTree(ANode);
}

} // namespace

QTreeWidgetItem *TBlock::GenerateTree(QTreeWidgetItem *AParentNode)
{
    QObject *control = GetTextControl();
    // A block without a text control gets no node; answering the parent lets a group hang its
    // branches there instead.
    if (!control)
        return AParentNode;
    QTreeWidgetItem *node = TTreeNodeWithFriend::Add(AParentNode, GetTreeNodeText(0), control);
    // A block in an error colour opens the tree down to its parent, so the faulty node can be
    // seen.
    if (TInfra::IsNOkColor(GetFocusColor()))
        TTreeNodeWithFriend::MakeVisibleExpanded(AParentNode);
    return node;
}

QTreeWidgetItem *TGroupBlock::GenerateTree(QTreeWidgetItem *AParentNode)
{
    // Blocks of every branch under the block's node: one branch for most kinds, both for
    // if-else.
    QTreeWidgetItem *node = TBlock::GenerateTree(AParentNode);
    // Branch indices start at 1.
    for (int i = 1; i < BranchListCount(); ++i)
        AddBranchNodes(GetBranch(i), node);
    return node;
}

QTreeWidgetItem *TMainBlock::GenerateTree(QTreeWidgetItem *AParentNode)
{
    AddBranchNodes(Branch, AParentNode);
    return AParentNode;
}

QTreeWidgetItem *TCaseBlock::GenerateTree(QTreeWidgetItem *AParentNode)
{
    QTreeWidgetItem *node = TBlock::GenerateTree(AParentNode);
    bool valueError = false;
    // Branch 1 is the default and comes last in the tree. The offset k stored in each value node
    // is the index GetTreeNodeText takes.
    for (int k = 2; k < BranchListCount(); ++k) {
        TBranch *branch = GetBranch(k);
        QTreeWidgetItem *valueNode =
            TTreeNodeWithFriend::Add(node, GetTreeNodeText(k), branch->Statement, k);
        if (branch->Statement && TInfra::IsNOkColor(branch->Statement->FontColor()))
            valueError = true;
        AddBranchNodes(branch, valueNode);
    }
    // The default node's offset lies one past the last branch: with two values, branches 1 to 3,
    // it is 4, which no value node uses.
    QTreeWidgetItem *defaultNode = TTreeNodeWithFriend::Add(
        node, i18Manager ? i18Manager->GetString(QStringLiteral("DefValue")) : QString(), this,
        BranchListCount());
    AddBranchNodes(DefaultBranch(), defaultNode);
    if (valueError || TInfra::IsNOkColor(GetFocusColor()))
        TTreeNodeWithFriend::Expand(node);
    return node;
}

QTreeWidgetItem *TMultiInstrBlock::GenerateTree(QTreeWidgetItem *AParentNode)
{
    // The nodes lead to the memo, which is made for them.
    const qsizetype lineCount = BlockText().split(QLatin1Char('\n')).size();
    // The line number is stored as the node's offset, by which Remove finds the line again.
    for (int line = 0; line < lineCount; ++line)
        TTreeNodeWithFriend::Add(AParentNode, GetTreeNodeText(line), Memo(), line);
    if (FErrLine >= 0 && TInfra::IsNOkColor(MemoFontColor()))
        TTreeNodeWithFriend::MakeVisibleExpanded(AParentNode);
    return AParentNode;
}

bool TMultiInstrBlock::Remove(QTreeWidgetItem *ANode)
{
    const auto *node = dynamic_cast<const TTreeNodeWithFriend *>(ANode);
    // A node that does not lead to this memo stands for no single line, so the whole block is
    // removed.
    if (!node || !ExistingMemo() || node->Object() != ExistingMemo())
        return TBlock::Remove(ANode);
    QStringList lines = BlockText().split(QLatin1Char('\n'));
    const int line = node->Offset;
    if (line < 0 || line >= lines.size() || !ANode->text(0).startsWith(lines[line]))
        return false;
    lines.removeAt(line);
    if (lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty()))
        return TBlock::Remove(ANode);
    SetBlockText(lines.join(QLatin1Char('\n')));
    return true;
}
