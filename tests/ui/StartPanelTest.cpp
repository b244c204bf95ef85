// The start panel in the page area, the examples it opens, File > Export Picture and File >
// Print from the main window.
#include "ui/MainFormFixture.h"

#include "editor/Editor_Form.h"
#include "flowchart/Main_Block.h"
#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Examples.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/History.h"
#include "ui/Main_Form.h"
#include "ui/StartPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTest>

namespace {

// The examples in the source tree, not a copy, so tests must leave these files unchanged.
const QString ShippedExamples = QStringLiteral(TESSALINE_SOURCE_DIR "/data/examples");

// An unreadable file gives an empty digest, which differs from the digest of an empty file, since
// SHA-256 of no data is still 32 bytes.
QByteArray Digest(const QString &APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class StartPanelTest : public MainFormFixture
{
protected:
    void SetUp() override
    {
        // Set before the main form is created in the base class, so that the start panel finds the
        // examples when it is built.
        Examples::SetFolder(ShippedExamples);
        MainFormFixture::SetUp();
    }
    void TearDown() override
    {
        // The form goes first, while the examples folder and printer source it may use are still
        // in place. Both are global, so they are put back for the tests that follow.
        MainFormFixture::TearDown();
        Examples::SetFolder(QString());
        TInfra::SetPrinterSource({}, {});
    }
    TStartPanel *Panel() const { return FForm->StartPanel(); }
    // Also false when the form has no panel at all, so it can be asked at any time.
    bool PanelShown() const { return Panel() && Panel()->isVisible(); }
    // Searches by object name, which does not change with the translation, unlike the text. Gives
    // null for an example that is not listed.
    QPushButton *ExampleButton(const QString &AName) const
    {
        for (QPushButton *button : Panel()->ExampleButtons()) {
            if (button->objectName() == QStringLiteral("btnExample_") + AName)
                return button;
        }
        return nullptr;
    }
    void ChooseLanguage(const QString &AName) const
    {
        QComboBox *box = Panel()->LanguageBox();
        // An unknown name selects nothing, so a test that depends on the language checks
        // ChosenLanguage afterwards.
        box->setCurrentIndex(box->findText(AName));
    }
};

TEST_F(StartPanelTest, ShowsWhileNoProjectIsOpenAndFillsThePageArea)
{
    ASSERT_TRUE(PanelShown());
    // The geometry is relative to the panel's parent, so equality with rect() means that it starts
    // at 0,0 and covers the page control completely.
    EXPECT_EQ(Panel()->geometry(), FForm->PageControl()->rect());
    NewProject();
    EXPECT_FALSE(PanelShown());
    Trigger(QStringLiteral("miClose"));
    EXPECT_TRUE(PanelShown());
}

TEST_F(StartPanelTest, NewAndOpenAreTheMenusCommands)
{
    QTest::mouseClick(Panel()->NewButton(), Qt::LeftButton);
    ASSERT_NE(TProject::Instance(), nullptr);
    EXPECT_NE(TProject::Instance()->GetMainBlock(), nullptr);
    Trigger(QStringLiteral("miClose"));
    // Open asks for the file with the open dialog, as the menu does; cancelled, no project.
    QTest::mouseClick(Panel()->OpenButton(), Qt::LeftButton);
    // No file answer was queued, and the dialog service takes that as a cancelled dialog.
    EXPECT_EQ(Dialogs().FileRequests.size(), 1);
    EXPECT_EQ(TProject::Instance(), nullptr);
    EXPECT_TRUE(PanelShown());
}

TEST_F(StartPanelTest, ListsTheRecentProjectsAndOpensTheOneClicked)
{
    EXPECT_TRUE(Panel()->RecentButtons().isEmpty());
    const QString path = TempPath(QStringLiteral("first.xml"));
    NewProject();
    // The answer must be queued before the command, as Save As asks for the file at once.
    AnswerSaveAs(path);
    Trigger(QStringLiteral("miSaveAs"));
    Trigger(QStringLiteral("miClose"));
    ASSERT_TRUE(PanelShown());
    // Saving alone puts the file on the list, and the panel shows it once the project is closed.
    ASSERT_EQ(Panel()->RecentFiles(), QStringList{path});
    ASSERT_EQ(Panel()->RecentButtons().size(), 1);
    QTest::mouseClick(Panel()->RecentButtons().first(), Qt::LeftButton);
    ASSERT_NE(TProject::Instance(), nullptr);
    EXPECT_EQ(FForm->CurrentFilePath(), path);
    EXPECT_FALSE(PanelShown());
}

TEST_F(StartPanelTest, OffersTheExamplesInTheCurrentLanguageFirst)
{
    EXPECT_EQ(Panel()->ChosenLanguage(), QStringLiteral("Pascal"));
    QStringList shown;
    for (const TExample &example : Panel()->ListedExamples())
        shown.append(example.Name);
    // Comparing the lists checks the order as well as the names, so the panel must keep the order
    // of KnownNames.
    EXPECT_EQ(shown, Examples::KnownNames());
    EXPECT_EQ(Panel()->ExampleButtons().size(), Examples::KnownNames().size());
    ASSERT_NE(ExampleButton(QStringLiteral("gcd")), nullptr);
    EXPECT_EQ(ExampleButton(QStringLiteral("gcd"))->text(),
              QStringLiteral("Greatest common divisor"));
}

// The example opens as a copy: a new project in the example's language, named as the example,
// without a file of its own; saving it asks where, and the shipped file stays as it was.
TEST_F(StartPanelTest, AnExampleOpensAsAnUnsavedCopyInItsLanguage)
{
    const QString shipped = ShippedExamples + QStringLiteral("/python/gcd.xml");
    // Taken before the example is opened and compared after the save command, so a write by either
    // step would show.
    const QByteArray before = Digest(shipped);
    ChooseLanguage(QStringLiteral("Python 3"));
    ASSERT_EQ(Panel()->ChosenLanguage(), QStringLiteral("Python 3"));
    QPushButton *gcd = ExampleButton(QStringLiteral("gcd"));
    ASSERT_NE(gcd, nullptr);
    QTest::mouseClick(gcd, Qt::LeftButton);
    QApplication::processEvents();
    TProject *project = TProject::Instance();
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(Dialogs().Messages.isEmpty()) << Dialogs().Messages.value(0).Text.toStdString();
    // Opening switches the language in use as well as the one in the settings, although the
    // program started with Pascal.
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Python 3"));
    EXPECT_EQ(GSettings->CurrentLangName(), QStringLiteral("Python 3"));
    EXPECT_EQ(project->Name, QStringLiteral("gcd"));
    EXPECT_TRUE(project->IsNew());
    EXPECT_FALSE(project->IsChanged());
    // The bare program name: neither a file name nor the asterisk of a changed project.
    EXPECT_EQ(FForm->windowTitle(), TMainForm::AppName);
    EXPECT_NE(project->GetMainBlock(), nullptr);
    EXPECT_FALSE(PanelShown());
    // Not among the recent files: the user never opened that file.
    EXPECT_TRUE(FForm->HistoryMenu()->Files().isEmpty());

    Trigger(QStringLiteral("miSave"));
    // With no file of its own, the copy makes Save act like Save As, suggesting the example's
    // name. The dialog is left unanswered, so nothing is saved.
    ASSERT_EQ(Dialogs().FileRequests.size(), 1);
    EXPECT_EQ(Dialogs().FileRequests.first().FileName, QStringLiteral("gcd"));
    EXPECT_EQ(Digest(shipped), before);
    // Closing the untouched copy asks nothing.
    Trigger(QStringLiteral("miClose"));
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
    EXPECT_TRUE(PanelShown());
}

// The question names a project never saved as the rest of the program does; Cancel keeps it.
// The code pane shows the example's whole program under the example's name, not the rows it
// showed while the data types were read.
TEST_F(StartPanelTest, TheCodePaneShowsTheWholeProgramOfAnExample)
{
    ASSERT_TRUE(FForm->OpenExample(ShippedExamples + QStringLiteral("/java/pupils.xml")));
    QString code;
    // The code is filled in through queued events, so up to five rounds are given for it to
    // appear. The loop ends as soon as "main(" is found, and the text is collected anew in each
    // round.
    for (int turn = 0; turn < 5 && !code.contains(QStringLiteral("main(")); ++turn) {
        QApplication::processEvents();
        code.clear();
        for (const TOutputLine &line : GetEditorForm()->FullText())
            code += line.Text + QLatin1Char('\n');
    }
    EXPECT_TRUE(code.contains(QStringLiteral("class pupils {"))) << code.toStdString();
    EXPECT_TRUE(code.contains(QStringLiteral("public static void main(String[] args)")))
        << code.toStdString();
    EXPECT_TRUE(code.contains(QStringLiteral("pupil[i - 1].setName(scanner.next());")))
        << code.toStdString();
    // Generating the code must not mark the freshly opened copy as changed, or closing it would
    // ask about saving.
    EXPECT_FALSE(TProject::Instance()->IsChanged());
}

TEST_F(StartPanelTest, AChangedProjectIsOfferedForSavingBeforeAnExampleReplacesIt)
{
    // The pointer is kept to show at the end that the very same flowchart is still open, not a new
    // one that looks alike.
    TMainBlock *main = NewProject();
    TProject::Instance()->SetChanged();
    Dialogs().MessageAnswers = {TMsgResult::Cancel};
    // Cancel is reported to the caller as false, the same as a failed opening.
    EXPECT_FALSE(FForm->OpenExample(ShippedExamples + QStringLiteral("/pascal/sum.xml")));
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_EQ(Dialogs().Messages.first().Text.toStdString(), "Save changes to project untitled?");
    ASSERT_NE(TProject::Instance(), nullptr);
    EXPECT_EQ(TProject::Instance()->GetMainBlock(), main);
    EXPECT_TRUE(TProject::Instance()->Name.isEmpty());
}

TEST_F(StartPanelTest, ANeverSavedProjectIsNamedUntitledInItsProgramHeader)
{
    NewProject();
    const TOutputLines program = TInfra::GenerateProgram();
    ASSERT_FALSE(program.isEmpty());
    // The name itself stays empty; "untitled" is put in when the text is produced.
    EXPECT_EQ(program.first().Text, QStringLiteral("// Program: untitled"));
}

TEST_F(StartPanelTest, AnUnreadableExampleIsReportedAndOpensNothing)
{
    const QString broken = TempPath(QStringLiteral("broken.xml"));
    // The tag is never closed, so the XML parser fails on it even though the language is a known
    // one.
    WriteTextFile(broken, QStringLiteral("<project language=\"Pascal\""));
    EXPECT_FALSE(FForm->OpenExample(broken));
    EXPECT_EQ(TProject::Instance(), nullptr);
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_TRUE(PanelShown());
}

TEST_F(StartPanelTest, TheTextsFollowTheTranslation)
{
    // The result is the number of labels loaded. The panel already exists at this point, so it has
    // to change its texts in place.
    ASSERT_GT(
        i18Manager->LoadAllLabels(QStringLiteral(TESSALINE_SOURCE_DIR "/resources/german.lng")), 0);
    EXPECT_EQ(ExampleButton(QStringLiteral("gcd"))->text(),
              QStringLiteral("Gr\u00f6\u00dfter gemeinsamer Teiler"));
    EXPECT_EQ(Panel()->NewButton()->text(), QStringLiteral("Neues Projekt"));
}

// --- File > Export Picture.

struct TPictureName
{
    const char *Chosen;
    // Counted from 1, as the file dialog returns it; the row with 0 shows that an index outside
    // the list gives PNG.
    int FilterIndex;
    const char *Written;
    TGraphicFormat Format;
};

// A known extension wins over the filter: "page.jpeg" with filter 5 stays JPEG, though 5 alone
// means PDF. Case is ignored but kept in the name, as in "page.SVG". An unknown ending counts as
// part of the name, so "page.v2" with filter 4 becomes "page.v2.svg".
TEST(PictureFormatOf, TheExtensionDecidesElseTheFilterAddsItsOwn)
{
    const TPictureName rows[] = {
        {"page.png", 1, "page.png", gfPNG},    {"page.SVG", 1, "page.SVG", gfSVG},
        {"page.jpeg", 5, "page.jpeg", gfJPEG}, {"page.pdf", 2, "page.pdf", gfPDF},
        {"page", 1, "page.png", gfPNG},        {"page", 2, "page.jpg", gfJPEG},
        {"page", 3, "page.bmp", gfBMP},        {"page", 4, "page.svg", gfSVG},
        {"page", 5, "page.pdf", gfPDF},        {"page.v2", 4, "page.v2.svg", gfSVG},
        {"page", 0, "page.png", gfPNG},
    };
    for (const TPictureName &row : rows) {
        QString written;
        EXPECT_EQ(
            TMainForm::PictureFormatOf(QString::fromLatin1(row.Chosen), row.FilterIndex, written),
            row.Format)
            << row.Chosen << " " << row.FilterIndex;
        EXPECT_EQ(written, QString::fromLatin1(row.Written));
    }
}

TEST_F(StartPanelTest, ExportPictureOffersPngFirstAndWritesThePageInFront)
{
    EXPECT_FALSE(Item(QStringLiteral("miExportPicture"))->isEnabled());
    NewProject();
    ASSERT_TRUE(Item(QStringLiteral("miExportPicture"))->isEnabled());
    // Given without an extension, so filter 4 adds .svg, and that is the file opened below.
    const QString svg = TempPath(QStringLiteral("page"));
    Dialogs().FileAnswers = {{true, svg, 4}};
    Trigger(QStringLiteral("miExportPicture"));
    ASSERT_EQ(Dialogs().FileRequests.size(), 1);
    const TFileDialogRequest &request = Dialogs().FileRequests.first();
    EXPECT_TRUE(request.Filter.startsWith(QStringLiteral("PNG"))) << request.Filter.toStdString();
    // Five formats, each a description and a pattern, make ten parts and so nine separators. Their
    // order must match the filter numbers in the table above.
    EXPECT_EQ(request.Filter.count(QLatin1Char('|')), 9);
    EXPECT_EQ(request.FileName, QStringLiteral("untitled.png"));
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
    const QSvgRenderer renderer(svg + QStringLiteral(".svg"));
    ASSERT_TRUE(renderer.isValid());
    // The same drawing in the vector picture's own units.
    const QSize page = TProject::Instance()->GraphicSize();
    // The two sizes are in different units, so the ratio of width to height is compared, with a
    // little room for rounding.
    EXPECT_NEAR(double(renderer.defaultSize().width()) / renderer.defaultSize().height(),
                double(page.width()) / page.height(), 0.02);

    const QString png = TempPath(QStringLiteral("page.png"));
    // Still filter 4, but the name ends in .png, so a bitmap is written, at exactly the size of
    // the page.
    Dialogs().FileAnswers = {{true, png, 4}};
    Trigger(QStringLiteral("miExportPicture"));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), TProject::Instance()->GraphicSize());
    // The picture changes nothing in the project.
    EXPECT_FALSE(TProject::Instance()->IsChanged());
}

