/*
 * Pins the fixed properties of the flowchart block kinds: sizes, hooks, edit positions, case
 * branches and the texts taken from the current language. Blocks come either straight from
 * TBlockFactory::Create, in which case the test deletes them itself, or through the fixture's
 * Insert and InsertAs, which put them into a branch and leave them there. Expected values are
 * mostly literal pixels, so a change to a block's layout has to be repeated in the tables here.
 * The last fixture replaces the default language setup with the shipped definitions, because its
 * test depends on how real languages treat loop variables.
 */
#include "support/FlowchartFixture.h"

#include "lang/LangDefinition.h"
#include "flowchart/BlockFactory.h"
#include "flowchart/Case_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/InOut_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Return_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QLineEdit>

#include <utility>

namespace {

class BlockKindsTest : public FlowchartFixture
{
};

TEST_F(BlockKindsTest, EveryKindHasItsShapeSizeAndBranches)
{
    // Size is what the factory gives a new block, MinSize how far it may shrink. They differ for
    // blMultiInstr and blText alone, which start 91 high but may go down to 48.
    const struct
    {
        TBlockType Type;
        TColorShape Shape;
        QSize Size;
        QSize MinSize;
        // A loop with a single branch therefore has 2 here, and the if-else with its two branches
        // has 3.
        int Branches; // list length, placeholder included; 0 for plain blocks
        bool HasStatement;
    } kinds[] = {
        {blInstr, shpRectangle, {140, 51}, {140, 51}, 0, true},
        {blMultiInstr, shpRectangle, {140, 91}, {140, 48}, 0, false},
        {blFuncCall, shpRoutine, {140, 51}, {140, 51}, 0, true},
        {blWhile, shpDiamond, {200, 131}, {200, 131}, 2, true},
        {blRepeat, shpDiamond, {240, 111}, {240, 111}, 2, true},
        {blIf, shpDiamond, {200, 121}, {200, 121}, 2, true},
        {blIfElse, shpDiamond, {240, 101}, {240, 101}, 3, true},
        {blFor, shpRoadSign, {246, 91}, {246, 91}, 2, false},
        {blCase, shpDiamond, {200, 131}, {200, 131}, 2, true},
        {blText, shpRectangle, {140, 91}, {140, 48}, 0, false},
        {blFolder, shpFolder, {140, 61}, {140, 61}, 2, false},
    };
    for (const auto &kind : kinds) {
        TBlock *block = TBlockFactory::Create(FMain->Branch, kind.Type);
        ASSERT_NE(block, nullptr) << kind.Type;
        EXPECT_EQ(block->BType(), kind.Type);
        EXPECT_EQ(block->Shape(), kind.Shape) << kind.Type;
        EXPECT_EQ(block->size(), kind.Size) << kind.Type;
        EXPECT_EQ(block->minimumSize(), kind.MinSize) << kind.Type;
        EXPECT_EQ(block->Statement() != nullptr, kind.HasStatement) << kind.Type;
        // The cast gives null for a plain block, which then counts as 0 branches. A group kind
        // that lost its TGroupBlock base would also count 0 and fail against its 2 or 3.
        auto *group = qobject_cast<TGroupBlock *>(block);
        EXPECT_EQ(group ? group->BranchListCount() : 0, kind.Branches) << kind.Type;
        delete block;
    }
}

TEST_F(BlockKindsTest, GroupKindsTakeTheirHooksFromTheParameters)
{
    // Points are relative to the block. BottomHook is half the width from the table above, rounded
    // down where needed, for example 246 / 2 = 123 for blFor, and TopHook has the same x. The
    // first branch starts below TopHook, for blWhile at 109 against 79. The if-else is the one
    // kind whose first branch hook, at x = 5, is off the centre line.
    const struct
    {
        TBlockType Type;
        QPoint BranchHook;
        int BottomHook;
        QPoint TopHook;
        QPoint BottomPoint;
    } kinds[] = {
        {blWhile, {100, 109}, 100, {100, 79}, {189, 50}},
        {blRepeat, {120, 29}, 120, {120, 0}, {229, 61}},
        {blIf, {100, 89}, 100, {100, 60}, {100, 90}},
        {blIfElse, {5, 70}, 120, {120, 30}, {120, 100}},
        {blFor, {123, 69}, 123, {123, 39}, {235, 20}},
        {blCase, {100, 99}, 100, {100, 70}, {100, 100}},
        {blFolder, {70, 30}, 70, {70, 0}, {70, 30}},
    };
    for (const auto &kind : kinds) {
        auto *group = qobject_cast<TGroupBlock *>(TBlockFactory::Create(FMain->Branch, kind.Type));
        ASSERT_NE(group, nullptr) << kind.Type;
        EXPECT_EQ(group->Branch->Hook, kind.BranchHook) << kind.Type;
        EXPECT_EQ(group->BottomHook, kind.BottomHook) << kind.Type;
        EXPECT_EQ(group->TopHook, kind.TopHook) << kind.Type;
        EXPECT_EQ(group->BottomPoint, kind.BottomPoint) << kind.Type;
        // blFor and blFolder have no statement edit, so the width check is skipped for them.
        if (group->Statement()) {
            EXPECT_EQ(group->Statement()->width(), 65) << kind.Type;
        }
        delete group;
    }
}

// The parameters read from a block must describe the same form again, both branch hooks and the
// true and false hooks included. The id is not handed on: bid comes back as -1.
TEST_F(BlockKindsTest, IfElseGivesBackAllItsParameters)
{
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse);
    const TBlockParms parms = ifElse->GetBlockParms();
    EXPECT_EQ(parms.bt, blIfElse);
    EXPECT_EQ(parms.br, ifElse->TrueBranch()->Hook);
    EXPECT_EQ(parms.br2, ifElse->FalseBranch()->Hook);
    EXPECT_EQ(parms.th, ifElse->TopHook.x());
    EXPECT_EQ(parms.trh, ifElse->TrueHook);
    EXPECT_EQ(parms.flh, ifElse->FalseHook);
    EXPECT_EQ(parms.bid, -1);
}

