/*
 * Shows the project's objects as a tree and leads from a node to the object behind it. Showing the
 * window runs BuildTree, which counts errors and warnings and lets the project generate the nodes;
 * RefreshTree later renews their texts alone. Selecting a node updates the menu and, with
 * auto-navigation on, passes the focus to its object. Nodes reach their objects through
 * UsableFocus, which answers null when the object can't be used. Removing a node also removes its
 * friend, and the remaining links to deleted nodes are cleared.
 */
#include "ui/Explorer_Form.h"

#include "lang/LangDefinition.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "services/TreeNodeWithFriend.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDomElement>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Draws each node in its object's colour: green by default, red, olive or grey text when the
// object says so, bold for the objects that ask for it; a selected node on a clear background,
// moved a little right and down.
class TNodeDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
               const QModelIndex &AIndex) const override
    {
        QStyleOptionViewItem option = AOption;
        initStyleOption(&option, AIndex);
        const auto *tree = qobject_cast<const QTreeWidget *>(option.widget);
        const QTreeWidgetItem *node = tree ? tree->itemFromIndex(AIndex) : nullptr;
        TColor color = clGreen;
        if (const IWithFocus *focus = TExplorerForm::UsableFocus(node)) {
            // Other colours of the object are ignored, and the node stays green.
            const TColor focusColor = focus->GetFocusColor();
            if (TInfra::IsNOkColor(focusColor) || focusColor == clGrayText)
                color = focusColor;
            option.font.setBold(focus->IsBoldDesc());
        }
        option.palette.setColor(QPalette::Text, ToQColor(color));
        // Both text roles get the colour, so it doesn't depend on which of them the style uses for
        // a selected node.
        option.palette.setColor(QPalette::HighlightedText, ToQColor(color));
        if (option.state & QStyle::State_Selected) {
            // With the selected and focus flags gone, the style draws neither its highlight nor a
            // focus frame; the fill and the shift below mark the selection instead.
            option.state &= ~QStyle::State_Selected;
            option.state &= ~QStyle::State_HasFocus;
            APainter->fillRect(option.rect, option.palette.base());
            option.rect.translate(2, 1);
        }
        // Without an index the option prepared here is drawn as it is.
        QStyledItemDelegate::paint(APainter, option, QModelIndex());
    }

protected:
    // The base class's paint calls this again on its own copy of the option. The invalid index
    // passed there makes that call do nothing, so the colour, font and position set in paint
    // survive.
    void initStyleOption(QStyleOptionViewItem *AOption, const QModelIndex &AIndex) const override
    {
        if (AIndex.isValid())
            QStyledItemDelegate::initStyleOption(AOption, AIndex);
    }
};

// A node doesn't count as below itself, and a null node is below nothing.
bool IsBelow(const QTreeWidgetItem *ANode, const QTreeWidgetItem *AAncestor)
{
    for (const QTreeWidgetItem *node = ANode ? ANode->parent() : nullptr; node;
         node = node->parent()) {
        if (node == AAncestor)
            return true;
    }
    return false;
}

void SetTreeExpanded(QTreeWidgetItem *ANode, bool AExpand)
{
    ANode->setExpanded(AExpand);
    for (int i = 0; i < ANode->childCount(); ++i)
        SetTreeExpanded(ANode->child(i), AExpand);
}

// Before the localization manager exists, the key itself serves as the text.
QString Text(const QString &AKey)
{
    return i18Manager ? i18Manager->GetString(AKey) : AKey;
}

QString Formatted(const QString &AKey, const QVariantList &AArgs)
{
    return FormatText(Text(AKey), AArgs);
}

QAction *AddItem(QMenu *AMenu, QWidget *AOwner, const char *AName, const QString &AText,
                 const QKeySequence &AShortcut)
{
    auto *action = new QAction(AText, AOwner);
    action->setObjectName(QString::fromLatin1(AName));
    action->setProperty("tag", 2);
    action->setShortcut(AShortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    AMenu->addAction(action);
    // Adding the action to the window as well makes its shortcut work while the menu is closed.
    AOwner->addAction(action);
    return action;
}

} // namespace

