/*
 * Builds the state the flowchart tests start from and takes it down again. SetUp writes the
 * settings, starts the process objects, creates the windows and only then opens a project, since
 * each step relies on the one before; TearDown goes the other way. The free functions serve
 * fixtures that need only a part of this.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/BlockFactory.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "flowchart/XMLProcessor.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

void OpenProjectWithMainFlowchart(TProject *&AProject, TBlockTabSheet *&APage, TMainBlock *&AMain)
{
    AProject = TProject::GetInstance();
    APage = AProject->MainPage();
    ASSERT_NE(APage, nullptr);
    AMain = new TMainBlock(APage, QPoint(10, 10));
    new TUserFunction(nullptr, AMain);
    AProject->ChangingOn = true;
}

bool ReopenProject(TProject *&AProject, const QString &APath)
{
    TBlock::FreeUndoObject();
    TProject::Close();
    AProject = TProject::GetInstance();
    TProject *project = AProject;
    const QString read = TXMLProcessor::ImportFromXMLFile(
        [project](const QDomElement &ARoot, TImportMode AMode) {
            return project->ImportFromXML(ARoot, AMode);
        },
        impAll, APath);
    // As for a new project, changes are switched on only once the content is in place.
    AProject->ChangingOn = true;
    return !read.isEmpty();
}

void CloseProjectAndForms()
{
    TBlock::FreeUndoObject();
    TProject::Close();
    DestroyApplicationForms();
}

void FlowchartFixture::SetUp()
{
    TProcessFixture::SetUp();
    // Written before StartProcess, which starts the objects against this file.
    WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") + SettingsLines());
    StartProcess();
    ASSERT_TRUE(CreateApplicationForms());
    // The flowchart fills the main window: its panes are closed.
    GetMainForm()->ClosePanes();
    OpenProjectWithMainFlowchart(FProject, FPage, FMain);
}

void FlowchartFixture::TearDown()
{
    CloseProjectAndForms();
    TProcessFixture::TearDown();
}

TBlock *FlowchartFixture::Insert(TBranch *ABranch, TBlockType AType, TBlock *AAfter)
{
    TBlock *block = TBlockFactory::Create(ABranch, AType);
    // Nothing was inserted yet, so the branch stays as it was and InsertAs passes the null on.
    if (!block)
        return nullptr;
    ABranch->InsertAfter(block, AAfter);
    ABranch->ParentBlock()->ResizeWithDrawLock();
    block->show();
    return block;
}
