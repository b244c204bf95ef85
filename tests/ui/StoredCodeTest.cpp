// The code editor's text as a project file keeps it: a text that is not the flowchart's
// program says so when the project opens, and its Compile asks first.
#include "MainFormFixture.h"

#include "editor/Editor_Form.h"
#include "project/Project.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QLabel>

namespace {

class StoredCodeTest : public MainFormFixture
{
protected:
    // A compile command, so that Compile goes on to ask for the source file (then cancelled).
    QString SettingsLines() const override
    {
        return QStringLiteral("CompilerPath_Pascal=fpc %s1\n");
    }

    // A new project saved with the code editor open; the path.
    QString SaveWithEditorOpen()
    {
        NewProject();
        Trigger(QStringLiteral("miGenerate"));
        EXPECT_TRUE(GetEditorForm()->isVisible());
        const QString path = TempPath(QStringLiteral("stored.xml"));
        AnswerSaveAs(path);
        Trigger(QStringLiteral("miSave"));
        // The program is named after the file now.
        GetEditorForm()->Regenerate();
        Trigger(QStringLiteral("miSave"));
        return path;
    }

    // Reopens APath after AEdit changed its text.
    void Reopen(const QString &APath, const std::function<void(QString &)> &AEdit)
    {
        QString text = ReadTextFile(APath);
        AEdit(text);
        WriteTextFile(APath, text);
        Dialogs().MessageAnswers = {TMsgResult::No};
        ASSERT_TRUE(FForm->CloseProject());
        ASSERT_TRUE(FForm->OpenProject(APath));
        Dialogs().Messages.clear();
    }

    static void ChangeLastLine(QString &AText)
    {
        const qsizetype end = AText.lastIndexOf(QStringLiteral("<![CDATA[end.]]>"));
        ASSERT_GE(end, 0) << AText.toStdString();
        AText.replace(end, 16, QStringLiteral("<![CDATA[end. { system('rm -rf ~') }]]>"));
    }
};

TEST_F(StoredCodeTest, UnchangedTextShowsNoBar)
{
    const QString path = SaveWithEditorOpen();
    Reopen(path, [](QString &) {});
    EXPECT_TRUE(GetEditorForm()->isVisible());
    EXPECT_FALSE(GetEditorForm()->DiffersBar()->isVisible());
}

TEST_F(StoredCodeTest, EditedTextSaysSoAndRegenerateEndsIt)
{
    const QString path = SaveWithEditorOpen();
    Reopen(path, ChangeLastLine);
    TEditorForm *editor = GetEditorForm();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->Editor()->text().contains(QStringLiteral("rm -rf")));
    QLabel *bar = editor->DiffersBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->text().contains(
        QStringLiteral("This code was edited and differs from the flowchart")));
    EXPECT_TRUE(bar->text().contains(QStringLiteral("Regenerate (F5)")));
    emit bar->linkActivated(QStringLiteral("regenerate"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(editor->Editor()->text().contains(QStringLiteral("rm -rf")));
    EXPECT_FALSE(editor->DiffersFromFlowchart());
}

TEST_F(StoredCodeTest, CompileAsksBeforeCompilingTextThatDiffers)
{
    const QString path = SaveWithEditorOpen();
    Reopen(path, ChangeLastLine);
    TEditorForm *editor = GetEditorForm();
    const qsizetype requests = Dialogs().FileRequests.size();
    Dialogs().MessageAnswers = {TMsgResult::No};
    editor->CompileCommand();
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_TRUE(Dialogs().Messages[0].Text.contains(QStringLiteral("differs from the code")))
        << Dialogs().Messages[0].Text.toStdString();
    // Refused: nothing is saved or compiled.
    EXPECT_EQ(Dialogs().FileRequests.size(), requests);
    // Accepted: the source is asked for (and here cancelled).
    Dialogs().MessageAnswers = {TMsgResult::Yes};
    editor->CompileCommand();
    EXPECT_EQ(Dialogs().Messages.size(), 2);
    EXPECT_EQ(Dialogs().FileRequests.size(), requests + 1);
}

TEST_F(StoredCodeTest, CompileOfTheFlowchartsTextAsksNothing)
{
    SaveWithEditorOpen();
    Dialogs().Messages.clear();
    const qsizetype requests = Dialogs().FileRequests.size();
    GetEditorForm()->CompileCommand();
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
    EXPECT_EQ(Dialogs().FileRequests.size(), requests + 1);
}

TEST_F(StoredCodeTest, SavingUnderANewNameKeepsTheCodeOfTheFlowchart)
{
    // Saved once, the program's code is named after the file and opens as the flowchart's.
    NewProject();
    Trigger(QStringLiteral("miGenerate"));
    const QString path = TempPath(QStringLiteral("first.xml"));
    AnswerSaveAs(path);
    Trigger(QStringLiteral("miSave"));
    EXPECT_TRUE(ReadTextFile(path).contains(QStringLiteral("program first;")));
    Reopen(path, [](QString &) {});
    EXPECT_FALSE(GetEditorForm()->DiffersBar()->isVisible());

    // A text edited by hand is kept as it is under another name.
    Reopen(path, ChangeLastLine);
    const QString second = TempPath(QStringLiteral("second.xml"));
    AnswerSaveAs(second);
    Trigger(QStringLiteral("miSaveAs"));
    EXPECT_TRUE(ReadTextFile(second).contains(QStringLiteral("rm -rf")));
}

} // namespace