TExplorerForm::TExplorerForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("ExplorerForm"));
    setWindowTitle(QStringLiteral("Explorer"));
    setMinimumWidth(300);
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 2);

    tvExplorer = new QTreeWidget(panel);
    tvExplorer->setObjectName(QStringLiteral("tvExplorer"));
    tvExplorer->setHeaderHidden(true);
    tvExplorer->setColumnCount(1);
    tvExplorer->setIndentation(19);
    tvExplorer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvExplorer->setSelectionMode(QAbstractItemView::SingleSelection);
    tvExplorer->setUniformRowHeights(true);
    tvExplorer->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvExplorer->setItemDelegate(new TNodeDelegate(tvExplorer));
    tvExplorer->setContextMenuPolicy(Qt::CustomContextMenu);
    // Wheel events arrive at the viewport, not at the tree widget, so the filter has to sit there.
    tvExplorer->viewport()->installEventFilter(this);
    layout->addWidget(tvExplorer, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    QFont labelFont(QStringLiteral("Arial"));
    lblErrors = new QLabel(panel);
    lblErrors->setObjectName(QStringLiteral("lblErrors"));
    lblWarnings = new QLabel(panel);
    lblWarnings->setObjectName(QStringLiteral("lblWarnings"));
    for (QLabel *label : {lblErrors, lblWarnings}) {
        label->setFont(labelFont);
        label->setStyleSheet(QStringLiteral("color: green"));
    }
    chkAutoNav = new QCheckBox(QStringLiteral("Enable auto-navigation"), panel);
    chkAutoNav->setObjectName(QStringLiteral("chkAutoNav"));
    // Without settings, auto-navigation starts switched on.
    chkAutoNav->setChecked(GSettings ? GSettings->ExplorerAutoNav() : true);
    bottom->addWidget(lblErrors);
    bottom->addSpacing(12);
    bottom->addWidget(lblWarnings);
    bottom->addStretch();
    bottom->addWidget(chkAutoNav);
    layout->addLayout(bottom);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    miNextError = AddItem(pmMenu, this, "miNextError", QStringLiteral("Next error/warning"),
                          QKeySequence(Qt::CTRL | Qt::Key_X));
    miPrevError = AddItem(pmMenu, this, "miPrevError", QStringLiteral("Previous error/warning"),
                          QKeySequence(Qt::CTRL | Qt::Key_Z));
    pmMenu->addSeparator();
    miExpand = AddItem(pmMenu, this, "miExpand", QStringLiteral("Expand all"),
                       QKeySequence(Qt::CTRL | Qt::Key_E));
    miCollapse = AddItem(pmMenu, this, "miCollapse", QStringLiteral("Collapse all"),
                         QKeySequence(Qt::CTRL | Qt::Key_C));
    pmMenu->addSeparator();
    miRemove = AddItem(pmMenu, this, "miRemove", QStringLiteral("Remove"),
                       QKeySequence(Qt::CTRL | Qt::Key_D));
    pmMenu->addSeparator();
    miRefresh = AddItem(pmMenu, this, "miRefresh", QStringLiteral("Refresh"),
                        QKeySequence(Qt::CTRL | Qt::Key_R));
    miRebuild = AddItem(pmMenu, this, "miRebuild", QStringLiteral("Rebuild"),
                        QKeySequence(Qt::CTRL | Qt::Key_B));

    connect(miNextError, &QAction::triggered, this, [this] { SelectNextError(true); });
    connect(miPrevError, &QAction::triggered, this, [this] { SelectNextError(false); });
    connect(miExpand, &QAction::triggered, this, [this] { ExpandSelected(true); });
    connect(miCollapse, &QAction::triggered, this, [this] { ExpandSelected(false); });
    connect(miRemove, &QAction::triggered, this, &TExplorerForm::RemoveSelected);
    connect(miRefresh, &QAction::triggered, this, &TExplorerForm::RefreshTree);
    connect(miRebuild, &QAction::triggered, this, &TExplorerForm::RebuildTree);
    connect(pmMenu, &QMenu::aboutToShow, this, &TExplorerForm::UpdateMenu);
    connect(tvExplorer, &QWidget::customContextMenuRequested, this, [this](const QPoint &APos) {
        pmMenu->popup(tvExplorer->viewport()->mapToGlobal(APos));
    });
    connect(tvExplorer, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *ACurrent) { SelectionChanged(ACurrent); });
    // The clicked signal comes from the user only, so setting the box from code doesn't write the
    // setting.
    connect(chkAutoNav, &QCheckBox::clicked, this, [](bool AChecked) {
        if (GSettings)
            GSettings->SetExplorerAutoNav(AChecked);
    });

    resize(498, 574);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    // No node is selected yet, so this disables the entries that need one; Refresh and Rebuild
    // stay enabled.
    UpdateMenu();
}

