#include "services/Base_Form.h"

#include "services/WindowGeometry.h"

#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QKeyEvent>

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
    // Bounds read from a file fit the screen before a window takes them.
    QDockWidget *dock = Dock();
    if (!dock || dock->isFloating()) {
        SetFittedGeometry(dock ? static_cast<QWidget *>(dock) : this, ABounds.x(), ABounds.y(),
                          ABounds.width(), ABounds.height());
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
        mainWindow->resizeDocks({dock}, {ABounds.width()}, Qt::Horizontal);
    else if (area != Qt::NoDockWidgetArea)
        mainWindow->resizeDocks({dock}, {ABounds.height()}, Qt::Vertical);
    if (mainWindow->layout())
        mainWindow->layout()->activate();
}

void TBaseForm::Show()
{
    setVisible(true);
    if (QDockWidget *dock = Dock()) {
        dock->raise();
        return;
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (IsOverlapped()) {
        raise();
        activateWindow();
    }
}

bool TBaseForm::IsOverlapped() const
{
    // Qt lists top-level windows without their stacking order: every other visible window
    // that covers part of this one counts as lying above it.
    const QRect area = frameGeometry();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || window->isMinimized())
            continue;
        if (window->frameGeometry().intersects(area))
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
