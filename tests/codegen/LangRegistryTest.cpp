/*
 * Checks how the language registry fills itself from XML definition files, and how it and the
 * settings agree on the current language. A test writes definitions and settings to disk, starts
 * the process, then looks at GInfra, GSettings and the recorded message boxes. The files have to
 * exist before the start, because a registry reads the folder while it is being constructed.
 * StopProcess writes state back, so tests about storage call it first and then open the settings
 * file or start again. The second fixture adds two ready languages for tests that switch through
 * the settings.
 */
#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QDir>
#include <QObject>
#include <QSettings>

namespace {

class LangRegistryTest : public TProcessFixture
{
protected:
    // Writes a definition file into the definitions folder the process will read.
    void WriteDefinition(const QString &AFileName, const QString &AText)
    {
        WriteTextFile(DefinitionsDir() + QLatin1Char('/') + AFileName, AText);
    }
    // AName and AMore go into the XML as they are, without escaping. AMore lands beside the Name
    // element inside the root, so it has to be well-formed markup of its own.
    void WriteLanguage(const QString &AFileName, const QString &AName,
                       const QString &AMore = QString())
    {
        WriteDefinition(AFileName, QStringLiteral("<?xml version=\"1.0\"?>\n<definition><Name>") +
                                       AName + QStringLiteral("</Name>") + AMore +
                                       QStringLiteral("</definition>\n"));
    }
    // Starts the process and runs the start-up step that applies the stored language.
    void Start(const QString &ASettingsLines = QString())
    {
        // The group header is written here, so ASettingsLines holds bare key=value lines, each
        // ending in a newline. QSettings later sees such a key as "Settings/" plus its name. The
        // file has to be written before StartProcess for the new process to pick it up.
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") + ASettingsLines);
        StartProcess();
        TInfra::AttachLangGenerators();
    }
    // Gives the full path, the form in which the registry stores DefFile and names a file in its
    // error messages.
    QString DefinitionPath(const QString &AFileName) const
    {
        return QDir(DefinitionsDir()).absoluteFilePath(AFileName);
    }
    TScriptedDialogService &Dialogs() { return TScriptedDialogService::Current(); }
    static QStringList Names() { return GInfra->GetLangNames(); }
};

// Three spaces, not an empty string. Setting keys end with the language name, so a key stored for
// this language would end in a space.
const QString TemplateName = QStringLiteral("   ");

TEST_F(LangRegistryTest, EmptyFolderLeavesOnlyTheTemplateLanguage)
{
    Start();
    // The list is never empty: with no definition files, the template language is both the only
    // entry and the current one.
    EXPECT_EQ(Names(), QStringList{TemplateName});
    EXPECT_EQ(GInfra->CurrentLang(), GInfra->TemplateLang());
    EXPECT_EQ(GSettings->CurrentLangName(), TemplateName);
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
}

TEST_F(LangRegistryTest, MissingFolderLeavesOnlyTheTemplateLanguage)
{
    // The process starts with a language present, and the folder goes away only afterwards. The
    // second registry below is then built against a folder that does not exist, without GInfra
    // playing a part.
    WriteLanguage(QStringLiteral("a.xml"), QStringLiteral("Alpha"));
    Start();
    ASSERT_TRUE(QDir(DefinitionsDir()).removeRecursively());
    const TInfra registry;
    EXPECT_EQ(registry.GetLangNames(), QStringList{TemplateName});
    EXPECT_EQ(registry.CurrentLang(), registry.TemplateLang());
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
}

TEST_F(LangRegistryTest, FilesAreReadInNameOrderWithTheTemplateLanguageLast)
{
    // The element holds a single space, which an XML reader that trims or drops blank text would
    // lose.
    WriteLanguage(QStringLiteral("beta.xml"), QStringLiteral("Beta"),
                  QStringLiteral("<ForDoVarString> </ForDoVarString>"));
    // The extension is matched without regard to case, and a name with a leading dot counts too.
    // The text file and the directory called folder.xml must both be passed over.
    WriteLanguage(QStringLiteral("Alpha.XML"), QStringLiteral("Alpha"));
    WriteLanguage(QStringLiteral(".hidden.xml"), QStringLiteral("Hidden"));
    WriteLanguage(QStringLiteral("notes.txt"), QStringLiteral("Notes"));
    QDir().mkpath(DefinitionPath(QStringLiteral("folder.xml")));
    Start();
    // The order comes from the file names, not from the language names: ".hidden.xml",
    // "Alpha.XML", "beta.xml" gives Hidden, Alpha, Beta. With no stored choice, the first entry
    // becomes current.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Hidden"), QStringLiteral("Alpha"),
                                    QStringLiteral("Beta"), TemplateName}));
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Hidden"));
    EXPECT_EQ(GInfra->LangArray().last(), GInfra->TemplateLang());
    EXPECT_EQ(GInfra->GetLangDefinition(QStringLiteral("Beta"))->DefFile,
              DefinitionPath(QStringLiteral("beta.xml")));
    // The template language is built in rather than read from the folder, so it has no path.
    EXPECT_EQ(GInfra->TemplateLang()->DefFile, QString());
    // Definition files keep whitespace-only texts.
    EXPECT_EQ(GInfra->GetLangDefinition(QStringLiteral("Beta"))->ForDoVarString,
              QStringLiteral(" "));
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
}

