/*
 * Checks how settings are found, read, corrected and written back. Most tests write a settings
 * file, start the process objects, look at GSettings and, where saving matters, stop the process
 * and read the file again; a few call TSettings directly, without a running process. The order is
 * fixed: the file must be written before the start, and its saved form is looked at after the
 * stop. Tests with several cases repeat this cycle and stop before the next start. The current
 * folder and the application font are shared by the whole program, so tests that change them put
 * them back.
 */
#include "support/TestSupport.h"

#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QGuiApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class SettingsTest : public TProcessFixture
{
protected:
    // Starts with a settings file holding the given lines of the "Settings" section.
    void StartWith(const QString &ASettingsLines)
    {
        // The file is rewritten from its header, so nothing saved by an earlier round of the same
        // test is carried over.
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") + ASettingsLines);
        StartProcess();
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_NE(GSettings, nullptr);
    }
};

// Arguments holds what follows the program name. Two empty expectations mean that the arguments
// were ignored or cleared.
struct TCommandLineCase
{
    QStringList Arguments;
    QString SettingsFile; // relative to the current folder; empty for the per-user store
    QString Definitions;
};

TEST(SettingsCommandLine, PrefixesIgnoreCaseAndLaterOccurrencesWin)
{
    const QString here = QDir::currentPath() + QLatin1Char('/');
    // The third case shows that a later empty value clears an earlier one. In the last case
    // neither a missing dash nor a double dash counts as the prefix.
    const TCommandLineCase cases[] = {
        {{QStringLiteral("-SETTINGSFILE=my.ini")}, QStringLiteral("my.ini"), QString()},
        {{QStringLiteral("-settingsfile=a.ini"), QStringLiteral("-settingsFile=b.ini")},
         QStringLiteral("b.ini"),
         QString()},
        {{QStringLiteral("-settingsFile=a.ini"), QStringLiteral("-settingsFile=")},
         QString(),
         QString()},
        {{QStringLiteral("-LANGDEFINITIONSDIR=/x"), QStringLiteral("-langDefinitionsDir=/y")},
         QString(),
         QStringLiteral("/y")},
        {{QStringLiteral("settingsFile=a.ini"), QStringLiteral("--settingsFile=b.ini")},
         QString(),
         QString()},
    };
    for (const TCommandLineCase &testCase : cases) {
        const TCommandLine commandLine = TSettings::ParseCommandLine(testCase.Arguments);
        // An empty name must stay empty. Joined to the current folder it would name the folder
        // itself.
        const QString expected = testCase.SettingsFile.isEmpty()
                                     ? QString()
                                     : QDir::cleanPath(here + testCase.SettingsFile);
        EXPECT_EQ(commandLine.SettingsFile, expected) << testCase.Arguments.join(' ').toStdString();
        EXPECT_EQ(commandLine.LanguageDefinitionsDir, testCase.Definitions);
    }
}

TEST_F(SettingsTest, MissingDefinitionsFolderFallsBackToRelativeName)
{
    WriteTextFile(SettingsPath(), QString());
    // Calls InitProcessObjects directly, since the test needs a definitions argument of its own.
    // The first entry stands for the program name.
    TInfra::InitProcessObjects({QStringLiteral("tessaline"),
                                QStringLiteral("-settingsFile=") + SettingsPath(),
                                QStringLiteral("-langDefinitionsDir=") + TempPath("no-such-dir")});
    // StartProcess was bypassed, so the fixture's flag is set by hand.
    FStarted = true;
    EXPECT_TRUE(
        GSettings->LanguageDefinitionsDir().endsWith(QLatin1String("LanguageDefinitions/")));
    EXPECT_FALSE(GSettings->LanguageDefinitionsDir().contains(QLatin1String("no-such-dir")));
}

