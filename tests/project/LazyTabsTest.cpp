// Function headers and data types read from a file keep their values without controls until
// they show: read that way, a project must generate, check, save and show the same as with
// every tab built.
#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "lang/CodeLines.h"
#include "ui/DataTypes_Form.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/ProjectCheck.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>

#include <string>
#include <vector>

namespace {

// The shipped definitions, read from the source tree.
class LazyTabsTest : public TProcessFixture, public ::testing::WithParamInterface<std::string>
{
protected:
    // An ASSERT that fails in SetUp keeps the test body from running, so no case works without its
    // forms. The process is started before the forms are made.
    void SetUp() override
    {
        TProcessFixture::SetUp();
        StartProcess();
        ASSERT_TRUE(CreateApplicationForms());
    }
    // The flag is static and two of the tests leave it on. Clearing it here, which happens even
    // after a failed ASSERT, lets the next case read its tabs as values again.
    void TearDown() override
    {
        TTabComponent::BuildAtOnce = false;
        CloseProjectAndForms();
        TProcessFixture::TearDown();
    }
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }

    static QString FixturePath() { return QString::fromStdString(GetParam()); }

    // Opens the fixture in its own language, as the exporter does.
    void Open()
    {
        // The file is parsed once here only to learn its language from the root element. The
        // language has to be current before ReopenProject reads the same file in full.
        QFile file(FixturePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        ASSERT_TRUE(document.setContent(&file));
        GSettings->SetCurrentLangName(
            document.documentElement().attribute(QStringLiteral("language")));
        ASSERT_TRUE(ReopenProject(FProject, FixturePath()));
        // The name the program takes, as saving under the fixture's name gives it.
        FProject->Name = QFileInfo(FixturePath()).completeBaseName();
    }

    // Functions come first, then data types, each in the order of its form. Snapshots are compared
    // item by item, so this order must be the same on every read.
    QList<TTabComponent *> AllTabs() const
    {
        QList<TTabComponent *> tabs = GetFunctionsForm()->Tabs();
        tabs += GetDataTypesForm()->Tabs();
        return tabs;
    }

    // Everything the program shows or writes of the tabs, read through the tabs' values.
    QStringList Snapshot()
    {
        // The result is one flat list in a fixed order, so a difference can be told by its
        // position. Taking a snapshot must not build controls itself: the first test checks for
        // that right after taking one.
        QStringList parts;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            parts << line.Text;
        for (const TCheckFinding &finding : CheckProject(*FProject))
            parts << finding.Where + QLatin1Char(' ') + finding.Message;
        for (TTabComponent *tab : AllTabs()) {
            parts << QStringLiteral("tab") << tab->NameText() << tab->LibraryText()
                  << QString::number(tab->ExternalState()) << QString::number(tab->NameColor())
                  << QString::number(tab->TabColor()) << tab->GetName() << tab->GetLibrary()
                  << tab->GetTreeNodeText() << tab->GetExternModifier()
                  << QString::number(tab->RowCount());
            // The caption and its colour belong to the form's tab strip, so they are compared
            // separately from the tab's own values.
            const int index = tab->TabIndex();
            parts << tab->ParentForm()->TabStrip()->tabText(index)
                  << tab->ParentForm()->TabStrip()->tabBar()->tabTextColor(index).name();
            // Each row adds nine strings. A row too many on one side shifts all that follows, and
            // the comparison then stops at the first shifted item.
            for (const TElementRow &row : tab->Rows())
                parts << row.Name << row.Type << QString::number(row.NameColor) << row.NameHint
                      << row.Default << QString::number(row.Table) << QString::number(row.Reference)
                      << row.Size << QString::number(row.SizeRed);
            // The cast gives null for a tab of another kind, so function values are added only for
            // function headers, and data type values further down only for data types.
            if (auto *header = qobject_cast<TUserFunctionHeader *>(tab)) {
                QStringList description;
                header->GenerateDescription(description);
                parts << header->ReturnType() << QString::number(header->HasReturnType())
                      << header->Description() << description
                      << QString::number(header->IncludesDescInCode())
                      << QString::number(header->IncludesDescInFlow())
                      << QString::number(header->BodyVisible())
                      << QString::number(header->IsArrayType())
                      << QString::number(header->IsStatic())
                      << QString::number(header->IsConstructor())
                      << QString::number(header->ParameterCount());
            }
            if (auto *dataType = qobject_cast<TUserDataType *>(tab)) {
                parts << QString::number(dataType->Kind())
                      << QString::number(dataType->FieldCount())
                      << QString::number(dataType->GetDimensionCount()) << dataType->GetDimensions()
                      << QString::number(dataType->GetOriginalType())
                      << QString::number(dataType->AddsPointerType())
                      << QString::number(dataType->IsValidEnumValue(QStringLiteral("RED")));
            }
        }
        parts << TInfra::DataTypeComboItems(100, true);
        // Saving last: it builds each header's local variable list. The file keeps the fixture's
        // name, which the program takes.
        const QString path = TempPath(QFileInfo(FixturePath()).fileName());
        // A function that returns a value cannot use the ASSERT form, which returns nothing. After
        // a failed save the failure is recorded and the snapshot still ends with what the file
        // holds.
        EXPECT_EQ(FProject->ExportToXMLFile(path), errNone);
        parts << ReadTextFile(path);
        return parts;
    }

    TProject *FProject = nullptr;
};

// The first difference, with the line before it for its place.
void ExpectSame(const QStringList &AActual, const QStringList &AExpected)
{
    // Only the first difference is reported, since those after it are often just its consequence.
    // For item 0 the line before is asked for at index -1, for which value() gives an empty string
    // instead of reading out of range.
    for (qsizetype i = 0; i < qMin(AActual.size(), AExpected.size()); ++i) {
        if (AActual[i] != AExpected[i]) {
            ADD_FAILURE() << "item " << i << " after \"" << qPrintable(AExpected.value(i - 1))
                          << "\": \"" << qPrintable(AActual[i]) << "\" instead of \""
                          << qPrintable(AExpected[i]) << "\"";
            return;
        }
    }
    // Reached only when the common part is equal. It catches a list that is the beginning of the
    // other: 10 equal items against 12 fail here.
    EXPECT_EQ(AActual.size(), AExpected.size());
}

std::vector<std::string> FixtureFiles()
{
    // Runs while the test framework builds its list of cases, before any fixture is set up, so it
    // can use nothing but the source tree. Files under "tabs" are all taken; those under "e2e" lie
    // two folders deep, by language and then by name. Sorting by name keeps the order of the cases
    // stable.
    std::vector<std::string> files;
    const QDir tabs(QStringLiteral(TESSALINE_FIXTURES_DIR "/tabs"));
    for (const QString &name : tabs.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files.push_back(tabs.filePath(name).toStdString());
    const QDir root(QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e"));
    for (const QString &language : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir languageDir(root.filePath(language));
        for (const QString &name :
             languageDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString path = languageDir.filePath(name + QStringLiteral("/project.xml"));
            if (!QFile::exists(path))
                continue;
            const QString text = ReadTextFile(path);
            // A project with neither element has no tab to compare, and the first test requires at
            // least one.
            if (text.contains(QLatin1String("<header")) ||
                text.contains(QLatin1String("<datatype")))
                files.push_back(path.toStdString());
        }
    }
    return files;
}

std::string CaseName(const ::testing::TestParamInfo<std::string> &AInfo)
{
    // Test names may hold only letters, digits and underscores, so the path is cut down and its
    // slashes replaced: "e2e/x/y/project.xml" becomes "e2e_x_y" and "tabs/z.xml" becomes "tabs_z".
    // "/project.xml" must go before ".xml", or "/project" would stay in the name.
    QString name = QString::fromStdString(AInfo.param);
    name.remove(QStringLiteral(TESSALINE_FIXTURES_DIR "/"));
    name.remove(QStringLiteral("/project.xml"));
    name.remove(QStringLiteral(".xml"));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name.toStdString();
}

TEST_P(LazyTabsTest, ReadsAsWithEveryTabBuilt)
{
    Open();
    // Without a tab the loops below would pass having checked nothing.
    ASSERT_FALSE(AllTabs().isEmpty());
    // Taken first, while the tabs are still kept as values; the two later reads are measured
    // against it.
    const QStringList kept = Snapshot();
    // Generating, checking and saving built no tab off screen.
    for (TTabComponent *tab : AllTabs())
        EXPECT_TRUE(tab->isVisible() || !tab->ControlsBuilt()) << qPrintable(tab->NameText());

    // The same file, its tabs then built from their values.
    Open();
    for (TTabComponent *tab : AllTabs())
        tab->BuildControls();
    ExpectSame(Snapshot(), kept);

    // The same file read into controls from the start.
    TTabComponent::BuildAtOnce = true;
    // The flag has to be set before the file is read. It stays on for the rest of the test.
    Open();
    for (TTabComponent *tab : AllTabs())
        EXPECT_TRUE(tab->ControlsBuilt());
    ExpectSame(Snapshot(), kept);
}

// The user renames the first valid data type and leaves the window: every selector of the
// project takes the new lists, those of tabs kept as values as well.
TEST_P(LazyTabsTest, TypeListsFollowARenamedTypeAsWithEveryTabBuilt)
{
    // Gives back the new name, or an empty string when no tab has a valid name. The form's
    // deactivation handler is called directly, in place of the user moving to another window.
    const auto renameFirstType = [this] {
        for (TTabComponent *type : GetDataTypesForm()->Tabs()) {
            if (type->GetName().isEmpty())
                continue;
            type->edtName->setText(type->NameText() + QStringLiteral("2"));
            GetDataTypesForm()->FormDeactivate();
            return type->NameText();
        }
        return QString();
    };
    Open();
    const QString renamed = renameFirstType();
    // Skipping leaves the test body at once, but TearDown still runs.
    if (renamed.isEmpty())
        GTEST_SKIP() << "no valid data type";
    const QStringList kept = Snapshot();
    // Shows that the rename reached the snapshot. Otherwise two snapshots that both missed it
    // would compare equal.
    EXPECT_TRUE(kept.join(QLatin1Char('\n')).contains(renamed));
    TTabComponent::BuildAtOnce = true;
    Open();
    // The second read must rename the same type to the same name, or the two snapshots would not
    // be comparable.
    EXPECT_EQ(renameFirstType(), renamed);
    ExpectSame(Snapshot(), kept);
}

TEST_P(LazyTabsTest, TabsShowTheirControlsWhenFirstShown)
{
    Open();
    // The two forms are of different classes, and a braced list in a range loop needs one common
    // type, hence the casts to the base class.
    for (TPageControlForm *form : {static_cast<TPageControlForm *>(GetFunctionsForm()),
                                   static_cast<TPageControlForm *>(GetDataTypesForm())}) {
        form->show();
        for (TTabComponent *tab : form->Tabs()) {
            SCOPED_TRACE(qPrintable(tab->NameText()));
            // Noted before switching, because showing the tab is what may build its controls.
            const bool builtBefore = tab->ControlsBuilt();
            form->SetCurrentTab(tab);
            // Lets pending show and layout events arrive before visibility and sizes are looked
            // at.
            QCoreApplication::processEvents();
            ASSERT_TRUE(tab->isVisible());
            EXPECT_TRUE(builtBefore || tab->ControlsBuilt());
            EXPECT_TRUE(tab->edtName->isVisible());
            // A visible edit could still have next to no size; a real width shows that the layout
            // has taken it in.
            EXPECT_GT(tab->edtName->width(), 10);
            EXPECT_EQ(tab->edtName->text(), tab->NameText());
            EXPECT_TRUE(tab->sbxElements->isVisible());
            for (TElement *row : tab->GetElements()) {
                EXPECT_TRUE(row->isVisible());
                EXPECT_TRUE(row->edtName->isVisible());
            }
            if (auto *header = qobject_cast<TUserFunctionHeader *>(tab)) {
                EXPECT_TRUE(header->LocalVars()->isVisible());
                EXPECT_TRUE(header->cbType->isVisible());
                EXPECT_GT(header->memDesc->height(), 10);
            }
        }
        form->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LazyTabsTest, ::testing::ValuesIn(FixtureFiles()), CaseName);

} // namespace