TEST_F(LangRegistryTest, BadFilesShowTheImportBoxAndLoadingGoesOn)
{
    // Good files stand before and after the three bad ones, so Last appears in the list only if
    // loading continues past each failure.
    WriteLanguage(QStringLiteral("a.xml"), QStringLiteral("First"));
    WriteDefinition(QStringLiteral("b.xml"), QStringLiteral("<definition><Name>Broken</Name>\n"));
    // Well-formed XML without a usable name: the parser accepts it and the registry's own name
    // check turns it down.
    WriteLanguage(QStringLiteral("c.xml"), QStringLiteral(""),
                  QStringLiteral("<DefaultExt>c</DefaultExt>"));
    WriteDefinition(QStringLiteral("d.xml"), QString());
    WriteLanguage(QStringLiteral("e.xml"), QStringLiteral("Last"));
    Start();
    EXPECT_EQ(Names(),
              (QStringList{QStringLiteral("First"), QStringLiteral("Last"), TemplateName}));

    // One box per bad file, in reading order: index 0 is b.xml, 1 is c.xml and 2 is d.xml. The
    // size is asserted because the code below indexes the list.
    ASSERT_EQ(Dialogs().Messages.size(), 3);
    for (const auto &message : Dialogs().Messages) {
        EXPECT_EQ(message.Caption, QStringLiteral("Import Error"));
        // The mask keeps only the icon part of the flags, so the buttons shown do not matter here.
        EXPECT_EQ(message.Flags & TMsgFlags::IconMask, TMsgFlags::IconError);
    }
    const QString failed =
        QStringLiteral("Import procedure has failed.\nError while reading file ");
    // The text splits into a heading, the file and the parser's detail. The detail's error number
    // and column are left open; only its prefix and the line number are checked.
    const QStringList broken = Dialogs().Messages[0].Text.split(QLatin1Char('\n'));
    ASSERT_EQ(broken.size(), 3);
    EXPECT_EQ(broken[1], QStringLiteral("Error while reading file ") +
                             DefinitionPath(QStringLiteral("b.xml")) + QLatin1Char('.'));
    EXPECT_TRUE(broken[2].startsWith(QLatin1String("XML parser error #")))
        << broken[2].toStdString();
    EXPECT_TRUE(broken[2].contains(QLatin1String(" at line 2, column ")))
        << broken[2].toStdString();
    EXPECT_EQ(Dialogs().Messages[1].Text,
              failed + DefinitionPath(QStringLiteral("c.xml")) +
                  QStringLiteral(".\n<Name> tag not found or is empty."));
    EXPECT_TRUE(
        Dialogs().Messages[2].Text.startsWith(failed + DefinitionPath(QStringLiteral("d.xml"))));
}

