#include "MainFormFixture.h"

#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QMenu>

namespace {

class ConvertMenuTest : public MainFormFixture
{
protected:
    QString FProjectFile =
        QStringLiteral(TESSALINE_SOURCE_DIR "/tests/fixtures/e2e/pascal/functions/project.xml");

    // The item of the Convert To menu for a language, as the user picks it.
    void ChooseConvertTo(const QString &ALanguage) const
    {
        QMenu *menu = FForm->findChild<QMenu *>(QStringLiteral("miConvertToMenu"));
        ASSERT_NE(menu, nullptr);
        for (QAction *item : menu->actions()) {
            if (item->text() == ALanguage) {
                item->trigger();
                return;
            }
        }
        FAIL() << "no item " << ALanguage.toStdString();
    }

    static QString Program()
    {
        QString text;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            text += line.Text + QLatin1Char('\n');
        return text;
    }
};

TEST_F(ConvertMenuTest, ConvertsThePascalProjectIntoANewUnsavedCopy)
{
    const QString before = ReadTextFile(FProjectFile);
    ASSERT_TRUE(FForm->OpenProject(FProjectFile));
    FForm->miProjectPopup();
    EXPECT_TRUE(Item(QStringLiteral("miConvertTo"))->isEnabled());
    ChooseConvertTo(QStringLiteral("ANSI C"));
    TProject *copy = TProject::Instance();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("ANSI C"));
    EXPECT_TRUE(copy->IsNew());
    EXPECT_TRUE(copy->IsChanged());
    // Everything translated: nothing to tell.
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
    const QString program = Program();
    EXPECT_TRUE(program.contains(QStringLiteral("Swap(&p, &q);"))) << program.toStdString();
    EXPECT_TRUE(program.contains(QStringLiteral("*x = *y;"))) << program.toStdString();
    EXPECT_EQ(ReadTextFile(FProjectFile), before);
    // A C project converts no further.
    FForm->miProjectPopup();
    EXPECT_FALSE(Item(QStringLiteral("miConvertTo"))->isEnabled());
}

TEST_F(ConvertMenuTest, TellsWhatStaysUntranslated)
{
    ASSERT_TRUE(FForm->OpenProject(FProjectFile));
    ChooseConvertTo(QStringLiteral("Java"));
    ASSERT_NE(TProject::Instance(), nullptr);
    EXPECT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Java"));
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    const QString text = Dialogs().Messages[0].Text;
    EXPECT_TRUE(text.contains(QStringLiteral("Swap(p, q)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("function Swap.x"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The copy in Java is open as a new project. 6 ")))
        << text.toStdString();
}

} // namespace
