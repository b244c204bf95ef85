#include "ui/MainFormFixture.h"
#include "ui/VisibleTexts.h"

#include "editor/Editor_Form.h"
#include "editor/Find_Dialog.h"
#include "editor/GoTo_Form.h"
#include "editor/Help_Form.h"
#include "flowchart/Main_Block.h"
#include "project/DataTypes_Form.h"
#include "project/Functions_Form.h"
#include "project/Project.h"
#include "project/SelectImport_Form.h"
#include "services/LocalizationManager.h"
#include "ui/About_Form.h"
#include "project/Declarations_Form.h"
#include "ui/Explorer_Form.h"
#include "ui/MemoEditor_Form.h"
#include "ui/Settings_Form.h"
#include "ui/Toolbox_Form.h"
#include "ui/Forms.h"
#include "ui/Navigator_Form.h"
#include "ui/Main_Form.h"

#include <QApplication>
#include <QMenu>

#include <functional>
#include <memory>

namespace {

const QString Marker = QStringLiteral("\u00a7");

// A window a user can open, and how the test brings it up.
struct TWindowCase
{
    const char *Name;
    std::function<QWidget *()> Open;
};

void PrintTo(const TWindowCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

// The import selection lives only while it is used.
std::unique_ptr<TSelectImportForm> SelectImport;

// Every window of the program with a project open that has a statement, a function and a data
// type, walked under a translation whose every value begins with a marker, and again after the
// built-in English came back.
class TranslatedTextsTest : public MainFormFixture,
                            public ::testing::WithParamInterface<TWindowCase>
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        TMainBlock *main = NewProject();
        ASSERT_NE(main, nullptr);
        InsertFirst(main, QStringLiteral("miIfElse"));
        GetFunctionsForm()->miAddClick();
        GetDataTypesForm()->miAddClick();
        GetEditorForm()->ShowAndGenerate();
        QApplication::processEvents();
        FMarked = TempPath(QStringLiteral("marked.lng"));
        WriteMarkedTranslation(FMarked, Marker);
    }
    void TearDown() override
    {
        SelectImport.reset();
        MainFormFixture::TearDown();
    }
    QString FMarked;
};

TEST_P(TranslatedTextsTest, EveryTextFollowsTheTranslationAndComesBack)
{
    ASSERT_GT(i18Manager->LoadAllLabels(FMarked), 0);
    QWidget *window = GetParam().Open();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(TextsWithout(window, Marker), QString()) << "texts not from the translation";

    ASSERT_GT(i18Manager->LoadDefaultLabels(), 0);
    QApplication::processEvents();
    window = GetParam().Open();
    EXPECT_EQ(TextsWith(window, Marker), QString()) << "texts left from the other translation";
}

// A tool window builds the controls of its front tab when it shows.
QWidget *Shown(QWidget *AWindow)
{
    AWindow->show();
    QApplication::processEvents();
    return AWindow;
}

QWidget *OpenEditorDialog(bool AReplace)
{
    TEditorForm *editor = GetEditorForm();
    editor->OpenFindDialog(AReplace);
    return editor->FindDialog();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TranslatedTextsTest,
    ::testing::Values(
        TWindowCase{"MainForm",
                    [] {
                        TMainForm *form = GetMainForm();
                        TBlock *block = TProject::Instance()->GetMainBlock();
                        form->PreparePageMenu(block, QPoint(5, 5));
                        return static_cast<QWidget *>(form);
                    }},
        TWindowCase{"AboutForm", [] { return static_cast<QWidget *>(GetAboutForm()); }},
        TWindowCase{"SettingsForm", [] { return static_cast<QWidget *>(GetSettingsForm()); }},
        TWindowCase{"ToolboxForm", [] { return static_cast<QWidget *>(GetToolboxForm()); }},
        TWindowCase{"DataTypesForm", [] { return Shown(GetDataTypesForm()); }},
        TWindowCase{"DeclarationsForm", [] { return Shown(GetDeclarationsForm()); }},
        TWindowCase{"FunctionsForm", [] { return Shown(GetFunctionsForm()); }},
        TWindowCase{"EditorForm", [] { return static_cast<QWidget *>(GetEditorForm()); }},
        TWindowCase{"ExplorerForm", [] { return Shown(GetExplorerForm()); }},
        TWindowCase{"GotoForm", [] { return static_cast<QWidget *>(GetGoToForm()); }},
        TWindowCase{"HelpForm", [] { return static_cast<QWidget *>(GetHelpForm()); }},
        TWindowCase{"NavigatorForm", [] { return static_cast<QWidget *>(GetNavigatorForm()); }},
        TWindowCase{"MemoEditorForm", [] { return static_cast<QWidget *>(GetMemoEditorForm()); }},
        TWindowCase{"FindDialog", [] { return OpenEditorDialog(false); }},
        TWindowCase{"ReplaceDialog", [] { return OpenEditorDialog(true); }},
        TWindowCase{"SelectImportForm",
                    [] {
                        SelectImport = std::make_unique<TSelectImportForm>(
                            QStringLiteral("ImportFunc"), QStringList{QStringLiteral("f")});
                        return static_cast<QWidget *>(SelectImport.get());
                    }}),
    [](const ::testing::TestParamInfo<TWindowCase> &AInfo) {
        return std::string(AInfo.param.Name);
    });

} // namespace
