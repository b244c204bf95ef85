/*
 * Operates the settings dialog by clicking and typing in its controls, then compares the global
 * settings with what was entered. The fixture writes a settings file, starts the program's
 * services on it, creates the forms and shows the dialog, so a test begins with known values on
 * screen. Changes reach GSettings through the Save button, while the Discard button drops them.
 * Answers to the colour, font, file and message dialogs must be queued in the scripted dialog
 * service before the click that opens them. That service is shared between tests and is therefore
 * reset on both sides of each one.
 */
#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Settings_Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The settings dialog driven through its controls, against the shipped definitions (Pascal
// has a statement parser, ANSI C none) and no open project unless a test opens one.
class SettingsFormTest : public TProcessFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    // Of the nine parse options only assign and for are switched on, so tests can tell stored
    // values from defaults, which switch on all nine for Pascal. Keys left out here, such as the
    // font and the margins, show their defaults.
    virtual QString SettingsLines() const
    {
        return QStringLiteral("CurrentLanguageName=Pascal\nParseAssign=1\nParseFor=1\n");
    }
    void SetUp() override
    {
        TProcessFixture::SetUp();
        TScriptedDialogService::Current().Reset();
        // The file has to exist before StartProcess, since the settings the dialog shows come from
        // it.
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") + SettingsLines());
        StartProcess();
        ASSERT_TRUE(CreateApplicationForms());
        Open();
    }
    void TearDown() override
    {
        // Closes the project and the forms while the services started in SetUp still exist; the
        // base class is torn down last.
        CloseProjectAndForms();
        TScriptedDialogService::Current().Reset();
        TProcessFixture::TearDown();
    }

    // Asks for the form anew on every call instead of keeping a pointer, because the forms can be
    // closed and created again within a test.
    static TSettingsForm *Form() { return GetSettingsForm(); }
    static void Open() { Form()->show(); }
    // Finds a control by object name and type together: a control of that name but of another
    // class counts as missing, and the failure message gives the name.
    template<typename T>
    static T *Control(const char *AName)
    {
        auto *control = Form()->findChild<T *>(QLatin1String(AName));
        EXPECT_NE(control, nullptr) << AName;
        return control;
    }
    // Near the left edge: a check box takes clicks on its mark and caption only.
    static void Click(const char *AName)
    {
        // Looked up by the common base class, so one helper serves check boxes, push buttons and
        // the colour boxes.
        QAbstractButton *button = Control<QAbstractButton>(AName);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    static QCheckBox *Check(const char *AName) { return Control<QCheckBox>(AName); }
    static void ChooseLanguage(const QString &AName)
    {
        auto *list = Control<QComboBox>("cbLanguage");
        // An unknown name gives index -1, which clears the selection. The assertion then fails on
        // an empty text instead of the test going on with the previous language.
        list->setCurrentIndex(list->findText(AName));
        ASSERT_EQ(list->currentText(), AName);
    }
    // The nine checks that depend on the language having a statement parser. A new parse option
    // has to be added here to be covered by the language test.
    static QList<QCheckBox *> ParseChecks()
    {
        QList<QCheckBox *> result;
        for (const char *name : {"chkParseAssign", "chkParseMultiAssign", "chkParseRoutine",
                                 "chkParseFor", "chkParseCase", "chkParseCondition",
                                 "chkParseInput", "chkParseOutput", "chkParseReturn"})
            result.append(Check(name));
        return result;
    }
    static TScriptedDialogService &Dialogs() { return TScriptedDialogService::Current(); }
};

