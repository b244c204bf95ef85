#pragma once

#include "services/Interfaces.h"
#include "services/LocalizationManager.h"
#include "services/Types.h"

#include <QList>
#include <QMainWindow>

#include <functional>

class QDockWidget;
class QDomElement;

// Base of every window of the program: takes its section of the translation file, saves and
// restores its state with the project, resets itself when the project closes, and passes the
// block keys (Delete, F10, F11, F12) on to the main window.
class TBaseForm : public QMainWindow, public ILocalizable, public IWithFocus
{
    Q_OBJECT

public:
    explicit TBaseForm(QWidget *AParent = nullptr);
    ~TBaseForm() override;

    // Every window of this kind alive, in creation order.
    static QList<TBaseForm *> GetBaseForms();

    // The main window, on which the other windows centre, and its handling of Delete and
    // F10-F12 pressed in any window (true when it used the key); installed with the windows.
    static inline std::function<QWidget *()> MainWindow;
    static inline std::function<bool(int AKey, Qt::KeyboardModifiers AShift)> MainKeyDown;

    // The window caption is the value of "FormCaption" (empty when the section has none).
    void Localize(const TIniLines &AList) override;
    virtual TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode);
    virtual void ExportToXML(QDomElement &ANode);
    virtual void ResetForm();

    // Visible, restored when minimized, brought to the front when another window covers it.
    // A pane docked in the main window brings its dock into view (the front tab of a group).
    void Show();
    // The dock that holds this window as a pane of the main window; null for a window.
    QDockWidget *Dock() const;
    // A docked pane shows and hides with its dock, so that its menu item, its close command
    // and the project file's window state all act on the dock.
    void setVisible(bool AVisible) override;
    // The bounds the project file keeps: a window's geometry; for a pane, where it lies on the
    // screen.
    QRect WindowBounds() const;
    // A window takes ABounds; a floating pane's dock too; a docked pane takes the width (left
    // and right areas) or the height (top and bottom) as far as its dock area allows.
    void SetWindowBounds(const QRect &ABounds);
    // Bounds as a file gives them, in any range: a rectangle of ints could not hold their sum.
    void SetWindowBounds(qint64 AX, qint64 AY, qint64 AWidth, qint64 AHeight);
    // Set while a dock takes the window in: showing it then shows it inside the dock only.
    bool EnteringDock = false;
    // Whether a visible top-level window stacked above this one overlaps it.
    bool IsOverlapped() const;
    // Whether AWindow lies above this window: a window it owns, one that stays on top, or one
    // of the program's windows raised later; a window of an unknown kind counts as above.
    bool LiesBelow(const QWidget *AWindow) const;

    // IWithFocus: the window shows and focuses the edit named by AInfo when it can.
    bool RetrieveFocus(TFocusInfo &AInfo) override;
    bool CanBeFocused() const override { return true; }
    TColor GetFocusColor() const override { return clGreen; }
    bool Remove(QTreeWidgetItem *) override { return false; }
    bool CanRemove() const override { return false; }
    bool IsBoldDesc() const override { return true; }
    QString GetTreeNodeText(int) const override { return windowTitle(); }

protected:
    // Showing and activating a window brings it to the front: the order is kept for
    // IsOverlapped, since the window system does not tell it.
    bool event(QEvent *AEvent) override;
    // The value of AKey in a window section, empty when absent.
    static QString ValueOf(const TIniLines &AList, const QString &AKey);

private:
    void BroughtToFront();
    // When the window last came to the front, in the program's own count.
    quint64 FFrontSince = 0;
};
