/*
 * Checks how TLangDefinition is filled from XML and what it answers afterwards. Read parses a text
 * and imports its root element; ReadFixture does the same for a file of the fixtures folder, and
 * several tests look at different parts of the same Full.xml. A definition starts with the values
 * of the template language, and an import overwrites those whose tags are present and valid. Block
 * templates are the exception: an import leaves them empty where the file has none. Import errors
 * are reported through the return value and the shared ImportErrorText.
 */
#include "support/TestSupport.h"

#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QDomDocument>
#include <QFile>
#include <QFontDatabase>

#include <memory>

namespace {

class LangDefinitionTest : public TProcessFixture
{
protected:
    void SetUp() override
    {
        TProcessFixture::SetUp();
        // Written before the process starts, so that it starts with these settings. The three
        // blanks per level in the section template test come from this IndentLength.
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\nIndentLength=3\n"));
        StartProcess();
    }

    // A definition read from a file's text the way the registry reads it.
    static std::unique_ptr<TLangDefinition> Read(const QByteArray &AXml, TError AExpected = errNone)
    {
        QDomDocument doc;
        TXMLParseError parseError;
        // The text must be well-formed XML even in tests that expect a rejection: AExpected is
        // about the import that follows, not about parsing.
        EXPECT_TRUE(ReadXMLDocument(AXml, true, doc, parseError))
            << parseError.Reason.toStdString();
        auto lang = std::make_unique<TLangDefinition>();
        EXPECT_EQ(lang->ImportFromXML(doc.documentElement(), impAll), AExpected);
        // Handed back after a failed import too, so a test can check that the fields were left
        // alone.
        return lang;
    }

