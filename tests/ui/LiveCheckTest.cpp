#include "ui/MainFormFixture.h"

#include "build/LiveCheck.h"
#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "ui/LiveCheckHost.h"
#include "ui/Main_Form.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

namespace {

struct TLiveCase
{
    const char *Folder;   // under tests/fixtures/e2e, its "functions" fixture
    const char *Language; // the name of its definition
    const char *Tool;     // skipped when this program is not installed
    int Block;            // an instruction block of the fixture
    const char *Faulty;   // put into that block
    const char *Complaint;
};

void PrintTo(const TLiveCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Folder;
}

// The real main window with a fixture open in a language that only its compiler checks.
class LiveCheckTest : public MainFormFixture, public ::testing::WithParamInterface<TLiveCase>
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QString::fromLatin1(GetParam().Tool)).isEmpty())
            GTEST_SKIP() << GetParam().Tool << " is not installed";
        MainFormFixture::SetUp();
        // The fixture's language replaces the current one.
        Dialogs().MessageAnswers = {TMsgResult::Yes};
        ASSERT_TRUE(FForm->OpenProject(
            QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/%1/functions/project.xml")
                .arg(QString::fromLatin1(GetParam().Folder))));
        ASSERT_EQ(GInfra->CurrentLang()->Name(), QString::fromLatin1(GetParam().Language));
        FCheck = GetLiveCheck();
        ASSERT_NE(FCheck, nullptr);
        FStatement = StatementOf(GetParam().Block);
        ASSERT_NE(FStatement, nullptr);
    }

    static TStatement *StatementOf(int AId)
    {
        auto *block = qobject_cast<TBlock *>(TProject::Instance()->FindObject(AId));
        return block ? block->Statement() : nullptr;
    }

    // Waits for the round that the pause after the last edit starts.
    bool WaitForRound() const
    {
        QSignalSpy finished(FCheck, &TLiveCheck::RoundFinished);
        return finished.wait(60000);
    }

    TLiveCheck *FCheck = nullptr;
    TStatement *FStatement = nullptr;
};

TEST_P(LiveCheckTest, AFaultyStatementIsMarkedWithTheCompilersMessageUntilMended)
{
    // The opened project is checked after the pause: the fixture is clean.
    ASSERT_TRUE(WaitForRound());
    EXPECT_EQ(FCheck->MarkCount(), 0);
    const QString original = FStatement->text();

    FStatement->setText(QString::fromUtf8(GetParam().Faulty));
    EXPECT_TRUE(FCheck->IsPending());
    ASSERT_TRUE(WaitForRound());
    EXPECT_EQ(FCheck->MarkCount(), 1);
    EXPECT_EQ(FStatement->FontColor(), clRed);
    EXPECT_TRUE(FStatement->Hint().contains(QString::fromUtf8(GetParam().Complaint)))
        << FStatement->Hint().toStdString();
    // The mark counts with the statement errors, as the explorer shows them.
    EXPECT_EQ(TProject::Instance()->CountErrWarn().ErrorCount, 1);

    FStatement->setText(original);
    ASSERT_TRUE(WaitForRound());
    EXPECT_EQ(FCheck->MarkCount(), 0);
    EXPECT_NE(FStatement->FontColor(), clRed);
}

TEST_P(LiveCheckTest, AnEditDuringARoundEndsItAndTheNextRoundChecksTheNewText)
{
    ASSERT_TRUE(WaitForRound());
    const QString original = FStatement->text();
    FStatement->setText(QString::fromUtf8(GetParam().Faulty));
    FCheck->RunNow();
    ASSERT_TRUE(FCheck->IsRunning());
    // Mended before the compiler answers: the round about the faulty text is dropped.
    FStatement->setText(original);
    EXPECT_FALSE(FCheck->IsRunning());
    EXPECT_TRUE(FCheck->IsPending());
    QSignalSpy finished(FCheck, &TLiveCheck::RoundFinished);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(FCheck->MarkCount(), 0);
    EXPECT_NE(FStatement->FontColor(), clRed);
}

TEST_P(LiveCheckTest, ClosingTheProjectTakesTheMarksOff)
{
    ASSERT_TRUE(WaitForRound());
    FStatement->setText(QString::fromUtf8(GetParam().Faulty));
    ASSERT_TRUE(WaitForRound());
    ASSERT_EQ(FCheck->MarkCount(), 1);
    Dialogs().MessageAnswers = {TMsgResult::No};
    ASSERT_TRUE(FForm->CloseProject());
    EXPECT_EQ(FCheck->MarkCount(), 0);
    EXPECT_FALSE(FCheck->IsPending());
}

