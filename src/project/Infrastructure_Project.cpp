// The parts of TInfra that know blocks, the project and the windows.
#include "services/Infrastructure.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Base_Form.h"

#include <QWidget>

// A null object, one that is no widget and a widget without a parent all fail.
bool TInfra::IsValidControl(const QObject *AObject)
{
    if (const auto *statement = qobject_cast<const TStatement *>(AObject))
        return statement->parentWidget() != nullptr;
    const auto *widget = qobject_cast<const QWidget *>(AObject);
    return widget && widget->parentWidget() != nullptr;
}

// The undo and copy objects are let go before the project closes, and the forms reset last, when
// Instance gives null.
void TInfra::Reset()
{
    TBlock::FreeUndoObject();
    TBlock::SetCopyObject(nullptr);
    TProject::Close();
    for (TBaseForm *form : TBaseForm::GetBaseForms())
        form->ResetForm();
}
