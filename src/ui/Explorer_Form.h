#pragma once

#include "services/Base_Form.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class IWithFocus;

// The project explorer: the open project as a tree of its elements with their checking state,
// the error and warning counts, stepping from one error to the next, and jumping to the element
// of the selected node.
class TExplorerForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TExplorerForm(QWidget *AParent = nullptr);

    // Refreshes the node texts when the window shows, then takes the caption.
    void Localize(const TIniLines &AList) override;
    void ResetForm() override;
    void ExportToXML(QDomElement &ANode) override;
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;

    // Counts the errors and warnings and builds the tree anew (only with a project).
    void BuildTree();
    // The node texts follow their objects; counts and colours stay.
    void RefreshTree();
    // The tree disabled while it is built anew.
    void RebuildTree();
    // Selects the next (AForward) or previous node holding an error or warning; false when
    // there is none in that direction.
    bool SelectNextError(bool AForward);
    // Expands or collapses the selected node with all its descendants.
    void ExpandSelected(bool AExpand);
    // Asks the selected node's object to remove itself and deletes its node and friend.
    void RemoveSelected();
    // Enables the menu items for the selected node.
    void UpdateMenu();

    // A node's object lives on a window and offers the focus capability: then its focus.
    static IWithFocus *UsableFocus(const QTreeWidgetItem *ANode);
    // All nodes in tree order, collapsed ones included; a node's absolute index is its place.
    QList<QTreeWidgetItem *> AllNodes() const;
    int AbsoluteIndex(const QTreeWidgetItem *ANode) const;
    // The absolute index of the first visible node, -1 for an empty tree.
    int TopIndex() const;

    TErrWarnCount ErrWarnCount() const { return FErrWarnCount; }

    QTreeWidget *tvExplorer;
    QLabel *lblErrors;
    QLabel *lblWarnings;
    QCheckBox *chkAutoNav;
    QMenu *pmMenu;
    QAction *miNextError;
    QAction *miPrevError;
    QAction *miExpand;
    QAction *miCollapse;
    QAction *miRemove;
    QAction *miRefresh;
    QAction *miRebuild;

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The error and warning counts of the last tree in the labels below it.
    void ShowCounts();
    void SelectionChanged(QTreeWidgetItem *ANode);
    // Deletes ANode with its subtree; later siblings for the same object keep their parts and
    // friends pointing into the subtree are cleared.
    void DeleteNode(QTreeWidgetItem *ANode);
    void ClearTree();
    // Ctrl+wheel: the next or previous visible node; true when the event was used.
    bool StepByWheel(int ADelta);

    TErrWarnCount FErrWarnCount;
};
