#pragma once

#include "project/PageControl_Form.h"

class TUserDataType;

// The data types window: one tab per user data type. Its edits reach the rest of the project
// when the window is left.
class TDataTypesForm final : public TPageControlForm
{
    Q_OBJECT

public:
    explicit TDataTypesForm(QWidget *AParent = nullptr);

    void ResetForm() override;
    void miAddClick() override;
    void pgcTabsChange() override;
    bool IsEnabled() const override;
    TError ImportTabsFromXML(const QDomElement &ANode, TImportMode AImportMode) override;
    void FormDeactivate() override;
    void RefreshTabs() override;

    // A new record type, brought to front with its name focused.
    TUserDataType *AddUserDataType();
    // Type changes reach the variable lists, the type sets, the headers and the flowcharts.
    void PropagateTypeChanges();
};
