/*
 * Checks that flowcharts survive being written to XML and read back, and that a failed read leaves
 * nothing behind. Round trips go through SaveMain, which exports FMain into FDocument, and
 * ReopenMain, which closes the project and reads the element into a new one; some tests alter the
 * tree in between. Blocks of the old project are gone after that, so expected ids, sizes and texts
 * are copied out beforehand. Other tests export single blocks and import them at a red arrow, or
 * call TXMLProcessor directly where an error is expected. The last tests cover comments: their
 * saved position, pinning and the header mark.
 */
#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Comment.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "flowchart/XMLProcessor.h"
#include "lang/XMLValues.h"

#include <QDomDocument>
#include <QLineEdit>

#include <memory>

namespace {

class BlockXmlTest : public FlowchartFixture
{
protected:
    // The main flowchart saved into a fresh document; answers its block element.
    QDomElement SaveMain()
    {
        FDocument = QDomDocument();
        QDomElement root = FDocument.createElement(QStringLiteral("project"));
        FDocument.appendChild(root);
        FMain->ExportToXML(root);
        return root.firstChildElement(QStringLiteral("block"));
    }
    // The saved flowchart read into a new project on the main page.
    TMainBlock *ReopenMain(const QDomElement &ANode)
    {
        // The undo object is freed while its project is still open. Tests that close the project
        // by themselves keep the same order.
        TBlock::FreeUndoObject();
        TProject::Close();
        FProject = TProject::GetInstance();
        // Starts as an error, so the check below passes only if the reader really sets errNone.
        TError error = errGeneral;
        auto *main = qobject_cast<TMainBlock *>(
            TXMLProcessor::ImportFlowchartFromXML(ANode, FProject->MainPage(), nullptr, 0, error));
        EXPECT_EQ(error, errNone);
        // The read gives a bare main block, so the function around it is made here. After a failed
        // read there is nothing to wrap.
        if (main)
            new TUserFunction(nullptr, main);
        // Also set to null when the read fails, so that the fixture does not go on holding a block
        // of the closed project.
        FMain = main;
        return main;
    }

    // A block element of a kind no reader knows, with its geometry.
    static void AppendUnknownBlock(QDomElement &ARoot)
    {
        QDomElement bad = ARoot.ownerDocument().createElement(QStringLiteral("block"));
        bad.setAttribute(QStringLiteral("type"), QStringLiteral("blNothing"));
        // With the geometry in place the refusal comes from the unknown kind. Tests using this
        // element expect errValidate, not the TXMLValueError that a missing required attribute can
        // raise.
        for (const char *name : {"x", "y", "w", "h"})
            bad.setAttribute(QString::fromLatin1(name), 100);
        ARoot.appendChild(bad);
    }