TEST_F(LangRegistryTest, LookupByNameIgnoresCaseAndFindsTheFirstOfDuplicates)
{
    // The two names differ only in case. Both languages stay in the list, since duplicates are not
    // dropped on loading.
    WriteLanguage(QStringLiteral("1.xml"), QStringLiteral("ANSI C"),
                  QStringLiteral("<DefaultExt>c</DefaultExt>"));
    WriteLanguage(QStringLiteral("2.xml"), QStringLiteral("ansi c"),
                  QStringLiteral("<DefaultExt>c2</DefaultExt>"));
    Start();
    EXPECT_EQ(Names(),
              (QStringList{QStringLiteral("ANSI C"), QStringLiteral("ansi c"), TemplateName}));
    // The tests below compare pointers, because a name that matches without regard to case would
    // not tell which of the two was found.
    TLangDefinition *first = GInfra->LangArray()[0];
    EXPECT_EQ(GInfra->GetLangDefinition(QStringLiteral("ansi c")), first);
    EXPECT_EQ(GInfra->GetLangDefinition(QStringLiteral("Ansi C")), first);
    EXPECT_EQ(GInfra->GetLangDefinition(TemplateName), GInfra->TemplateLang());
    // The whole name has to match; a leading part such as "ANSI" finds nothing and gives null.
    EXPECT_EQ(GInfra->GetLangDefinition(QStringLiteral("ANSI")), nullptr);
    // Even the exact spelling of the second language selects the first, so the later duplicate
    // cannot be reached by name.
    GInfra->SetCurrentLang(QStringLiteral("ansi c"));
    EXPECT_EQ(GInfra->CurrentLang(), first);
}

TEST_F(LangRegistryTest, SetCurrentLangKeepsTheCurrentOneForUnknownNames)
{
    WriteLanguage(QStringLiteral("a.xml"), QStringLiteral("Alpha"));
    WriteLanguage(QStringLiteral("b.xml"), QStringLiteral("Beta"));
    Start();
    TLangDefinition *beta = GInfra->GetLangDefinition(QStringLiteral("Beta"));
    // The return value is the language that is current after the call, whether or not the call
    // changed it. That is why "Gamma" below still returns Beta.
    EXPECT_EQ(GInfra->SetCurrentLang(QStringLiteral("BETA")), beta);
    EXPECT_EQ(GInfra->SetCurrentLang(QStringLiteral("Gamma")), beta);
    EXPECT_EQ(GInfra->SetCurrentLang(TemplateName), GInfra->TemplateLang());
    // A null name is not treated like an unknown one: it selects the first language. The template
    // language was current just before, so Alpha cannot be a leftover.
    EXPECT_EQ(GInfra->SetCurrentLang(QString())->Name(), QStringLiteral("Alpha"));
}

TEST_F(LangRegistryTest, NativeLookupsFollowTheCurrentLanguagesCaseRule)
{
    // Both languages get the same natives, so the case rule is the only thing that can make their
    // lookups differ. Loose leaves the tag out and so shows the default, which ignores case.
    const QString natives = QStringLiteral(
        "<NativeDataTypes><DataType kind=\"int\">integer</DataType></NativeDataTypes>"
        "<NativeFunctions><Function>abs</Function></NativeFunctions>");
    WriteLanguage(QStringLiteral("a.xml"), QStringLiteral("Loose"), natives);
    WriteLanguage(QStringLiteral("b.xml"), QStringLiteral("Strict"),
                  natives + QStringLiteral("<CaseSensitiveSyntax>1</CaseSensitiveSyntax>"));
    Start();
    const struct
    {
        const char *Lang;
        bool Found;
    } cases[] = {{"Loose", true}, {"Strict", false}};
    for (const auto &testCase : cases) {
        GInfra->SetCurrentLang(QString::fromLatin1(testCase.Lang));
        const TNativeDataType *type = GInfra->GetNativeDataType(QStringLiteral("INTEGER"));
        EXPECT_EQ(type != nullptr, testCase.Found) << testCase.Lang;
        if (type) {
            // The result points into the current language's own list and is not a copy, so it is
            // good only as long as that list is.
            EXPECT_EQ(type, &GInfra->CurrentLang()->NativeDataTypes[0]);
        }
        EXPECT_EQ(GInfra->GetNativeFunction(QStringLiteral("ABS")) != nullptr, testCase.Found)
            << testCase.Lang;
        // The exact spelling is found under both rules, which shows that Strict failed above
        // because of case and not because its natives were missing.
        EXPECT_NE(GInfra->GetNativeDataType(QStringLiteral("integer")), nullptr) << testCase.Lang;
        EXPECT_EQ(GInfra->GetNativeDataType(QStringLiteral("real")), nullptr) << testCase.Lang;
    }
}

