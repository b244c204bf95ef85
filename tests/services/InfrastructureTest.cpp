/*
 * Tests the static helpers of TInfra and the functions that convert dialog filters. Tests on the
 * fixture start the process first and read the boxes shown back from a scripted dialog service,
 * which also supplies the answers to questions. The remaining tests call the helpers directly with
 * tables or single values and need no fixture.
 */
#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "lang/LangDefinition.h"

#include <QWidget>

namespace {

class InfrastructureTest : public TProcessFixture
{
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base has to be called by hand, and before
        // StartProcess.
        TProcessFixture::SetUp();
        StartProcess();
    }
    TScriptedDialogService &Dialogs() { return TScriptedDialogService::Current(); }
};

TEST_F(InfrastructureTest, ErrorBoxCaptionFollowsTheErrorKind)
{
    const std::pair<TError, const char *> cases[] = {{errDeclare, "Declaration Error"},
                                                     {errIO, "Input/Output Error"},
                                                     {errValidate, "Validation Error"},
                                                     {errConvert, "Conversion Error"},
                                                     {errSyntax, "Syntax Error"},
                                                     {errPrinter, "Printer Error"},
                                                     {errCompile, "Compilation Error"},
                                                     {errImport, "Import Error"},
                                                     {errGeneral, "Error"}};
    for (const auto &[error, caption] : cases) {
        // Drops the box recorded in the previous round; otherwise the count of 1 below would fail
        // from the second case on.
        Dialogs().Reset();
        TInfra::ShowErrorBox(QStringLiteral("went wrong"), error);
        // An ASSERT, because the lines below index the first message and must not run on an empty
        // list.
        ASSERT_EQ(Dialogs().Messages.size(), 1) << caption;
        EXPECT_EQ(Dialogs().Messages[0].Caption, QString::fromLatin1(caption));
        EXPECT_EQ(Dialogs().Messages[0].Text, QStringLiteral("went wrong"));
        EXPECT_EQ(Dialogs().Messages[0].Flags & TMsgFlags::IconMask, TMsgFlags::IconError);
    }
}

TEST_F(InfrastructureTest, NoBoxForErrNone)
{
    // Covers both overloads: the one that takes the finished text and the one that takes a key
    // with arguments.
    TInfra::ShowErrorBox(QStringLiteral("nothing"), errNone);
    TInfra::ShowErrorBox(QStringLiteral("NoPrinter"), {}, errNone);
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
}

TEST_F(InfrastructureTest, KeyedBoxesUseTranslatedTexts)
{
    TInfra::ShowErrorBox(QStringLiteral("NoPrinter"), {}, errPrinter);
    TInfra::ShowWarningBox(QStringLiteral("PageCount"), {1, 3});
    // The answer has to be in place before the question is shown, because ShowQuestionBox returns
    // it straight away.
    Dialogs().MessageAnswers = {TMsgResult::No};
    // The line break passed as argument ends up between "closed." and "Do you" in the translated
    // text, while 35 reaches the service unchanged as the flags.
    const int answer =
        TInfra::ShowQuestionBox(QStringLiteral("CloseProjectAsk"), {QStringLiteral("\n")}, 35);
    ASSERT_EQ(Dialogs().Messages.size(), 3);
    EXPECT_EQ(Dialogs().Messages[0].Text, QStringLiteral("There is no printer installed."));
    EXPECT_EQ(Dialogs().Messages[1].Caption, QStringLiteral("Warning"));
    EXPECT_EQ(Dialogs().Messages[1].Text, QStringLiteral("Page 1/3"));
    EXPECT_EQ(Dialogs().Messages[2].Caption, QStringLiteral("Confirm"));
    EXPECT_EQ(Dialogs().Messages[2].Flags, 35);
    EXPECT_TRUE(Dialogs().Messages[2].Text.contains(QStringLiteral("closed.\nDo you")));
    EXPECT_EQ(answer, TMsgResult::No);
}