// Which definitions folder a program finds without -langDefinitionsDir=, by what exists around
// it: the installed folder of its prefix first, then the current folder, then beside itself.
TEST(SettingsDefinitionsFolder, InstalledThenCurrentThenBesideProgram)
{
    // The three flags say which definitions folders are created before the search; the case's
    // folder tree is otherwise the same.
    struct TCase
    {
        const char *Name;
        bool Installed, Current, Beside;
        const char *Expected; // relative to the case's own folder; "" for the relative name
    };
    const TCase cases[] = {
        {"installed wins over all", true, true, true, "usr/share/tessaline/LanguageDefinitions"},
        {"current folder before beside", false, true, true, ""},
        {"beside the program", false, false, true, "usr/bin/LanguageDefinitions"},
        {"nothing: the relative name", false, false, false, ""},
    };
    // The current folder belongs to the whole process. It is put back straight after the call,
    // before the check and before the temporary folder that holds it is deleted.
    const QString savedCurrent = QDir::currentPath();
    for (const TCase &testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("usr/bin")));
        ASSERT_TRUE(dir.mkpath(QStringLiteral("work")));
        if (testCase.Installed) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("usr/share/tessaline/LanguageDefinitions")));
        }
        if (testCase.Current) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("work/LanguageDefinitions")));
        }
        if (testCase.Beside) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("usr/bin/LanguageDefinitions")));
        }
        // The search looks at the real current folder, so the test has to move into "work" and not
        // just pass it.
        ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("work"))));
        const QString found =
            TSettings::DefaultDefinitionsFolder(dir.filePath(QStringLiteral("usr/bin")));
        QDir::setCurrent(savedCurrent);
        // A hit in the current folder gives the same relative name as finding nothing. The second
        // case still proves the order, because the folder beside the program exists there and is
        // not chosen.
        const QString expected = *testCase.Expected
                                     ? dir.filePath(QString::fromLatin1(testCase.Expected))
                                     : QStringLiteral("LanguageDefinitions");
        EXPECT_EQ(found, expected);
    }
}

TEST_F(SettingsTest, ExistingDefinitionsFolderGetsTrailingDelimiter)
{
    StartWith(QString());
    // The folder is passed without a delimiter and comes back with one, so callers can append a
    // file name directly.
    EXPECT_EQ(GSettings->LanguageDefinitionsDir(), DefinitionsDir() + QLatin1Char('/'));
    EXPECT_EQ(GSettings->SettingsFileName(), SettingsPath());
}

TEST_F(SettingsTest, EmptyStoreGivesDefaults)
{
    // The file holds the section header and no keys, which counts as a first start.
    StartWith(QString());
    EXPECT_EQ(GSettings->FontColor(), clGreen);
    EXPECT_EQ(GSettings->SelectColor(), clAqua);
    // As a signed 32-bit number 0xFF000005 is -16777211, the form in which
    // SaveWritesEveryKeyWithBooleansAsDigits finds it in the file.
    EXPECT_EQ(GSettings->EditorBkgColor(), static_cast<TColor>(0xFF000005u));
    EXPECT_EQ(GSettings->EditorCommentColor(), static_cast<TColor>(0xFF000011u));
    EXPECT_EQ(GSettings->EditorALineColor(), 0xF0FBFF);
    EXPECT_TRUE(GSettings->EditorShowRichText()); // a new user sees the code in colour
    EXPECT_EQ(GSettings->FlowchartFontName(), QStringLiteral("Tahoma"));
    // A first start takes the desktop's text size (FlowchartFontFollowsTheDesktopOnFirstStart).
    EXPECT_EQ(GSettings->FlowchartFontSize(), qBound(8, QGuiApplication::font().pointSize(), 12));
    EXPECT_EQ(GSettings->IndentLength(), 2);
    EXPECT_EQ(GSettings->EditorRightEdgeColumn(), 80);
    // The edges are percentages of the page, so a right margin of 5 is held as 95.
    EXPECT_EQ(GSettings->PrintRect(), (TRect{5, 5, 95, 95}));
    EXPECT_TRUE(GSettings->ConfirmRemove());
    EXPECT_TRUE(GSettings->ValidateDeclaration());
    for (int shape = 0; shape < ColorShapeCount; ++shape)
        EXPECT_EQ(GSettings->GetShapeColor(static_cast<TColorShape>(shape)), clWhite);
}

