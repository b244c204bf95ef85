#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;
class TBlock;
class TMainForm;
class TScrollBoxEx;

// An icon of the program by its icon-theme name: the desktop's theme when it has one, else
// our own scalable picture (sharp at any pixel ratio); a null icon only when neither exists.
QIcon ProgramIcon(const QString &AName);
// The folder our own icons were found in; empty when none.
QString ProgramIconsFolder();

// The main window's toolbar (New, Open, Save, Undo, Redo, Generate, Build, Run, Stop, Trace,
// zoom and the project's language) and the view scale of the flowchart pages, with its View
// menu items and keys and its status bar panels (the zoom and the block kind under the mouse).
// The toolbar's buttons are the menu items themselves, so they are enabled as those are.
class TMainToolbar final : public QObject
{
    Q_OBJECT

public:
    explicit TMainToolbar(TMainForm *AMainForm);
    ~TMainToolbar() override;

    QToolBar *ToolBar() const { return FToolBar; }
    double Zoom() const { return FZoom; }
    // The page in front takes the scale (25% to 400%) with the top-left point of its view in
    // place (each page takes it when it comes to the front); ABox keeps the page point under
    // AAnchor (in its viewport) in place instead.
    void SetZoom(double AZoom);
    void SetZoomAt(double AZoom, TScrollBoxEx *ABox, const QPoint &AAnchor);
    void ZoomIn();
    void ZoomOut();
    void ZoomActual();
    // The largest scale (at most 100%) at which the page in front shows all its flowcharts.
    void ZoomFit();

    // The texts the toolbar and the status bar show now.
    QString LanguageText() const;
    QString ZoomText() const;
    QString BlockText() const;
    // The block whose kind the status bar shows: the one under the mouse (none: the one whose
    // statement is being typed).
    void ShowBlock(const TBlock *ABlock);
    // The texts follow the language of the program and of the project.
    void Refresh();

signals:
    void ZoomChanged(double AZoom);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CreateActions();
    void CreateToolBar();
    void ApplyZoom(TScrollBoxEx *ABox, const QPoint &AAnchor);
    void ShowZoom();
    QAction *FindAction(const QString &AName) const;
    void KeepTextInPaneToolbars(QAction *AItem) const;

    TMainForm *FMainForm;
    QToolBar *FToolBar = nullptr;
    QComboBox *FZoomBox = nullptr;
    QToolButton *FLanguage = nullptr;
    QLabel *FStatusZoom = nullptr;
    QLabel *FStatusBlock = nullptr;
    double FZoom = 1.0;
    QPointer<const TBlock> FShownBlock;
};

// The toolbar of the main window (made with the windows, after every menu); null before.
TMainToolbar *AddMainToolbar(TMainForm *AMainForm);
TMainToolbar *GetMainToolbar();
