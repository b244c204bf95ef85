#pragma once

#include "ui/PageControl_Form.h"

#include <QPointer>
#include <QStringList>

class TUserDataType;

// The data types window: one tab per user data type. Its edits reach the rest of the project
// when the window is left.
class TDataTypesForm final : public TPageControlForm, public IDataTypesHost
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
    // What the fields of ADataType offer: the native types and the types of earlier tabs.
    // While a batch reads types one after another, the list of the type read before grows by
    // that type, rather than naming every earlier type again.
    QStringList TypesBefore(const TUserDataType *ADataType) override;

protected:
    void FinishBatch() override;

private:
    QPointer<TUserDataType> FLastTypesOwner;
    QStringList FLastTypes;
};