// The shipped languages, so that a stored or default language can become current.
class SettingsWithLanguagesTest : public SettingsTest
{
protected:
    // Replaces the fixture's folder with the one in the source tree, so these tests depend on the
    // definitions stored there.
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
};

TEST_F(SettingsWithLanguagesTest, NewUserStartsInPascalWithEveryCheckOnStoredSettingsReadAsBefore)
{
    // Checks is compared with four settings at once: three parse switches and the editor's
    // automatic update.
    struct TCase
    {
        const char *Name;
        QString Lines; // of the Settings section
        QString Language;
        bool Checks;
    };
    // The new-user values depend on the store having no keys. One unrelated key is enough to bring
    // back the older defaults, ANSI C with the checks off. The third case also shows that a stored
    // ParseInput=1 does not turn on the other checks.
    const TCase cases[] = {
        {"empty store", QString(), QStringLiteral("Pascal"), true},
        {"store with another key", QStringLiteral("ConfirmRemove=1\n"), QStringLiteral("ANSI C"),
         false},
        {"another language, checks as stored",
         QStringLiteral("CurrentLanguageName=ANSI C\nParseAssign=0\nParseInput=1\n"),
         QStringLiteral("ANSI C"), false},
        {"Pascal with checks off", QStringLiteral("CurrentLanguageName=Pascal\nParseAssign=0\n"),
         QStringLiteral("Pascal"), false},
    };
    for (const TCase &testCase : cases) {
        StartWith(testCase.Lines);
        EXPECT_EQ(GSettings->CurrentLangName(), testCase.Language) << testCase.Name;
        EXPECT_EQ(GSettings->ParseAssign(), testCase.Checks) << testCase.Name;
        EXPECT_EQ(GSettings->ParseCondition(), testCase.Checks) << testCase.Name;
        EXPECT_EQ(GSettings->ParseMultiAssign(), testCase.Checks) << testCase.Name;
        // The code beside the flowchart follows each edit for a new user only.
        EXPECT_EQ(GSettings->EditorAutoUpdate(), testCase.Checks) << testCase.Name;
        // Ends this round, so that the next StartWith begins with its own file and new process
        // objects.
        StopProcess();
    }
    // What a new user got is what the store holds from then on.
    StartWith(QString());
    // The stop is what writes the file, so the text is read after it.
    StopProcess();
    const QString text = ReadTextFile(SettingsPath());
    EXPECT_TRUE(text.contains(QStringLiteral("CurrentLanguageName=Pascal"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ParseFor=1"))) << text.toStdString();
}

TEST_F(SettingsTest, FlowchartFontSizeOutsideRangeReadsAsEight)
{
    // A stored size outside 8 to 12 is replaced, not moved to the nearest bound: 14 gives 8 and
    // not 12. This differs from the first start, where a desktop size of 20 gives 12.
    const std::pair<int, int> cases[] = {{14, 8}, {12, 12}, {8, 8}, {7, 8}, {10, 10}, {-3, 8}};
    for (const auto &[stored, expected] : cases) {
        StartWith(QStringLiteral("FlowchartFontSize=%1\n").arg(stored));
        EXPECT_EQ(GSettings->FlowchartFontSize(), expected) << stored;
        StopProcess();
    }
}

TEST_F(SettingsTest, FlowchartFontFollowsTheDesktopOnFirstStart)
{
    struct TCase
    {
        const char *Name;
        int DesktopSize;
        QString Lines; // of the Settings section
        int Expected;
    };
    // The desktop counts only for an empty store. In the fourth case another key is stored, so the
    // size is the fixed 8 although the desktop has 11.
    const TCase cases[] = {
        {"first start, desktop at 11", 11, QString(), 11},
        {"first start, large desktop text", 20, QString(), 12},
        {"first start, small desktop text", 6, QString(), 8},
        {"stored settings without a size", 11, QStringLiteral("ConfirmRemove=1\n"), 8},
        {"stored size", 11, QStringLiteral("FlowchartFontSize=9\n"), 9},
    };
    // The application font is shared with the other tests, so it is kept here and set again after
    // the loop. The checks in the loop are not fatal, so a failed one does not skip that step.
    const QFont desktop = QGuiApplication::font();
    for (const TCase &testCase : cases) {
        QFont font = desktop;
        font.setPointSize(testCase.DesktopSize);
        QGuiApplication::setFont(font);
        StartWith(testCase.Lines);
        EXPECT_EQ(GSettings->FlowchartFontSize(), testCase.Expected) << testCase.Name;
        StopProcess();
    }
    QGuiApplication::setFont(desktop);
}

TEST_F(SettingsTest, ErrorAndWarningColoursAreNeverTheFontColour)
{
    // 255 and 32896 read back as clGreen, the default font colour. Other values pass unchanged,
    // and 0 is a colour of its own, not a sign for "not set".
    const std::pair<int, TColor> cases[] = {
        {255, clGreen}, {32896, clGreen}, {0x123456, 0x123456}, {0, 0}};
    for (const auto &[stored, expected] : cases) {
        StartWith(QStringLiteral("FontColor=%1\n").arg(stored));
        EXPECT_EQ(GSettings->FontColor(), expected) << stored;
        StopProcess();
    }
}

TEST_F(SettingsTest, MarginsAreHeldAsEdgesAndSavedAsMargins)
{
    StartWith(QStringLiteral("PrintMarginLeft=3\nPrintMarginTop=4\nPrintMarginRight=10\n"
                             "PrintMarginBottom=20\n"));
    // A right margin of 10 becomes the edge 100 - 10 = 90 and a bottom margin of 20 becomes 80;
    // left and top are the same in both forms.
    EXPECT_EQ(GSettings->PrintRect(), (TRect{3, 4, 90, 80}));
    StopProcess();
    QSettings stored(SettingsPath(), QSettings::IniFormat);
    // Saving has to turn the edges back into margins. If 90 were written instead of 10, the next
    // start would read it as a margin and the value would change with each run.
    EXPECT_EQ(stored.value(QStringLiteral("Settings/PrintMarginRight")).toInt(), 10);
    EXPECT_EQ(stored.value(QStringLiteral("Settings/PrintMarginBottom")).toInt(), 20);
    EXPECT_EQ(stored.value(QStringLiteral("Settings/PrintMarginLeft")).toInt(), 3);
}

TEST_F(SettingsTest, MissingTranslationFileIsForgotten)
{
    const QString existing = TempPath("mine.lng");
    WriteTextFile(existing, QStringLiteral("[Others]\nOk=Fine\n"));
    // The key names a file that does not exist, and the setting comes back empty. The second round
    // uses a file that was written beforehand and shows that an existing path is kept as stored.
    StartWith(QStringLiteral("LocalizationScript=") + TempPath("gone.lng") + QLatin1Char('\n'));
    EXPECT_TRUE(GSettings->TranslateFile().isEmpty());
    StopProcess();
    StartWith(QStringLiteral("LocalizationScript=") + existing + QLatin1Char('\n'));
    EXPECT_EQ(GSettings->TranslateFile(), existing);
}

TEST_F(SettingsTest, IndentStringRepeatsTheIndentSpaces)
{
    StartWith(QStringLiteral("IndentLength=2\n"));
    // Depth times IndentLength gives the count: 3 * 2 = 6 spaces. Zero and negative depths give an
    // empty string.
    EXPECT_EQ(GSettings->IndentString(3), QStringLiteral("      "));
    EXPECT_EQ(GSettings->IndentString(1), QStringLiteral("  "));
    EXPECT_EQ(GSettings->IndentString(0), QString());
    EXPECT_EQ(GSettings->IndentString(-2), QString());
    StopProcess();
    StartWith(QStringLiteral("IndentLength=4\n"));
    EXPECT_EQ(GSettings->IndentString(2), QString(8, QLatin1Char(' ')));
}

TEST_F(SettingsTest, ExecuteParseFollowsTheSwitchOfEachMode)
{
    // Modes lists what the single key must switch on; modes not listed must stay off.
    struct TCase
    {
        const char *Key;
        QList<TYYMode> Modes;
    };
    // ParseCase governs two modes. ParseMulAssign governs none of them and is read through
    // ParseMultiAssign instead, which the end of the test checks.
    const TCase cases[] = {
        {"ParseCondition", {yymCondition}},
        {"ParseAssign", {yymAssign}},
        {"ParseInput", {yymInput}},
        {"ParseOutput", {yymOutput}},
        {"ParseFor", {yymFor}},
        {"ParseRoutineCall", {yymFuncCall}},
        {"ParseCase", {yymCase, yymCaseValue}},
        {"ParseReturn", {yymReturn}},
        {"ParseMulAssign", {}},
    };
    // yymUndefined and yymVarSize belong to no key in the table, so ExecuteParse must refuse them
    // in every round. A new mode has to be added here to be covered.
    const TYYMode allModes[] = {yymUndefined, yymCondition, yymAssign,   yymInput,
                                yymOutput,    yymFor,       yymFuncCall, yymCase,
                                yymCaseValue, yymReturn,    yymVarSize};
    // Settings alone, without a language that could switch the checks off.
    for (const TCase &testCase : cases) {
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") +
                                          QString::fromLatin1(testCase.Key) +
                                          QStringLiteral("=1\n"));
        // The object is built on its own, with just the settings file as argument, and leaves
        // GSettings alone.
        const TSettings settings(
            {QStringLiteral("tessaline"), QStringLiteral("-settingsFile=") + SettingsPath()});
        for (TYYMode mode : allModes)
            EXPECT_EQ(settings.ExecuteParse(mode), testCase.Modes.contains(mode))
                << testCase.Key << " mode " << mode;
    }
    // The word "true" is accepted on reading as well as the digit 1 used above.
    WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\nParseMulAssign=true\n"));
    const TSettings settings(
        {QStringLiteral("tessaline"), QStringLiteral("-settingsFile=") + SettingsPath()});
    EXPECT_TRUE(settings.ParseMultiAssign());
}

TEST_F(SettingsTest, LanguageWithoutParserSwitchesTheChecksOff)
{
    // Both switches are stored as 1, yet they read as off once the process has started with the
    // fixture's own definitions folder.
    StartWith(QStringLiteral("ParseAssign=1\nParseCondition=1\n"));
    EXPECT_FALSE(GSettings->ParseAssign());
    EXPECT_FALSE(GSettings->ParseCondition());
}

TEST_F(SettingsTest, SaveWritesEveryKeyWithBooleansAsDigits)
{
    // The boolean goes in as the word "true" and must come out as the digit 1.
    StartWith(QStringLiteral("ShowBlockLabels=true\nEditorFontSize=13\nDesktopColor=-16777211\n"));
    EXPECT_TRUE(GSettings->ShowBlockLabels());
    // The negative number is a system colour: -16777211 is 0xFF000005, whose low byte is the index
    // 5.
    EXPECT_EQ(GSettings->DesktopColor(), SystemColor(5));
    StopProcess();
    const QString text = ReadTextFile(SettingsPath());
    // Some of these keys were not in the starting file, so their defaults must be written too. The
    // lines are matched as substrings, so "CurrentLanguageName=" accepts any value after it.
    const char *expectedLines[] = {
        "ShowBlockLabels=1",    "ConfirmRemove=1",        "ParseInput=0",
        "EditorFontSize=13",    "DesktopColor=-16777211", "EditorBkgColor=-16777211",
        "CurrentLanguageName=", "RoadSignColor=16777215", "FlowchartFontName=Tahoma"};
    for (const char *line : expectedLines)
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
}

} // namespace
