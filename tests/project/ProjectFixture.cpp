/*
 * Starts the program for a test with a generated language definition and settings file, opens a
 * project with a main flowchart, and drives the windows with simulated user input. SetUp writes
 * both files before starting the process, then adjusts the language, creates the windows and opens
 * the project, each step relying on the one before. The add helpers go through the windows' own
 * commands and type names key by key, so the edit handlers react as they would to a user. Message
 * boxes raised on the way are collected by the scripted dialog service, from which their texts can
 * be read back.
 */
#include "ProjectFixture.h"

#include "support/FlowchartFixture.h"

#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "ui/DataTypes_Form.h"
#include "ui/Declarations_Form.h"
#include "project/DeclareChecks.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace {

// The type file carries no kind, while ^integer names integer as the type it stands on. The extern
// modifier holds three texts separated by bars, each with its trailing blank.
const char *const DeclLanguage = R"(<?xml version="1.0" encoding="UTF-8"?>
<LanguageDefinition>
  <Name>Decl</Name>
  <NativeDataTypes>
    <DataType kind="int">integer</DataType>
    <DataType kind="real">real</DataType>
    <DataType kind="bool">boolean</DataType>
    <DataType kind="string">string</DataType>
    <DataType kind="ptr" origtype="integer">^integer</DataType>
    <DataType>file</DataType>
  </NativeDataTypes>
  <KeyWords>
    <KeyWord>begin</KeyWord>
    <KeyWord>end</KeyWord>
  </KeyWords>
  <NativeFunctions>
    <Function>sin</Function>
  </NativeFunctions>
  <VarExternModifier>extern |local |shared </VarExternModifier>
  <EnabledVars>1</EnabledVars>
  <EnabledConsts>1</EnabledConsts>
  <EnabledUserFunctionHeader>1</EnabledUserFunctionHeader>
  <EnabledUserFunctionBody>1</EnabledUserFunctionBody>
  <EnabledUserDataTypes>1</EnabledUserDataTypes>
  <EnabledPointers>1</EnabledPointers>
  <AllowUnboundedArrays>1</AllowUnboundedArrays>
  <AllowTransExternVarConst>1</AllowTransExternVarConst>
  <UpperCaseConstId>1</UpperCaseConstId>
</LanguageDefinition>
)";

} // namespace

void ProjectFixture::SetUp()
{
    TProcessFixture::SetUp();
    WriteTextFile(QDir(DefinitionsDir()).filePath(QStringLiteral("Decl.xml")),
                  QString::fromUtf8(DeclLanguage));
    // The settings have to be on disk before StartProcess runs. SettingsLines is virtual, so the
    // lines of a derived fixture land under the section heading written here.
    WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") + SettingsLines());
    StartProcess();
    GInfra->SetCurrentLang(QStringLiteral("Decl"));
    // A definition that did not load would show up here; a fatal failure in SetUp makes GoogleTest
    // skip the test body but still call TearDown.
    ASSERT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Decl"));
    // Pointer types are spelt with a leading "^", as the language's generator would.
    Lang()->Hooks.GetPointerTypeName = [](const QString &AName) -> QString {
        return QLatin1Char('^') + AName;
    };
    // The size check keeps a lone "^" from counting as a pointer type, while "^A" passes.
    Lang()->Hooks.IsPointerType = [](const QString &AName) {
        return AName.size() > 1 && AName.startsWith(QLatin1Char('^'));
    };
    // Called after the hooks are set, so an override may replace them, and before the windows are
    // created, so they are built with the changed language.
    ConfigureLanguage(*Lang());
    ASSERT_TRUE(CreateApplicationForms());
    // Counted here instead of refreshing the code editor the windows connected.
    TDeclareChecks::UpdateCodeEditor = [this](QObject *) { ++FCodeUpdates; };
    FFunctions = GetFunctionsForm();
    FDataTypes = GetDataTypesForm();
    FDeclarations = GetDeclarationsForm();
    OpenProjectWithMainFlowchart(FProject, FPage, FMain);
}

void ProjectFixture::TearDown()
{
    // While the project and windows close, the counting hook is still in place. It captures this
    // fixture, so it has to be replaced before the fixture is destroyed.
    CloseProjectAndForms();
    TDeclareChecks::Restore();
    TProcessFixture::TearDown();
}