// The object is checked before its interface is asked for. Null comes back for a node of another
// class, a node without an object, and an object that is neither a valid control nor a window;
// callers have to test for it.
IWithFocus *TExplorerForm::UsableFocus(const QTreeWidgetItem *ANode)
{
    const auto *node = dynamic_cast<const TTreeNodeWithFriend *>(ANode);
    QObject *object = node ? node->Object() : nullptr;
    if (!object)
        return nullptr;
    // A control on a window, or a window itself.
    if (!TInfra::IsValidControl(object) && !qobject_cast<TBaseForm *>(object))
        return nullptr;
    return TTreeNodeWithFriend::FocusOf(ANode);
}

// Parents come before their children, and the children of collapsed nodes are included.
// SelectNextError and ImportFromXML rely on this order.
QList<QTreeWidgetItem *> TExplorerForm::AllNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(tvExplorer); *it; ++it)
        nodes.append(*it);
    return nodes;
}

// The position counts from 0 in the order of AllNodes: a root is 0, its first child 1, that
// child's own child 2, and the root's second child 3. A node that isn't in the tree gives -1.
int TExplorerForm::AbsoluteIndex(const QTreeWidgetItem *ANode) const
{
    int index = 0;
    for (QTreeWidgetItemIterator it(tvExplorer); *it; ++it, ++index) {
        if (*it == ANode)
            return index;
    }
    return -1;
}

int TExplorerForm::TopIndex() const
{
    // The item at the viewport's upper left corner is the first row in view. When no item is found
    // there, the first top-level node stands in; an empty tree gives -1.
    QTreeWidgetItem *top = tvExplorer->itemAt(0, 0);
    if (!top && tvExplorer->topLevelItemCount() > 0)
        top = tvExplorer->topLevelItem(0);
    return top ? AbsoluteIndex(top) : -1;
}

void TExplorerForm::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    // A spontaneous event comes from the window system, for instance when a minimized window is
    // restored. The tree still stands then, and building it anew would lose the selection and the
    // expanded nodes.
    if (!AEvent->spontaneous())
        BuildTree();
}

void TExplorerForm::ClearTree()
{
    // Emptying the whole tree needs no offset or friend bookkeeping.
    const QSignalBlocker blocker(tvExplorer);
    tvExplorer->clear();
}

void TExplorerForm::BuildTree()
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    // The project is counted only here, so the labels and the two error entries of the menu show
    // the state of the last build; RefreshTree leaves them as they are.
    FErrWarnCount = project->CountErrWarn();
    ShowCounts();
    ClearTree();

    // The nodes are made apart from the tree and join it at once: adding them one by one to a
    // tree makes it recount its rows each time.
    auto *root = new TTreeNodeWithFriend(static_cast<QTreeWidgetItem *>(nullptr),
                                         Formatted(QStringLiteral("RootNodeText"), {project->Name}),
                                         project);
    project->GenerateTree(root);
    tvExplorer->setUpdatesEnabled(false);
    tvExplorer->addTopLevelItem(root);
    // Expanding has no effect on a node outside a tree view, so the wish is carried out after the
    // root has joined. Updates stay off until then, which spares the user the steps between.
    TTreeNodeWithFriend::ApplyPendingExpansion(root);
    // This runs SelectionChanged for the root, so with auto-navigation on the project is asked for
    // the focus as well.
    tvExplorer->setCurrentItem(root);
    tvExplorer->setUpdatesEnabled(true);
    UpdateMenu();
}

