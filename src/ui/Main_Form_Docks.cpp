// The panes docked in the main window: the code editor, explorer, navigator, toolbox and build
// pane; their layout, kept between projects and between runs; their keys.
#include "ui/Main_Form.h"

#include "flowchart/BlockTabSheet.h"
#include "project/Project.h"
#include "services/Settings.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QStyle>

namespace {

const QString LayoutSection = QStringLiteral("Layout");
const QString LayoutKey = QStringLiteral("MainWindowState");
// Raised when the panes change, so that a layout of other panes is not applied.
constexpr int LayoutVersion = 1;

const QString EditorDock = QStringLiteral("dckEditor");
const QString ExplorerDock = QStringLiteral("dckExplorer");
const QString NavigatorDock = QStringLiteral("dckNavigator");
const QString ToolboxDock = QStringLiteral("dckToolbox");
const QString BuildDock = QStringLiteral("dckBuild");

QList<QAction *> KeyedActions(const QWidget *APane)
{
    QList<QAction *> keyed;
    for (QAction *action : APane->findChildren<QAction *>()) {
        if (!action->shortcut().isEmpty())
            keyed << action;
    }
    return keyed;
}

// A dock is never narrower than its title with the float and close buttons beside it.
void KeepTitleReadable(QDockWidget *ADock)
{
    const QStyle *style = ADock->style();
    const int buttons = 2 * (style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, ADock) + 8);
    const int margins = 2 * style->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, ADock);
    ADock->setMinimumWidth(ADock->fontMetrics().horizontalAdvance(ADock->windowTitle()) + buttons +
                           margins + 8);
}

} // namespace

void TMainForm::AddPane(TBaseForm *APane, const QString &ADockName, Qt::DockWidgetArea AArea)
{
    FPendingPanes.append({APane, ADockName, AArea});
}

void TMainForm::DockPanes()
{
    if (FPendingPanes.isEmpty())
        return;
    for (const TPendingPane &pending : std::as_const(FPendingPanes)) {
        if (pending.Pane)
            DockPane(pending.Pane, pending.DockName, pending.Area);
    }
    FPendingPanes.clear();
    LoadLayout();
    // A project opened before the window showed gets its panes now.
    if (FProjectMenuEnabled)
        ShowPanes(true);
}

