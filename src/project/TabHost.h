#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class TTabComponent;
class TTabStrip;
class TUserDataType;

// What a function header or data type tab asks of the window it lies on: its strip of tabs,
// the name counts that find duplicated names, the colours of the captions, the tab in front.
// The windows of tabs implement it; the project's tabs know no window beyond it.
class ITabHost
{
public:
    virtual ~ITabHost() = default;

    // The window itself: shown and activated when one of its tabs takes the focus.
    virtual QWidget *HostWindow() = 0;
    virtual TTabStrip *TabStrip() const = 0;
    // Every tab of the window in tab order; the one in front comes to front.
    virtual QList<TTabComponent *> Tabs() const = 0;
    virtual void SetCurrentTab(TTabComponent *ATab) = 0;
    // A tab comes to the window (with a red caption), shows or hides.
    virtual int AddTab(TTabComponent *ATab) = 0;
    virtual void SetTabVisible(TTabComponent *ATab, bool AVisible) = 0;
    // Every tab takes its caption colour again.
    virtual void RepaintTabs() = 0;
    // "Remove" on the tab in front: it is deactivated and becomes the pending undo object.
    virtual void RemoveCurrentTab() = 0;
    // Another active tab than ATab bears the trimmed name AName; ATab's name or active state
    // changed; ATab leaves the window.
    virtual bool IsNameOfOtherTab(const TTabComponent *ATab, const QString &AName) const = 0;
    virtual void TabNameChanged(const TTabComponent *ATab) = 0;
    virtual void TabLeaving(const TTabComponent *ATab) = 0;
    // The tabs of the objects AOwners leave the window at once, before the owners are freed.
    virtual void TakeTabsOf(const QList<QObject *> &AOwners) = 0;
    // The window is left (its edits reach the rest of the project), and its tabs refresh what
    // they offer.
    virtual void FormDeactivate() = 0;
    virtual void RefreshTabs() = 0;

    // Tab and element changes refresh the code editor only while this is true.
    bool UpdateCodeEditor = true;

    // While one lives, the windows of tabs hold back the caption colours, the change of the
    // front tab and the showing of new tabs on the tab bar, and the project its statements'
    // refresh: reading or closing a project of a thousand tabs then repaints and lays out each
    // window once at the end, rather than every tab on each change. They may nest.
    class TBatch
    {
    public:
        TBatch();
        ~TBatch();
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;
    };
    static bool InBatch() { return BatchDepth > 0; }

protected:
    // The end of a batch: what the window held back is done now.
    virtual void FinishBatch() = 0;

private:
    static inline int BatchDepth = 0;
};

// What the data types window adds for its tabs: the types the fields of ADataType may take,
// the native types and the types of earlier tabs.
class IDataTypesHost
{
public:
    virtual ~IDataTypesHost() = default;
    virtual QStringList TypesBefore(const TUserDataType *ADataType) = 0;
};
