#include "services/Base_Form.h"

#include "services/WindowGeometry.h"

#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace {

// Delete, F10, F11 and F12 pressed in any of the program's windows go to the main window
// first; it keeps them when it used them (a block was selected).
class TBlockKeyForwarder final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress || !AWatched->isWidgetType())
            return false;
        const auto *keyEvent = static_cast<QKeyEvent *>(AEvent);
        const int key = keyEvent->key();
        if (key != Qt::Key_Delete && key != Qt::Key_F10 && key != Qt::Key_F11 && key != Qt::Key_F12)
            return false;
        QWidget *mainForm = TBaseForm::MainWindow ? TBaseForm::MainWindow() : nullptr;
        if (!mainForm || !qobject_cast<TBaseForm *>(static_cast<QWidget *>(AWatched)->window()))
            return false;
        return TBaseForm::MainKeyDown && TBaseForm::MainKeyDown(key, keyEvent->modifiers());
    }
};

QList<TBaseForm *> &BaseForms()
{
    static QList<TBaseForm *> forms;
    return forms;
}

} // namespace

TBaseForm::TBaseForm(QWidget *AParent)
    : QMainWindow(AParent)
{
    BaseForms().append(this);
    static TBlockKeyForwarder *forwarder = nullptr;
    if (!forwarder && qApp) {
        forwarder = new TBlockKeyForwarder(qApp);
        qApp->installEventFilter(forwarder);
    }
}

TBaseForm::~TBaseForm()
{
    BaseForms().removeOne(this);
}

QList<TBaseForm *> TBaseForm::GetBaseForms()
{
    return BaseForms();
}

void TBaseForm::Localize(const TIniLines &AList)
{
    setWindowTitle(ValueOf(AList, QStringLiteral("FormCaption")));
}

TError TBaseForm::ImportFromXML(const QDomElement &, TImportMode)
{
    return errNone;
}

void TBaseForm::ExportToXML(QDomElement &) {}

void TBaseForm::ResetForm()
{
    // Closed, and centred on the main window when it shows again.
    close();
    setWindowState(Qt::WindowNoState);
    if (Dock())
        return;
    if (QWidget *mainForm = MainWindow ? MainWindow() : nullptr; mainForm && mainForm != this)
        move(mainForm->geometry().center() - QPoint(width() / 2, height() / 2));
}

QString TBaseForm::ValueOf(const TIniLines &AList, const QString &AKey)
{
    for (const TIniLine &line : AList) {
        if (line.first == AKey)
            return line.second;
    }
    return QString();
}

QDockWidget *TBaseForm::Dock() const
{
    return qobject_cast<QDockWidget *>(parentWidget());
}

void TBaseForm::setVisible(bool AVisible)
{
    if (QDockWidget *dock = Dock(); dock && !EnteringDock) {
        // The pane itself stays shown inside its dock; the dock comes and goes.
        if (AVisible)
            QMainWindow::setVisible(true);
        dock->setVisible(AVisible);
        return;
    }
    QMainWindow::setVisible(AVisible);
}

QRect TBaseForm::WindowBounds() const
{
    if (!Dock())
        return geometry();
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

void TBaseForm::SetWindowBounds(const QRect &ABounds)
{
    SetWindowBounds(ABounds.x(), ABounds.y(), ABounds.width(), ABounds.height());
}

void TBaseForm::SetWindowBounds(qint64 AX, qint64 AY, qint64 AWidth, qint64 AHeight)
{
    // Bounds read from a file fit the screen before a window takes them.
    QDockWidget *dock = Dock();
    if (!dock || dock->isFloating()) {
        SetFittedGeometry(dock ? static_cast<QWidget *>(dock) : this, AX, AY, AWidth, AHeight);
        return;
    }
    auto *mainWindow = qobject_cast<QMainWindow *>(dock->parentWidget());
    if (!mainWindow)
        return;
    // A dock just shown has its place in the layout only once the layout ran.
    if (mainWindow->layout())
        mainWindow->layout()->activate();
    const Qt::DockWidgetArea area = mainWindow->dockWidgetArea(dock);
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        mainWindow->resizeDocks({dock},
                                {static_cast<int>(std::clamp<qint64>(AWidth, 0, QWIDGETSIZE_MAX))},
                                Qt::Horizontal);
    else if (area != Qt::NoDockWidgetArea)
        mainWindow->resizeDocks({dock},
                                {static_cast<int>(std::clamp<qint64>(AHeight, 0, QWIDGETSIZE_MAX))},
                                Qt::Vertical);
    if (mainWindow->layout())
        mainWindow->layout()->activate();
}

void TBaseForm::Show()
{
    if (QDockWidget *dock = Dock()) {
        setVisible(true);
        dock->raise();
        return;
    }
    // A window shown while another has the focus may be placed below it by the window
    // manager: it is raised, so that it appears where the user looks.
    if (!isVisible()) {
        setVisible(true);
        raise();
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (IsOverlapped()) {
        raise();
        activateWindow();
        BroughtToFront();
    }
}

bool TBaseForm::event(QEvent *AEvent)
{
    if (isWindow() && (AEvent->type() == QEvent::Show ||
                       (AEvent->type() == QEvent::WindowActivate && isActiveWindow())))
        BroughtToFront();
    return QMainWindow::event(AEvent);
}

void TBaseForm::BroughtToFront()
{
    static quint64 frontCount = 0;
    FFrontSince = ++frontCount;
}

namespace {

// Whether AOwner owns AWindow, directly or through other owned windows.
bool IsOwnedBy(const QWidget *AWindow, const QWidget *AOwner)
{
    const QWindow *owner = AOwner->windowHandle();
    for (const QWindow *handle = AWindow->windowHandle(); owner && handle;
         handle = handle->transientParent()) {
        if (handle->transientParent() == owner)
            return true;
    }
    return false;
}

} // namespace

bool TBaseForm::LiesBelow(const QWidget *AWindow) const
{
    // The window system does not tell the stacking order: it follows from who owns whom, the
    // stay-on-top hint, and the order in which the program's windows came to the front.
    if (IsOwnedBy(AWindow, this))
        return true;
    if (IsOwnedBy(this, AWindow))
        return false;
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const bool otherOnTop = AWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop != otherOnTop)
        return otherOnTop;
    if (const auto *form = qobject_cast<const TBaseForm *>(AWindow))
        return form->FFrontSince > FFrontSince;
    return true;
}

bool TBaseForm::IsOverlapped() const
{
    // A docked pane lies inside the main window; a floating one is its dock's window.
    const QWidget *own = this;
    if (QDockWidget *dock = Dock()) {
        if (!dock->isFloating())
            return false;
        own = dock;
    }
    const QRect area = own->frameGeometry();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == own || !window->isVisible() || window->isMinimized())
            continue;
        // Menus and tips come and go with the mouse.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            continue;
        if (window->frameGeometry().intersects(area) && LiesBelow(window))
            return true;
    }
    return false;
}

bool TBaseForm::RetrieveFocus(TFocusInfo &AInfo)
{
    Show();
    auto *edit = qobject_cast<QWidget *>(AInfo.FocusEdit);
    if (!edit || !isAncestorOf(edit) || !edit->isEnabled() || !edit->isVisible())
        return false;
    edit->setFocus();
    return true;
}