// Nodes are neither added nor removed here, so selection, expansion and scroll position stay. An
// empty answer from the object keeps the old text, and an unchanged text isn't set again.
void TExplorerForm::RefreshTree()
{
    tvExplorer->setUpdatesEnabled(false);
    for (QTreeWidgetItemIterator it(tvExplorer); *it; ++it) {
        const IWithFocus *focus = UsableFocus(*it);
        const auto *node = dynamic_cast<const TTreeNodeWithFriend *>(*it);
        if (!focus || !node)
            continue;
        const QString text = focus->GetTreeNodeText(node->Offset);
        if (!text.isEmpty() && text != (*it)->text(0))
            (*it)->setText(0, text);
    }
    tvExplorer->setUpdatesEnabled(true);
}

void TExplorerForm::RebuildTree()
{
    tvExplorer->setEnabled(false);
    // The destructor enables the tree again on every way out. If BuildTree throws, the
    // application's error handling lets the program go on, and without this the tree would stay
    // disabled.
    struct TEnableAgain
    {
        QWidget *Tree;
        ~TEnableAgain() { Tree->setEnabled(true); }
    } enableAgain{tvExplorer};
    BuildTree();
}

// Walks from the node next to the current one to the end of the list, without wrapping round. With
// marked nodes at 2 and 7 and the current one at 5, forward selects 7 and backward 2; from 7,
// forward finds nothing, keeps the selection and answers false.
bool TExplorerForm::SelectNextError(bool AForward)
{
    QTreeWidgetItem *selected = tvExplorer->currentItem();
    if (!selected)
        return false;
    const QList<QTreeWidgetItem *> nodes = AllNodes();
    const int step = AForward ? 1 : -1;
    for (int i = static_cast<int>(nodes.indexOf(selected)) + step; i >= 0 && i < nodes.size();
         i += step) {
        const IWithFocus *focus = UsableFocus(nodes[i]);
        if (focus && TInfra::IsNOkColor(focus->GetFocusColor())) {
            // The node may lie in collapsed branches, so all its ancestors are opened before it is
            // selected and scrolled to.
            for (QTreeWidgetItem *parent = nodes[i]->parent(); parent; parent = parent->parent())
                parent->setExpanded(true);
            tvExplorer->setCurrentItem(nodes[i]);
            tvExplorer->scrollToItem(nodes[i]);
            return true;
        }
    }
    return false;
}

void TExplorerForm::ExpandSelected(bool AExpand)
{
    QTreeWidgetItem *selected = tvExplorer->currentItem();
    if (!selected)
        return;
    tvExplorer->setUpdatesEnabled(false);
    SetTreeExpanded(selected, AExpand);
    tvExplorer->setUpdatesEnabled(true);
}

// Deletes ANode with its subtree. Friend links from elsewhere into that subtree are cleared first,
// or they would point to freed nodes.
void TExplorerForm::DeleteNode(QTreeWidgetItem *ANode)
{
    QSet<const QTreeWidgetItem *> going;
    for (QTreeWidgetItemIterator it(ANode); *it; ++it) {
        // The iterator doesn't stop at the end of ANode's subtree but goes on to the nodes after
        // it. The subtree is contiguous in this order, so the first node outside it ends the
        // search.
        if (*it != ANode && !IsBelow(*it, ANode))
            break;
        going.insert(*it);
    }
    for (QTreeWidgetItemIterator it(tvExplorer); *it; ++it) {
        auto *node = dynamic_cast<TTreeNodeWithFriend *>(*it);
        if (node && going.contains(node->Friend))
            node->Friend = nullptr;
    }
    // Must precede the delete, since the siblings are found through ANode while it is still in the
    // tree.
    TInfra::DecrementNodeSiblingOffsets(ANode);
    delete ANode;
}

