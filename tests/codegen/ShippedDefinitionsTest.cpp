/*
 * Loads the language definitions from the source tree and checks that they fit the code that
 * depends on them. The table ShippedLanguages states, per language, the highlighter and native
 * types expected; one test compares its names with those loaded, and another walks through it
 * language by language. The last test covers switches that belong to single languages. A language
 * added to the definitions needs a row in the table and a new count in the first test.
 */
#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"

namespace {

// The definitions shipped with the program, read from the source tree.
class ShippedDefinitionsTest : public TProcessFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first and StartProcess second; the tests then find the loaded
        // definitions in GInfra.
        TProcessFixture::SetUp();
        StartProcess();
    }
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
};

struct TShippedLanguage
{
    const char *Name;
    // Null means that no highlighter name is checked, as for TIBASIC.
    const char *HighLighter;
    QStringList Types; // native types the language's generator looks up by name
};

// Java's types are written as one text and split at single spaces, so a doubled space would add an
// empty name that no type matches. An empty list skips the type lookup for that language.
const TShippedLanguage ShippedLanguages[] = {
    {"Pascal",
     "SynPasSyn1",
     {QStringLiteral("integer"), QStringLiteral("real"), QStringLiteral("boolean"),
      QStringLiteral("char"), QStringLiteral("string")}},
    {"ANSI C",
     "SynCppSyn1",
     {QStringLiteral("int"), QStringLiteral("float"), QStringLiteral("char*"),
      QStringLiteral("char")}},
    {"Java", "SynJavaSyn1",
     QStringLiteral("int Integer long Long float Float byte Byte double Double char Character "
                    "String List Set EnumSet Map boolean Boolean Date Calendar OffsetDateTime "
                    "ZonedDateTime LocalDateTime LocalDate LocalTime Instant Clock Duration Period "
                    "Locale DateTimeFormatter BigDecimal BigInteger Pattern")
         .split(QLatin1Char(' '))},
    {"Python 3", "SynPythonSyn1", {}},
    {"TIBASIC", nullptr, {}},
};

// Matches the exact name, including case, and returns the first hit or nullptr. The pointer refers
// into the definition's own list, so it holds only while that list is unchanged.
const TNativeDataType *FindType(const TLangDefinition &ALang, const QString &AName)
{
    for (const TNativeDataType &type : ALang.NativeDataTypes) {
        if (type.Name == AName)
            return &type;
    }
    return nullptr;
}

TEST_F(ShippedDefinitionsTest, AllLoadWithoutAnyMessage)
{
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty())
        << TScriptedDialogService::Current().Messages.value(0).Text.toStdString();
    QStringList expected;
    for (const TShippedLanguage &language : ShippedLanguages)
        expected.append(QString::fromLatin1(language.Name));
    QStringList names = GInfra->GetLangNames();
    // Six names are the five of the table plus one made of three spaces. The size is a fatal check
    // because takeLast() below needs a non-empty list.
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names.takeLast(), QStringLiteral("   "));
    // The blank name had to be last before sorting; the order of the others does not matter, so
    // both lists are sorted.
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_F(ShippedDefinitionsTest, EachCarriesWhatItsGeneratorNeeds)
{
    for (const TShippedLanguage &language : ShippedLanguages) {
        SCOPED_TRACE(language.Name);
        const TLangDefinition *lang = GInfra->GetLangDefinition(QString::fromLatin1(language.Name));
        // A missing language ends the whole test, not just this round, so the languages after it
        // go unchecked until it is found.
        ASSERT_NE(lang, nullptr);
        // Generators find their language by its exact name.
        EXPECT_EQ(lang->Name(), QString::fromLatin1(language.Name));
        EXPECT_TRUE(lang->EnabledCodeGenerator);
        EXPECT_FALSE(lang->ProgramTemplate().trimmed().isEmpty());
        EXPECT_FALSE(lang->DefaultExt.isEmpty());
        if (language.HighLighter) {
            EXPECT_EQ(lang->HighLighterVarName, QString::fromLatin1(language.HighLighter));
        }
        for (const QString &typeName : language.Types)
            EXPECT_NE(FindType(*lang, typeName), nullptr) << typeName.toStdString();
        // Covers each native type in the definition, not just those in the table: every one must
        // have its original type resolved after loading.
        for (const TNativeDataType &type : lang->NativeDataTypes)
            EXPECT_NE(type.OrigType, nullptr) << type.Name.toStdString();
    }
}

TEST_F(ShippedDefinitionsTest, LanguageSpecificSwitches)
{
    const TLangDefinition *pascal = GInfra->GetLangDefinition(QStringLiteral("Pascal"));
    ASSERT_NE(pascal, nullptr);
    // "NIL" and "nil" are the same pointer constant in Pascal.
    EXPECT_FALSE(pascal->CaseSensitiveSyntax);

    const TLangDefinition *c = GInfra->GetLangDefinition(QStringLiteral("ANSI C"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->CaseSensitiveSyntax);
    EXPECT_EQ(c->LibraryExt, QStringLiteral(".h"));

    const TLangDefinition *java = GInfra->GetLangDefinition(QStringLiteral("Java"));
    ASSERT_NE(java, nullptr);
    EXPECT_TRUE(java->CaseSensitiveSyntax);
    // A generic type must also name its library, since Java code using List or Map needs an
    // import.
    for (const char *generic : {"List", "Set", "Map", "EnumSet"}) {
        const TNativeDataType *type = FindType(*java, QString::fromLatin1(generic));
        ASSERT_NE(type, nullptr) << generic;
        EXPECT_TRUE(type->IsGeneric) << generic;
        EXPECT_FALSE(type->Lib.isEmpty()) << generic;
    }
    EXPECT_EQ(FindType(*java, QStringLiteral("BigDecimal"))->Lib, QStringLiteral("java.math"));

    const TLangDefinition *python = GInfra->GetLangDefinition(QStringLiteral("Python 3"));
    ASSERT_NE(python, nullptr);
    // Only the word counts here; the spaces around it in the definition are trimmed away.
    EXPECT_EQ(python->ForDoVarString.trimmed(), QStringLiteral("in"));
}

} // namespace