    // Reads the whole file as bytes and leaves the decoding to the XML reader. The import has to
    // succeed, as no other result can be asked for here.
    static std::unique_ptr<TLangDefinition> ReadFixture(const QString &AName)
    {
        QFile file(QStringLiteral(TESSALINE_FIXTURES_DIR "/langdefs/") + AName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
        return Read(file.readAll());
    }

    static QStringList TypeNames(const TLangDefinition &ALang)
    {
        QStringList names;
        for (const TNativeDataType &type : ALang.NativeDataTypes)
            names.append(type.Name);
        return names;
    }
};

TEST_F(LangDefinitionTest, TemplateLanguageDefaults)
{
    const TLangDefinition lang;
    // Three blanks are the name of the template language. They are also what remains after a
    // rejected import.
    EXPECT_EQ(lang.Name(), QStringLiteral("   "));
    EXPECT_EQ(lang.DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(lang.LibraryExt, QStringLiteral(".lib"));
    EXPECT_EQ(lang.AssignOperator, QStringLiteral("="));
    EXPECT_EQ(lang.ForDoVarString, QStringLiteral("="));
    EXPECT_EQ(lang.CompilerFileEncoding, QStringLiteral("ANSI"));
    EXPECT_EQ(lang.GetFileEncoding(), feAnsi);
    EXPECT_EQ(lang.DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(lang.GlobalVarsLabelKey, QStringLiteral("GlobalVars"));
    EXPECT_EQ(lang.GlobalConstsLabelKey, QStringLiteral("GlobalConsts"));
    EXPECT_EQ(lang.LabelFontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(lang.LabelFontSize, 10);
    EXPECT_EQ(lang.ElseLabel, QStringLiteral("else"));
    // Joined with &&, the switches are checked as one group: the failure does not tell which of
    // them is off.
    EXPECT_TRUE(lang.UpperCaseConstId && lang.EnabledPointers && lang.EnabledUserDataTypeInt &&
                lang.EnabledUserDataTypeReal && lang.EnabledUserDataTypeOther &&
                lang.EnabledUserDataTypeEnum && lang.EnabledUserDataTypeArray);
    EXPECT_FALSE(lang.EnabledCodeGenerator || lang.EnabledUserFunctionHeader ||
                 lang.EnabledConsts || lang.EnabledVars || lang.CaseSensitiveSyntax);
    EXPECT_FALSE(lang.HasParser());
    EXPECT_EQ(lang.KeyWords.Count(), 0);
    EXPECT_TRUE(lang.NativeDataTypes.empty());

    // Block templates are the localized ones, keyed by each kind's template tag.
    EXPECT_EQ(lang.GetBlockTemplate(blWhile), QStringLiteral("While %s1 Do"));
    EXPECT_EQ(lang.GetBlockTemplate(blFor), QStringLiteral("For %s1 = %s2 To %s3 Do"));
    // Both kinds share one template, so a definition describes simple and multiple instructions
    // together.
    EXPECT_EQ(lang.GetBlockTemplate(blMultiInstr), lang.GetBlockTemplate(blInstr));
    EXPECT_EQ(lang.GetBlockTemplate(blFolder), QStringLiteral("%b1"));
    // Kinds without a template give an empty text rather than a failure, so a caller has to allow
    // for that.
    EXPECT_EQ(lang.GetBlockTemplate(blUnknown), QString());
    EXPECT_EQ(lang.GetBlockTemplate(blComment), QString());
}

TEST_F(LangDefinitionTest, FileWithOnlyANameKeepsDefaultsButHasNoBlockTemplates)
{
    const auto lang = Read("<x><Name>Bare</Name></x>");
    EXPECT_EQ(lang->Name(), QStringLiteral("Bare"));
    // The name becomes part of the settings keys, which keeps the compiler settings of different
    // languages apart. Renaming a language therefore leads to other keys.
    EXPECT_EQ(lang->CompilerKey(), QStringLiteral("CompilerPath_Bare"));
    EXPECT_EQ(lang->CompilerNoMainKey(), QStringLiteral("CompilerPathNoMain_Bare"));
    EXPECT_EQ(lang->CompilerFileEncodingKey(), QStringLiteral("CompilerFileEncoding_Bare"));
    // Goes through every kind, since a single localized template left over would end up in the
    // code of a language that did not define it.
    for (int kind = 0; kind < BlockTypeCount; ++kind)
        EXPECT_EQ(lang->GetBlockTemplate(static_cast<TBlockType>(kind)), QString()) << kind;
    EXPECT_EQ(lang->DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(lang->ElseLabel, QStringLiteral("else"));
    EXPECT_TRUE(lang->EnabledPointers && lang->EnabledUserDataTypeArray);
    EXPECT_FALSE(lang->EnabledCodeGenerator || lang->EnabledVars);
    EXPECT_TRUE(lang->NativeDataTypes.empty());
}

TEST_F(LangDefinitionTest, MissingOrBlankNameRejectsTheFileAndReadsNothingElse)
{
    // The name can be missing in four ways: no tag, an empty element, nothing but white space, and
    // an empty CDATA section. All count the same.
    const char *const files[] = {
        "<x><DefaultExt>pas</DefaultExt></x>",
        "<x><Name/><DefaultExt>pas</DefaultExt></x>",
        "<x><Name>  \n </Name><DefaultExt>pas</DefaultExt></x>",
        "<x><Name><![CDATA[]]></Name><DefaultExt>pas</DefaultExt></x>",
    };
    for (const char *file : files) {
        // The text is shared by all imports, so the message of the previous file would otherwise
        // satisfy the check below.
        ImportErrorText.clear();
        const auto lang = Read(file, errValidate);
        EXPECT_EQ(ImportErrorText, QStringLiteral("<Name> tag not found or is empty.")) << file;
        EXPECT_EQ(lang->Name(), QStringLiteral("   ")) << file;
        // The files ask for "pas", but the name is checked before anything else is taken over, so
        // the default stays.
        EXPECT_EQ(lang->DefaultExt, QStringLiteral("txt")) << file;
    }
}

TEST_F(LangDefinitionTest, BlockTemplatesAndSingleCharacterTexts)
{
    const auto lang = ReadFixture(QStringLiteral("Full.xml"));
    EXPECT_EQ(lang->GetBlockTemplate(blInstr), QStringLiteral("%s1;"));
    EXPECT_EQ(lang->GetBlockTemplate(blMultiInstr), QStringLiteral("%s1;"));
    // Line breaks and TABs of the file are kept; they give the generated block its shape.
    EXPECT_EQ(lang->GetBlockTemplate(blWhile), QStringLiteral("loop while %s1\n\t%b1\nend"));
    EXPECT_EQ(lang->GetBlockTemplate(blMain), QStringLiteral("body %s1\n\t%b1"));
    // Absent tags give empty templates, not the localized defaults.
    EXPECT_EQ(lang->GetBlockTemplate(blIf), QString());
    EXPECT_EQ(lang->GetBlockTemplate(blFolder), QString());
    EXPECT_EQ(lang->DecimalSeparator, QLatin1Char(','));
}

TEST_F(LangDefinitionTest, ModifiersSplitIntoAtMostThreeParts)
{
    const auto lang = ReadFixture(QStringLiteral("Full.xml"));
    // Two parts: the not-generic form comes first.
    EXPECT_EQ(lang->ConstTypeNotGeneric, QStringLiteral("plain %s1"));
    EXPECT_EQ(lang->ConstTypeGeneric, QStringLiteral("generic %s1<%s2>"));
    // One part.
    EXPECT_EQ(lang->FunctionHeaderTypeNone1, QStringLiteral("procedure"));
    // A part that is missing leaves its field empty.
    EXPECT_EQ(lang->FunctionHeaderTypeNotNone1, QString());
    // Four parts: the fourth is dropped, the third is the trans-external form.
    EXPECT_EQ(lang->FunctionHeaderExternal, QStringLiteral("extern "));
    EXPECT_EQ(lang->FunctionHeaderNotExternal, QStringLiteral("intern "));
    EXPECT_EQ(lang->FunctionHeaderTransExternal, QStringLiteral("trans "));
}

TEST_F(LangDefinitionTest, TextsAreTakenAsTheyStand)
{
    const auto lang = ReadFixture(QStringLiteral("Full.xml"));
    EXPECT_EQ(lang->CommentBegin, QStringLiteral("(*"));
    // Whitespace-only text survives, and a present but empty tag empties the field.
    EXPECT_EQ(lang->ForDoVarString, QStringLiteral(" "));
    EXPECT_EQ(lang->DefaultExt, QString());
    // A CDATA section is text too, also amid plain text.
    EXPECT_EQ(lang->LibTemplate(), QStringLiteral("uses <%s2>;"));
    EXPECT_EQ(lang->LabelFontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(lang->CommentEnd, QString());
}

TEST_F(LangDefinitionTest, SectionTemplatesTurnTabsIntoTheConfiguredIndentation)
{
    const auto lang = ReadFixture(QStringLiteral("Full.xml"));
    // One TAB becomes three blanks, so the nested line at the second level starts with six.
    EXPECT_EQ(lang->VarTemplate(), QStringLiteral("var\n   %s1\n      nested"));
    EXPECT_EQ(lang->ProgramTemplate(), QStringLiteral("   %s1"));
    // Block templates keep their TABs: the block code expands them itself.
    EXPECT_TRUE(lang->GetBlockTemplate(blWhile).contains(QLatin1Char('\t')));
}

TEST_F(LangDefinitionTest, CountsAndSwitchesKeepTheirDefaultOnBadValues)
{
    const auto lang = ReadFixture(QStringLiteral("Full.xml"));
    // 10 is the default of a new definition, so a bad size leaves it in place. The strip count 2
    // below shows that a proper number is taken.
    EXPECT_EQ(lang->LabelFontSize, 10);
    EXPECT_EQ(lang->FunctionHeaderArgsStripCount, 2);
    EXPECT_EQ(lang->VarEntryArraySizeStripCount, 0);
    EXPECT_EQ(lang->InOutCursorPos, -1);

    // Constants and variables are off by default, so a true here was read from the file.
    EXPECT_TRUE(lang->EnabledConsts);
    EXPECT_TRUE(lang->EnabledVars);
    EXPECT_TRUE(lang->EnabledCompiler);
    // This switch and EnabledPointers are on by default, so their false values come from the file.
    // "yes" and an empty text are not recognised and leave the default, which is on for one and
    // off for the other.
    EXPECT_FALSE(lang->EnabledUserDataTypeInt);
    EXPECT_TRUE(lang->EnabledUserDataTypeReal); // "yes"
    EXPECT_FALSE(lang->EnabledCodeGenerator);   // empty
    EXPECT_FALSE(lang->EnabledPointers);
    EXPECT_TRUE(lang->CaseSensitiveSyntax);
}

TEST_F(LangDefinitionTest, NativeTypesAreReadAfterThePointerSwitch)
{
    const auto lang = ReadFixture(QStringLiteral("Full.xml"));
    // The pointer type is dropped and the blank name skipped; later types move up in the ids.
    ASSERT_EQ(TypeNames(*lang), (QStringList{QStringLiteral("whole"), QStringLiteral("fraction"),
                                             QStringLiteral("truth"), QStringLiteral("text"),
                                             QStringLiteral("shouting"), QStringLiteral("plain")}));
    // In the order of the names above; the last two have no more specific kind and fall back to
    // tpOther.
    const TDataTypeKind kinds[] = {tpInt, tpReal, tpBool, tpString, tpOther, tpOther};
    for (size_t i = 0; i < lang->NativeDataTypes.size(); ++i) {
        const TNativeDataType &type = lang->NativeDataTypes[i];
        EXPECT_EQ(type.Kind, kinds[i]) << i;
        // The pointer refers to the element inside the vector. It has to be set once the vector no
        // longer grows, because moving the elements would leave it pointing at the old place.
        EXPECT_EQ(type.OrigType, &type) << i;
        EXPECT_EQ(type.IsGeneric, i == 1) << i;
    }
    EXPECT_EQ(lang->NativeDataTypes[1].Lib, QStringLiteral("lib.math"));
}

TEST_F(LangDefinitionTest, PointerTypesPointAtEarlierTypesOnly)
{
    // The first type names one that comes after it and therefore points at itself. " INTEGER "
    // finds the second type, so blanks around the name and its case do not matter. A pointer
    // without origtype also points at itself.
    const auto lang = Read(R"(<x><Name>P</Name><NativeDataTypes>
        <DataType kind="ptr" origtype="later">^later</DataType>
        <DataType kind="int">integer</DataType>
        <DataType kind="ptr" origtype=" INTEGER ">^integer</DataType>
        <DataType kind="ptr">pointer</DataType>
        <DataType kind="real" origtype="integer">later</DataType>
        </NativeDataTypes></x>)");
    // A reference, because the checks compare addresses: in a copy, OrigType would still point
    // into the original vector.
    const std::vector<TNativeDataType> &types = lang->NativeDataTypes;
    ASSERT_EQ(types.size(), 5u);
    EXPECT_EQ(types[0].OrigType, &types[0]);
    EXPECT_EQ(types[2].OrigType, &types[1]);
    EXPECT_EQ(types[3].OrigType, &types[3]);
    // Only pointer types have an original type of their own.
    EXPECT_EQ(types[4].OrigType, &types[4]);
}

TEST_F(LangDefinitionTest, KeyWordsAreSortedByTheLanguagesCaseRule)
{
    const auto sensitive = ReadFixture(QStringLiteral("Full.xml"));
    // With case-sensitive sorting "End" comes before "and", as capitals have lower codes than
    // small letters. The empty entry sorts to the front.
    EXPECT_EQ(sensitive->KeyWords.Words(),
              (QStringList{QString(), QStringLiteral("End"), QStringLiteral("and"),
                           QStringLiteral("begin")}));
    EXPECT_TRUE(sensitive->KeyWords.Contains(QStringLiteral("End")));
    EXPECT_FALSE(sensitive->KeyWords.Contains(QStringLiteral("end")));

    const auto insensitive = Read(R"(<x><Name>I</Name><KeyWords>
        <KeyWord>begin</KeyWord><KeyWord>End</KeyWord><KeyWord>and</KeyWord>
        </KeyWords></x>)");
    // Without case the order is alphabetical, but the words keep the spelling of the file.
    EXPECT_EQ(insensitive->KeyWords.Words(),
              (QStringList{QStringLiteral("and"), QStringLiteral("begin"), QStringLiteral("End")}));
    // Lookup has to follow the same case rule as the sorting: "END" finds "End" here, while "end"
    // did not find it above.
    EXPECT_TRUE(insensitive->KeyWords.Contains(QStringLiteral("END")));
    EXPECT_FALSE(insensitive->KeyWords.Contains(QStringLiteral("or")));
}

TEST_F(LangDefinitionTest, NativeFunctionsAndFoldRegions)
{
    const auto lang = ReadFixture(QStringLiteral("Full.xml"));
    ASSERT_EQ(lang->NativeFunctions.size(), 2u);
    const TNativeFunction &sine = lang->NativeFunctions[0];
    EXPECT_EQ(sine.Name, QStringLiteral("sin"));
    EXPECT_EQ(sine.Brackets, QStringLiteral("( )"));
    // -1 stands for no given position, which must stay distinct from 0, the position of the second
    // function.
    EXPECT_EQ(sine.BracketsCursorPos, -1);
    EXPECT_EQ(sine.Caption, QStringLiteral("Sine"));
    EXPECT_EQ(sine.Hint, QStringLiteral("sine of x"));
    EXPECT_EQ(sine.Lib, QStringLiteral("lib.math"));
    EXPECT_EQ(lang->NativeFunctions[1].BracketsCursorPos, 0);
    EXPECT_EQ(lang->NativeFunctions[1].Caption, QString());

    ASSERT_EQ(lang->FoldRegions.size(), 2u);
    const TFoldRegionRecord &braces = lang->FoldRegions[0];
    EXPECT_EQ(braces.Open, QStringLiteral("{"));
    EXPECT_EQ(braces.Close, QStringLiteral("}"));
    EXPECT_EQ(braces.RegionType, rtChar);
    EXPECT_TRUE(braces.AddClose);
    EXPECT_FALSE(braces.NoSubFolds);
    EXPECT_FALSE(braces.WholeWords);
    const TFoldRegionRecord &block = lang->FoldRegions[1];
    EXPECT_EQ(block.Open, QStringLiteral("begin"));
    // A region may lack a closing text; the field is then empty.
    EXPECT_EQ(block.Close, QString());
    EXPECT_EQ(block.RegionType, rtKeyword);
    EXPECT_FALSE(block.AddClose);
    EXPECT_TRUE(block.NoSubFolds);
    EXPECT_TRUE(block.WholeWords);
}

TEST_F(LangDefinitionTest, InstalledLabelFontIsTaken)
{
    // The installed fonts differ between machines, so the test takes the first one it finds
    // instead of a fixed name, and is skipped where there is none.
    const QStringList families = QFontDatabase::families();
    if (families.isEmpty())
        GTEST_SKIP() << "no fonts installed";
    const QString xml =
        QStringLiteral("<x><Name>F</Name><LabelFontName>%1</LabelFontName></x>").arg(families[0]);
    EXPECT_EQ(Read(xml.toUtf8())->LabelFontName, families[0]);
}

TEST_F(LangDefinitionTest, ArraySizesJoinTheDimensionsAndStripTheEnd)
{
    struct TCase
    {
        const char *Mask;
        // How many characters are cut from the end of the joined text, not from the single
        // dimensions.
        int Strip;
        QStringList Dimensions;
        const char *Expected;
    };
    // The mask is filled in once per dimension and the results are joined. "%s, " gives "10, 20, "
    // for two sizes, and cutting two characters leaves "10, 20". A doubled percent sign yields
    // one, and cutting more characters than there are gives an empty text.
    const TCase cases[] = {
        {"[%s]", 0, {QStringLiteral("10"), QStringLiteral("N+1")}, "[10][N+1]"},
        {"%s, ", 2, {QStringLiteral("10"), QStringLiteral("20")}, "10, 20"},
        {"%s%%", 0, {QStringLiteral("5")}, "5%"},
        {"[%s]", 0, {}, ""},
        {"x", 5, {QStringLiteral("1")}, ""},
    };
    // One definition serves all rows, so both the mask and the count are set again in each round.
    TLangDefinition lang;
    for (const TCase &testCase : cases) {
        lang.VarEntryArraySize = QString::fromLatin1(testCase.Mask);
        lang.VarEntryArraySizeStripCount = testCase.Strip;
        EXPECT_EQ(lang.GetArraySizes(testCase.Dimensions), QString::fromLatin1(testCase.Expected))
            << testCase.Mask;
    }
}

TEST_F(LangDefinitionTest, FileEncodingNamesAreComparedExactly)
{
    // An unknown name falls back to feAnsi without an error. That includes "utf-8" in small
    // letters, so the spelling in a definition matters. Plain "Unicode" is UTF-16 with the low
    // byte first.
    const std::pair<const char *, TFileEncoding> cases[] = {
        {"ASCII", feAscii},        {"UTF-7", feUtf7}, {"UTF-8", feUtf8}, {"Unicode", feUtf16LE},
        {"BE Unicode", feUtf16BE}, {"utf-8", feAnsi}, {"ANSI", feAnsi},  {"", feAnsi},
    };
    TLangDefinition lang;
    for (const auto &[name, encoding] : cases) {
        lang.CompilerFileEncoding = QString::fromLatin1(name);
        EXPECT_EQ(lang.GetFileEncoding(), encoding) << name;
    }
}

} // namespace
