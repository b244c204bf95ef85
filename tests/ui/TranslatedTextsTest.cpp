/*
 * Checks that the text a user reads in the program's windows follows the loaded translation.
 * WindowCases() pairs a name with a function that brings the window up, and two parameterized
 * suites walk that list. One loads a generated file whose values begin with Marker and then goes
 * back to the built-in labels; the other picks a shipped translation in the settings window and
 * compares with English texts gathered beforehand. The fixture has to open its project before an
 * opener runs, since MainWindowWithCaptions() uses the project's main block unchecked. The import
 * selection form is shared through a namespace-scope pointer that TearDown() empties.
 */
#include "ui/MainFormFixture.h"
#include "ui/VisibleTexts.h"

#include "editor/Editor_Form.h"
#include "editor/Find_Dialog.h"
#include "editor/GoTo_Form.h"
#include "editor/Help_Form.h"
#include "flowchart/InOut_Block.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include "services/Translations.h"
#include "ui/About_Form.h"
#include "ui/DataTypes_Form.h"
#include "ui/Declarations_Form.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Functions_Form.h"
#include "ui/Main_Form.h"
#include "ui/MemoEditor_Form.h"
#include "ui/Navigator_Form.h"
#include "ui/SelectImport_Form.h"
#include "ui/Settings_Form.h"
#include "ui/Toolbox_Form.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <memory>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to stand beside the
// type and not in the anonymous namespace below.
void PrintTo(const TShippedTranslation &ATranslation, std::ostream *AStream)
{
    *AStream << ATranslation.FileName.toStdString();
}

namespace {

// Put in front of every value of the generated translation, so a text without it did not come from
// that file.
const QString Marker = QStringLiteral("\u00a7");

// A window a user can open, and how the test brings it up.
struct TWindowCase
{
    // Also becomes the GoogleTest parameter name, so it must be unique and hold nothing but
    // letters, digits and underscores.
    const char *Name;
    // May be called several times in one test. The caller does not own the window it gets and must
    // not delete it.
    std::function<QWidget *()> Open;
};

void PrintTo(const TWindowCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

// The import selection lives only while it is used.
std::unique_ptr<TSelectImportForm> SelectImport;

// A tool window builds the controls of its front tab when it shows.
QWidget *Shown(QWidget *AWindow)
{
    AWindow->show();
    // Runs the queued events now, so that controls made in response to the show exist before the
    // caller reads their texts.
    QApplication::processEvents();
    return AWindow;
}

// The main window with the captions its flowchart paints, as labels a user reads.
QWidget *MainWindowWithCaptions()
{
    TMainForm *form = GetMainForm();
    TMainBlock *main = TProject::Instance()->GetMainBlock();
    form->PreparePageMenu(main, QPoint(5, 5));
    // Drops the captions of an earlier call. Left in place, they would still show the former
    // language and fail the check that nothing of it remains.
    qDeleteAll(form->findChildren<QLabel *>(QStringLiteral("paintedCaption")));
    // The main block paints these two texts itself, so a walk over widgets would not meet them.
    QStringList texts{main->StartLabel(), main->StopLabel()};
    for (const TBlock *block : form->findChildren<TBlock *>()) {
        if (const auto *inOut = dynamic_cast<const TInOutBlock *>(block))
            texts.append(inOut->Caption());
    }
    for (const QString &text : texts) {
        // The form is the parent and thereby the owner; the labels live until the next call or
        // until the form goes.
        auto *caption = new QLabel(text, form);
        caption->setObjectName(QStringLiteral("paintedCaption"));
        // A child hidden explicitly stays hidden when its parent is shown, so the copies do not
        // cover the real window.
        caption->hide();
    }
    return form;
}

// Serves both the find and the replace case: the dialog is reached through the same accessor, and
// AReplace decides in which mode it was opened just before.
QWidget *OpenEditorDialog(bool AReplace)
{
    TEditorForm *editor = GetEditorForm();
    editor->OpenFindDialog(AReplace);
    return editor->FindDialog();
}

// Every window a user can open, and how to bring it up.
const std::vector<TWindowCase> &WindowCases()
{
    // Building the list stores callables and opens no window. That matters because ValuesIn()
    // reads it when the tests are registered, before a fixture or a project exists.
    static const std::vector<TWindowCase> cases{

        TWindowCase{"MainForm", MainWindowWithCaptions},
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
        TWindowCase{"SelectImportForm", [] {
                        // Every open builds a new form, and the assignment destroys the one before
                        // it. A pointer kept from an earlier call is dangling after this.
                        SelectImport = std::make_unique<TSelectImportForm>(
                            QStringLiteral("ImportFunc"), QStringList{QStringLiteral("f")});
                        return static_cast<QWidget *>(SelectImport.get());
                    }}};
    return cases;
}

// Every window of the program with a project open that has a statement, a function and a data
// type, walked under a translation whose every value begins with a marker, and again after the
// built-in English came back.
class TranslatedWindowsFixture : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // A fatal assertion in the base SetUp() ends that function alone, so the failure has to be
        // looked up here before the project is touched.
        if (HasFatalFailure())
            return;
        TMainBlock *main = NewProject();
        ASSERT_NE(main, nullptr);
        InsertFirst(main, QStringLiteral("miIfElse"));
        InsertFirst(main, QStringLiteral("miInput"));
        // The functions and data types windows need an entry; otherwise the texts of their entry
        // controls would not be there to check.
        GetFunctionsForm()->miAddClick();
        GetDataTypesForm()->miAddClick();
        GetEditorForm()->ShowAndGenerate();
        QApplication::processEvents();
        FMarked = TempPath(QStringLiteral("marked.lng"));
        // This writes the file without loading it. A test that wants the marked labels loads
        // FMarked itself.
        WriteMarkedTranslation(FMarked, Marker);
    }
    void TearDown() override
    {
        // Goes first because the pointer has namespace scope: the widget would otherwise outlive
        // the main window and, at program end, the QApplication.
        SelectImport.reset();
        MainFormFixture::TearDown();
    }
    QString FMarked;
};