TEST_P(LiveCheckTest, AMissingCompilerIsToldOnceAndTheCheckStaysOff)
{
    ASSERT_TRUE(WaitForRound());
    TLangDefinition *lang = GInfra->CurrentLang();
    const QString command = lang->CheckCommand;
    lang->CheckCommand = QStringLiteral("tessaline-no-such-compiler %s1");
    FStatement->setText(QString::fromUtf8(GetParam().Faulty));
    FCheck->RunNow();
    QTRY_VERIFY(!FCheck->IsRunning());
    const QString status = FForm->statusBar()->currentMessage();
    EXPECT_TRUE(status.contains(QStringLiteral("tessaline-no-such-compiler")))
        << status.toStdString();
    FForm->statusBar()->clearMessage();
    // Further edits start no round and tell nothing more.
    FStatement->setText(QStringLiteral("x"));
    EXPECT_FALSE(FCheck->IsPending());
    EXPECT_TRUE(FForm->statusBar()->currentMessage().isEmpty());
    lang->CheckCommand = command;
}

// A message about a line that no statement carries is read in the status line until a clean
// round.
TEST_P(LiveCheckTest, AMessageOnNoStatementIsShownInTheStatusLine)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(WaitForRound());
    TLangDefinition *lang = GInfra->CurrentLang();
    const QString command = lang->CheckCommand;
    lang->CheckCommand = QStringLiteral(
        "python3 -c \"import sys; print(sys.argv[1] + ':1: error: frame fault')\" %s1");
    FCheck->RunNow();
    ASSERT_TRUE(WaitForRound());
    EXPECT_EQ(FCheck->Unplaced().size(), 1);
    EXPECT_TRUE(FForm->statusBar()->currentMessage().contains(QStringLiteral("frame fault")))
        << FForm->statusBar()->currentMessage().toStdString();
    lang->CheckCommand = command;
    FCheck->RunNow();
    ASSERT_TRUE(WaitForRound());
    EXPECT_TRUE(FForm->statusBar()->currentMessage().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    RealCompilers, LiveCheckTest,
    ::testing::Values(
        TLiveCase{"c", "ANSI C", "gcc", 219, "total = totl + k", "totl"},
        TLiveCase{"pascal", "Pascal", "fpc", 181, "p := undefinedName", "Identifier not found"},
        TLiveCase{"java", "Java", "javac", 194, "undefinedName = 1", "cannot find"},
        TLiveCase{"python", "Python 3", "python3", 26, "calls += undefinedName", "undefinedName"}),
    [](const ::testing::TestParamInfo<TLiveCase> &AInfo) {
        return std::string(AInfo.param.Folder);
    });

// Pascal has a checker of its own, its assignment check on here: a fault it shows keeps its
// verdict and its hint when the compiler finds the same fault, so that one fault gives one mark.
class PascalLiveCheckTest : public MainFormFixture
{
protected:
    QString SettingsLines() const override { return QStringLiteral("ParseAssign=1\n"); }
};

TEST_F(PascalLiveCheckTest, AFaultTheStatementsOwnCheckShowsIsNotMarkedTwice)
{
    if (QStandardPaths::findExecutable(QStringLiteral("fpc")).isEmpty())
        GTEST_SKIP() << "fpc is not installed";
    ASSERT_TRUE(FForm->OpenProject(
        QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/pascal/functions/project.xml")));
    TLiveCheck *check = GetLiveCheck();
    QSignalSpy finished(check, &TLiveCheck::RoundFinished);
    ASSERT_TRUE(finished.wait(60000));
    auto *block = qobject_cast<TBlock *>(TProject::Instance()->FindObject(181));
    ASSERT_NE(block, nullptr);
    TStatement *statement = block->Statement();
    statement->setText(QStringLiteral("p := := 3"));
    ASSERT_EQ(statement->FontColor(), clRed);
    const QString ownHint = statement->Hint();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(check->MarkCount(), 0);
    EXPECT_EQ(statement->Hint(), ownHint);
    EXPECT_EQ(TProject::Instance()->CountErrWarn().ErrorCount, 1);
}

} // namespace