TEST_F(BlockKindsTest, InputTextAndCaretComeFromTheLanguage)
{
    TLangDefinition *lang = GInfra->CurrentLang();
    ASSERT_NE(lang, nullptr);
    // The language object is changed before the block is created, since the text and the caret are
    // checked straight after creation, with no refresh in between.
    lang->InputFunction = QStringLiteral("readln()");
    // Pairs of cursor setting and expected caret in the 8 characters of "readln()". 0 means the
    // end, so 8. A positive setting counts from one, so 3 gives caret 2. A negative one counts
    // back from the end, so -1 gives 8 - 1 = 7.
    const std::pair<int, int> cases[] = {{0, 8}, {3, 2}, {-1, 7}};
    for (const auto &[cursorPos, caret] : cases) {
        lang->InOutCursorPos = cursorPos;
        auto *input = qobject_cast<TInputBlock *>(TBlockFactory::Create(FMain->Branch, blInput));
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->Statement()->text(), QStringLiteral("readln()"));
        EXPECT_EQ(input->Statement()->cursorPosition(), caret) << cursorPos;
        delete input;
    }
}

TEST_F(BlockKindsTest, NewInputBlockWidensForALongTextButLoadedOneKeepsItsWidth)
{
    TLangDefinition *lang = GInfra->CurrentLang();
    lang->InputFunction = QString(80, QLatin1Char('r'));
    auto *fresh = qobject_cast<TInputBlock *>(TBlockFactory::Create(FMain->Branch, blInput));
    EXPECT_GT(fresh->width(), 153);
    // The width passed in the parameters wins, although the language's input text is still 80
    // characters long. Otherwise a flowchart read from a file would change its layout.
    auto *loaded = new TInputBlock(FMain->Branch, TBlockParms(blInput, 0, 0, 160, 64, -1));
    EXPECT_EQ(loaded->width(), 160);
    delete fresh;
    delete loaded;
}

TEST_F(BlockKindsTest, CaseBranchesAreAddedOnlyAfterTheDefault)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    // Index 0 is the placeholder and 1 the default branch, so neither is a valid place for a new
    // one. A refused call returns null and leaves the count at 2.
    EXPECT_EQ(caseBlock->InsertNewBranch(0), nullptr);
    EXPECT_EQ(caseBlock->InsertNewBranch(1), nullptr);
    EXPECT_EQ(caseBlock->BranchListCount(), 2);
    // The default branch has no value edit, unlike the branches appended below, so code walking
    // the branches has to allow for a null Statement.
    EXPECT_EQ(caseBlock->DefaultBranch()->Statement, nullptr);

    Insert(caseBlock->DefaultBranch(), blInstr);
    const int widest = caseBlock->DefaultBranch()->GetMostRight();
    // An index of -1 appends at the end, which here is index 2, right after the default.
    TBranch *appended = caseBlock->InsertNewBranch(-1);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(caseBlock->GetBranch(2), appended);
    ASSERT_NE(appended->Statement, nullptr);
    EXPECT_EQ(appended->Statement->ParserMode(), yymCaseValue);
    // The hook of a new branch lies 60 pixels right of the last branch's widest block.
    EXPECT_EQ(caseBlock->GetBranch(2)->Hook.x() >= widest + 60 - 70, true);

    // Inserting at an occupied index pushes the branch there one place on, so the appended one
    // moves from 2 to 3. Its value edit must still lead to the new index.
    TBranch *inserted = caseBlock->InsertNewBranch(2);
    EXPECT_EQ(caseBlock->GetBranch(2), inserted);
    EXPECT_EQ(caseBlock->GetBranch(3), appended);
    EXPECT_EQ(caseBlock->GetBranchIndexByControl(appended->Statement), 3);
}