QDockWidget *TMainForm::DockPane(TBaseForm *APane, const QString &ADockName,
                                 Qt::DockWidgetArea AArea)
{
    // A pane shown as a window until now goes on showing, in its dock.
    const bool wasShown = APane->isVisible();
    APane->hide();
    auto *dock = new QDockWidget(APane->windowTitle(), this);
    dock->setObjectName(ADockName);
    dock->hide();
    APane->EnteringDock = true;
    // A window of a fixed size (the toolbox) grows with its dock: a pane beside it in the same
    // column takes the width the project file or the user gives that column.
    APane->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    APane->setParent(dock, Qt::Widget);
    dock->setWidget(APane);
    // Shown inside its dock from now on; the dock comes and goes.
    APane->setVisible(true);
    APane->EnteringDock = false;
    addDockWidget(AArea, dock, Qt::Vertical);
    dock->setVisible(wasShown);
    connect(APane, &QWidget::windowTitleChanged, dock, &QDockWidget::setWindowTitle);
    KeepTitleReadable(dock);
    connect(dock, &QDockWidget::windowTitleChanged, dock, [dock] { KeepTitleReadable(dock); });
    // A key of the pane acts while the focus is in it, not in the whole main window.
    for (QAction *action : KeyedActions(APane)) {
        if (action->shortcutContext() == Qt::WindowShortcut)
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    if (FDocks.isEmpty()) {
        FPaneFocusConnection = connect(qApp, &QApplication::focusChanged, this,
                                       [this](QWidget *, QWidget *ANow) { FollowPaneKeys(ANow); });
        // A project made or opened starts with the keyboard on its page, where the window's
        // own keys (Ctrl+S, Ctrl+E, ...) act: also when nothing had the keyboard yet (a file
        // opened from the command line), as the window would give it to the first pane.
        connect(this, &TMainForm::ProjectStarted, this, [this] { FocusPage(); });
    }
    FDocks << dock;
    FPaneForms << APane;
    return dock;
}

QDockWidget *TMainForm::PaneDock(const QString &ADockName) const
{
    return findChild<QDockWidget *>(ADockName, Qt::FindDirectChildrenOnly);
}

void TMainForm::FocusPage()
{
    TProject *project = TProject::Instance();
    TBlockTabSheet *page = project ? project->ActivePage() : nullptr;
    QWidget *target = page ? static_cast<QWidget *>(page->Box) : pgcPages;
    if (target->focusPolicy() == Qt::NoFocus)
        target = pgcPages;
    target->setFocus(Qt::OtherFocusReason);
}

bool TMainForm::InPane(const QWidget *AWidget) const
{
    for (const QWidget *widget = AWidget; widget && widget != this;
         widget = widget->parentWidget()) {
        if (qobject_cast<const QDockWidget *>(widget))
            return true;
    }
    return false;
}

void TMainForm::FollowPaneKeys(QWidget *AFocus)
{
    for (const auto &[action, key] : std::as_const(FYieldedKeys)) {
        if (action)
            action->setShortcut(key);
    }
    FYieldedKeys.clear();
    const QWidget *pane = nullptr;
    for (const QWidget *widget = AFocus; widget && widget != this;
         widget = widget->parentWidget()) {
        if (auto *dock = qobject_cast<const QDockWidget *>(widget))
            pane = dock->widget();
    }
    if (!pane)
        return;
    QList<QKeySequence> paneKeys;
    for (QAction *action : KeyedActions(pane))
        paneKeys << action->shortcut();
    for (QAction *item : std::as_const(FItems)) {
        if (!item->shortcut().isEmpty() && paneKeys.contains(item->shortcut())) {
            FYieldedKeys.append({item, item->shortcut()});
            item->setShortcut(QKeySequence());
        }
    }
}

void TMainForm::ResetLayout()
{
    // Every pane back in its own area, then the default arrangement.
    const std::pair<QString, Qt::DockWidgetArea> homes[] = {
        {EditorDock, Qt::RightDockWidgetArea},
        {NavigatorDock, Qt::RightDockWidgetArea},
        {ToolboxDock, Qt::LeftDockWidgetArea},
        {ExplorerDock, Qt::LeftDockWidgetArea},
        {BuildDock, Qt::BottomDockWidgetArea},
        {QStringLiteral("dckTrace"), Qt::BottomDockWidgetArea}};
    for (const auto &[name, area] : homes) {
        if (QDockWidget *dock = PaneDock(name)) {
            dock->setFloating(false);
            addDockWidget(area, dock, Qt::Vertical);
            dock->setVisible(FPanesShown && (name == EditorDock || name == ToolboxDock));
        }
    }
    // A trace is walked beside the build pane, where the program's input is typed.
    if (QDockWidget *build = PaneDock(BuildDock), *trace = PaneDock(QStringLiteral("dckTrace"));
        build && trace)
        splitDockWidget(build, trace, Qt::Horizontal);
    if (QDockWidget *editor = PaneDock(EditorDock))
        resizeDocks({editor}, {qMax(width() * 2 / 5, 320)}, Qt::Horizontal);
    if (QDockWidget *toolbox = PaneDock(ToolboxDock))
        resizeDocks({toolbox}, {160}, Qt::Horizontal);
    // Without a project the panes stay hidden; the next project gets the default arrangement.
    if (!FPanesShown)
        FLayout.clear();
}

void TMainForm::ShowPanes(bool AShow)
{
    if (AShow == FPanesShown || FDocks.isEmpty())
        return;
    FPanesShown = AShow;
    if (!AShow) {
        FLayout = saveState(LayoutVersion);
        for (QDockWidget *dock : std::as_const(FDocks)) {
            if (dock)
                dock->hide();
        }
    } else if (FNoPanesNext) {
        FNoPanesNext = false;
    } else if (FLayout.isEmpty() || !restoreState(FLayout, LayoutVersion)) {
        ResetLayout();
    }
    // The pages take their new width at once: a new main block is centred on it.
    if (layout())
        layout()->activate();
}

void TMainForm::ClosePanes()
{
    for (QDockWidget *dock : std::as_const(FDocks)) {
        if (dock)
            dock->hide();
    }
    if (!FPanesShown) {
        FLayout.clear();
        FNoPanesNext = true;
    }
}

QByteArray TMainForm::PanesLayout() const
{
    return FPanesShown ? saveState(LayoutVersion) : FLayout;
}

void TMainForm::LoadLayout()
{
    // The build pane docks itself; it joins the others here.
    for (QDockWidget *dock : findChildren<QDockWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!FDocks.contains(dock))
            FDocks << dock;
    }
    if (!GSettings)
        return;
    FLayout = QByteArray::fromBase64(
        GSettings->ReadValue(LayoutKey, QVariant(), LayoutSection).toString().toLatin1());
}

void TMainForm::SaveLayout()
{
    if (GSettings)
        GSettings->WriteValue(LayoutKey, QString::fromLatin1(PanesLayout().toBase64()),
                              LayoutSection);
}