    // Kept as a member so that the element SaveMain returns still belongs to a living document
    // while a test edits or reads it. The next SaveMain replaces it.
    QDomDocument FDocument;
};

TEST_F(BlockXmlTest, FlowchartReadsBackWithTextsIdsAndShape)
{
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse);
    ifElse->Statement()->setText(QStringLiteral("a > b"));
    Insert(ifElse->TrueBranch(), blInstr)->Statement()->setText(QStringLiteral("x := 1"));
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase, ifElse);
    caseBlock->Statement()->setText(QStringLiteral("n"));
    QList<int> valueIds;
    for (const char *value : {"1", "2", "3"}) {
        TBranch *branch = caseBlock->InsertNewBranch(-1);
        branch->Statement->setText(QString::fromLatin1(value));
        valueIds << branch->Statement->GetId();
    }
    auto *multi = InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr, caseBlock);
    multi->Memo()->SetText(QStringLiteral("a := 1\nb := 2"));
    // Taken before the reopening, since the blocks themselves do not outlive their project.
    const int ifElseId = ifElse->GetId();
    const QSize mainSize = FMain->size();
    const int caseWidth = caseBlock->width();

    const QDomElement saved = SaveMain();
    EXPECT_EQ(saved.attribute(QStringLiteral("type")), QStringLiteral("blMain"));
    TMainBlock *main = ReopenMain(saved);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->Branch->Count(), 3);
    auto *readIfElse = qobject_cast<TIfElseBlock *>(main->Branch->Blocks()[0]);
    auto *readCase = qobject_cast<TCaseBlock *>(main->Branch->Blocks()[1]);
    auto *readMulti = qobject_cast<TMultiInstrBlock *>(main->Branch->Blocks()[2]);
    ASSERT_TRUE(readIfElse && readCase && readMulti);
    EXPECT_EQ(readIfElse->GetId(), ifElseId);
    EXPECT_EQ(readIfElse->Statement()->text(), QStringLiteral("a > b"));
    EXPECT_EQ(readIfElse->TrueBranch()->First()->Statement()->text(), QStringLiteral("x := 1"));
    // Placeholder, default and the three values make five.
    ASSERT_EQ(readCase->BranchListCount(), 5);
    // Values start at index 2, after placeholder and default. For k = 2 the text is "1" and the id
    // valueIds[0]; for k = 4 they are "3" and valueIds[2].
    for (int k = 2; k <= 4; ++k) {
        EXPECT_EQ(readCase->GetBranch(k)->Statement->text(), QString::number(k - 1));
        EXPECT_EQ(readCase->GetBranch(k)->Statement->GetId(), valueIds[k - 2]);
    }
    EXPECT_EQ(readCase->width(), caseWidth);
    EXPECT_EQ(readMulti->Memo()->Text(), QStringLiteral("a := 1\nb := 2"));
    EXPECT_EQ(main->size(), mainSize);
}

// The value edits of a case block lie each above its own branch, as laid out when inserted.
TEST_F(BlockXmlTest, CaseValueEditsArePlacedAfterReadingAndCloning)
{
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    for (const char *value : {"1", "2", "3"})
        caseBlock->InsertNewBranch(-1)->Statement->setText(QString::fromLatin1(value));
    QList<QRect> placed;
    for (int k = 2; k < caseBlock->BranchListCount(); ++k)
        placed << caseBlock->GetBranch(k)->Statement->geometry();
    // Makes sure the edits really lie apart. If they were all stacked in one place, the
    // comparisons below would prove nothing.
    ASSERT_NE(placed[0], placed[1]);
    // An ASSERT in here leaves the lambda, not the test, so the caller carries on after a failed
    // count. The 2 added to the size stands for placeholder and default, which have no entry in
    // placed.
    const auto expectPlaced = [&placed](const TCaseBlock *ABlock, const char *AHow) {
        ASSERT_EQ(ABlock->BranchListCount(), placed.size() + 2) << AHow;
        for (int k = 2; k < ABlock->BranchListCount(); ++k)
            EXPECT_EQ(ABlock->GetBranch(k)->Statement->geometry(), placed[k - 2])
                << AHow << ", value " << k - 1;
    };

    std::unique_ptr<TCaseBlock> copy(qobject_cast<TCaseBlock *>(caseBlock->Clone(FMain->Branch)));
    ASSERT_NE(copy, nullptr);
    expectPlaced(copy.get(), "cloned");
    // The clone belongs to the unique_ptr and is deleted here, before ReopenMain closes the
    // project it was made in.
    copy.reset();

    TMainBlock *main = ReopenMain(SaveMain());
    ASSERT_NE(main, nullptr);
    expectPlaced(qobject_cast<TCaseBlock *>(main->Branch->First()), "read");
}

TEST_F(BlockXmlTest, LineBreaksAreStoredAsHashBang)
{
    auto *multi = InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr);
    multi->Memo()->SetText(QStringLiteral("one\ntwo"));
    const QDomElement saved = SaveMain();
    const QDomElement text = saved.firstChildElement(QStringLiteral("branch"))
                                 .firstChildElement(QStringLiteral("block"))
                                 .firstChildElement(QStringLiteral("text"));
    // The line break is written as the two characters "#!", so "one\ntwo" becomes "one#!two".
    // DecodeLineBreaks turns it back.
    EXPECT_EQ(text.text(), QStringLiteral("one#!two"));
    EXPECT_TRUE(text.firstChild().isCDATASection());
    EXPECT_EQ(XMLValues::DecodeLineBreaks(QStringLiteral("a#!b")), QStringLiteral("a\nb"));
}

