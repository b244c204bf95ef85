/*
 * Checks the translation files that ship with the program and how one of them is chosen. The
 * parameterised tests read the English file and one other with ReadIniFile and compare sections,
 * keys and placeholders, so a translation cannot drift from the English one unnoticed. Further
 * tests compare the list in the code with the folder, look up the installed folder, and load
 * labels to see Qt's own buttons change language. The last group sets the default locale before
 * starting the process, because the first choice is made during the start.
 */
#include "support/TestSupport.h"

#include "services/IniText.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include "services/Translations.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of the type.
void PrintTo(const TShippedTranslation &ATranslation, std::ostream *AStream)
{
    *AStream << ATranslation.FileName.toStdString();
}

namespace {

QString SourceFile(const QString &AName)
{
    // An empty name gives the resources folder itself, which the listing test below uses.
    return QStringLiteral(TESSALINE_SOURCE_DIR "/resources/") + AName;
}

QList<TIniSection> Sections(const QString &AName)
{
    QList<TIniSection> sections;
    // Not fatal, since the function returns a value. After a failed read the caller goes on with
    // whatever sections there are.
    EXPECT_TRUE(ReadIniFile(SourceFile(AName), sections)) << AName.toStdString();
    return sections;
}

// The placeholders a caller fills: "%s" and "%d" in order, then the numbered ones ("%s1",
// "%b1") in any order, since their numbers say which argument they take.
QStringList Placeholders(const QString &AValue)
{
    // "%%" is the first alternative so that an escaped percent sign is consumed whole; otherwise
    // the "%d" in "100%%d" would count as a placeholder. Group 2 holds the digits after s, d, f or
    // x, group 3 those after b.
    static const QRegularExpression pattern(QStringLiteral("%%|%([sdfx])(\\d*)|%b(\\d+)"));
    QStringList ordered;
    QStringList numbered;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(AValue)) {
        if (match.captured(0) == QLatin1String("%%"))
            continue;
        if (match.captured(2).isEmpty() && match.captured(3).isEmpty())
            ordered.append(match.captured(0));
        else
            numbered.append(match.captured(0));
    }
    // Sorting makes the order of numbered placeholders irrelevant, while the plain ones keep
    // theirs. "%s2 %d %s1" gives "%d", "%s1", "%s2", and a repeated placeholder stays in the list
    // twice.
    numbered.sort();
    return ordered + numbered;
}

class ShippedTranslationTest : public ::testing::TestWithParam<TShippedTranslation>
{
protected:
    void SetUp() override
    {
        // Both files are read anew for each test, so a test may rely on them being unchanged.
        FEnglish = Sections(QStringLiteral("english.lng"));
        FOther = Sections(GetParam().FileName);
    }
    QList<TIniSection> FEnglish;
    QList<TIniSection> FOther;
};

TEST_P(ShippedTranslationTest, HoldsEverySectionAndKeyOfTheEnglishFileAndNoOther)
{
    QStringList englishSections;
    for (const TIniSection &section : FEnglish)
        englishSections.append(section.Name);
    QStringList otherSections;
    for (const TIniSection &section : FOther)
        otherSections.append(section.Name);
    // The lists are compared as they stand, so a translation must also keep the order of the
    // sections. This is the check that reports a missing section; the loops below pass over a name
    // without a partner.
    EXPECT_EQ(otherSections, englishSections);
    for (const TIniSection &english : FEnglish) {
        for (const TIniSection &other : FOther) {
            if (other.Name != english.Name)
                continue;
            QStringList englishKeys;
            for (const TIniLine &line : english.Lines)
                englishKeys.append(line.first);
            QStringList otherKeys;
            for (const TIniLine &line : other.Lines)
                otherKeys.append(line.first);
            // Order and duplicates count here as well, so a new key goes in the same place in each
            // file.
            EXPECT_EQ(otherKeys, englishKeys) << english.Name.toStdString();
        }
    }
}

