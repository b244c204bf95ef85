#pragma once

#include "support/TestSupport.h"

#include <QPoint>
#include <QString>

class TStatement;
class QWidget;
class TBlockTabSheet;
class TDataTypesForm;
class TDeclarationsForm;
class TFunctionsForm;
class TLangDefinition;
class TMainBlock;
class TProject;
class TUserDataType;
class TUserFunction;

// A running program with its windows and an open project in a made-up language that enables
// variables, constants, functions and data types; the main flowchart lies on the main page.
class ProjectFixture : public TProcessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Extra lines of the "Settings" section used at start.
    virtual QString SettingsLines() const { return QString(); }
    // Runs before the project is created: tests adjust the language here.
    virtual void ConfigureLanguage(TLangDefinition &ALang) { Q_UNUSED(ALang); }

    TLangDefinition *Lang() const;
    // Shows a window and makes it the active one, so that its fields can take the focus.
    static void Activate(QWidget *AWindow);
    // Types a text into an edit (replacing what it held) as a user would.
    static void TypeInto(QWidget *AEdit, const QString &AText);
    // Types into the shared line edit put on the statement.
    static void TypeInto(TStatement *AStatement, const QString &AText);
    static void PressEnter(QWidget *AWidget);
    static void Click(QWidget *AWidget);
    // Left-button press at AFrom and release at ATo on AWidget, with AModifiers held.
    static void Drag(QWidget *AWidget, const QPoint &AFrom, const QPoint &ATo,
                     Qt::KeyboardModifiers AModifiers = Qt::NoModifier);
    static void DoubleClick(QWidget *AWidget, const QPoint &APos);
    // The texts of the message boxes shown so far.
    static QStringList MessageTexts();

    // "Add" of the functions and data types windows.
    TUserFunction *AddFunction(const QString &AName);
    TUserDataType *AddDataType(const QString &AName, int AKind);

    TProject *FProject = nullptr;
    TBlockTabSheet *FPage = nullptr;
    TMainBlock *FMain = nullptr;
    TFunctionsForm *FFunctions = nullptr;
    TDataTypesForm *FDataTypes = nullptr;
    TDeclarationsForm *FDeclarations = nullptr;
    int FCodeUpdates = 0;
};