TEST_F(BlockXmlTest, ForBoundsKeepBlanksThroughHashes)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("n - 1"));
    // Blanks in the bounds are stored as hashes, so "n - 1" is saved as "n#-#1". A hash typed by
    // the user cannot be told from a stored blank, and "a#b" therefore reads back as "a b".
    loop->edtStop->setText(QStringLiteral("a#b"));
    loop->SetDescOrder(true);
    const QDomElement saved = SaveMain();
    const QDomElement forNode = saved.firstChildElement(QStringLiteral("branch"))
                                    .firstChildElement(QStringLiteral("block"));
    EXPECT_EQ(forNode.firstChildElement(QStringLiteral("init_val")).text(),
              QStringLiteral("n#-#1"));
    EXPECT_EQ(forNode.attribute(QStringLiteral("order")), QStringLiteral("ordDesc"));
    TMainBlock *main = ReopenMain(saved);
    auto *readLoop = qobject_cast<TForDoBlock *>(main->Branch->First());
    ASSERT_NE(readLoop, nullptr);
    EXPECT_EQ(readLoop->edtVar->text(), QStringLiteral("i"));
    EXPECT_EQ(readLoop->edtStart->text(), QStringLiteral("n - 1"));
    EXPECT_EQ(readLoop->edtStop->text(), QStringLiteral("a b"));
    EXPECT_TRUE(readLoop->DescOrder());
}

TEST_F(BlockXmlTest, FoldedBlockSavesBothSizesAndReadsBackFolded)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    // A size unlike the default, so that the saved w and h can only come from the expanded block
    // and not from fresh parameters.
    loop->SetBounds(loop->x(), loop->y(), 400, 500);
    loop->GetMemoEx()->SetText(QStringLiteral("note"));
    // The call toggles: here it folds the block, and the same call at the end of the test unfolds
    // it.
    loop->ExpandFold(true);
    const QDomElement saved = SaveMain();
    const QDomElement node = saved.firstChildElement(QStringLiteral("branch"))
                                 .firstChildElement(QStringLiteral("block"));
    // w and h hold the expanded size even while the block is folded; the folded size goes into fw
    // and fh. Both are needed, since a block read back folded must still open to 400 by 500.
    EXPECT_EQ(node.attribute(QStringLiteral("w")), QStringLiteral("400"));
    EXPECT_EQ(node.attribute(QStringLiteral("h")), QStringLiteral("500"));
    EXPECT_EQ(node.attribute(QStringLiteral("fw")), QStringLiteral("140"));
    EXPECT_EQ(node.attribute(QStringLiteral("fh")), QStringLiteral("91"));
    EXPECT_EQ(node.attribute(QStringLiteral("folded")), QStringLiteral("1"));
    TMainBlock *main = ReopenMain(saved);
    auto *readLoop = qobject_cast<TWhileDoBlock *>(main->Branch->First());
    ASSERT_NE(readLoop, nullptr);
    EXPECT_FALSE(readLoop->Expanded());
    EXPECT_EQ(readLoop->size(), QSize(140, 91));
    EXPECT_EQ(readLoop->GetMemoEx()->Text(), QStringLiteral("note"));
    readLoop->ExpandFold(true);
    EXPECT_EQ(readLoop->size(), QSize(400, 500));
}

TEST_F(BlockXmlTest, FontSizesOutsideEightToTwelveAreIgnored)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    // The size a block has without a fontsize attribute, which is what a refused value has to fall
    // back to. It is read now because the block goes away with the first reopening.
    const int pageSize = block->font().pointSize();
    QDomElement saved = SaveMain();
    QDomElement node = saved.firstChildElement(QStringLiteral("branch"))
                           .firstChildElement(QStringLiteral("block"));
    // 7 and 13 lie just outside the accepted range and 11 inside it. The node shares its data with
    // the saved tree, so each new value is seen by the next read without saving again.
    for (const int size : {7, 13, 11}) {
        node.setAttribute(QStringLiteral("fontsize"), size);
        TMainBlock *main = ReopenMain(saved);
        EXPECT_EQ(main->Branch->First()->font().pointSize(), size == 11 ? 11 : pageSize) << size;
    }
}