// The parameter is mixed in here and not in the fixture, which leaves the fixture usable for plain
// TEST_F tests and for a suite with another parameter type.
class TranslatedTextsTest : public TranslatedWindowsFixture,
                            public ::testing::WithParamInterface<TWindowCase>
{
};

TEST_P(TranslatedTextsTest, EveryTextFollowsTheTranslationAndComesBack)
{
    // The result counts labels, so zero would mean that nothing was loaded and the checks below
    // would judge the wrong language.
    ASSERT_GT(i18Manager->LoadAllLabels(FMarked), 0);
    QWidget *window = GetParam().Open();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    // Comparing with an empty string, not testing a flag, makes a failure print the offending
    // texts.
    EXPECT_EQ(TextsWithout(window, Marker), QString()) << "texts not from the translation";

    ASSERT_GT(i18Manager->LoadDefaultLabels(), 0);
    QApplication::processEvents();
    // Opened a second time because some texts are copies: the painted captions and the import form
    // were made under the marked labels and have to be made anew.
    window = GetParam().Open();
    EXPECT_EQ(TextsWith(window, Marker), QString()) << "texts left from the other translation";
}

INSTANTIATE_TEST_SUITE_P(Windows, TranslatedTextsTest, ::testing::ValuesIn(WindowCases()),
                         [](const ::testing::TestParamInfo<TWindowCase> &AInfo) {
                             return std::string(AInfo.param.Name);
                         });

using TranslatedWindowsTest = TranslatedWindowsFixture;

// A user's own file made before the find form and About had sections of their own leaves them
// their design's texts rather than empty captions.
TEST_F(TranslatedWindowsTest, AFileWithoutAWindowsSectionLeavesItsDesignTexts)
{
    const QString file = TempPath(QStringLiteral("old.lng"));
    // Two sections with one key each: enough for the load to count as successful, while the find
    // dialog and About find nothing of their own.
    WriteTextFile(file, QStringLiteral("[Others]\nCancel=Abbrechen\n[MainForm]\nmiNew=Neu\n"));
    ASSERT_GT(i18Manager->LoadAllLabels(file), 0);
    GetEditorForm()->OpenFindDialog(true);
    TFindDialog *dialog = GetEditorForm()->FindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->btnReplaceAll->text(), QStringLiteral("Replace All"));
    // The title belongs to the replace mode asked for by OpenFindDialog(true) above.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Replace"));
    EXPECT_TRUE(GetAboutForm()->lblInfo->text().contains(QStringLiteral("Version")));
}

// The accelerators ("&F") that two items of one menu share.
QString AcceleratorClashes(QWidget *AWindow)
{
    QString result;
    QList<QWidget *> menus;
    // The search is recursive, so submenus are gathered too; each is judged as a menu of its own.
    for (QMenu *menu : AWindow->findChildren<QMenu *>())
        menus.append(menu);
    for (QMenuBar *bar : AWindow->findChildren<QMenuBar *>())
        menus.append(bar);
    for (QWidget *menu : menus) {
        // Starts empty for each menu, because an accelerator has to be unique among the items
        // shown together, not across the window.
        QHash<QChar, QString> taken;
        for (const QAction *item : menu->actions()) {
            const QString text = item->text();
            // The pattern asks for a character after the ampersand, so reading mark + 1 stays
            // within the text. Items without an accelerator, separators included, give -1 and are
            // passed over.
            const qsizetype mark = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            if (mark < 0)
                continue;
            // Lower case makes "&New" and "Ope&n" clash on 'n', as they do on the keyboard.
            const QChar key = text[mark + 1].toLower();
            if (taken.contains(key))
                result += menu->objectName() + QStringLiteral(": ") + taken[key] +
                          QStringLiteral(" / ") + text + QLatin1Char('\n');
            // Replaces the earlier holder, so a third item on the same key is reported against the
            // second: three items give two lines.
            taken.insert(key, text);
        }
    }
    return result;
}

