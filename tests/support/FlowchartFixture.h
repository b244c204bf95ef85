#pragma once

#include "support/TestSupport.h"

#include "flowchart/Base_Block.h"
#include "services/Types.h"

class TBlockTabSheet;
class TMainBlock;
class TProject;

// Opens a fresh project with one main flowchart on the main page, change tracking on.
void OpenProjectWithMainFlowchart(TProject *&AProject, TBlockTabSheet *&APage, TMainBlock *&AMain);
// Closes the open project and opens the file at APath as the Open command does; AProject
// becomes the new project. False when the file could not be read.
bool ReopenProject(TProject *&AProject, const QString &APath);
// Frees the undo object, the project and the windows.
void CloseProjectAndForms();

// A running process with the main window, an open project and one main flowchart on the main
// page. Extra settings lines are written before the start.
class FlowchartFixture : public TProcessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Settings lines of the "Settings" section used at start.
    virtual QString SettingsLines() const { return QString(); }

    // Creates a block of AType, inserts it after AAfter (at the top when none) and lays out.
    TBlock *Insert(TBranch *ABranch, TBlockType AType, TBlock *AAfter = nullptr);
    template<typename T>
    T *InsertAs(TBranch *ABranch, TBlockType AType, TBlock *AAfter = nullptr)
    {
        return dynamic_cast<T *>(Insert(ABranch, AType, AAfter));
    }

    TProject *FProject = nullptr;
    TBlockTabSheet *FPage = nullptr;
    TMainBlock *FMain = nullptr;
};
