/*
 * Starts the real application windows for a test and gives the test short ways to act on them as a
 * user would. Commands go through named menu items; a page menu command also needs its target
 * prepared first, so the red arrow and the menu point are set before the item is triggered.
 * TearDown lets go of blocks and project while the forms still exist, then destroys the forms, and
 * ends the process last.
 */
#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>

void MainFormFixture::SetUp()
{
    TProcessFixture::SetUp();
    // Written before OpenWindows starts the process; SettingsLines() lands in the same section
    // because it follows directly.
    WriteTextFile(SettingsPath(),
                  QStringLiteral("[Settings]\nCurrentLanguageName=Pascal\n") + SettingsLines());
    OpenWindows();
}

void MainFormFixture::OpenWindows()
{
    StartProcess();
    // A failed ASSERT leaves just this method, and FForm then stays null.
    ASSERT_TRUE(CreateApplicationForms());
    FForm = GetMainForm();
    FForm->resize(1000, 700);
    FForm->show();
    QApplication::processEvents();
}

void MainFormFixture::TearDown()
{
    TBlock::FreeUndoObject();
    TBlock::SetCopyObject(nullptr);
    TProject::Close();
    DestroyApplicationForms();
    TProcessFixture::TearDown();
}

QString MainFormFixture::DefinitionsDir() const
{
    return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
}

QAction *MainFormFixture::Item(const QString &AName) const
{
    QAction *item = FForm->MenuItem(AName);
    EXPECT_NE(item, nullptr) << AName.toStdString();
    return item;
}

void MainFormFixture::Trigger(const QString &AName) const
{
    if (QAction *item = Item(AName))
        item->trigger();
}

TMainBlock *MainFormFixture::NewProject()
{
    Trigger(QStringLiteral("miNew"));
    TProject *project = TProject::Instance();
    return project ? project->GetMainBlock() : nullptr;
}

TBlockTabSheet *MainFormFixture::ActivePage() const
{
    return TProject::Instance() ? TProject::Instance()->ActivePage() : nullptr;
}

QPoint MainFormFixture::GripPoint(TBlock *ABlock) const
{
    TBlockTabSheet *page = ABlock->Page();
    // The way over global coordinates holds for a block nested in other blocks, whose own position
    // is relative to its parent.
    return page->Box->Canvas()->mapFromGlobal(ABlock->mapToGlobal(ABlock->IPoint));
}

void MainFormFixture::ChooseAtArrow(TBlock *ATarget, int AArrow, const QString &AItem)
{
    ATarget->SetRedArrow(AArrow);
    FForm->PreparePageMenu(ATarget, QPoint(5, 5));
    Trigger(AItem);
}

void MainFormFixture::ChooseAtGrip(TBlock *ATarget, const QString &AItem)
{
    ATarget->SetRedArrow(-1);
    FForm->PreparePageMenu(ATarget, GripPoint(ATarget));
    Trigger(AItem);
}

TBlock *MainFormFixture::InsertFirst(TMainBlock *AMain, const QString &AItem)
{
    ChooseAtArrow(AMain, 1, AItem);
    // Arrow 1 of the main block inserts at the top, so the first block of the branch is the new
    // one.
    return AMain->Branch ? AMain->Branch->First() : nullptr;
}

void MainFormFixture::AnswerSaveAs(const QString &APath) const
{
    TFileDialogResult answer;
    answer.Accepted = true;
    answer.FileName = APath;
    answer.FilterIndex = 1;
    Dialogs().FileAnswers.append(answer);
}
