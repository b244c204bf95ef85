// The main window's toolbar, the view scale of the pages and the status panels that follow them.
#include "ui/MainToolbar.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "flowchart/ZoomView.h"
#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// The pointer turns null by itself when the toolbar is deleted along with its main window, so
// GetMainToolbar gives null before AddMainToolbar and after the window is gone, not a dead
// pointer.
QPointer<TMainToolbar> mainToolbar;

// The translation of AKey (a "%s" in it takes AArgs); ADefault when the translation has none.
QString Translated(const QString &AKey, const QString &ADefault, const QVariantList &AArgs = {})
{
    // A result that is empty or equal to the key counts as no translation. Without a manager the
    // format is the key itself, so that case ends at ADefault too.
    const QString format = i18Manager ? i18Manager->GetString(AKey) : AKey;
    return FormatText(format.isEmpty() || format == AKey ? ADefault : format, AArgs);
}

// The scales the zoom box offers.
constexpr int ZoomChoices[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// One notch of a mouse wheel.
constexpr int WheelNotch = 120;

} // namespace

// The first candidate that holds document-new.svg wins, and the static keeps the answer for the
// rest of the run. Call it first when the application object exists: earlier, the two folders
// found from the program's own place are not tried, and that answer would stay.
QString ProgramIconsFolder()
{
    static const QString folder = [] {
        QStringList candidates;
        if (QCoreApplication::instance()) {
            const QString programDir = QCoreApplication::applicationDirPath();
            // Installed: the shared data folder of the program's prefix; built: beside it.
            candidates << QDir::cleanPath(programDir + QStringLiteral("/../share/tessaline/icons"))
                       << programDir + QStringLiteral("/icons");
        }
#ifdef TESSALINE_ICONS_SOURCE_DIR
        candidates << QStringLiteral(TESSALINE_ICONS_SOURCE_DIR);
#endif
        for (const QString &candidate : std::as_const(candidates)) {
            if (QFileInfo::exists(candidate + QStringLiteral("/document-new.svg")))
                return candidate;
        }
        return QString();
    }();
    return folder;
}

// The desktop theme's icon comes first and the program's own file is the fallback. Without an
// icons folder the fallback is a null icon, so an action may end up with none.
QIcon ProgramIcon(const QString &AName)
{
    const QString folder = ProgramIconsFolder();
    const QIcon own = folder.isEmpty()
                          ? QIcon()
                          : QIcon(folder + QLatin1Char('/') + AName + QStringLiteral(".svg"));
    return QIcon::fromTheme(AName, own);
}

TMainToolbar::TMainToolbar(TMainForm *AMainForm)
    : QObject(AMainForm)
    , FMainForm(AMainForm)
{
    // The zoom actions must exist before the toolbar is built, because CreateToolBar finds its
    // buttons by name. Refresh comes last, as it writes into widgets made by the steps between.
    CreateActions();
    CreateToolBar();
    FStatusBlock = new QLabel(AMainForm->statusBar());
    FStatusBlock->setObjectName(QStringLiteral("lblStatusBlock"));
    FStatusZoom = new QLabel(AMainForm->statusBar());
    FStatusZoom->setObjectName(QStringLiteral("lblStatusZoom"));
    AMainForm->statusBar()->addPermanentWidget(FStatusBlock);
    AMainForm->statusBar()->addPermanentWidget(FStatusZoom);

    // A page made or brought to the front shows the scale; the others go back to their own
    // canvas, so that what lies on a page not in front is not shown anywhere.
    connect(AMainForm->PageControl(), &QTabWidget::currentChanged, this,
            [this] { SetZoomAt(FZoom, nullptr, QPoint()); });
    // The hook is one static shared by the scroll boxes, and it holds this object, so the
    // destructor has to clear it.
    TScrollBoxEx::WheelZoom = [this](TScrollBoxEx *ABox, int AAngle, const QPoint &AAnchor) {
        // An angle of 240 gives two steps. A smaller turn than a notch, such as 40 from a
        // touchpad, divides to 0 and counts as one step by its sign; an angle of 0 gives none.
        const int steps =
            AAngle / WheelNotch != 0 ? AAngle / WheelNotch : (AAngle > 0) - (AAngle < 0);
        if (steps != 0)
            SetZoomAt(Zoom::Stepped(FZoom, steps), ABox, AAnchor);
    };
    connect(AMainForm, &TMainForm::ProjectStarted, this, &TMainToolbar::Refresh);
    // The block last pointed at belonged to the closed project, so it is let go before the texts
    // are written again.
    connect(AMainForm, &TMainForm::ProjectClosed, this, [this] {
        ShowBlock(nullptr);
        Refresh();
    });
    // The block kind under the mouse: every mouse move over a block, wherever it is shown.
    qApp->installEventFilter(this);
    // Or of the statement being typed.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (FStatusBlock)
            FStatusBlock->setText(BlockText());
    });
    Refresh();
}

