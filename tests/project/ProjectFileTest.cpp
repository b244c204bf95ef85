#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "lang/XMLFileReader.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "flowchart/XMLProcessor.h"
#include "services/DialogService.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QFile>
#include <QTabWidget>

namespace {

class ProjectFileTest : public FlowchartFixture
{
protected:
    QString Save()
    {
        const QString path = TempPath("project.xml");
        EXPECT_EQ(FProject->ExportToXMLFile(path), errNone);
        return path;
    }
    // Closes the project and opens the file the way Open does.
    bool Open(const QString &APath)
    {
        TBlock::FreeUndoObject();
        TProject::Close();
        FMain = nullptr;
        FProject = TProject::GetInstance();
        const QString read = TXMLProcessor::ImportFromXMLFile(
            [this](const QDomElement &ARoot, TImportMode AMode) {
                return FProject->ImportFromXML(ARoot, AMode);
            },
            impAll, APath);
        FProject->ChangingOn = true;
        FProject->SetNotChanged();
        FMain = FProject->GetMainBlock();
        return !read.isEmpty();
    }
};

TEST_F(ProjectFileTest, EnvelopeAndTopLevel)
{
    const QString path = Save();
    const QString text = ReadTextFile(path);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<project ")));
    EXPECT_TRUE(text.contains(QStringLiteral("language=\"   \"")));
    EXPECT_TRUE(text.contains(QStringLiteral("name=\"mainPage#!\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("pageFront")));
    EXPECT_FALSE(FProject->IsChanged());
}

TEST_F(ProjectFileTest, ProjectReadsBackWithPagesBodiesAndComments)
{
    Insert(FMain->Branch, blInstr)->Statement()->setText(QStringLiteral("x := 1"));
    TBlockTabSheet *other = FProject->GetPage(QStringLiteral("second"), true);
    GetMainForm()->PageControl()->setCurrentWidget(other);
    auto *comment = new TComment(FPage, 600, 400, 80, 40);
    comment->SetText(QStringLiteral("free note"));
    const int mainId = FMain->GetId();
    const QPoint mainPos = FMain->pos();
    const QString path = Save();
    EXPECT_TRUE(ReadTextFile(path).contains(QStringLiteral("pageFront=\"second\"")));

    ASSERT_TRUE(Open(path));
    ASSERT_NE(FMain, nullptr);
    EXPECT_EQ(FMain->GetId(), mainId);
    EXPECT_EQ(FMain->pos(), mainPos);
    ASSERT_EQ(FMain->Branch->Count(), 1);
    EXPECT_EQ(FMain->Branch->First()->Statement()->text(), QStringLiteral("x := 1"));
    const QList<TComment *> comments = FProject->GetComponents<TComment>();
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(comments[0]->Text(), QStringLiteral("free note"));
    EXPECT_EQ(comments[0]->pos(), QPoint(600, 400));
    EXPECT_EQ(FProject->ActivePage()->Caption(), QStringLiteral("second"));
    EXPECT_FALSE(FProject->IsChanged());
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

TEST_F(ProjectFileTest, CommentsKeepTheirPlaceInFrontOfOrBehindTheFlowchart)
{
    auto *inFront = new TComment(FPage, FMain->x() + 5, FMain->y() + 5, 40, 30);
    inFront->SetText(QStringLiteral("front"));
    auto *behind = new TComment(FPage, FMain->x() + 5, FMain->y() + 50, 40, 30);
    behind->SetText(QStringLiteral("behind"));
    behind->lower();
    ASSERT_TRUE(Open(Save()));
    const QObjectList stack = FMain->parentWidget()->children();
    for (TComment *comment : FProject->GetComponents<TComment>()) {
        const bool above = stack.indexOf(comment) > stack.indexOf(FMain);
        EXPECT_EQ(above, comment->Text() == QStringLiteral("front"))
            << comment->Text().toStdString();
    }
}

TEST_F(ProjectFileTest, UnknownLanguageIsRefused)
{
    const QString path = TempPath("other.xml");
    WriteTextFile(path, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<project language=\"Cobol\"/>"));
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    const auto &message = TScriptedDialogService::Current().Messages[0];
    EXPECT_EQ(message.Caption, QStringLiteral("Import Error"));
    EXPECT_TRUE(message.Text.contains(
        QStringLiteral("Cobol language is not supported by this instance of Tessaline.")));
}

TEST_F(ProjectFileTest, NewerVersionWarnsAndSyntaxErrorsAreReported)
{
    const QString newer = TempPath("newer.xml");
    WriteTextFile(newer, QStringLiteral("<project language=\"   \" tslnVersion=\"99.0.0.0\" "
                                        "var_win_h=\"323\" var_win_w=\"610\"/>"));
    EXPECT_TRUE(Open(newer));
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    EXPECT_EQ(TScriptedDialogService::Current().Messages[0].Caption, QStringLiteral("Warning"));
    EXPECT_TRUE(
        TScriptedDialogService::Current().Messages[0].Text.contains(QStringLiteral("99.0.0.0")));

    TScriptedDialogService::Current().Reset();
    const QString broken = TempPath("broken.xml");
    WriteTextFile(broken, QStringLiteral("<project language=\"   \">"));
    EXPECT_FALSE(Open(broken));
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    EXPECT_TRUE(TScriptedDialogService::Current().Messages[0].Text.contains(
        QStringLiteral("XML parser error")));
}

TEST_F(ProjectFileTest, MissingRequiredAttributeFailsTheOpenWithItsName)
{
    const QString path = Save();
    QString text = ReadTextFile(path);
    text.replace(QStringLiteral(" fontsize="), QStringLiteral(" nofontsize="));
    WriteTextFile(path, text);
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    EXPECT_TRUE(
        TScriptedDialogService::Current().Messages[0].Text.contains(QStringLiteral("fontsize")));
}

TEST_F(ProjectFileTest, SavingToABareNameAsksForAFolderFirst)
{
    TScriptedDialogService::Current().FileAnswers = {{true, TempPath("chosen.xml"), 1}};
    EXPECT_EQ(FProject->ExportToXMLFile(QStringLiteral("bare.xml")), errNone);
    ASSERT_EQ(TScriptedDialogService::Current().FileRequests.size(), 1);
    EXPECT_EQ(TScriptedDialogService::Current().FileRequests[0].FileName,
              QStringLiteral("bare.xml"));
    EXPECT_TRUE(QFile::exists(TempPath("chosen.xml")));
    EXPECT_EQ(FProject->ExportToXMLFile(QStringLiteral("bare.xml")), errNone); // cancelled
}

TEST_F(ProjectFileTest, ReadOnlyFileIsNotOverwritten)
{
    const QString path = Save();
    const QByteArray before = ReadTextFile(path).toUtf8();
    QFile::setPermissions(path, QFile::ReadOwner);
    Insert(FMain->Branch, blInstr);
    EXPECT_EQ(FProject->ExportToXMLFile(path), errIO);
    EXPECT_EQ(ReadTextFile(path).toUtf8(), before);
    ASSERT_FALSE(TScriptedDialogService::Current().Messages.isEmpty());
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.last().Text.contains(
        QStringLiteral("is marked as read-only")));
}

} // namespace

namespace {

// Every block, branch and value edit keeps the id it was saved with, so references by id
// stored elsewhere in the file find the same objects again.
TEST_F(ProjectFileTest, EveryStoredIdIsKeptOnOpen)
{
    // Blocks made and removed leave gaps in the numbering, as editing does.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Insert(FMain->Branch, blIfElse)->Remove());
        TBlock::FreeUndoObject();
    }
    TBlock *first = Insert(FMain->Branch, blWhile);
    auto *loop = qobject_cast<TGroupBlock *>(first);
    Insert(loop->Branch, blInstr);
    TBlock *caseBlock = Insert(FMain->Branch, blCase, first);
    qobject_cast<TCaseBlock *>(caseBlock)->InsertNewBranch(-1);
    Insert(FMain->Branch, blIfElse, caseBlock);
    const auto collect = [](TMainBlock *AMain) {
        QList<int> ids{AMain->GetId(), AMain->Branch->GetId()};
        std::function<void(TBlock *)> walk = [&](TBlock *ABlock) {
            ids << ABlock->GetId();
            if (auto *group = qobject_cast<TGroupBlock *>(ABlock)) {
                for (TBranch *branch : group->Branches()) {
                    ids << branch->GetId();
                    if (branch->Statement)
                        ids << branch->Statement->GetId();
                    for (TBlock *child : branch->Blocks())
                        walk(child);
                }
            }
        };
        for (TBlock *block : AMain->Branch->Blocks())
            walk(block);
        return ids;
    };
    const QList<int> before = collect(FMain);
    ASSERT_TRUE(Open(Save()));
    ASSERT_NE(FMain, nullptr);
    EXPECT_EQ(collect(FMain), before);
}

} // namespace