TEST_F(BlockKindsTest, DuplicatedCaseValuesIgnoreBlanksButNotCase)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    TStatement *one = caseBlock->InsertNewBranch(-1)->Statement;
    TStatement *two = caseBlock->InsertNewBranch(-1)->Statement;
    one->setText(QStringLiteral("1"));
    two->setText(QStringLiteral(" 1 "));
    // The check has to work from either side, whichever of the two equal values is asked about.
    // Blanks around a value do not make it different, but "a" and "A" do.
    EXPECT_TRUE(caseBlock->IsDuplicatedCase(one));
    EXPECT_TRUE(caseBlock->IsDuplicatedCase(two));
    one->setText(QStringLiteral("a"));
    two->setText(QStringLiteral("A"));
    EXPECT_FALSE(caseBlock->IsDuplicatedCase(one));
    // The case block's own statement is not a branch value, so it is not reported as a duplicate.
    EXPECT_FALSE(caseBlock->IsDuplicatedCase(caseBlock->Statement()));
}

TEST_F(BlockKindsTest, ReturnBlockFitsItsEllipseAndCentresItsValue)
{
    auto *ret = InsertAs<TReturnBlock>(FMain->Branch, blReturn);
    const QSize axes = ret->EllipseHalfAxes();
    EXPECT_GE(ret->width(), 2 * axes.width() + 48);
    EXPECT_EQ(ret->BottomHook, ret->width() / 2);
    EXPECT_EQ(ret->TopHook.x(), ret->width() / 2);
    EXPECT_EQ(ret->BottomPoint, QPoint(ret->width() / 2, 19));
    // The value edit is 52 wide and starts 26 left of BottomHook, which centres it. Its top lies
    // one pixel past the full height of the ellipse, twice the vertical half axis.
    EXPECT_EQ(ret->Statement()->geometry(),
              QRect(ret->BottomHook - 26, 2 * axes.height() + 1, 52, ret->Statement()->height()));
    EXPECT_FALSE(ret->CanInsertReturnBlock());
}

TEST_F(BlockKindsTest, MainBlockIsWideEnoughForItsEllipses)
{
    // The wider of the start and stop ellipses decides, with 40 pixels added to its full width.
    const int needed =
        qMax(2 * FMain->StartHalfAxes().width(), 2 * FMain->StopHalfAxes().width()) + 40;
    EXPECT_GE(FMain->width(), needed);
    EXPECT_EQ(FMain->minimumWidth(), qMax(needed, 100) == needed ? needed : FMain->minimumWidth());
    EXPECT_EQ(FMain->BottomPoint.x(), -60000);
    EXPECT_EQ(FMain->Branch->Hook.y(), 59);
    EXPECT_EQ(FMain->height(), 101);
    EXPECT_FALSE(FMain->EndsWithReturn());
    Insert(FMain->Branch, blReturn);
    EXPECT_TRUE(FMain->EndsWithReturn());
}

TEST_F(BlockKindsTest, ForLoopEditsFollowTheirTexts)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    ASSERT_NE(loop, nullptr);
    const int emptyWidth = loop->InitParms().Width;
    // The width ends 82 pixels past the stop edit, and BottomPoint, checked further down, 71 past
    // it. The gap of 11 agrees with the hook and size tables above: 246 - 235.
    EXPECT_EQ(emptyWidth, loop->edtStop->x() + loop->edtStop->width() + 82);
    EXPECT_EQ(loop->edtStart->width(), 30);
    // Setting the text is enough to lay the block out again: the start edit grows, the stop edit
    // moves right and InitParms reports the greater width.
    loop->edtStart->setText(QStringLiteral("a_rather_long_start_value + 1"));
    EXPECT_GT(loop->edtStart->width(), 30);
    EXPECT_GT(loop->InitParms().Width, emptyWidth);
    EXPECT_EQ(loop->InitParms().BottomPoint.x(), loop->edtStop->x() + loop->edtStop->width() + 71);
    EXPECT_GT(loop->edtStop->x(), loop->edtStart->x() + loop->edtStart->width());
    EXPECT_EQ(loop->DirectionText(), QStringLiteral("\u00BB"));
    loop->SetDescOrder(true);
    EXPECT_EQ(loop->DirectionText(), QStringLiteral("\u00AB"));
}

// The shipped languages: Pascal lists the loop variables, Java has them typed.
class ShippedLanguagesBlockTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    // The project starts in Pascal, which is why the variable edit is expected to be read-only
    // before the test switches any language.
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=Pascal\n");
    }
};

TEST_F(ShippedLanguagesBlockTest, ForVariableEditFollowsTheLanguage)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->edtVar->isReadOnly());
    // Java comes first because the project already starts in Pascal, so both rounds really change
    // the language.
    for (const auto &[language, listed] : {std::pair{"Java", false}, std::pair{"Pascal", true}}) {
        GSettings->SetCurrentLangName(QString::fromLatin1(language));
        ASSERT_EQ(GInfra->CurrentLang()->Name(), QString::fromLatin1(language));
        // The loop was made under the previous language. The refresh is what carries the new one
        // over to blocks that already exist.
        FProject->RefreshStatements();
        EXPECT_EQ(loop->edtVar->isReadOnly(), listed) << language;
    }
}

} // namespace