TEST(InfraHelpers, CompareVersionsByCommonParts)
{
    const struct
    {
        const char *Version;
        const char *App;
        int Expected;
    } cases[] = {
        {"1.2.10", "1.2.9.0", 1},
        {"1.2", "1.2.0.0", 0},
        {"1.x", "1.0.0.0", -1},
        {"", "1.0.0.0", 0},
        {"2.0", "", 0},
        {"1.0.0.1", "1.0.0.1", 0},
        {"0.9.9.9", "1.0.0.0", -1},
        {"1.0.0.0.7", "1.0.0.0", 0},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(TInfra::CompareVersions(QString::fromLatin1(testCase.Version),
                                          QString::fromLatin1(testCase.App)),
                  testCase.Expected)
            << testCase.Version << " vs " << testCase.App;
}

TEST(InfraHelpers, DecodeCheckBoxState)
{
    // Numbers other than 0 count as checked, even -1; the words true and false work in either
    // case, and unknown text falls back to unchecked.
    const std::pair<const char *, TCheckBoxState> cases[] = {
        {"0", cbUnchecked},       {"false", cbUnchecked},
        {"FALSE", cbUnchecked},   {"true", cbChecked},
        {"TRUE", cbChecked},      {"2", cbChecked},
        {"-1", cbChecked},        {"cbGrayed", cbGrayed},
        {"cbChecked", cbChecked}, {"cbUnchecked", cbUnchecked},
        {"garbage", cbUnchecked}};
    for (const auto &[text, state] : cases)
        EXPECT_EQ(TInfra::DecodeCheckBoxState(QString::fromLatin1(text)), state) << text;
}

TEST(InfraHelpers, FindTextIsOneBasedFromAPosition)
{
    // The result counts from the start of the whole text, not from the search position: searching
    // "abcb" from 3 skips the b at 2 and returns 4. Zero means not found, also when the start lies
    // past the end. The last argument turns case sensitivity on.
    EXPECT_EQ(TInfra::FindText(QStringLiteral("b"), QStringLiteral("abcb"), 3, true), 4);
    EXPECT_EQ(TInfra::FindText(QStringLiteral("b"), QStringLiteral("abcb"), 5, true), 0);
    EXPECT_EQ(TInfra::FindText(QStringLiteral("b"), QStringLiteral("abcb"), 1, true), 2);
    EXPECT_EQ(TInfra::FindText(QStringLiteral("B"), QStringLiteral("abcb"), 1, true), 0);
    EXPECT_EQ(TInfra::FindText(QStringLiteral("B"), QStringLiteral("abcb"), 3, false), 4);
}

TEST(InfraHelpers, FontStyleCodeKeepsTheLowFourBits)
{
    QFont font;
    // 1 + 8 + 16 is 25; the 16 is dropped, which leaves 9 for bold and strike-out.
    TInfra::DecodeFontStyle(1 | 8 | 16, font);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_EQ(TInfra::EncodeFontStyle(font), 9);
    // The same font is reused on purpose of the check: 6 holds none of the bits of 9, so bold and
    // strike-out must be cleared, or the code read back would be 15.
    TInfra::DecodeFontStyle(6, font);
    EXPECT_EQ(TInfra::EncodeFontStyle(font), 6);
}

TEST(InfraHelpers, StatementMarkColours)
{
    EXPECT_TRUE(TInfra::IsNOkColor(255));
    EXPECT_TRUE(TInfra::IsNOkColor(32896));
    EXPECT_FALSE(TInfra::IsNOkColor(clGreen));
}

TEST_F(InfrastructureTest, TabsInTemplatesBecomeOneIndentLevel)
{
    // A tab becomes two spaces wherever it stands, at the end as well as in front.
    EXPECT_EQ(TInfra::ReplaceXMLIndents(QStringLiteral("\tx;\t")), QStringLiteral("  x;  "));
}

TEST(DialogFilters, WindowsStyleFiltersBecomeQtFilters)
{
    // Labels and patterns alternate between the bars. A label that already shows its pattern is
    // kept as it is, the trailing semicolon goes, and entries are joined with two semicolons.
    // "Sources" shows none, so its patterns are added in brackets, separated by spaces.
    EXPECT_EQ(
        FilterToQtFilter(QStringLiteral("XML documents (*.xml)|*.xml;|PNG files (*.png)|*.png;")),
        QStringLiteral("XML documents (*.xml);;PNG files (*.png)"));
    EXPECT_EQ(FilterToQtFilter(QStringLiteral("Sources|*.c;*.h")),
              QStringLiteral("Sources (*.c *.h)"));
}

// A file saved under a chosen type without an extension takes the type's.
TEST(DialogFilters, SavedNameTakesTheChosenTypesExtension)
{
    // The first pattern in the last pair of brackets decides, so "(v2.0)" is passed over and "*.c
    // *.h" gives c. Wildcards for all files and an empty filter give no extension.
    static const char *const cases[][2] = {
        {"XML documents (*.xml)", "xml"},
        {"PNG files (*.png *.PNG)", "png"},
        {"Sources (*.c *.h)", "c"},
        {"C++ (v2.0) files (*.cpp)", "cpp"},
        {"All files (*.*)", ""},
        {"All files (*)", ""},
        {"", ""},
    };
    for (const auto &item : cases)
        EXPECT_EQ(SuffixOfFilter(QLatin1String(item[0])), QLatin1String(item[1])) << item[0];
}

} // namespace

namespace {

TEST_F(InfrastructureTest, SameStringsFollowsTheLanguagesCaseRule)
{
    TLangDefinition *lang = GInfra->CurrentLang();
    ASSERT_NE(lang, nullptr);
    // SameStrings reads this flag from the current language at each call, so switching it changes
    // the result for the same two strings.
    lang->CaseSensitiveSyntax = false;
    EXPECT_TRUE(TInfra::SameStrings(QStringLiteral("Foo"), QStringLiteral("foo")));
    EXPECT_FALSE(TInfra::SameStrings(QStringLiteral("Foo"), QStringLiteral("fo")));
    lang->CaseSensitiveSyntax = true;
    EXPECT_FALSE(TInfra::SameStrings(QStringLiteral("Foo"), QStringLiteral("foo")));
    EXPECT_TRUE(TInfra::SameStrings(QStringLiteral("foo"), QStringLiteral("foo")));
}

TEST_F(InfrastructureTest, ValidControlsLieOnAWindow)
{
    QWidget window;
    // The window owns the child and deletes it when it goes out of scope.
    auto *child = new QWidget(&window);
    QObject plain;
    // Only a widget inside another one passes; a top-level window, a plain QObject and null are
    // all refused.
    EXPECT_TRUE(TInfra::IsValidControl(child));
    EXPECT_FALSE(TInfra::IsValidControl(&window));
    EXPECT_FALSE(TInfra::IsValidControl(&plain));
    EXPECT_FALSE(TInfra::IsValidControl(nullptr));
}

} // namespace