// An icon-only toolbar shows the text of an action just as long as the action has no icon, so
// setting one would make the words vanish. FToolBar is skipped because it is meant to show icons
// alone, and a toolbar with another style keeps it.
void TMainToolbar::KeepTextInPaneToolbars(QAction *AItem) const
{
    // The panes' own toolbars (the build pane's Build, Run, Stop) showed these as words: they
    // keep the words beside the new icons.
    for (QObject *object : AItem->associatedObjects()) {
        auto *toolbar = qobject_cast<QToolBar *>(object);
        if (toolbar && toolbar != FToolBar && toolbar->toolButtonStyle() == Qt::ToolButtonIconOnly)
            toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

TMainToolbar::~TMainToolbar()
{
    // Left in place, the hook would call into a deleted object at the next turn of the wheel.
    TScrollBoxEx::WheelZoom = nullptr;
}

// A menu item wins over a pane's action of the same name. An unknown name gives null, which the
// callers check, so a command that does not exist simply gets no icon or button.
QAction *TMainToolbar::FindAction(const QString &AName) const
{
    if (QAction *item = FMainForm->MenuItem(AName))
        return item;
    // The build pane's and other panes' commands are actions of the panes.
    return FMainForm->findChild<QAction *>(AName);
}

void TMainToolbar::CreateActions()
{
    QMenu *view = FMainForm->AddTopMenu(QStringLiteral("miView"), QStringLiteral("View"));
    view->addSeparator();
    // The scale is no edit of the project: the items run their handlers directly.
    const auto addZoomItem = [this, view](const QString &AName, const QString &AText,
                                          const QList<QKeySequence> &AKeys, const QString &AIcon,
                                          void (TMainToolbar::*AHandler)()) {
        // Made with an empty shortcut and no handler: setShortcuts can give an item several keys,
        // and the connection below runs the toolbar's own method.
        QAction *item = FMainForm->AddItem(view, AName, AText, QKeySequence(), nullptr);
        item->setShortcuts(AKeys);
        item->setIcon(ProgramIcon(AIcon));
        connect(item, &QAction::triggered, this, AHandler);
        return item;
    };
    // On many keyboards '+' is the shifted '=', so Ctrl+= lets the user zoom in without Shift.
    addZoomItem(QStringLiteral("miZoomIn"), QStringLiteral("Zoom In"),
                {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))},
                QStringLiteral("zoom-in"), &TMainToolbar::ZoomIn);
    addZoomItem(QStringLiteral("miZoomOut"), QStringLiteral("Zoom Out"),
                {QKeySequence(QStringLiteral("Ctrl+-"))}, QStringLiteral("zoom-out"),
                &TMainToolbar::ZoomOut);
    addZoomItem(QStringLiteral("miZoom100"), QStringLiteral("100%"),
                {QKeySequence(QStringLiteral("Ctrl+0"))}, QStringLiteral("zoom-original"),
                &TMainToolbar::ZoomActual);
    addZoomItem(QStringLiteral("miZoomFit"), QStringLiteral("Fit Page"), {},
                QStringLiteral("zoom-fit-best"), &TMainToolbar::ZoomFit);

    const std::pair<const char *, const char *> icons[] = {
        {"miNew", "document-new"},
        {"miOpen", "document-open"},
        {"miSave", "document-save"},
        {"miEditUndo", "edit-undo"},
        {"miEditRedo", "edit-redo"},
        {"miGenerate", "code-generate"},
        {"miBuildProgram", "run-build"},
        {"miRunProgram", "media-playback-start"},
        {"miStopProgram", "media-playback-stop"},
    };
    for (const auto &[name, icon] : icons) {
        if (QAction *item = FindAction(QString::fromLatin1(name))) {
            item->setIcon(ProgramIcon(QString::fromLatin1(icon)));
            KeepTextInPaneToolbars(item);
        }
    }
}

