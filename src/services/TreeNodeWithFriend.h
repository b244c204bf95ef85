#pragma once

#include <QPointer>
#include <QTreeWidgetItem>

class IWithFocus;

// A node of the explorer tree: the element it shows (its object), which part of the object it
// stands for (Offset: 0 the object itself, else a branch or line number) and a friend node
// that goes when this one is removed.
class TTreeNodeWithFriend final : public QTreeWidgetItem
{
public:
    TTreeNodeWithFriend(QTreeWidgetItem *AParent, const QString &AText, QObject *AObject,
                        int AOffset = 0);
    TTreeNodeWithFriend(QTreeWidget *ATree, const QString &AText, QObject *AObject);

    // The object while it lives; null after it was destroyed.
    QObject *Object() const { return FObject; }
    int Offset = 0;
    QTreeWidgetItem *Friend = nullptr;

    // Adds a node under AParent (text, object, offset) and returns it.
    static TTreeNodeWithFriend *Add(QTreeWidgetItem *AParent, const QString &AText,
                                    QObject *AObject, int AOffset = 0);
    // Shows AParent expanded (with its ancestors), for a child that holds an error or warning.
    static void MakeVisibleExpanded(QTreeWidgetItem *AParent);
    // Expands ANode. A node not yet in a tree remembers it until ApplyPendingExpansion.
    static void Expand(QTreeWidgetItem *ANode);
    // Expands the nodes of ARoot's subtree that were expanded before they joined the tree.
    static void ApplyPendingExpansion(QTreeWidgetItem *ARoot);
    // The focus capability behind a node's object: the object's own, or that of the nearest
    // parent offering it (an edit answers through its block).
    static IWithFocus *FocusOf(const QTreeWidgetItem *ANode);

private:
    // Marks ANode for expansion; false when it was marked already.
    static bool MarkExpanded(QTreeWidgetItem *ANode);

    QPointer<QObject> FObject;
    bool FExpandPending = false;
};