TEST_P(ShippedTranslationTest, EveryValueTakesTheArgumentsOfTheEnglishOne)
{
    QHash<QString, QString> english;
    for (const TIniSection &section : FEnglish) {
        for (const TIniLine &line : section.Lines)
            english.insert(section.Name + QLatin1Char('/') + line.first, line.second);
    }
    for (const TIniSection &section : FOther) {
        for (const TIniLine &line : section.Lines) {
            const QString key = section.Name + QLatin1Char('/') + line.first;
            // A key unknown to the English file gives an empty string here, so a value without
            // placeholders would pass. The test of sections and keys is the one that reports it.
            EXPECT_EQ(Placeholders(line.second), Placeholders(english.value(key)))
                << key.toStdString() << ": " << line.second.toStdString();
            EXPECT_FALSE(line.second.isEmpty()) << key.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedTranslationTest, ::testing::ValuesIn(ShippedTranslations()),
    [](const ::testing::TestParamInfo<TShippedTranslation> &AInfo) {
        // The suffix is cut off because a dot is not allowed in a test name. The parameter is
        // const and remove changes its string, so a copy is made first.
        return QString(AInfo.param.FileName).remove(QStringLiteral(".lng")).toStdString();
    });

TEST(ShippedTranslationsTest, EveryFileBesideTheEnglishOneIsListed)
{
    // The English file is put in by hand, as ShippedTranslations is expected not to list it.
    QSet<QString> listed{QStringLiteral("english.lng")};
    for (const TShippedTranslation &translation : ShippedTranslations())
        listed.insert(translation.FileName);
    const QStringList files = QDir(SourceFile(QString())).entryList({QStringLiteral("*.lng")});
    // Equal sets work both ways: a file missing from the list fails, and so does a listed file
    // that is not in the folder.
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()), listed);
}

TEST(ShippedTranslationsTest, AnInstalledProgramFindsThemInTheSharedDataFolderOfItsPrefix)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString shared = prefix.filePath(QStringLiteral("share/tessaline/Translations"));
    QDir().mkpath(shared);
    // The folder is found from the program's own folder by way of their common prefix, and the
    // result ends with a delimiter.
    EXPECT_EQ(DefaultTranslationsFolder(bin), shared + QLatin1Char('/'));
}

// Qt's own controls (here a dialog's standard button) take the language the translation
// names, where Qt's translations are installed, and English again with the built-in file.
TEST(ShippedTranslationsTest, QtsOwnControlsSpeakTheTranslationsLanguage)
{
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's German translation is not installed";
    Ti18Manager manager;
    // A result of zero would mean that no labels were loaded, and the button text below would
    // prove nothing.
    ASSERT_GT(manager.LoadDynamicLabels(SourceFile(QStringLiteral("german.lng")), true), 0);
    {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        // The mnemonic marker is removed because its presence and position depend on the platform
        // and the translation.
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                  QStringLiteral("Abbrechen"));
    }
    ASSERT_GT(manager.LoadDefaultLabels(), 0);
    // A new box is made after the switch, so its text comes from the language in force at that
    // time.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Cancel"));
}

// A first start (no translation stored yet) speaks the language of the locale when a
// translation for it ships; a choice once stored, English included, is kept.
struct TFirstStartCase
{
    const char *Name;
    QLocale::Language Language;
    const char *StoredLine; // the settings line, or empty when nothing is stored
    const char *ExpectedFile;
    const char *ExpectedCancel;
};

void PrintTo(const TFirstStartCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

// TProcessFixture is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in the Test base a second time.
class FirstStartTest : public TProcessFixture, public ::testing::WithParamInterface<TFirstStartCase>
{
protected:
    void TearDown() override
    {
        TProcessFixture::TearDown();
        // The default locale is shared by the whole program and would otherwise carry over into
        // later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

TEST_P(FirstStartTest, ChoosesTheTranslationOfTheLocale)
{
    const TFirstStartCase &row = GetParam();
    QLocale::setDefault(QLocale(row.Language));
    // With an empty StoredLine the section has no keys, which makes this a first start.
    WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n") +
                                      QString::fromUtf8(row.StoredLine) + QLatin1Char('\n'));
    StartProcess();
    // Just the file name is compared, as the folder depends on where the translations are found.
    // With no translation chosen both sides are empty.
    EXPECT_EQ(QFileInfo(GSettings->TranslateFile()).fileName(),
              QString::fromLatin1(row.ExpectedFile));
    EXPECT_EQ(i18Manager->GetString(QStringLiteral("Cancel")),
              QString::fromUtf8(row.ExpectedCancel));
}

// German and EnglishKept use the same locale and differ only in the stored line. A key that is
// present but empty counts as a choice of English, while a missing key lets the locale decide.
INSTANTIATE_TEST_SUITE_P(
    Locales, FirstStartTest,
    ::testing::Values(TFirstStartCase{"German", QLocale::German, "", "german.lng", "Abbrechen"},
                      TFirstStartCase{"Spanish", QLocale::Spanish, "", "spanish.lng", "Cancelar"},
                      TFirstStartCase{"French", QLocale::French, "", "french.lng", "Annuler"},
                      TFirstStartCase{"Polish", QLocale::Polish, "", "polish.lng", "Anuluj"},
                      TFirstStartCase{"NoneShipped", QLocale::Portuguese, "", "", "Cancel"},
                      TFirstStartCase{"EnglishKept", QLocale::German, "LocalizationScript=", "",
                                      "Cancel"}),
    [](const ::testing::TestParamInfo<TFirstStartCase> &AInfo) {
        return std::string(AInfo.param.Name);
    });

} // namespace