void TExplorerForm::RemoveSelected()
{
    QTreeWidgetItem *selected = tvExplorer->currentItem();
    IWithFocus *focus = UsableFocus(selected);
    // The object goes first and the nodes follow. If it refuses, or Remove fails, the tree stays
    // unchanged.
    if (!focus || !focus->CanRemove() || !focus->Remove(selected))
        return;
    tvExplorer->setUpdatesEnabled(false);
    auto *node = dynamic_cast<TTreeNodeWithFriend *>(selected);
    QTreeWidgetItem *buddy = node ? node->Friend : nullptr;
    // The node and its friend may contain one another, and neither may be deleted twice. A friend
    // above the node takes the node along, so deleting the friend is enough.
    if (buddy && IsBelow(selected, buddy)) {
        // The friend's subtree holds the node.
        DeleteNode(buddy);
    } else {
        // A friend below the selected node goes with it in the next step; only one elsewhere in
        // the tree needs its own delete. DeleteNode then also clears the selected node's link to
        // it.
        if (buddy && !IsBelow(buddy, selected))
            DeleteNode(buddy);
        DeleteNode(selected);
    }
    tvExplorer->setUpdatesEnabled(true);
    UpdateMenu();
}

void TExplorerForm::UpdateMenu()
{
    // All five start disabled, so without a selection they simply stay that way.
    for (QAction *action : {miExpand, miCollapse, miNextError, miPrevError, miRemove})
        action->setEnabled(false);
    QTreeWidgetItem *selected = tvExplorer->currentItem();
    if (!selected)
        return;
    // The counts cover the whole project, so the entries can be enabled although no marked node
    // lies in the chosen direction; SelectNextError then answers false.
    const bool anyMarks = FErrWarnCount.ErrorCount > 0 || FErrWarnCount.WarningCount > 0;
    miNextError->setEnabled(anyMarks);
    miPrevError->setEnabled(anyMarks);
    miExpand->setEnabled(selected->childCount() > 0);
    miCollapse->setEnabled(selected->childCount() > 0);
    const IWithFocus *focus = UsableFocus(selected);
    miRemove->setEnabled(focus && focus->CanRemove());
}

void TExplorerForm::SelectionChanged(QTreeWidgetItem *ANode)
{
    // Done before the tests below, because the menu has to follow the selection even with
    // auto-navigation off.
    UpdateMenu();
    if (!ANode || !chkAutoNav->isChecked())
        return;
    IWithFocus *focus = UsableFocus(ANode);
    if (!focus || !focus->CanBeFocused())
        return;
    TFocusInfo info;
    info.ActiveControl = tvExplorer;
    // A node of a part (a value edit, a memo) names its edit; the object answers for it.
    const auto *node = dynamic_cast<const TTreeNodeWithFriend *>(ANode);
    QObject *edit = node ? node->Object() : nullptr;
    if (!qobject_cast<QWidget *>(edit) && !qobject_cast<TStatement *>(edit))
        edit = nullptr;
    // When the node's object is itself the one that answers, FocusEdit isn't set and the object
    // chooses the place. It is set only for a part, such as an edit whose owner answers for it.
    if (edit && dynamic_cast<IWithFocus *>(edit) != focus)
        info.FocusEdit = edit;
    // The keyboard stays in the tree while one steps through it: in the explorer's own window
    // when that is active, in a docked explorer when the tree had the focus.
    const bool keepKeyboard = isWindow() ? isActiveWindow() : tvExplorer->hasFocus();
    focus->RetrieveFocus(info);
    if (TProject *project = TProject::Instance())
        project->RepaintFlowcharts();
    // RetrieveFocus gets info by reference and may change it, hence the second look at
    // ActiveControl.
    if (keepKeyboard && info.ActiveControl)
        info.ActiveControl->setFocus();
}

// A negative delta, the wheel turned towards the user, selects the next visible row, a positive
// one the row before: -120 goes down one row, 120 up one. Children of collapsed nodes are skipped.
bool TExplorerForm::StepByWheel(int ADelta)
{
    QTreeWidgetItem *selected = tvExplorer->currentItem();
    if (!selected || ADelta == 0)
        return false;
    QTreeWidgetItem *next =
        ADelta < 0 ? tvExplorer->itemBelow(selected) : tvExplorer->itemAbove(selected);
    if (next)
        tvExplorer->setCurrentItem(next);
    // Also true at the first and last row, so the event is used up there and the tree doesn't
    // scroll instead.
    return true;
}