TEST_F(LangRegistryTest, EmptyHookSlotsFallBackToTheTemplateLanguage)
{
    WriteLanguage(QStringLiteral("a.xml"), QStringLiteral("Alpha"));
    Start();
    TLangDefinition *alpha = GInfra->CurrentLang();
    GInfra->TemplateLang()->Hooks.GetMainProgramDesc = [] { return QStringLiteral("template"); };
    // CurrentHook takes the slot as a member pointer and returns the callable; the second pair of
    // parentheses calls it. Alpha's slot is still empty, so the template's function answers.
    EXPECT_EQ(GInfra->CurrentHook(&TLangHooks::GetMainProgramDesc)(), QStringLiteral("template"));
    // Once the current language fills the slot, its own function wins over the template's.
    alpha->Hooks.GetMainProgramDesc = [] { return QStringLiteral("alpha"); };
    EXPECT_EQ(GInfra->CurrentHook(&TLangHooks::GetMainProgramDesc)(), QStringLiteral("alpha"));
    // Neither language has this slot filled, so the result itself is empty. Code using CurrentHook
    // has to test for that before calling it.
    EXPECT_FALSE(GInfra->CurrentHook(&TLangHooks::Parse));
}

TEST_F(LangRegistryTest, CompilerDataComesFromTheSettingsAndGoesBackAtTheEnd)
{
    WriteLanguage(QStringLiteral("a.xml"), QStringLiteral("Pascal"));
    // Compiler keys are a setting name, an underscore and the language name, for example
    // CompilerPath_Pascal. A key that is absent leaves its field empty, as CompilerCommandNoMain
    // shows.
    Start(QStringLiteral("CompilerPath_Pascal=fpc %s1\nCompilerFileEncoding_Pascal=UTF-8\n"));
    TLangDefinition *pascal = GInfra->GetLangDefinition(QStringLiteral("Pascal"));
    EXPECT_EQ(pascal->CompilerCommand, QStringLiteral("fpc %s1"));
    EXPECT_EQ(pascal->CompilerCommandNoMain, QString());
    EXPECT_EQ(pascal->GetFileEncoding(), feUtf8);
    // This changes only the object in memory. StopProcess writes it out, so the file is opened
    // after that call, and the language pointer is not used again.
    pascal->CompilerCommandNoMain = QStringLiteral("fpc -Cn %s1");
    StopProcess();

    QSettings stored(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Settings/CompilerPathNoMain_Pascal")).toString(),
              QStringLiteral("fpc -Cn %s1"));
    EXPECT_EQ(stored.value(QStringLiteral("Settings/CompilerPath_Pascal")).toString(),
              QStringLiteral("fpc %s1"));
    // The template language keeps nothing there.
    for (const QString &key : stored.allKeys())
        EXPECT_FALSE(key.endsWith(QLatin1Char(' '))) << key.toStdString();
}

TEST_F(LangRegistryTest, HighlightersAreBoundByNameExceptForTheTemplateLanguage)
{
    WriteLanguage(QStringLiteral("a.xml"), QStringLiteral("Alpha"),
                  QStringLiteral("<HighLighterVarName>SynPasSyn1</HighLighterVarName>"));
    WriteLanguage(QStringLiteral("b.xml"), QStringLiteral("Beta"));
    // Beta is made current and rich text is on at the start, so the last check sees a real change
    // from on to off.
    Start(QStringLiteral("EditorShowRichtext=1\nCurrentLanguageName=Beta\n"));
    QObject pascalHighlighter;
    const auto find = [&](const QString &AName) {
        return AName == QLatin1String("SynPasSyn1") ? &pascalHighlighter : nullptr;
    };
    // The template gets a name that the lookup does know. Its highlighter staying null then proves
    // that it is skipped, not that the search failed.
    GInfra->TemplateLang()->HighLighterVarName = QStringLiteral("SynPasSyn1");
    GInfra->SetHLighters(find);
    EXPECT_EQ(GInfra->GetLangDefinition(QStringLiteral("Alpha"))->HighLighter, &pascalHighlighter);
    EXPECT_EQ(GInfra->GetLangDefinition(QStringLiteral("Beta"))->HighLighter, nullptr);
    EXPECT_EQ(GInfra->TemplateLang()->HighLighter, nullptr);
    // The current language has none, so syntax colouring goes off.
    EXPECT_FALSE(GSettings->EditorShowRichText());
}