TEST_F(BlockXmlTest, MissingRequiredAttributeFailsTheRead)
{
    Insert(FMain->Branch, blInstr);
    QDomElement saved = SaveMain();
    saved.firstChildElement(QStringLiteral("branch"))
        .firstChildElement(QStringLiteral("block"))
        .removeAttribute(QStringLiteral("frame"));
    // ReopenMain is of no use here: it expects errNone, while this read has to throw.
    TBlock::FreeUndoObject();
    TProject::Close();
    FProject = TProject::GetInstance();
    TError error = errNone;
    EXPECT_THROW(
        TXMLProcessor::ImportFlowchartFromXML(saved, FProject->MainPage(), nullptr, 0, error),
        TXMLValueError);
    // The old main block went with its project and the read gave no new one.
    FMain = nullptr;
}

TEST_F(BlockXmlTest, ExportTakesTheRunOfFramedBlocks)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    TBlock *second = Insert(FMain->Branch, blInstr, first);
    TBlock *third = Insert(FMain->Branch, blInstr, second);
    Insert(FMain->Branch, blInstr, third);
    second->SetFrame(true);
    third->SetFrame(true);
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("project"));
    document.appendChild(root);
    first->ExportToXML(root);
    // Three of the four blocks are written: the one asked to export and the two framed ones after
    // it. The fourth has no frame and ends the run.
    EXPECT_EQ(root.elementsByTagName(QStringLiteral("block")).size(), 3);
}

TEST_F(BlockXmlTest, ImportRefusesMainBlocksAndEmptyFiles)
{
    TBlock *target = Insert(FMain->Branch, blInstr);
    // Gives the import a valid place, so that the refusals below are due to the document. Without
    // a red arrow the import would fail with errValidate anyway.
    target->SetRedArrow(0);
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("project"));
    document.appendChild(root);
    EXPECT_EQ(target->ImportFromXML(root, impAll), errValidate);
    EXPECT_EQ(ImportErrorText, QStringLiteral("Cannot find or incorrect type of imported block."));
    QDomElement mainNode = document.createElement(QStringLiteral("block"));
    mainNode.setAttribute(QStringLiteral("type"), QStringLiteral("blMain"));
    root.appendChild(mainNode);
    // Cleared so that the last check sees the message of the second refusal and not what the first
    // one left.
    ImportErrorText.clear();
    EXPECT_EQ(target->ImportFromXML(root, impAll), errValidate);
    EXPECT_FALSE(ImportErrorText.isEmpty());
}

TEST_F(BlockXmlTest, ImportPlacesBlocksAtTheRedArrow)
{
    TBlock *source = Insert(FMain->Branch, blInstr);
    source->Statement()->setText(QStringLiteral("copied"));
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("project"));
    document.appendChild(root);
    source->ExportToXML(root);
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile, source);
    // The arrow number picks the place: 1 leads into the loop's first branch, while 0, used
    // further down, means directly after the block itself.
    loop->SetRedArrow(1);
    EXPECT_EQ(loop->ImportFromXML(root, impAll), errNone);
    ASSERT_EQ(loop->Branch->Count(), 1);
    EXPECT_EQ(loop->Branch->First()->Statement()->text(), QStringLiteral("copied"));
    // The source is still in the flowchart, so the copy must get an id of its own.
    EXPECT_NE(loop->Branch->First()->GetId(), source->GetId());
    source->SetRedArrow(0);
    EXPECT_EQ(source->ImportFromXML(root, impAll), errNone);
    // The main branch now holds the source, the copy right behind it and the loop.
    EXPECT_EQ(FMain->Branch->Count(), 3);
    EXPECT_EQ(FMain->Branch->Blocks()[1]->Statement()->text(), QStringLiteral("copied"));
    // -1 means no red arrow, so there is no place to import to.
    source->SetRedArrow(-1);
    EXPECT_EQ(source->ImportFromXML(root, impAll), errValidate);
}

