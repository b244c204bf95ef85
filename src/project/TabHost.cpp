/*
 * Counts nested batches and, when the last one ends, lets each tab window finish first and then
 * the project, if any.
 */
#include "project/TabHost.h"

#include "project/Project.h"
#include "services/Base_Form.h"

ITabHost::TBatch::TBatch()
{
    ++BatchDepth;
}

ITabHost::TBatch::~TBatch()
{
    if (--BatchDepth > 0)
        return;
    for (TBaseForm *form : TBaseForm::GetBaseForms()) {
        if (auto *host = dynamic_cast<ITabHost *>(form))
            host->FinishBatch();
    }
    if (TProject *project = TProject::Instance())
        project->FinishBatch();
}
