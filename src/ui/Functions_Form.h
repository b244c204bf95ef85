#pragma once

#include "ui/PageControl_Form.h"

#include <QPoint>

#include <functional>

class TUserFunction;

// The functions window: one tab per user function header.
class TFunctionsForm final : public TPageControlForm
{
    Q_OBJECT

public:
    explicit TFunctionsForm(QWidget *AParent = nullptr);

    void ResetForm() override;
    void miAddClick() override;
    void pgcTabsChange() override;
    bool IsEnabled() const override;
    TError ImportTabsFromXML(const QDomElement &ANode, TImportMode AImportMode) override;
    void RefreshTabs() override;

    // A new function: its body at ABodyTopLeft on the page in front, its header a new tab
    // whose name takes the focus.
    TUserFunction *AddUserFunction(const QPoint &ABodyTopLeft);

    // Where "Add" places a new body; the main window supplies its next free position.
    static inline std::function<QPoint()> NextBodyTopLeft;
};
