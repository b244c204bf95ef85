#include "project/TabStrip.h"

#include <QEvent>
#include <QTabBar>

namespace {

class TUniformTabBar final : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int AIndex) const override
    {
        if (!FSize.isValid())
            FSize = QTabBar::tabSizeHint(AIndex);
        return FSize;
    }
    QSize minimumTabSizeHint(int AIndex) const override { return tabSizeHint(AIndex); }
    void changeEvent(QEvent *AEvent) override
    {
        // A new font or style sheet gives the tabs a new size.
        if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::StyleChange)
            FSize = QSize();
        QTabBar::changeEvent(AEvent);
    }

private:
    mutable QSize FSize;
};

} // namespace

TTabStrip::TTabStrip(QWidget *AParent)
    : QTabWidget(AParent)
{
    setTabBar(new TUniformTabBar(this));
}