TEST_F(StartPanelTest, AFailedExportIsShownAndLeavesTheOldFile)
{
    NewProject();
    // The parent folders do not exist, so the file cannot be created. The message must name the
    // full path.
    const QString missing = TempPath(QStringLiteral("no/such/folder/page.png"));
    Dialogs().FileAnswers = {{true, missing, 1}};
    Trigger(QStringLiteral("miExportPicture"));
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_TRUE(Dialogs().Messages.first().Text.contains(missing));
    EXPECT_FALSE(QFile::exists(missing));
    // A file that cannot be replaced keeps what it held.
    const QString folder = TempPath(QStringLiteral("picture.svg"));
    // A folder with the name of the picture: the target exists but cannot be replaced by a file.
    // The .svg ending is known, so the path is used unchanged.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Clears the message of the first attempt, so the count below is that of the second.
    Dialogs().Reset();
    Dialogs().FileAnswers = {{true, folder, 1}};
    Trigger(QStringLiteral("miExportPicture"));
    EXPECT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(StartPanelTest, CtrlPPrintsThePageAndOffersAPdfFileWithoutAPrinter)
{
    // The first function reports that there is no printer; the second still supplies a QPrinter,
    // which can write to a PDF file. TearDown removes both.
    TInfra::SetPrinterSource([] { return false; },
                             [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); });
    NewProject();
    QApplication::processEvents();
    // The shortcut is sent as a real key press, so the window is activated and the page given the
    // focus first, as when a user is working on the page.
    FForm->activateWindow();
    TProject::Instance()->ActivePage()->setFocus();
    QTest::keyClick(FForm, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(Dialogs().PrintRequests, 1);
    // Compares the last part of the path only, so the folder offered does not matter. value(0)
    // gives an empty text if no output file was recorded, and the check then fails cleanly.
    EXPECT_EQ(Dialogs().PrintOutputFiles.value(0).section(QLatin1Char('/'), -1),
              QStringLiteral("untitled.pdf"));
}

} // namespace