bool TExplorerForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(AEvent);
        // Without Ctrl, without a selection or with no vertical movement, the event goes on and
        // scrolls the tree as usual.
        if ((wheel->modifiers() & Qt::ControlModifier) && StepByWheel(wheel->angleDelta().y()))
            return true;
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TExplorerForm::ShowCounts()
{
    // Only the error label changes colour, red from one error on; warnings stay green as set in
    // the constructor.
    lblErrors->setStyleSheet(FErrWarnCount.ErrorCount > 0 ? QStringLiteral("color: red")
                                                          : QStringLiteral("color: green"));
    lblErrors->setText(Formatted(QStringLiteral("lblErrors"), {FErrWarnCount.ErrorCount}));
    lblWarnings->setText(Formatted(QStringLiteral("lblWarnings"), {FErrWarnCount.WarningCount}));
}

void TExplorerForm::Localize(const TIniLines &AList)
{
    ShowCounts();
    // A hidden window needs no new texts, as showing it builds the tree again in the language then
    // set.
    if (isVisible())
        RefreshTree();
    TBaseForm::Localize(AList);
}

void TExplorerForm::ResetForm()
{
    // The size is set before the base class's reset, which centres the window by its width and
    // height: half of 498 by 574 is 249 by 287.
    resize(498, 574);
    FErrWarnCount = TErrWarnCount();
    ShowCounts();
    ClearTree();
    // ClearTree blocks the tree's signals, so SelectionChanged doesn't run and the menu has to be
    // updated here.
    UpdateMenu();
    TBaseForm::ResetForm();
}

void TExplorerForm::ExportToXML(QDomElement &ANode)
{
    // A hidden window writes nothing, and import takes the missing tree_win_show as false.
    if (!isVisible())
        return;
    const QRect bounds = WindowBounds();
    ANode.setAttribute(QStringLiteral("tree_win_show"), XMLValues::BoolText(true));
    ANode.setAttribute(QStringLiteral("tree_win_x"), bounds.x());
    ANode.setAttribute(QStringLiteral("tree_win_y"), bounds.y());
    ANode.setAttribute(QStringLiteral("tree_win_w"), bounds.width());
    ANode.setAttribute(QStringLiteral("tree_win_h"), bounds.height());
    // This is a node's position in the whole tree, not a distance in pixels, so it doesn't depend
    // on the height of the rows.
    ANode.setAttribute(QStringLiteral("tree_top_y"), TopIndex());
    if (isMinimized())
        ANode.setAttribute(QStringLiteral("tree_win_min"), XMLValues::BoolText(true));
}

TError TExplorerForm::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (!XMLValues::OptionalBool(ANode, QStringLiteral("tree_win_show"), false) || !lang ||
        !lang->EnabledExplorer)
        return errNone;
    // Read before Show, so that an attribute missing from the file leaves that part of the
    // window's bounds as it was.
    const QRect bounds = WindowBounds();
    // Has to come before the nodes are counted below: showing a hidden window builds the tree, and
    // without that there would be no nodes to scroll to.
    Show();
    SetWindowBounds(XMLValues::OptionalInt(ANode, QStringLiteral("tree_win_x"), bounds.x()),
                    XMLValues::OptionalInt(ANode, QStringLiteral("tree_win_y"), bounds.y()),
                    XMLValues::OptionalInt(ANode, QStringLiteral("tree_win_w"), bounds.width()),
                    XMLValues::OptionalInt(ANode, QStringLiteral("tree_win_h"), bounds.height()));
    if (XMLValues::OptionalBool(ANode, QStringLiteral("tree_win_min"), false))
        showMinimized();
    const int top = XMLValues::OptionalInt(ANode, QStringLiteral("tree_top_y"), TopIndex());
    const QList<QTreeWidgetItem *> nodes = AllNodes();
    // The tree may have fewer nodes than when it was saved: 12 saved for a tree of 10 nodes is
    // ignored, as is the -1 of an empty tree.
    if (top >= 0 && top < nodes.size())
        tvExplorer->scrollToItem(nodes[top], QAbstractItemView::PositionAtTop);
    return errNone;
}
