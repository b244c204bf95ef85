/*
 * Makes tree items that carry an object and a part number, and handles expansion for items that
 * may not belong to a tree yet. A request to expand a detached item is kept as a flag, and
 * ApplyPendingExpansion turns the flags into real expansion, so it has to run after the subtree
 * has joined a tree widget. The object sits in a guarded pointer, so lookups see null once it is
 * destroyed.
 */
#include "services/TreeNodeWithFriend.h"

#include "services/Infrastructure.h"
#include "services/Interfaces.h"

#include <QTreeWidget>

TTreeNodeWithFriend::TTreeNodeWithFriend(QTreeWidgetItem *AParent, const QString &AText,
                                         QObject *AObject, int AOffset)
    : QTreeWidgetItem(AParent, QStringList(AText))
    , Offset(AOffset)
    , FObject(AObject)
{
    // The blocks' own removal reads the object from here.
    setData(0, Qt::UserRole, QVariant::fromValue(AObject));
}

TTreeNodeWithFriend::TTreeNodeWithFriend(QTreeWidget *ATree, const QString &AText, QObject *AObject)
    : QTreeWidgetItem(ATree, QStringList(AText))
    , FObject(AObject)
{
    setData(0, Qt::UserRole, QVariant::fromValue(AObject));
}

TTreeNodeWithFriend *TTreeNodeWithFriend::Add(QTreeWidgetItem *AParent, const QString &AText,
                                              QObject *AObject, int AOffset)
{
    return new TTreeNodeWithFriend(AParent, AText, AObject, AOffset);
}

bool TTreeNodeWithFriend::MarkExpanded(QTreeWidgetItem *ANode)
{
    // setExpanded has no effect on an item without a tree widget, so a detached node gets the flag
    // below instead.
    if (ANode->treeWidget()) {
        if (ANode->isExpanded())
            return false;
        ANode->setExpanded(true);
        return true;
    }
    auto *node = dynamic_cast<TTreeNodeWithFriend *>(ANode);
    if (!node || node->FExpandPending)
        return false;
    node->FExpandPending = true;
    return true;
}

void TTreeNodeWithFriend::MakeVisibleExpanded(QTreeWidgetItem *AParent)
{
    // An expanded (or marked) node has its ancestors done already.
    for (QTreeWidgetItem *node = AParent; node && MarkExpanded(node); node = node->parent()) {
    }
}

void TTreeNodeWithFriend::Expand(QTreeWidgetItem *ANode)
{
    if (ANode)
        MarkExpanded(ANode);
}

void TTreeNodeWithFriend::ApplyPendingExpansion(QTreeWidgetItem *ARoot)
{
    if (auto *node = dynamic_cast<TTreeNodeWithFriend *>(ARoot); node && node->FExpandPending) {
        // Clearing the flag makes a second call leave alone a node that was collapsed in the
        // meantime.
        node->FExpandPending = false;
        node->setExpanded(true);
    }
    for (int i = 0; i < ARoot->childCount(); ++i)
        ApplyPendingExpansion(ARoot->child(i));
}

IWithFocus *TTreeNodeWithFriend::FocusOf(const QTreeWidgetItem *ANode)
{
    const auto *node = dynamic_cast<const TTreeNodeWithFriend *>(ANode);
    // The climb follows the object's QObject parents, not the parents of the tree node.
    for (QObject *object = node ? node->Object() : nullptr; object; object = object->parent()) {
        if (auto *focus = dynamic_cast<IWithFocus *>(object))
            return focus;
    }
    return nullptr;
}

void TInfra::DecrementNodeSiblingOffsets(QTreeWidgetItem *ANode)
{
    QTreeWidgetItem *parent = ANode ? ANode->parent() : nullptr;
    const auto *node = dynamic_cast<const TTreeNodeWithFriend *>(ANode);
    if (!parent || !node)
        return;
    // This needs ANode still in its place under the parent. With offsets 1, 2 and 3 on one object,
    // removing the second node turns 3 into 2 and leaves 1 as it is.
    for (int i = parent->indexOfChild(ANode) + 1; i < parent->childCount(); ++i) {
        auto *sibling = dynamic_cast<TTreeNodeWithFriend *>(parent->child(i));
        if (sibling && sibling->Object() == node->Object() && sibling->Offset > 0)
            --sibling->Offset;
    }
}
