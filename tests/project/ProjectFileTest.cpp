/*
 * Saves a project to a temporary XML file, opens it again and compares texts, ids, positions and
 * stacking with those before; other cases open hand-written or damaged files and look at the
 * messages shown. Save writes the current project and returns the path, while Open closes that
 * project and reads the file into a new one, renewing FProject and FMain. Pointers to blocks,
 * pages or comments taken before Open are therefore stale after it, so the tests keep plain values
 * to compare. The scripted dialog service answers the dialogs and records them, and its lists show
 * what the user would have seen.
 */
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
#include "lang/XMLValues.h"
#include "services/DialogService.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QFile>
#include <QTabWidget>

namespace {

class ProjectFileTest : public FlowchartFixture
{
protected:
    // The path is the same on each call within a test, so a later save replaces the earlier file.
    // The check is an EXPECT because the function returns a value.
    QString Save()
    {
        const QString path = TempPath("project.xml");
        EXPECT_EQ(FProject->ExportToXMLFile(path), errNone);
        return path;
    }
    // Closes the project and opens the file the way Open does.
    bool Open(const QString &APath)
    {
        // The undo object is freed while its project is still open; only then is the project
        // closed.
        TBlock::FreeUndoObject();
        TProject::Close();
        // The old main block goes with its project. Clearing the pointer keeps it from dangling
        // while the import runs; it is fetched anew afterwards.
        FMain = nullptr;
        FProject = TProject::GetInstance();
        const QString read = TXMLProcessor::ImportFromXMLFile(
            [this](const QDomElement &ARoot, TImportMode AMode) {
                return FProject->ImportFromXML(ARoot, AMode);
            },
            impAll, APath);
        // Reading a file is not an edit: the project is marked unchanged once the import is over,
        // and tests rely on IsChanged being false right after Open.
        FProject->ChangingOn = true;
        FProject->SetNotChanged();
        FMain = FProject->GetMainBlock();
        // The import returns the name of the file it read, and an empty one stands for failure.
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
    // The front page is written only when it is not the main page; the next test brings another
    // page to the front and finds the attribute.
    EXPECT_FALSE(text.contains(QStringLiteral("pageFront")));
    // A successful save clears the changed mark.
    EXPECT_FALSE(FProject->IsChanged());
}

TEST_F(ProjectFileTest, ProjectReadsBackWithPagesBodiesAndComments)
{
    Insert(FMain->Branch, blInstr)->Statement()->setText(QStringLiteral("x := 1"));
    TBlockTabSheet *other = FProject->GetPage(QStringLiteral("second"), true);
    // Bringing the second page to the front makes the save record it, while the comment is put on
    // FPage. Reading back must restore both.
    GetMainForm()->PageControl()->setCurrentWidget(other);
    auto *comment = new TComment(FPage, 600, 400, 80, 40);
    comment->SetText(QStringLiteral("free note"));
    // Id and position are copied because Open replaces the object FMain points to.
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
    // A project that was just saved must open without any warning.
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

TEST_F(ProjectFileTest, CommentsKeepTheirPlaceInFrontOfOrBehindTheFlowchart)
{
    // Both comments lie within reach of the main block, where being in front or behind matters. A
    // new widget starts on top of its siblings, so only the second one has to be moved, by
    // lower().
    auto *inFront = new TComment(FPage, FMain->x() + 5, FMain->y() + 5, 40, 30);
    inFront->SetText(QStringLiteral("front"));
    auto *behind = new TComment(FPage, FMain->x() + 5, FMain->y() + 50, 40, 30);
    behind->SetText(QStringLiteral("behind"));
    behind->lower();
    ASSERT_TRUE(Open(Save()));
    // Qt keeps the child widgets of a parent in stacking order, bottom first: raise() moves a
    // widget to the end of the list and lower() to its start. A higher index therefore means
    // further in front.
    const QObjectList stack = FMain->parentWidget()->children();
    for (TComment *comment : FProject->GetComponents<TComment>()) {
        const bool above = stack.indexOf(comment) > stack.indexOf(FMain);
        // One check serves both comments: "front" must be above the flowchart, and "behind" must
        // not.
        EXPECT_EQ(above, comment->Text() == QStringLiteral("front"))
            << comment->Text().toStdString();
    }
}

TEST_F(ProjectFileTest, CommentsAndFlowchartsReadBackInTheirStackingOrder)
{
    // Stackings bottom to top, "m" the flowchart: already in the order they are read, turned
    // round, and with one or two out of place.
    const QStringList stackings[] = {
        {QStringLiteral("m"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
        {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("m")},
        {QStringLiteral("m"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")},
        {QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("c"), QStringLiteral("b")},
    };
    for (const QStringList &stacking : stackings) {
        // From the second round on, the comments read back in the round before are still there and
        // would add to the count.
        for (TComment *comment : FProject->GetComponents<TComment>())
            delete comment;
        QHash<QString, QWidget *> widgets{{QStringLiteral("m"), FMain}};
        for (const QString &name :
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            auto *comment = new TComment(FMain->Page(), FMain->x() + 600, FMain->y() + 5, 40, 30);
            comment->SetText(name);
            widgets.insert(name, comment);
        }
        // Raising the widgets one after the other leaves the last on top. For "a", "m", "c", "b"
        // this puts "a" at the bottom and "b" in front of all.
        for (const QString &name : stacking)
            widgets[name]->raise();
        ASSERT_TRUE(Open(Save()));
        // Open has deleted the old widgets, so the map is filled again from the project just read,
        // with the comments' texts as keys.
        widgets = {{QStringLiteral("m"), FMain}};
        for (TComment *comment : FProject->GetComponents<TComment>())
            widgets.insert(comment->Text(), comment);
        // The flowchart and three comments. A lost comment, or two with the same text, would make
        // the map smaller, and the lookups in the sort below would then yield null pointers.
        ASSERT_EQ(widgets.size(), 4);
        QStringList read = stacking;
        const QObjectList stack = FMain->parentWidget()->children();
        // Orders the four names by their widgets' places in the child list, bottom to top, which
        // is the form in which the stackings are written.
        std::sort(read.begin(), read.end(), [&](const QString &a, const QString &b) {
            return stack.indexOf(widgets[a]) < stack.indexOf(widgets[b]);
        });
        EXPECT_EQ(read, stacking);
    }
}

// Every statement check switched on.
class CheckedProjectFileTest : public ProjectFileTest
{
protected:
    QString SettingsLines() const override
    {
        return QStringLiteral("ParseAssign=1\nParseCondition=1\n");
    }
    void SetUp() override
    {
        ProjectFileTest::SetUp();
        // No language has a parser yet, so start-up switched the checks off: read them again.
        GSettings->Load();
    }
};

TEST_F(CheckedProjectFileTest, EveryStatementOfAFileIsCheckedOnceWhenItIsWholeRead)
{
    Insert(FMain->Branch, blInstr)->Statement()->setText(QStringLiteral("x := 1"));
    Insert(FMain->Branch, blWhile)->Statement()->setText(QStringLiteral("x < 9"));
    Insert(FMain->Branch, blInstr)->Statement()->setText(QStringLiteral("bad"));
    const QString path = Save();
    QHash<QString, int> checks;
    // Stands in for a language's parser: it counts how often each text is checked and turns down
    // only "bad". It holds references to local variables, so it must not outlive this test.
    TStatement::Validator = [&](QObject *, const QString &AText, TYYMode, QString &AMessage) {
        ++checks[AText];
        AMessage = QStringLiteral("no");
        return AText != QLatin1String("bad");
    };
    // The result is kept until the validator is reset. An ASSERT directly on Open could leave the
    // test with the static validator still pointing at dead variables.
    const bool read = Open(path);
    TStatement::Validator = nullptr;
    ASSERT_TRUE(read);
    // Comparing the whole map proves more than three counts of one: a check of any other text,
    // such as an edit still empty during reading, would appear as a further key.
    EXPECT_EQ(checks, (QHash<QString, int>{{QStringLiteral("x := 1"), 1},
                                           {QStringLiteral("x < 9"), 1},
                                           {QStringLiteral("bad"), 1}}));
    ASSERT_EQ(FMain->Branch->Blocks().size(), 3);
    for (const TBlock *block : FMain->Branch->Blocks()) {
        const TStatement *statement = block->Statement();
        // A refused statement turns red, while accepted ones keep the font colour of the settings.
        // This shows that the results of the checks reached the right edits.
        EXPECT_EQ(statement->FontColor(),
                  statement->text() == QLatin1String("bad") ? clRed : GSettings->FontColor())
            << statement->text().toStdString();
    }
}

TEST_F(ProjectFileTest, UnknownLanguageIsRefused)
{
    const QString path = TempPath("other.xml");
    // The element is well formed and complete enough to reach the language check, so the refusal
    // comes from the unknown name.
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
    // A version above the program's own is no reason to refuse the file: it opens, and the user
    // gets one warning that names the version.
    EXPECT_TRUE(Open(newer));
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    EXPECT_EQ(TScriptedDialogService::Current().Messages[0].Caption, QStringLiteral("Warning"));
    EXPECT_TRUE(
        TScriptedDialogService::Current().Messages[0].Text.contains(QStringLiteral("99.0.0.0")));

    // Clears the warning, so the count after the second file covers that file alone.
    TScriptedDialogService::Current().Reset();
    const QString broken = TempPath("broken.xml");
    // The root element is never closed, which makes the text invalid XML rather than a project
    // with wrong contents.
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
    // Renaming the attribute instead of cutting it out keeps the XML well formed, so the failure
    // comes from the missing value and not from the parser. The leading space makes the match
    // begin at the start of an attribute name.
    text.replace(QStringLiteral(" fontsize="), QStringLiteral(" nofontsize="));
    WriteTextFile(path, text);
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    EXPECT_TRUE(
        TScriptedDialogService::Current().Messages[0].Text.contains(QStringLiteral("fontsize")));
}

TEST_F(ProjectFileTest, SavingToABareNameAsksForAFolderFirst)
{
    // A single answer is queued: accepted, with a full path to save under. The first save uses it
    // up.
    TScriptedDialogService::Current().FileAnswers = {{true, TempPath("chosen.xml"), 1}};
    EXPECT_EQ(FProject->ExportToXMLFile(QStringLiteral("bare.xml")), errNone);
    ASSERT_EQ(TScriptedDialogService::Current().FileRequests.size(), 1);
    EXPECT_EQ(TScriptedDialogService::Current().FileRequests[0].FileName,
              QStringLiteral("bare.xml"));
    EXPECT_TRUE(QFile::exists(TempPath("chosen.xml")));
    // A cancelled choice is not an error, so the result is errNone although nothing is written.
    EXPECT_EQ(FProject->ExportToXMLFile(QStringLiteral("bare.xml")), errNone); // cancelled
}

TEST_F(ProjectFileTest, ReadOnlyFileIsNotOverwritten)
{
    const QString path = Save();
    const QByteArray before = ReadTextFile(path).toUtf8();
    QFile::setPermissions(path, QFile::ReadOwner);
    // The new block makes the project differ from the file. Without it, an overwritten file could
    // look the same as one left alone.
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
    // The blocks are nested and of several kinds, so that ids are spread over groups, inner
    // blocks, branches and the value edits of branches.
    TBlock *first = Insert(FMain->Branch, blWhile);
    auto *loop = qobject_cast<TGroupBlock *>(first);
    Insert(loop->Branch, blInstr);
    TBlock *caseBlock = Insert(FMain->Branch, blCase, first);
    qobject_cast<TCaseBlock *>(caseBlock)->InsertNewBranch(-1);
    Insert(FMain->Branch, blIfElse, caseBlock);
    // Goes through the flowchart depth first: a block, then each of its branches with its value
    // edit, if it has one, and the blocks inside. The order depends only on the structure, so the
    // lists from before and after can be compared position by position.
    const auto collect = [](TMainBlock *AMain) {
        QList<int> ids{AMain->GetId(), AMain->Branch->GetId()};
        // A lambda cannot call itself by an auto name, so the walk is held in a std::function and
        // captured by reference.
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

// A flowchart written without geometry, or with every block at one spot, is laid out on
// opening: each block of a branch right below the one before it, inside its parent.
TEST_F(ProjectFileTest, AFlowchartWithoutGeometryIsLaidOutOnOpening)
{
    // Writes one block element. Only "blWhile" is treated as a group and gets the folding and memo
    // attributes and a branch around AInside; for other types AInside is ignored. The four values
    // go in by one arg() call, which does not look for place markers in the text it has inserted.
    const auto block = [](const char *AType, const char *AGeometry, const QString &AInside) {
        const bool group = QByteArray(AType) == "blWhile";
        return QStringLiteral("<block type=\"%1\" frame=\"0\" %2 fontsize=\"8\" fontstyle=\"0\"%3>"
                              "<text><![CDATA[a]]></text>%4</block>")
            .arg(QLatin1String(AType), QLatin1String(AGeometry),
                 group ? QStringLiteral(" memW=\"280\" memH=\"182\" mem_vscroll=\"1\" "
                                        "mem_hscroll=\"0\" mem_wordwrap=\"1\" "
                                        "mem_align=\"taLeftJustify\" fw=\"140\" fh=\"91\" "
                                        "folded=\"0\"")
                       : QString(),
                 group ? QStringLiteral("<branch hash=\"-1\">%1</branch>").arg(AInside)
                       : QString());
    };
    // The first round leaves the position and size out; the second gives each inner block the same
    // ones, which tells just as little about the layout.
    for (const char *geometry : {"", "x=\"0\" y=\"0\" w=\"140\" h=\"51\""}) {
        SCOPED_TRACE(geometry);
        const QString inner = block("blInstr", geometry, {});
        const QString path = TempPath(QStringLiteral("scripted.xml"));
        // The main branch holds a plain block, a loop with two plain blocks inside, and another
        // plain block. That gives three blocks on the outer level and two within the loop.
        WriteTextFile(
            path,
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<project language=\"   \" var_win_h=\"300\" var_win_w=\"500\">"
                           "<routine><block type=\"blMain\" frame=\"0\" fontsize=\"8\" "
                           "fontstyle=\"0\" fw=\"140\" fh=\"91\" folded=\"0\" memW=\"280\" "
                           "memH=\"182\" mem_vscroll=\"1\" mem_hscroll=\"0\" mem_wordwrap=\"1\" "
                           "mem_align=\"taLeftJustify\" ZOrdVal=\"0\"><branch hash=\"-1\">") +
                inner + block("blWhile", geometry, inner + inner) + inner +
                QStringLiteral("</branch></block></routine></project>\n"));
        ASSERT_TRUE(Open(path)) << qPrintable(
            TScriptedDialogService::Current().Messages.value(0).Text);
        ASSERT_NE(FMain, nullptr);
        const QList<TBlock *> blocks = FMain->Branch->Blocks();
        ASSERT_EQ(blocks.size(), 3);
        EXPECT_GT(blocks[0]->y(), 0);
        for (int i = 1; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i]->y(), blocks[i - 1]->y() + blocks[i - 1]->height()) << i;
        auto *loop = qobject_cast<TGroupBlock *>(blocks[1]);
        ASSERT_EQ(loop->Branch->Count(), 2);
        const QRect first = loop->Branch->Blocks()[0]->geometry();
        const QRect second = loop->Branch->Blocks()[1]->geometry();
        // bottom() of a QRect is the last row inside it, one less than top plus height, hence the
        // added 1. A top of 60 and a height of 51 give a bottom of 110, and the next block starts
        // at 111.
        EXPECT_EQ(second.top(), first.bottom() + 1);
        // The last block of the branch is the one that would stick out if the loop had not grown
        // with its contents. geometry() is given in the parent's coordinates, so it can be held
        // against the parent's rect().
        EXPECT_TRUE(loop->rect().contains(second));
        EXPECT_TRUE(FMain->rect().contains(blocks[2]->geometry()));
        // The code and the file see the same flowchart as one laid out by hand.
        EXPECT_FALSE(FMain->geometry().isEmpty());
    }
}

TEST_F(ProjectFileTest, SavedAttributesComeInTheOrderOfTheirNames)
{
    // Pairs of input and expected output. Attributes are sorted within their own tag, so y, x, b
    // become b, x, y, while escaped values and the white space between elements stay untouched.
    // Look-alike tags inside CDATA or comments are not sorted, nor is the XML declaration, where
    // version has to come before encoding.
    const struct
    {
        const char *Written, *Saved;
    } cases[] = {
        {"<a y=\"1\" x=\"2\" b=\"3\"/>", "<a b=\"3\" x=\"2\" y=\"1\"/>"},
        {"<a z=\"&quot;&lt;\" a=\"\">\n  <b/>\n</a>\n",
         "<a a=\"\" z=\"&quot;&lt;\">\n  <b/>\n</a>\n"},
        // Text that may hold anything stays as it is.
        {"<a><![CDATA[<c z=\"1\" a=\"2\">]]></a>", "<a><![CDATA[<c z=\"1\" a=\"2\">]]></a>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- <c z=\"1\" a=\"2\"> -->",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- <c z=\"1\" a=\"2\"> -->"},
        {"<a>x &gt; y</a>", "<a>x &gt; y</a>"},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(XMLValues::SortAttributes(testCase.Written).toStdString(), testCase.Saved);
}

// Ids written one after the other leave no gap for the objects a reader makes unasked (the
// blocks' edits): those must not take the ids that blocks further down the file ask for.
TEST_F(ProjectFileTest, ConsecutiveStoredIdsAreKeptOnOpen)
{
    const QString path = TempPath("consecutive.xml");
    // The main block has id 1, its branch 2 and the two blocks 3 and 4, so no number is free
    // between them.
    WriteTextFile(path,
                  QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<project language=\"   \" var_win_h=\"300\" var_win_w=\"500\"><routine>"
                      "<block type=\"blMain\" frame=\"0\" x=\"10\" y=\"10\" h=\"250\" w=\"200\" "
                      "bh=\"200\" brx=\"100\" bry=\"60\" fontsize=\"8\" fontstyle=\"0\" fw=\"140\" "
                      "fh=\"91\" folded=\"0\" memW=\"280\" memH=\"182\" mem_vscroll=\"1\" "
                      "mem_hscroll=\"0\" mem_wordwrap=\"1\" mem_align=\"taLeftJustify\" "
                      "ZOrdVal=\"0\" hash=\"1\"><branch hash=\"2\"><x>100</x><y>60</y>"
                      "<block type=\"blInstr\" frame=\"0\" x=\"30\" y=\"60\" h=\"51\" w=\"140\" "
                      "fontsize=\"8\" fontstyle=\"0\" hash=\"3\"><text><![CDATA[a]]></text></block>"
                      "<block type=\"blInstr\" frame=\"0\" x=\"30\" y=\"111\" h=\"51\" w=\"140\" "
                      "fontsize=\"8\" fontstyle=\"0\" hash=\"4\"><text><![CDATA[b]]></text></block>"
                      "</branch></block></routine></project>\n"));
    // value(0) gives an empty message when none was recorded, so the failure text can be put
    // together in either case.
    ASSERT_TRUE(Open(path)) << qPrintable(TScriptedDialogService::Current().Messages.value(0).Text);
    ASSERT_NE(FMain, nullptr);
    ASSERT_EQ(FMain->Branch->Count(), 2);
    EXPECT_EQ(FMain->GetId(), 1);
    EXPECT_EQ(FMain->Branch->GetId(), 2);
    EXPECT_EQ(FMain->Branch->Blocks()[0]->GetId(), 3);
    // This is the id most at risk: had an edit made while reading the block before been numbered
    // 4, this block could not have kept it.
    EXPECT_EQ(FMain->Branch->Blocks()[1]->GetId(), 4);
}

} // namespace