// Texts that read the same in the translation as in English.
bool SameInLanguage(const QString &AFile, const QString &AText)
{
    static const QHash<QString, QStringList> same{
        {QStringLiteral("german.lng"),
         {QStringLiteral("OK"), QStringLiteral("Name:"), QStringLiteral("Name"),
          QStringLiteral("Normal"), QStringLiteral("Variable"), QStringLiteral("Extern:"),
          QStringLiteral("START")}},
        {QStringLiteral("spanish.lng"),
         {QStringLiteral("Variable"), QStringLiteral("Normal"), QStringLiteral("Error"),
          QStringLiteral("Real")}},
        {QStringLiteral("french.lng"),
         {QStringLiteral("OK"), QStringLiteral("Options"), QStringLiteral("Instructions"),
          QStringLiteral("Instruction"), QStringLiteral("Action"), QStringLiteral("Style"),
          QStringLiteral("Normal"), QStringLiteral("Variable"), QStringLiteral("Condition"),
          QStringLiteral("Type"), QStringLiteral("Visible")}},
        {QStringLiteral("polish.lng"),
         {QStringLiteral("OK"), QStringLiteral("Program"), QStringLiteral("Folder"),
          QStringLiteral("START"), QStringLiteral("STOP")}},
    };
    // A file without an entry yields an empty list, so no English text is excused for it. The
    // match is exact, which is why "Name" and "Name:" are both listed.
    return same.value(AFile).contains(AText);
}

// Each shipped translation, chosen by its name in the settings while a project is open, reaches
// every window at once: no English text is left but names and words the language shares, and no
// menu gives one accelerator to two items.
class ShippedTranslationWindowsTest : public TranslatedWindowsFixture,
                                      public ::testing::WithParamInterface<TShippedTranslation>
{
protected:
    // Returns void because the ASSERT macros need it. AName is the name shown in the list, not the
    // file name.
    static void ChooseInSettings(const QString &AName)
    {
        TSettingsForm *form = GetSettingsForm();
        form->show();
        auto *list = form->findChild<QComboBox *>(QStringLiteral("cbTranslation"));
        const int index = list->findText(AName);
        ASSERT_GE(index, 0) << AName.toStdString();
        list->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the signal is sent by hand.
        emit list->activated(index);
        form->findChild<QPushButton *>(QStringLiteral("btnSaveSettings"))->click();
        QApplication::processEvents();
    }
};

TEST_P(ShippedTranslationWindowsTest, EveryWindowSpeaksTheTranslation)
{
    // Has to be filled before the language changes. It pools the texts of all windows, so an
    // English word counts as left over even in a window that did not show it before.
    QSet<QString> english;
    for (const TWindowCase &window : WindowCases()) {
        for (const TVisibleText &text : VisibleTexts(window.Open()))
            english.insert(text.Text);
    }
    TProject *project = TProject::Instance();
    ChooseInSettings(GetParam().Name);
    EXPECT_EQ(TProject::Instance(), project) << "the project stays open";
    // The setting may hold a whole path, so its end is compared.
    EXPECT_TRUE(GSettings->TranslateFile().endsWith(GetParam().FileName));

    QString stillEnglish;
    QString clashes;
    for (const TWindowCase &window : WindowCases()) {
        QWidget *shown = window.Open();
        for (const TVisibleText &text : VisibleTexts(shown)) {
            if (english.contains(text.Text) && !SameInLanguage(GetParam().FileName, text.Text))
                stillEnglish += QString::fromLatin1(window.Name) + QLatin1Char('/') + text.Where +
                                QStringLiteral(": ") + text.Text + QLatin1Char('\n');
        }
        // Checked after the switch, since a translation places its own ampersands and can bring
        // clashes that English does not have.
        clashes += AcceleratorClashes(shown);
    }
    EXPECT_EQ(stillEnglish, QString());
    EXPECT_EQ(clashes, QString());
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedTranslationWindowsTest, ::testing::ValuesIn(ShippedTranslations()),
    [](const ::testing::TestParamInfo<TShippedTranslation> &AInfo) {
        // "german.lng" becomes "german", as a dot is not allowed in a test name. The copy is
        // needed because remove() changes the string in place and the parameter is const.
        return QString(AInfo.param.FileName).remove(QStringLiteral(".lng")).toStdString();
    });

} // namespace