// Fixture with two languages in place before the process starts: Alpha, first in file order and
// without a separator of its own, and Beta, which uses a decimal comma.
class CurrentLangNameTest : public LangRegistryTest
{
protected:
    void SetUp() override
    {
        LangRegistryTest::SetUp();
        WriteLanguage(QStringLiteral("a.xml"), QStringLiteral("Alpha"));
        WriteLanguage(QStringLiteral("b.xml"), QStringLiteral("Beta"),
                      QStringLiteral("<DecimalSeparator>,</DecimalSeparator>"));
    }
    void TearDown() override
    {
        // The separator is static and outlives a single test, so the comma set by Beta would
        // otherwise carry over into later tests.
        TInfra::SetDecimalSeparator(QLatin1Char('.'));
        LangRegistryTest::TearDown();
    }
};

TEST_F(CurrentLangNameTest, StoredLanguageBecomesCurrentAtStartAndSwitchingPersists)
{
    // The stored name is matched without regard to case, and the settings then take over the
    // language's own spelling: "beta" becomes "Beta".
    Start(QStringLiteral("CurrentLanguageName=beta\n"));
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Beta"));
    EXPECT_EQ(GSettings->CurrentLangName(), QStringLiteral("Beta"));
    EXPECT_EQ(TInfra::DecimalSeparator(), QLatin1Char(','));

    // Switching goes through the settings, which move the registry along and reset the separator.
    // Alpha defines none, so the comma gives way to the dot.
    GSettings->SetCurrentLangName(QStringLiteral("ALPHA"));
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Alpha"));
    EXPECT_EQ(GSettings->CurrentLangName(), QStringLiteral("Alpha"));
    EXPECT_EQ(TInfra::DecimalSeparator(), QLatin1Char('.'));
    StopProcess();

    // Start() is not used for the second run, because it would overwrite the settings file that
    // the first run has just saved.
    StartProcess();
    TInfra::AttachLangGenerators();
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Alpha"));
}

TEST_F(CurrentLangNameTest, UnknownNamesChangeNothing)
{
    Start(QStringLiteral("CurrentLanguageName=Beta\n"));
    // Neither side may move: had only the settings taken the name, they would disagree with the
    // registry about the current language.
    GSettings->SetCurrentLangName(QStringLiteral("Gamma"));
    EXPECT_EQ(GSettings->CurrentLangName(), QStringLiteral("Beta"));
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Beta"));
}

TEST_F(CurrentLangNameTest, StoredLanguageThatIsGoneLeavesTheFirstOneCurrent)
{
    Start(QStringLiteral("CurrentLanguageName=Gamma\n"));
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Alpha"));
    // The settings follow the registry instead of keeping a name no language has.
    EXPECT_EQ(GSettings->CurrentLangName(), QStringLiteral("Alpha"));
    // Stopping saves the corrected name, so the next start no longer meets the missing language.
    StopProcess();
    QSettings stored(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Settings/CurrentLanguageName")).toString(),
              QStringLiteral("Alpha"));
}

TEST_F(CurrentLangNameTest, LanguageWithoutParserTurnsTheChecksOffForGood)
{
    WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\nParseAssign=1\nParseCase=1\n"));
    StartProcess();
    // Start-up made Alpha current, which has no parser: the checks are off already.
    EXPECT_FALSE(GSettings->ParseAssign());
    // Beta gets a parser by hand, so that switching between the two languages crosses from one
    // with a parser to one without.
    GInfra->GetLangDefinition(QStringLiteral("Beta"))->Parser = std::make_unique<TLangParser>();
    // Start-up has already cleared the checks in memory. Loading again brings the stored 1 values
    // back, and the switch to Beta then leaves them on.
    GSettings->Load();
    GSettings->SetCurrentLangName(QStringLiteral("Beta"));
    EXPECT_TRUE(GSettings->ParseAssign());
    GSettings->SetCurrentLangName(QStringLiteral("Alpha"));
    EXPECT_FALSE(GSettings->ParseAssign());
    EXPECT_FALSE(GSettings->ParseCase());
    // Returning to a language with a parser does not restore the checks: the switch to Alpha
    // cleared the values themselves instead of hiding them for a while.
    GSettings->SetCurrentLangName(QStringLiteral("Beta"));
    EXPECT_FALSE(GSettings->ParseAssign());
}

} // namespace
