#pragma once

#include <QSize>
#include <QTabWidget>

// The tab widget of the tool windows of tabs. Their tabs all have one width and no icons, so
// every tab takes the size of the first; the plain tab bar measures each tab through the style
// whenever a tab is added or changed, which makes a window of a thousand tabs take seconds.
class TTabStrip final : public QTabWidget
{
    Q_OBJECT

public:
    explicit TTabStrip(QWidget *AParent);
};
