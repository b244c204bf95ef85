/*
 * Runs the program's start and end as a whole: settings file, process objects, translated
 * messages, windows, event loop and the final save. The order matters: the process objects must
 * exist before the forms are created, and the forms are destroyed before the process stops.
 * Translation files are chosen through the LocalizationScript setting, and keys they lack come
 * from the built-in messages.
 */
#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StartupTest : public TProcessFixture
{
};

TEST_F(StartupTest, RealSequenceShowsMainWindowAndSavesSettingsAtExit)
{
    WriteTextFile(
        SettingsPath(),
        QStringLiteral("[Settings]\nEditorFontSize=12\nLocalizationScript=/no/such.lng\n"));
    // Called directly, not through StartProcess, because that helper ignores the result checked
    // here.
    ASSERT_TRUE(TInfra::InitProcessObjects(
        {QStringLiteral("tessaline"), QStringLiteral("-settingsFile=") + SettingsPath(),
         QStringLiteral("-langDefinitionsDir=") + DefinitionsDir()}));
    // Lets the StopProcess call below do its work; with the flag unset it would return at once and
    // the null checks would fail.
    FStarted = true;
    // The missing translation file falls back to the built-in messages.
    EXPECT_EQ(i18Manager->GetString(QStringLiteral("CaptionTrue")), QStringLiteral("TRUE"));
    ASSERT_TRUE(CreateApplicationForms());
    TMainForm *mainForm = GetMainForm();
    ASSERT_NE(mainForm, nullptr);
    EXPECT_EQ(mainForm->windowTitle(), QStringLiteral("Tessaline"));
    mainForm->show();
    // Queued before exec() and run once the loop turns. Closing the last window ends the loop;
    // without this the test would wait for a user.
    QTimer::singleShot(0, mainForm, &QWidget::close);
    QApplication::exec();
    DestroyApplicationForms();

    // Nothing is written before the end.
    EXPECT_FALSE(ReadTextFile(SettingsPath()).contains(QLatin1String("ConfirmRemove")));
    // Saves the settings and frees the global objects, so the file can be checked only after this.
    StopProcess();
    EXPECT_EQ(GSettings, nullptr);
    EXPECT_EQ(i18Manager, nullptr);
    EXPECT_EQ(GInfra, nullptr);

    QSettings stored(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Settings/EditorFontSize")).toInt(), 12);
    EXPECT_EQ(stored.value(QStringLiteral("Settings/ConfirmRemove")).toString(),
              QStringLiteral("1"));
    // The missing path was dropped at start, so it is saved as empty.
    EXPECT_EQ(stored.value(QStringLiteral("Settings/LocalizationScript")).toString(), QString());
    // SetUp emptied the record, so this proves that no message box appeared in this run, not even
    // for the missing translation file.
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

// The message is found by its key alone, though the file keeps it in the [Block] section.
TEST_F(StartupTest, ChosenTranslationFileSuppliesMessagesAndWindowTexts)
{
    const QString lng = TempPath("custom.lng");
    WriteTextFile(lng,
                  QStringLiteral("[MainForm]\nFormCaption=ignored\n[Block]\nCaptionTrue=JA\n"));
    WriteTextFile(SettingsPath(),
                  QStringLiteral("[Settings]\nLocalizationScript=") + lng + QLatin1Char('\n'));
    StartProcess();
    EXPECT_EQ(i18Manager->GetString(QStringLiteral("CaptionTrue")), QStringLiteral("JA"));
    ASSERT_TRUE(CreateApplicationForms());
    // The main window keeps its own caption.
    EXPECT_EQ(GetMainForm()->windowTitle(), QStringLiteral("Tessaline"));
    DestroyApplicationForms();
}

TEST_F(StartupTest, WindowOnlyTranslationFileKeepsBuiltInMessages)
{
    const QString lng = TempPath("windows-only.lng");
    WriteTextFile(lng, QStringLiteral("[MainForm]\nFormCaption=x\n"));
    WriteTextFile(SettingsPath(),
                  QStringLiteral("[Settings]\nLocalizationScript=") + lng + QLatin1Char('\n'));
    StartProcess();
    EXPECT_EQ(i18Manager->GetString(QStringLiteral("CaptionFalse")), QStringLiteral("FALSE"));
    ASSERT_TRUE(CreateApplicationForms());
    // Asked again because creating the forms must not displace the built-in messages.
    EXPECT_EQ(i18Manager->GetString(QStringLiteral("CaptionFalse")), QStringLiteral("FALSE"));
    DestroyApplicationForms();
}

} // namespace