TLangDefinition *ProjectFixture::Lang() const
{
    return GInfra->CurrentLang();
}

void ProjectFixture::Activate(QWidget *AWindow)
{
    AWindow->show();
    AWindow->activateWindow();
    // Sets Qt's own idea of the active window at once; the wait below lasts at most a second and
    // its result is dropped, so a slow window system does not fail the test here.
    QApplication::setActiveWindow(AWindow);
    (void)QTest::qWaitForWindowActive(AWindow, 1000);
}

void ProjectFixture::TypeInto(QWidget *AEdit, const QString &AText)
{
    // Only a line edit is emptied; another kind of widget keeps its text and receives the keys on
    // top. With an empty AText a line edit just ends up cleared.
    if (auto *edit = qobject_cast<QLineEdit *>(AEdit))
        edit->clear();
    QTest::keyClicks(AEdit, AText);
}

void ProjectFixture::TypeInto(TStatement *AStatement, const QString &AText)
{
    // The statement is emptied before editing begins, and the shared edit is fetched only after
    // BeginEdit has put it on this statement.
    AStatement->clear();
    AStatement->BeginEdit();
    QTest::keyClicks(AStatement->Edit(), AText);
}

void ProjectFixture::PressEnter(QWidget *AWidget)
{
    QTest::keyClick(AWidget, Qt::Key_Return);
}

void ProjectFixture::Click(QWidget *AWidget)
{
    // A button is clicked through its own method, which does nothing when it is disabled; other
    // widgets get a mouse click at their centre.
    if (auto *button = qobject_cast<QAbstractButton *>(AWidget))
        button->click();
    else
        QTest::mouseClick(AWidget, Qt::LeftButton);
}

void ProjectFixture::Drag(QWidget *AWidget, const QPoint &AFrom, const QPoint &ATo,
                          Qt::KeyboardModifiers AModifiers)
{
    // Follows Qt's convention: a move names no button but reports the left one as held, and a
    // release names the left button with none held any more.
    const auto send = [AWidget, AModifiers](QEvent::Type AType, const QPoint &APos,
                                            Qt::MouseButtons AButtons) {
        QMouseEvent event(AType, APos, AWidget->mapToGlobal(APos),
                          AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AButtons,
                          AModifiers);
        QApplication::sendEvent(AWidget, &event);
    };
    send(QEvent::MouseButtonPress, AFrom, Qt::LeftButton);
    // A step halfway makes the drag a real movement: from (10,10) to (50,30) it passes (30,20).
    send(QEvent::MouseMove, (AFrom + ATo) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, ATo, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, ATo, Qt::NoButton);
}

void ProjectFixture::DoubleClick(QWidget *AWidget, const QPoint &APos)
{
    const QPoint global = AWidget->mapToGlobal(APos);
    // The order in which Qt delivers a double click: the second press arrives as the double-click
    // event, between two releases.
    for (const auto &[type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton},
                                        std::pair{QEvent::MouseButtonDblClick, Qt::LeftButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent event(type, APos, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &event);
    }
}

QStringList ProjectFixture::MessageTexts()
{
    QStringList result;
    for (const auto &message : TScriptedDialogService::Current().Messages)
        result.append(message.Text);
    return result;
}

TUserFunction *ProjectFixture::AddFunction(const QString &AName)
{
    TUserFunction *function = FFunctions->AddUserFunction(QPoint(300, 20));
    // An empty name leaves the function with whatever name it was created with; null is returned
    // when nothing was added.
    if (function && !AName.isEmpty())
        TypeInto(function->Header()->edtName, AName);
    return function;
}

TUserDataType *ProjectFixture::AddDataType(const QString &AName, int AKind)
{
    FDataTypes->miAdd->trigger();
    // The new type is recognised by being the current tab after the command, so null means that no
    // data type tab came to the front.
    auto *dataType = qobject_cast<TUserDataType *>(FDataTypes->CurrentTab());
    if (!dataType)
        return nullptr;
    TypeInto(dataType->edtName, AName);
    // A new tab is taken to start as a record, so that kind needs no click. For the others AKind
    // doubles as the button's id in the group.
    if (AKind != dtRecord)
        Click(dataType->FKindButtons->button(AKind));
    return dataType;
}
