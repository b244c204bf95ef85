#pragma once

#include "project/TabHost.h"
#include "project/TabStrip.h"
#include "services/Base_Form.h"

#include <QHash>
#include <QList>
#include <QPoint>

#include <optional>

class QAction;
class QMenu;
class TTabComponent;

// A tool window of tabs (function headers or user data types) with its Action menu. The tab
// order is the order of the items in code and in files.
class TPageControlForm : public TBaseForm, public ITabHost
{
    Q_OBJECT

public:
    TPageControlForm(QWidget *AParent, const QString &AObjectName, const QString &APrefix);

    QString Prefix() const { return FPrefix; }
    // The window's state in the project file: attributes named by the prefix.
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;
    void ExportToXML(QDomElement &ANode) override;
    void ResetForm() override;

    virtual void miAddClick() = 0;
    virtual void pgcTabsChange();
    virtual bool IsEnabled() const = 0;
    // Reads the window's items (functions or data types) of a file.
    virtual TError ImportTabsFromXML(const QDomElement &ANode, TImportMode AImportMode) = 0;
    void FormDeactivate() override;
    void RefreshTabs() override;

    // "Remove": the selected tab is deactivated and becomes the pending undo object.
    void miRemoveClick();
    // "Remove All": every visible tab's object is destroyed for good, after the question.
    void miRemoveAllClick();
    // "Import...": the user picks a file and the items to take from it.
    void miImportClick();
    // "Export...": the selected tab through the shared export procedure.
    void miExportClick();
    // "Export All...": every visible tab into one file; AFile without folder asks for one.
    TError ExportTabsToXML(const QString &AFile);
    // The name "Export All..." proposes: the project name and the caption, blanks as "_".
    QString ExportAllFileName() const;
    // Enabling of the Action menu's items, as when it opens.
    void UpdateActionMenu();
    // Swaps the positions of two tabs (dropping one tab on another).
    bool SwapTabs(int AFrom, int ATo);

    int GetVisiblePageCount() const;
    // ITabHost: the tabs lie on pgcTabs.
    QWidget *HostWindow() override { return this; }
    TTabStrip *TabStrip() const override { return pgcTabs; }
    // Every tab of the window in tab order, every visible one; the one in front (none when no
    // visible tab).
    QList<TTabComponent *> Tabs() const override;
    QList<TTabComponent *> VisibleTabs() const;
    TTabComponent *CurrentTab() const;
    void SetCurrentTab(TTabComponent *ATab) override;
    // Adds a tab with a red caption, or shows or hides one.
    int AddTab(TTabComponent *ATab) override;
    void SetTabVisible(TTabComponent *ATab, bool AVisible) override;
    // Every tab takes its caption colour again.
    void RepaintTabs() override;
    void RemoveCurrentTab() override { miRemoveClick(); }
    // The tabs of the objects AOwners (those owning no tab here are passed over) leave the
    // window at once, before the owners are freed: no tab leaving brings another to front.
    void TakeTabsOf(const QList<QObject *> &AOwners) override;

    // Another active tab than ATab bears the trimmed name AName, compared as identifiers are.
    // The names are counted once and each tab's count follows its changes (a thousand tabs
    // checking their names against every other would take a million comparisons).
    bool IsNameOfOtherTab(const TTabComponent *ATab, const QString &AName) const override;
    // ATab's name or active state changed, or it came to the window; it is leaving it.
    void TabNameChanged(const TTabComponent *ATab) override;
    void TabLeaving(const TTabComponent *ATab) override;

    TTabStrip *pgcTabs;
    QMenu *miAction;
    QAction *miAdd;
    QAction *miRemove;
    QAction *miRemoveAll;
    QAction *miImport;
    QAction *miExport;
    QAction *miExportAll;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    // Closing the window leaves it as well.
    void hideEvent(QHideEvent *AEvent) override;

    QString FPrefix;
    int FLastHintPageIndex = -1;

    // The end of a batch: what was held back is done now.
    void FinishBatch() override;

private:
    int FDragTab = -1;
    bool FDragging = false;
    QPoint FDragStart;
    bool FRepaintPending = false;
    bool FTabsChangePending = false;
    struct TNameCounts
    {
        int TabCount = 0;
        bool CaseSensitive = false;
        QHash<QString, int> Counts;
        // The key each active tab is counted under.
        QHash<const TTabComponent *, QString> Keys;
    };
    const TNameCounts &NameCounts() const;
    mutable std::optional<TNameCounts> FNameCounts;
};
