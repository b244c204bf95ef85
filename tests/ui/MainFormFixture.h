#pragma once

#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "services/Types.h"

#include <QPoint>
#include <QString>

class QAction;
class TBlock;
class TBlockTabSheet;
class TMainBlock;
class TMainForm;

// The real main window, shown offscreen, with the shipped languages (Pascal current) and no
// project open.
class MainFormFixture : public TProcessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    QString DefinitionsDir() const override;
    // Extra lines of the "Settings" section.
    virtual QString SettingsLines() const { return QString(); }

    // The process started with the settings file as it is, and the main window shown.
    void OpenWindows();
    QAction *Item(const QString &AName) const;
    // Runs a menu item as a click on it would.
    void Trigger(const QString &AName) const;
    // New project; its main flowchart.
    TMainBlock *NewProject();
    TBlockTabSheet *ActivePage() const;
    // The page menu opened on ATarget at its insertion point AArrow, then AItem chosen.
    void ChooseAtArrow(TBlock *ATarget, int AArrow, const QString &AItem);
    // The page menu opened on ATarget's grip (no insertion point), then AItem chosen.
    void ChooseAtGrip(TBlock *ATarget, const QString &AItem);
    // The canvas point of ABlock's grip.
    QPoint GripPoint(TBlock *ABlock) const;
    // Inserts AKind at the top of AMain's branch through the page menu; the new block.
    TBlock *InsertFirst(TMainBlock *AMain, const QString &AItem);
    TScriptedDialogService &Dialogs() const { return TScriptedDialogService::Current(); }
    // Answers the next save dialog with APath as an XML file.
    void AnswerSaveAs(const QString &APath) const;

    TMainForm *FForm = nullptr;
};