TEST_F(SettingsFormTest, OpensWithTheStoredSettings)
{
    EXPECT_EQ(Form()->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(Control<QComboBox>("cbLanguage")->currentText(), QStringLiteral("Pascal"));
    EXPECT_TRUE(Check("chkParseAssign")->isChecked());
    EXPECT_TRUE(Check("chkParseFor")->isChecked());
    EXPECT_FALSE(Check("chkParseCase")->isChecked());
    // The settings text names neither font nor margins, so this and the next value are the
    // defaults: Tahoma at 8 points and a right margin of 5.
    EXPECT_EQ(Control<QLineEdit>("edtFontNameSize")->text(), QStringLiteral("Tahoma : 8"));
    EXPECT_EQ(Control<QLineEdit>("edtMarginRight")->text(), QStringLiteral("5"));
    EXPECT_EQ(Check("chkParseAssign")->text(), QStringLiteral("Instruction (assign)"));
    EXPECT_TRUE(Control<QLineEdit>("edtCompiler")->toolTip().contains(QLatin1Char('\n')));
}

TEST_F(SettingsFormTest, LanguageWithoutParserUnchecksAndDisablesTheChecks)
{
    // Assign and for are checked at this point, so the loop shows that the switch clears them and
    // does not merely disable them.
    ChooseLanguage(QStringLiteral("ANSI C"));
    for (QCheckBox *check : ParseChecks()) {
        EXPECT_FALSE(check->isEnabled()) << check->objectName().toStdString();
        EXPECT_FALSE(check->isChecked()) << check->objectName().toStdString();
    }
    // Back to a language with a parser: enabled, but the user checks them again.
    ChooseLanguage(QStringLiteral("Pascal"));
    for (QCheckBox *check : ParseChecks()) {
        EXPECT_TRUE(check->isEnabled());
        EXPECT_FALSE(check->isChecked());
    }
    // Defaults depend on the language chosen in the dialog, not on the stored one: all nine are
    // checked for Pascal here, and none for ANSI C further down.
    Click("btnDefaultSettings");
    for (QCheckBox *check : ParseChecks())
        EXPECT_TRUE(check->isChecked());
    // Defaults for a parser-less language leave them off.
    ChooseLanguage(QStringLiteral("ANSI C"));
    Click("btnDefaultSettings");
    for (QCheckBox *check : ParseChecks())
        EXPECT_FALSE(check->isEnabled() || check->isChecked());
}

TEST_F(SettingsFormTest, HorizontalMultiPagePrintingNeedsMultiPagePrinting)
{
    Click("chkMultiPrint");
    // Confirms that the option was off before the click, as a click toggles it. Otherwise the
    // steps below would run the wrong way round.
    ASSERT_TRUE(Check("chkMultiPrint")->isChecked());
    EXPECT_TRUE(Check("chkMultiPrintHorz")->isEnabled());
    Click("chkMultiPrintHorz");
    // The second click switches the main option off, which must also clear the dependent one, not
    // just grey it out. A hidden check mark would otherwise be saved.
    Click("chkMultiPrint");
    EXPECT_FALSE(Check("chkMultiPrintHorz")->isEnabled());
    EXPECT_FALSE(Check("chkMultiPrintHorz")->isChecked());
    Click("btnSaveSettings");
    EXPECT_FALSE(GSettings->PrintMultPages());
    EXPECT_FALSE(GSettings->PrintMultPagesHorz());
}

TEST_F(SettingsFormTest, DefaultThenCancelChangesNothingAndReopenShowsTheStoredValues)
{
    // A value that is neither stored nor the default, so the 2 seen after the Default button must
    // have been put there by it.
    Control<QLineEdit>("edtEditorIndent")->setText(QStringLiteral("7"));
    Click("btnDefaultSettings");
    EXPECT_EQ(Control<QLineEdit>("edtEditorIndent")->text(), QStringLiteral("2"));
    // Passes when the box is checked. Input parsing is off in the stored settings, so this shows
    // the defaults on screen while the settings below still hold the old value.
    EXPECT_FALSE(Check("chkParseInput")->isChecked() == false);
    Click("btnDiscardSettings");
    EXPECT_FALSE(Form()->isVisible());
    EXPECT_FALSE(GSettings->ParseInput());
    EXPECT_TRUE(GSettings->ParseAssign());
    EXPECT_EQ(GSettings->IndentLength(), 2);

    // The form is hidden, not destroyed, by Discard, so showing it must load the stored values
    // again over the defaults left in its controls.
    Open();
    EXPECT_TRUE(Check("chkParseAssign")->isChecked());
    EXPECT_FALSE(Check("chkParseInput")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("edtEditorIndent")->text(), QStringLiteral("2"));
}

TEST_F(SettingsFormTest, RedOrOliveFontAndSelectionLikeTheDesktopAreRefused)
{
    struct TCase
    {
        const char *Box;
        QColor Chosen;
        // Whether Save puts the colour into the settings; if not, the previous colour must remain.
        bool Taken;
    };
    const TCase cases[] = {
        {"pnlFont", QColor(255, 0, 0), false},
        {"pnlFont", QColor(128, 128, 0), false},
        {"pnlFont", QColor(0, 0, 128), true},
        {"pnlSelect", QColor(255, 255, 255), false}, // the desktop is white
        {"pnlSelect", QColor(200, 200, 0), true},
    };
    for (const TCase &c : cases) {
        Open();
        // Read afresh for each row, because a colour that was taken stays in the settings for the
        // rows after it.
        const TColor fontBefore = GSettings->FontColor();
        const TColor selectBefore = GSettings->SelectColor();
        Dialogs().ColorAnswers = {c.Chosen};
        Click(c.Box);
        // The box shows any colour; the settings refuse some.
        EXPECT_EQ(Control<TColorBox>(c.Box)->Color(), FromQColor(c.Chosen)) << c.Box;
        Click("btnSaveSettings");
        const TColor now = QLatin1String(c.Box) == QLatin1String("pnlFont")
                               ? GSettings->FontColor()
                               : GSettings->SelectColor();
        const TColor before =
            QLatin1String(c.Box) == QLatin1String("pnlFont") ? fontBefore : selectBefore;
        // For example, red chosen for the font leaves the earlier font colour, while QColor(0, 0,
        // 128) replaces it. Both sides are compared as TColor, hence the conversion.
        EXPECT_EQ(now, c.Taken ? FromQColor(c.Chosen) : before)
            << c.Box << " " << c.Chosen.name().toStdString();
    }
}

TEST_F(SettingsFormTest, ClickingAShapeRefillsItInThePicture)
{
    // The click position comes from the picture's own layout, so the test keeps working if the
    // shapes are moved.
    const QRect diamond = TShapePicture::ShapeRect(shpDiamond);
    Dialogs().ColorAnswers = {QColor(10, 200, 30)};
    QTest::mouseClick(Control<QWidget>("imgShapes"), Qt::LeftButton, {}, diamond.center());
    EXPECT_EQ(FromQColor(Form()->ShapePicture().GetShapeColor(shpDiamond)),
              FromQColor(QColor(10, 200, 30)));
    // A shape that was not clicked keeps its white fill.
    EXPECT_EQ(Form()->GetShapeColor(shpRectangle), clWhite);
    // The routine's side bars are filled too, and the outline stays black.
    const QRect routine = TShapePicture::ShapeRect(shpRoutine);
    Dialogs().ColorAnswers = {QColor(0, 0, 255)};
    // Calls the click handler directly with a point in picture coordinates, without a mouse event.
    Form()->ShapePictureClick(routine.center());
    const QImage &image = Form()->ShapePicture().Image();
    // Three pixels in from the left and right edges and two below the top lies inside the side
    // bars, past the outline. The corner pixel checked last belongs to the outline itself.
    EXPECT_EQ(image.pixelColor(routine.left() + 3, routine.top() + 2), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(routine.right() - 3, routine.top() + 2), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(routine.topLeft()), QColor(Qt::black));
    // Outside every shape nothing is asked.
    Dialogs().ColorAnswers = {QColor(1, 2, 3)};
    Form()->ShapePictureClick(QPoint(1, 1));
    // The queued colour is still there, which proves that no colour dialog was opened.
    EXPECT_EQ(Dialogs().ColorAnswers.size(), 1);

    // Up to here the colours lived in the dialog's picture; saving copies them to the settings,
    // where the untouched ellipse stays white.
    Click("btnSaveSettings");
    EXPECT_EQ(GSettings->GetShapeColor(shpDiamond), FromQColor(QColor(10, 200, 30)));
    EXPECT_EQ(GSettings->GetShapeColor(shpRoutine), FromQColor(QColor(0, 0, 255)));
    EXPECT_EQ(GSettings->GetShapeColor(shpEllipse), clWhite);
}

TEST_F(SettingsFormTest, FieldsThatAreNotNumbersTakeTheirDefaults)
{
    Control<QLineEdit>("edtEditorIndent")->setText(QString());
    // The right margin is stored as a position measured from the left: an entry of 10 gives 100 -
    // 10 = 90. The empty top margin falls back to 5 and is stored as it is.
    Control<QLineEdit>("edtMarginRight")->setText(QStringLiteral("10"));
    Control<QLineEdit>("edtMarginTop")->setText(QString());
    Control<QLineEdit>("edtUndoMemory")->setText(QString());
    Control<QComboBox>("cbIndentChar")->setCurrentIndex(1);
    Click("btnSaveSettings");
    // An empty field gives the default of 64, not the lower limit of 1 that a typed 0 gives in the
    // next test.
    EXPECT_EQ(GSettings->UndoMemoryLimitMB(), 64);
    EXPECT_EQ(GSettings->IndentLength(), 2);
    EXPECT_EQ(GSettings->PrintRect().Right, 90);
    EXPECT_EQ(GSettings->PrintRect().Top, 5);
    EXPECT_EQ(GSettings->IndentChar(), 9);
    EXPECT_EQ(GSettings->IndentString(1), QStringLiteral("  "));
}

TEST_F(SettingsFormTest, TheUndoHistoryKeepsAtLeastAMegabyte)
{
    EXPECT_EQ(Control<QLineEdit>("edtUndoMemory")->text(), QStringLiteral("64"));
    // Zero is a valid number, so it does not fall back to the default of 64 but is raised to the
    // minimum.
    Control<QLineEdit>("edtUndoMemory")->setText(QStringLiteral("0"));
    Click("btnSaveSettings");
    EXPECT_EQ(GSettings->UndoMemoryLimitMB(), 1);
}

TEST_F(SettingsFormTest, FontDialogSizesAreKeptWithinTheFlowchartRange)
{
    QFont chosen(QStringLiteral("DejaVu Sans"));
    // Above the largest size the flowchart accepts: 14 is cut to 12, already in the dialog's text
    // and then in the settings.
    chosen.setPointSize(14);
    Dialogs().FontAnswers = {chosen};
    // The font field works as a button: a click on it opens the font dialog, which must start from
    // the current font, Tahoma 8.
    QTest::mouseClick(Control<QLineEdit>("edtFontNameSize"), Qt::LeftButton);
    ASSERT_EQ(Dialogs().FontRequests.size(), 1);
    EXPECT_EQ(Dialogs().FontRequests[0].family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Dialogs().FontRequests[0].pointSize(), 8);
    EXPECT_EQ(Control<QLineEdit>("edtFontNameSize")->text(), QStringLiteral("DejaVu Sans : 12"));
    Click("btnSaveSettings");
    EXPECT_EQ(GSettings->FlowchartFontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(GSettings->FlowchartFontSize(), 12);
}

TEST_F(SettingsFormTest, CompilerBrowseListsExecutablesAndFillsTheCommand)
{
    // An accepted answer with its path and filter index; it is used up by the browse click.
    Dialogs().FileAnswers = {{true, QStringLiteral("/usr/bin/fpc"), 1}};
    Click("btnBrowseCompilers");
    ASSERT_EQ(Dialogs().FileRequests.size(), 1);
    EXPECT_TRUE(Dialogs().FileRequests[0].ExecutablesOnly);
    EXPECT_EQ(Control<QLineEdit>("edtCompiler")->text(), QStringLiteral("/usr/bin/fpc"));
    Click("btnSaveSettings");
    // The command is stored in the definition of the chosen language, not among the general
    // settings.
    EXPECT_EQ(GInfra->GetLangDefinition(QStringLiteral("Pascal"))->CompilerCommand,
              QStringLiteral("/usr/bin/fpc"));
}

TEST_F(SettingsFormTest, LanguageChangeWithAnOpenProjectAsksFirst)
{
    // Creates the project that makes Save ask. It is made once for all rows, so the rows build on
    // each other.
    TProject::GetInstance();
    struct TCase
    {
        int Answer;
        QString Language; // afterwards
        bool ProjectOpen;
    };
    // Yes has to come last, since it closes the project and changes the language; a row after it
    // would have nothing to ask about.
    const TCase cases[] = {
        {TMsgResult::No, QStringLiteral("Pascal"), true},
        {TMsgResult::Cancel, QStringLiteral("Pascal"), true},
        {TMsgResult::Yes, QStringLiteral("ANSI C"), false},
    };
    for (const TCase &c : cases) {
        // Reloads the stored language, so each row makes the change from Pascal again after the
        // earlier one was refused.
        Open();
        ChooseLanguage(QStringLiteral("ANSI C"));
        Dialogs().Messages.clear();
        Dialogs().MessageAnswers = {c.Answer};
        Click("btnSaveSettings");
        ASSERT_EQ(Dialogs().Messages.size(), 1);
        EXPECT_TRUE(
            Dialogs().Messages[0].Text.startsWith(QStringLiteral("Changing some settings")));
        EXPECT_EQ(GSettings->CurrentLangName(), c.Language);
        EXPECT_EQ(TProject::Instance() != nullptr, c.ProjectOpen);
    }
}

TEST_F(SettingsFormTest, ChangesSurviveARestart)
{
    Control<QLineEdit>("edtEditorIndent")->setText(QStringLiteral("4"));
    Control<QLineEdit>("edtUndoMemory")->setText(QStringLiteral("16"));
    Click("chkConfirmRemove");
    ChooseLanguage(QStringLiteral("ANSI C"));
    Click("btnSaveSettings");
    // Forms go first, then the services they use. The settings file is not written again by the
    // test, so the values read after the restart must have been stored by the program.
    CloseProjectAndForms();
    StopProcess();
    StartProcess();
    ASSERT_TRUE(CreateApplicationForms());
    EXPECT_EQ(GSettings->IndentLength(), 4);
    EXPECT_EQ(GSettings->UndoMemoryLimitMB(), 16);
    EXPECT_FALSE(GSettings->ConfirmRemove());
    EXPECT_EQ(GSettings->CurrentLangName(), QStringLiteral("ANSI C"));
    // Assign parsing was on at the start; choosing ANSI C cleared it, and that is saved along with
    // the language.
    EXPECT_FALSE(GSettings->ParseAssign());
}

} // namespace