TEST_F(BlockXmlTest, UnknownBlockKindRollsBackTheRun)
{
    TBlock *source = Insert(FMain->Branch, blInstr);
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("project"));
    document.appendChild(root);
    source->ExportToXML(root);
    // The run is one readable block followed by the unknown one, so the read fails after it has
    // already had a good block in hand.
    AppendUnknownBlock(root);
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile, source);
    TError error = errNone;
    EXPECT_EQ(
        TXMLProcessor::ImportFlowchartFromXML(root.firstChildElement(), loop, nullptr, 1, error),
        nullptr);
    EXPECT_EQ(error, errValidate);
    // The readable first block must not stay behind: a run is taken in whole or not at all.
    EXPECT_TRUE(loop->Branch->IsEmpty());
}

TEST_F(BlockXmlTest, AnUnreadableBlockInsideABranchFailsTheWholeRead)
{
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse);
    Insert(ifElse->TrueBranch(), blInstr)->Statement()->setText(QStringLiteral("x := 1"));
    Insert(ifElse->FalseBranch(), blInstr)->Statement()->setText(QStringLiteral("x := 2"));
    QDomElement saved = SaveMain();
    // The first branch of the document is the flowchart's, the second the if-else's true one.
    QDomElement nested = saved.elementsByTagName(QStringLiteral("branch"))
                             .at(1)
                             .firstChildElement(QStringLiteral("block"));
    // Guards the index used above. Should the order of the branch elements in the document change,
    // the test stops here and does not spoil some other block.
    ASSERT_EQ(nested.attribute(QStringLiteral("type")), QStringLiteral("blInstr"));
    // Changed in place, so both the if-else node and the whole saved flowchart read below contain
    // the unreadable block.
    nested.setAttribute(QStringLiteral("type"), QStringLiteral("blNothing"));

    // Into a branch: the if-else is not inserted without its branches.
    const QDomElement ifElseNode = saved.firstChildElement(QStringLiteral("branch"))
                                       .firstChildElement(QStringLiteral("block"));
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile, ifElse);
    TError error = errNone;
    EXPECT_EQ(TXMLProcessor::ImportFlowchartFromXML(ifElseNode, loop, nullptr, 1, error), nullptr);
    EXPECT_EQ(error, errValidate);
    EXPECT_TRUE(loop->Branch->IsEmpty());

    // A whole flowchart: not read as an empty program.
    TBlock::FreeUndoObject();
    TProject::Close();
    FProject = TProject::GetInstance();
    // The main block of the closed project is gone, and the read below is expected to give none in
    // its place.
    FMain = nullptr;
    EXPECT_EQ(TXMLProcessor::ImportFlowchartFromXML(saved, FProject->MainPage(), nullptr, 0, error),
              nullptr);
    EXPECT_EQ(error, errValidate);
}

TEST_F(BlockXmlTest, AFailedImportKeepsTheUndoPosition)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    TBlock *second = Insert(FMain->Branch, blInstr, first);
    Insert(FMain->Branch, blInstr, second);
    ASSERT_TRUE(second->Remove());
    // The branch remembers where the removed block stood. The block itself lives on for the undo,
    // which is why second may still be used below.
    ASSERT_EQ(FMain->Branch->RemovedBlockIdx(), 1);

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("project"));
    document.appendChild(root);
    // Exported twice so that two readable blocks come before the unknown one. The read is then
    // well under way in the very branch that remembers the removed block.
    first->ExportToXML(root);
    first->ExportToXML(root);
    AppendUnknownBlock(root);
    TError error = errNone;
    EXPECT_EQ(
        TXMLProcessor::ImportFlowchartFromXML(root.firstChildElement(), FMain, nullptr, 1, error),
        nullptr);
    EXPECT_EQ(error, errValidate);
    EXPECT_EQ(FMain->Branch->RemovedBlockIdx(), 1);
    // If the failed import had shifted the remembered index, the block would come back at some
    // place other than 1, between its old neighbours.
    EXPECT_TRUE(second->UndoRemove());
    EXPECT_EQ(FMain->Branch->IndexOf(second), 1);
}