// Buttons stand in the order in which they are added, so moving a step moves its button. Zoom Out
// is added before the scale box and Zoom In after it, which puts the box between the two.
void TMainToolbar::CreateToolBar()
{
    FToolBar = new QToolBar(QStringLiteral("Toolbar"), FMainForm);
    // The name keeps its place and visibility in the saved layout of the window.
    FToolBar->setObjectName(QStringLiteral("tbMain"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FMainForm->addToolBar(Qt::TopToolBarArea, FToolBar);
    // The separator goes before a group and not after it, so the toolbar does not begin with one.
    const auto addGroup = [this](std::initializer_list<const char *> ANames) {
        if (!FToolBar->actions().isEmpty())
            FToolBar->addSeparator();
        for (const char *name : ANames) {
            if (QAction *item = FindAction(QString::fromLatin1(name)))
                FToolBar->addAction(item);
        }
    };
    addGroup({"miNew", "miOpen", "miSave"});
    addGroup({"miEditUndo", "miEditRedo"});
    addGroup({"miGenerate", "miBuildProgram", "miRunProgram"});
    // A traced run, when the Build menu offers one (the trace pane's command).
    QAction *trace = FindAction(QStringLiteral("actTrace"));
    // Looked at just when actTrace was not found: the first action whose name starts with "mi" and
    // contains "Trace" is taken, and later matches are passed over because trace is then set.
    for (QAction *item : FMainForm->findChildren<QAction *>()) {
        if (!trace && item->objectName().startsWith(QLatin1String("mi")) &&
            item->objectName().contains(QLatin1String("Trace")))
            trace = item;
    }
    if (trace) {
        if (trace->icon().isNull())
            trace->setIcon(ProgramIcon(QStringLiteral("run-trace")));
        FToolBar->addAction(trace);
        KeepTextInPaneToolbars(trace);
    }
    // Stop is added by itself, so that the trace button can stand between Run and Stop.
    if (QAction *stop = FindAction(QStringLiteral("miStopProgram")))
        FToolBar->addAction(stop);
    addGroup({"miZoomOut"});
    FZoomBox = new QComboBox(FToolBar);
    FZoomBox->setObjectName(QStringLiteral("cbZoom"));
    FZoomBox->setEditable(true);
    // A typed scale such as 110% must not become an entry of the list. The list stays as
    // ZoomChoices gives it, with the percent as item data, which ShowZoom searches.
    FZoomBox->setInsertPolicy(QComboBox::NoInsert);
    for (int percent : ZoomChoices)
        FZoomBox->addItem(QString::number(percent) + QLatin1Char('%'), percent);
    FZoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FZoomBox->setFocusPolicy(Qt::ClickFocus);
    FToolBar->addWidget(FZoomBox);
    // "150", "150%" and " 150 % " are all read as 150 and set a scale of 1.5. A word, zero or a
    // negative number is refused, and ShowZoom writes the current scale back over it. Limits are
    // left to SetZoomAt.
    const auto takeTyped = [this] {
        QString text = FZoomBox->currentText().trimmed();
        text.remove(QLatin1Char('%'));
        bool isNumber = false;
        const double percent = text.trimmed().toDouble(&isNumber);
        if (isNumber && percent > 0)
            SetZoom(percent / 100);
        else
            ShowZoom();
    };
    // The first signal covers a choice from the list, the second Enter and the loss of focus after
    // typing.
    connect(FZoomBox, &QComboBox::activated, this, takeTyped);
    connect(FZoomBox->lineEdit(), &QLineEdit::editingFinished, this, takeTyped);
    for (const char *name : {"miZoomIn", "miZoom100", "miZoomFit"}) {
        if (QAction *item = FindAction(QString::fromLatin1(name)))
            FToolBar->addAction(item);
    }
    FToolBar->addSeparator();
    FLanguage = new QToolButton(FToolBar);
    FLanguage->setObjectName(QStringLiteral("btnToolbarLanguage"));
    FLanguage->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FLanguage->setAutoRaise(true);
    FToolBar->addWidget(FLanguage);
    // The language is chosen in the settings dialog, which also closes the project if needed.
    connect(FLanguage, &QToolButton::clicked, this, [this] {
        if (QAction *settings = FindAction(QStringLiteral("miSettings"));
            settings && settings->isEnabled())
            settings->trigger();
    });

    // Qt keeps this action in step with the toolbar's visibility, so no handler is needed. It gets
    // a place in the menu just when miResetLayout exists and is a plain item, since it is inserted
    // before that one.
    QAction *toggle = FToolBar->toggleViewAction();
    toggle->setObjectName(QStringLiteral("miToolbar"));
    if (QAction *resetLayout = FMainForm->MenuItem(QStringLiteral("miResetLayout"));
        resetLayout && resetLayout->menu() == nullptr) {
        QMenu *view = FMainForm->AddTopMenu(QStringLiteral("miView"), QString());
        view->insertAction(resetLayout, toggle);
    }
}

void TMainToolbar::SetZoom(double AZoom)
{
    // The top-left of the view stays: scaling alone changes nothing a save writes.
    SetZoomAt(AZoom, nullptr, QPoint());
}

// The zoom commands, the box and the wheel all end here. The pages are set even if the scale is
// the same, because a page just brought to the front still has its own scale of 1; that is why
// currentChanged passes FZoom again. ZoomChanged is emitted for a real difference alone, with a
// small tolerance as the scales are doubles.
void TMainToolbar::SetZoomAt(double AZoom, TScrollBoxEx *ABox, const QPoint &AAnchor)
{
    const double zoom = Zoom::Clamped(AZoom);
    const bool changed = qAbs(zoom - FZoom) > 1e-9;
    FZoom = zoom;
    QTabWidget *pages = FMainForm->PageControl();
    for (int index = 0; index < pages->count(); ++index) {
        auto *page = qobject_cast<TBlockTabSheet *>(pages->widget(index));
        if (page && index != pages->currentIndex())
            page->Box->SetZoom(1.0);
    }
    // The anchor is a point in ABox, so it counts just when that box is the one in front;
    // otherwise the zero point is used.
    if (auto *page = qobject_cast<TBlockTabSheet *>(pages->currentWidget()))
        page->Box->SetZoom(zoom, page->Box == ABox ? AAnchor : QPoint());
    ShowZoom();
    if (changed)
        emit ZoomChanged(zoom);
}

void TMainToolbar::ZoomIn()
{
    SetZoom(Zoom::Stepped(FZoom, 1));
}

void TMainToolbar::ZoomOut()
{
    SetZoom(Zoom::Stepped(FZoom, -1));
}

void TMainToolbar::ZoomActual()
{
    SetZoom(1.0);
}

void TMainToolbar::ZoomFit()
{
    auto *page = qobject_cast<TBlockTabSheet *>(FMainForm->PageControl()->currentWidget());
    if (!page)
        return;
    // The flowcharts and comments with the margin the page keeps around them.
    const QPoint bottomRight = page->Box->GetBottomRight();
    // The corner is measured from the page's origin and so serves as a size: content that reaches
    // (1600, 900) is fitted as 1600 by 900.
    const double zoom =
        Zoom::Fitting(QSize(bottomRight.x(), bottomRight.y()), page->Box->viewport()->size());
    SetZoomAt(zoom, page->Box, QPoint());
    // The fitted area begins at the origin, so a page scrolled elsewhere has to go back there, and
    // that after the new scale is in force.
    page->Box->SetScrollPos(QPoint(0, 0));
}

QString TMainToolbar::LanguageText() const
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    return lang ? lang->Name() : QString();
}

QString TMainToolbar::ZoomText() const
{
    return QString::number(Zoom::Percent(FZoom)) + QLatin1Char('%');
}

QString TMainToolbar::BlockText() const
{
    // The block under the mouse; else the one whose statement is being typed.
    const TBlock *block = FShownBlock;
    if (!block) {
        const TStatementEditor *editor = TStatementEditor::Existing();
        // The statement's parent is taken as its block; a parent of another type gives a null
        // cast, and the text stays empty.
        if (editor && editor->isVisible() && editor->Statement())
            block = qobject_cast<const TBlock *>(editor->Statement()->parentWidget());
    }
    if (!block)
        return QString();
    const TBlockType kind = block->BType();
    // The main block has its own wording, so without a translation the label reads "Block:
    // Flowchart"; other kinds take the main window's caption. A kind with no caption clears the
    // label and leaves no bare "Block:".
    const QString caption =
        kind == blMain ? Translated(QStringLiteral("StatusKindMain"), QStringLiteral("Flowchart"))
                       : FMainForm->KindCaption(kind);
    return caption.isEmpty()
               ? QString()
               : Translated(QStringLiteral("StatusBlock"), QStringLiteral("Block: %s"), {caption});
}

void TMainToolbar::ShowBlock(const TBlock *ABlock)
{
    // Mouse moves arrive in great numbers, so staying over the same block must not rewrite the
    // label each time.
    if (FShownBlock == ABlock)
        return;
    FShownBlock = ABlock;
    if (FStatusBlock)
        FStatusBlock->setText(BlockText());
}

void TMainToolbar::ShowZoom()
{
    if (FZoomBox) {
        // The box is only being told the scale here; without the blocker its own change signals
        // would go out as if the user had chosen one.
        const QSignalBlocker blocker(FZoomBox);
        // 150 is found in the list and selected, while 110 gives -1 and leaves the selection
        // alone. The text is written last in both cases, since selecting an item puts that item's
        // text in the field.
        const int index = FZoomBox->findData(Zoom::Percent(FZoom));
        if (index >= 0)
            FZoomBox->setCurrentIndex(index);
        FZoomBox->setEditText(ZoomText());
    }
    if (FStatusZoom)
        FStatusZoom->setText(
            Translated(QStringLiteral("StatusZoom"), QStringLiteral("Zoom: %s"), {ZoomText()}));
}

// Runs at the end of the constructor and whenever a project starts or closes, because the
// project's language may be another one by then. The toolbar, the box and the language button must
// already exist.
void TMainToolbar::Refresh()
{
    FToolBar->setWindowTitle(
        Translated(QStringLiteral("ToolbarCaption"), QStringLiteral("Toolbar")));
    FLanguage->setText(LanguageText());
    FLanguage->setToolTip(Translated(QStringLiteral("ToolbarLanguageHint"),
                                     QStringLiteral("The language of the project; Options > "
                                                    "Settings chooses another")));
    FZoomBox->setToolTip(Translated(QStringLiteral("ToolbarZoomHint"), QStringLiteral("Zoom")));
    ShowZoom();
    if (FStatusBlock)
        FStatusBlock->setText(BlockText());
}

// Installed on the application, so it sees the events of other objects too: it only looks, and
// passes each event on through the base class.
bool TMainToolbar::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseMove && AWatched->isWidgetType()) {
        // The block the mouse is over: the widget itself or the block holding its control.
        const TBlock *block = nullptr;
        // The climb starts at the widget under the mouse, so the innermost block wins over a block
        // that contains it. If none is found, block ends as null and the label falls back to the
        // statement being typed.
        for (QObject *object = AWatched; object; object = object->parent()) {
            if ((block = qobject_cast<const TBlock *>(object)))
                break;
            // The chain of parents runs on past a window into its owner, so without this stop a
            // dialog that belongs to a block would report that block.
            if (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow())
                break;
        }
        ShowBlock(block);
    }
    return QObject::eventFilter(AWatched, AEvent);
}

// The main window owns the toolbar as its QObject parent, so the caller must not delete it. Meant
// for one call per window: another would add a second toolbar and take over both this pointer and
// the wheel hook.
TMainToolbar *AddMainToolbar(TMainForm *AMainForm)
{
    mainToolbar = new TMainToolbar(AMainForm);
    return mainToolbar;
}

TMainToolbar *GetMainToolbar()
{
    return mainToolbar;
}
