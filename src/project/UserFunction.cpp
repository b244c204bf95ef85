#include "project/UserFunction.h"

#include "flowchart/Main_Block.h"
#include "project/Project.h"

TUserFunction::TUserFunction(QObject *AHeader, TMainBlock *ABody)
    : FHeader(AHeader)
    , FBody(ABody)
{
    if (FBody)
        FBody->UserFunction = this;
    if (TProject *project = TProject::Instance())
        project->AddComponent(this);
}

TUserFunction::~TUserFunction()
{
    if (FBody) {
        FBody->UserFunction = nullptr;
        delete FBody.data();
    }
    delete FHeader.data();
}

void TUserFunction::SetActive(bool AValue)
{
    if (AValue == FActive)
        return;
    FActive = AValue;
    if (FBody)
        FBody->setVisible(AValue);
}

int TUserFunction::GetCompareValue(int ACompareType) const
{
    if (ACompareType == 1)
        return FBody ? FBody->GetZOrder() : -1;
    return -1;
}

int TUserFunction::GetId() const
{
    return FBody ? FBody->GetId() : -1;
}
