/*
 * Checks how statements are judged as their text changes and how the verdicts spread. Setting a
 * text trims it, has it checked and puts the result into the font colour and the tool tip: red for
 * an error, olive for a warning, green for valid. CountErrWarn adds the verdicts up from a block
 * through its branches to the project. The validator here logs the texts it gets in FChecked, so
 * some tests clear that list to see what a later step checks.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/Case_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/If_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "services/Settings.h"

#include <QLineEdit>

namespace {

// Every check switched on; a stand-in validator rejects statements containing "bad".
class StatementTest : public FlowchartFixture
{
protected:
    QString SettingsLines() const override
    {
        return QStringLiteral("ParseInput=1\nParseOutput=1\nParseReturn=1\nParseAssign=1\n"
                              "ParseMulAssign=1\nParseCondition=1\nParseRoutineCall=1\n"
                              "ParseFor=1\nParseCase=1\n");
    }
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        // No language has a parser yet, so start-up switched the checks off: read them again.
        GSettings->Load();
        // Captures this, so it must not outlive the fixture; TearDown takes it away before the
        // base clean-up runs.
        TStatement::Validator = [this](QObject *, const QString &AText, TYYMode,
                                       QString &AMessage) {
            FChecked << AText;
            if (AText.contains(QLatin1String("bad"))) {
                AMessage = QStringLiteral("no good");
                return false;
            }
            return true;
        };
    }
    void TearDown() override
    {
        TStatement::Validator = nullptr;
        FlowchartFixture::TearDown();
    }

    QStringList FChecked;
};

TEST_F(StatementTest, EmptyStatementVerdictDependsOnTheMode)
{
    // A text of blanks counts as empty. What that means depends on the block: an error for while
    // and case, a warning for an instruction or a call, and valid for an output.
    const struct
    {
        TBlockType Type;
        TColor Color;
        const char *Hint;
    } cases[] = {
        {blWhile, clRed, "\nERROR: No conditional statement"},
        {blInstr, clOlive, "\nWARNING: No instruction"},
        {blFuncCall, clOlive, "\nWARNING: No function call"},
        {blCase, clRed, "\nERROR: No case statement"},
        {blOutput, clGreen, "\nStatement valid"},
    };
    for (const auto &testCase : cases) {
        TBlock *block = Insert(FMain->Branch, testCase.Type);
        block->Statement()->setText(QStringLiteral("   "));
        EXPECT_EQ(block->Statement()->FontColor(), testCase.Color) << testCase.Type;
        // The tool tip is the trimmed text, a line break and the verdict, so for an empty text it
        // starts with the break.
        EXPECT_EQ(block->Statement()->toolTip(), QString::fromLatin1(testCase.Hint))
            << testCase.Type;
    }
}

TEST_F(StatementTest, InvalidStatementIsRedWithTheValidatorsReason)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral(" x := bad "));
    EXPECT_EQ(FChecked.last(), QStringLiteral("x := bad"));
    EXPECT_EQ(block->Statement()->FontColor(), clRed);
    EXPECT_EQ(block->Statement()->toolTip(), QStringLiteral("x := bad\nERROR: no good"));
    // Errors come first, then warnings.
    EXPECT_EQ(block->CountErrWarn(), (TErrWarnCount{1, 0}));
    EXPECT_EQ(block->GetTreeNodeText(0), QStringLiteral("x := bad - ERROR: no good"));
    block->Statement()->setText(QStringLiteral("x := 1"));
    EXPECT_EQ(block->Statement()->FontColor(), clGreen);
    EXPECT_EQ(block->Statement()->toolTip(), QStringLiteral("x := 1\nStatement valid"));
}

TEST_F(StatementTest, EveryEditMarksTheProjectChanged)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    // Cleared after the insertion, so that only the edit below can set the flag.
    FProject->SetNotChanged();
    EXPECT_FALSE(FProject->IsChanged());
    block->Statement()->setText(QStringLiteral("x := 2"));
    EXPECT_TRUE(FProject->IsChanged());
}

TEST_F(StatementTest, ErrorsAndWarningsAreCountedUpTheTree)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile); // empty condition: error
    Insert(loop->Branch, blInstr);                                // empty: warning
    TBlock *bad = Insert(loop->Branch, blInstr);
    bad->Statement()->setText(QStringLiteral("bad"));
    // Two errors, the empty condition and the bad text, and one warning. The same totals further
    // up show that nothing is lost or counted twice.
    EXPECT_EQ(loop->CountErrWarn(), (TErrWarnCount{2, 1}));
    EXPECT_EQ(FMain->CountErrWarn(), (TErrWarnCount{2, 1}));
    EXPECT_EQ(FProject->CountErrWarn(), (TErrWarnCount{2, 1}));
}

TEST_F(StatementTest, MultiInstructionsReportTheFirstBadLineOnly)
{
    auto *multi = InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr);
    FChecked.clear();
    multi->Memo()->SetText(QStringLiteral("a := 1\nb := bad\nc := bad too"));
    EXPECT_EQ(multi->ErrLine(), 1);
    EXPECT_EQ(multi->Memo()->FontColor(), clRed);
    EXPECT_EQ(multi->Memo()->toolTip(), QStringLiteral("Line 2: b := bad\nERROR: no good"));
    EXPECT_FALSE(FChecked.contains(QStringLiteral("c := bad too")));
    EXPECT_EQ(multi->GetTreeNodeText(1), QStringLiteral("b := bad - ERROR: no good"));
    EXPECT_EQ(multi->GetTreeNodeText(0), QStringLiteral("a := 1"));
    EXPECT_EQ(multi->CountErrWarn(), (TErrWarnCount{1, 0}));
    multi->Memo()->SetText(QStringLiteral("  "));
    // Here -1 means that no line is in error; a blank memo is just a warning.
    EXPECT_EQ(multi->ErrLine(), -1);
    EXPECT_EQ(multi->Memo()->FontColor(), clOlive);
}

TEST_F(StatementTest, EmptyForVariableIsReported)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    loop->edtVar->setText(QString());
    EXPECT_EQ(loop->edtVar->toolTip(), QStringLiteral("\nERROR: No control variable specified"));
    EXPECT_EQ(loop->edtVar->property("fontColor").toInt(), clRed);
    // While this static check is set it decides on the name; it goes back to null at the end so
    // that later tests run without it.
    TForDoBlock::IsValidLoopVar = [](const TForDoBlock *, const QString &AText) {
        return AText == QLatin1String("i");
    };
    loop->edtVar->setText(QStringLiteral("i"));
    EXPECT_EQ(loop->edtVar->property("fontColor").toInt(), clGreen);
    loop->edtVar->setText(QStringLiteral("j"));
    EXPECT_EQ(loop->edtVar->toolTip(), QStringLiteral("j\nERROR: Invalid control variable"));
    TForDoBlock::IsValidLoopVar = nullptr;
}

TEST_F(StatementTest, RefreshRevalidatesEveryStatement)
{
    auto *ifBlock = InsertAs<TIfBlock>(FMain->Branch, blIf);
    TBlock *inner = Insert(ifBlock->Branch, blInstr);
    ifBlock->Statement()->setText(QStringLiteral("x > 1"));
    inner->Statement()->setText(QStringLiteral("y := bad"));
    // The edits above were logged too; clearing leaves only what RefreshStatements checks.
    FChecked.clear();
    FProject->RefreshStatements();
    EXPECT_TRUE(FChecked.contains(QStringLiteral("x > 1")));
    EXPECT_TRUE(FChecked.contains(QStringLiteral("y := bad")));
    EXPECT_TRUE(FProject->ChangingOn);
}

TEST_F(StatementTest, CaseValuesAreCheckedAgainWhenTheExpressionChanges)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    TStatement *value = caseBlock->InsertNewBranch(-1)->Statement;
    value->setText(QStringLiteral("bad value"));
    FChecked.clear();
    // The value's text is untouched here, yet it must be checked again. The expression "n" itself
    // passes, so the one error counted is the value's.
    caseBlock->Statement()->setText(QStringLiteral("n"));
    EXPECT_TRUE(FChecked.contains(QStringLiteral("bad value")));
    EXPECT_EQ(caseBlock->CountErrWarn().ErrorCount, 1);
}

} // namespace