TEST_F(BlockXmlTest, CommentsOverAFlowchartAreSavedRelativeToIt)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    const QPoint blockPos = block->PagePos();
    // The offset of 50 and 20 from the flowchart's corner is what must appear in the saved x and
    // y, wherever the flowchart lies on the page.
    auto *comment = new TComment(FPage, FMain->x() + 50, FMain->y() + 20, 60, 30);
    comment->SetText(QStringLiteral("note"));
    ASSERT_EQ(FMain->GetComments().size(), 1);
    const QDomElement saved = SaveMain();
    // The flowchart takes the comments over its area; its blocks take none of them again.
    const QDomElement commentNode = saved.firstChildElement(QStringLiteral("comment"));
    ASSERT_FALSE(commentNode.isNull());
    EXPECT_EQ(commentNode.attribute(QStringLiteral("x")), QStringLiteral("50"));
    EXPECT_EQ(commentNode.attribute(QStringLiteral("y")), QStringLiteral("20"));
    EXPECT_EQ(saved.elementsByTagName(QStringLiteral("comment")).size(), 1);
    EXPECT_EQ(commentNode.text(), QStringLiteral("note"));
    // Saving pins only for the time the element is written.
    EXPECT_EQ(comment->PinControl(), nullptr);
    EXPECT_FALSE(comment->isHidden());
    EXPECT_EQ(comment->pos(), FMain->pos() + QPoint(50, 20));
    (void)blockPos;

    // Read back, the comment lies at the same place over the flowchart.
    TBlock::FreeUndoObject();
    // Deleted by hand before the project closes, so that the one comment found afterwards is the
    // one that was read.
    delete comment;
    TMainBlock *main = ReopenMain(saved);
    ASSERT_NE(main, nullptr);
    const QList<TComment *> comments = FProject->GetComponents<TComment>();
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(comments[0]->Text(), QStringLiteral("note"));
    EXPECT_EQ(comments[0]->pos(), main->pos() + QPoint(50, 20));
    EXPECT_EQ(comments[0]->PinControl(), nullptr);
}

TEST_F(BlockXmlTest, CommentsHideAndMoveWithTheirBlock)
{
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    // The loop lies inside the main block, so its own x and y are not page coordinates. The
    // comment is placed on the page and needs PagePos.
    const QPoint loopPos = loop->PagePos();
    auto *comment = new TComment(FPage, loopPos.x() + 10, loopPos.y() + 10, 60, 30);
    loop->ExpandFold(true);
    // Pinning follows the folding and hides the comment, with the loop as its pin control.
    // Unpinning follows the unfolding and puts the comment back at its old offset from the loop.
    loop->PinComments();
    EXPECT_TRUE(comment->isHidden());
    EXPECT_EQ(comment->PinControl(), loop);
    loop->ExpandFold(true);
    loop->UnPinComments();
    EXPECT_FALSE(comment->isHidden());
    EXPECT_EQ(comment->pos(), loop->PagePos() + QPoint(10, 10));

    // Moving the flowchart moves the comments in front of it.
    const QPoint before = comment->pos();
    // MoveTo takes along the comments in front of the flowchart, so the comment is brought to the
    // top of the stack first.
    comment->raise();
    FMain->MoveTo(FMain->x() + 10, FMain->y() + 20);
    EXPECT_EQ(comment->pos(), before + QPoint(10, 20));
}

TEST_F(BlockXmlTest, ACommentHasTheDefaultGeometryAndOneHeader)
{
    TComment *first = TComment::CreateDefault(FPage);
    EXPECT_EQ(first->geometry(), QRect(20, 20, 150, 50));
    TComment *second = TComment::CreateDefault(FPage);
    first->SetIsHeader(true);
    second->SetIsHeader(true);
    // A project has one header at most: marking the second comment takes the mark from the first.
    EXPECT_FALSE(first->IsHeader());
    EXPECT_TRUE(second->IsHeader());
    delete second;
    // Deleting the header comment has to clear the project's pointer to it, or the project would
    // be left with a dangling one.
    EXPECT_EQ(FProject->HeaderComment, nullptr);
}

} // namespace
