#include "support/FlowchartFixture.h"

#include "flowchart/BlockFactory.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "ui/Forms.h"

void FlowchartFixture::SetUp()
{
    TProcessFixture::SetUp();
    WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") + SettingsLines());
    StartProcess();
    ASSERT_TRUE(CreateApplicationForms());
    FProject = TProject::GetInstance();
    FPage = FProject->MainPage();
    ASSERT_NE(FPage, nullptr);
    FMain = new TMainBlock(FPage, QPoint(10, 10));
    new TUserFunction(nullptr, FMain);
    FProject->ChangingOn = true;
}

void FlowchartFixture::TearDown()
{
    TBlock::FreeUndoObject();
    TProject::Close();
    DestroyApplicationForms();
    TProcessFixture::TearDown();
}

TBlock *FlowchartFixture::Insert(TBranch *ABranch, TBlockType AType, TBlock *AAfter)
{
    TBlock *block = TBlockFactory::Create(ABranch, AType);
    if (!block)
        return nullptr;
    ABranch->InsertAfter(block, AAfter);
    ABranch->ParentBlock()->ResizeWithDrawLock();
    block->show();
    return block;
}
