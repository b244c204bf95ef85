/*
 * Turns a block kind, or a saved XML element, into a block object of the matching class. An
 * element takes one of two paths: with any position or size its stored geometry goes to the
 * constructor, without one the block starts with default geometry and is marked as having none
 * stored. Both paths end in ReadOrDiscard, which lets the block read its own content and deletes
 * it if that fails. Callers therefore get either a fully read block or a null pointer, and an
 * exception from the reading passes through to them. Main blocks are made only by the overload
 * that takes a page.
 */
#include "flowchart/BlockFactory.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "lang/XMLValues.h"

#include <QDomElement>

#include "flowchart/Case_Block.h"
#include "flowchart/Folder_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/FunctionCall_Block.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/If_Block.h"
#include "flowchart/InOut_Block.h"
#include "flowchart/Instr_Block.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/RepeatUntil_Block.h"
#include "flowchart/Return_Block.h"
#include "flowchart/Text_Block.h"
#include "flowchart/WhileDo_Block.h"

// A null branch gives a null block, so callers have to check the result for that as well as for
// the kind.
TBlock *TBlockFactory::Create(TBranch *ABranch, TBlockType AType)
{
    if (!ABranch)
        return nullptr;
    switch (AType) {
    case blInstr:
        return new TInstrBlock(ABranch);
    case blMultiInstr:
        return new TMultiInstrBlock(ABranch);
    case blInput:
        return new TInputBlock(ABranch);
    case blOutput:
        return new TOutputBlock(ABranch);
    case blFuncCall:
        return new TFunctionCallBlock(ABranch);
    case blWhile:
        return new TWhileDoBlock(ABranch);
    case blRepeat:
        return new TRepeatUntilBlock(ABranch);
    case blIf:
        return new TIfBlock(ABranch);
    case blIfElse:
        return new TIfElseBlock(ABranch);
    case blFor:
        return new TForDoBlock(ABranch);
    case blCase:
        return new TCaseBlock(ABranch);
    case blReturn:
        return new TReturnBlock(ABranch);
    case blText:
        return new TTextBlock(ABranch);
    case blFolder:
        return new TFolderBlock(ABranch);
    // The kinds that cannot lie in a branch are listed instead of covered by a default, so a
    // compiler can warn when a new kind is added to TBlockType and forgotten here.
    case blUnknown:
    case blMain:
    case blComment:
        break;
    }
    return nullptr;
}

// Kind, size and position are read as required values. The other measures are optional and become
// 0 when their attribute is absent, so a caller cannot tell an absent one from a stored 0.
TBlockParms TBlockFactory::ReadBlockParms(const TXMLNode &ANode)
{
    using namespace XMLValues;
    TBlockParms parms;
    parms.bt = BlockTypeFromString(ANode.attribute(QStringLiteral("type")));
    parms.w = RequiredInt(ANode, QStringLiteral("w"));
    parms.h = RequiredInt(ANode, QStringLiteral("h"));
    parms.x = RequiredInt(ANode, QStringLiteral("x"));
    parms.y = RequiredInt(ANode, QStringLiteral("y"));
    parms.br = QPoint(OptionalInt(ANode, QStringLiteral("brx"), 0),
                      OptionalInt(ANode, QStringLiteral("bry"), 0));
    parms.bh = OptionalInt(ANode, QStringLiteral("bh"), 0);
    parms.th = OptionalInt(ANode, QStringLiteral("th"), 0);
    parms.br2 = QPoint(OptionalInt(ANode, QStringLiteral("fbrx"), 0),
                       OptionalInt(ANode, QStringLiteral("fbry"), 0));
    parms.trh = OptionalInt(ANode, QStringLiteral("trh"), 0);
    parms.flh = OptionalInt(ANode, QStringLiteral("flh"), 0);
    parms.bid = OptionalId(ANode, QStringLiteral("hash"));
    return parms;
}

bool TBlockFactory::HasGeometry(const TXMLNode &ANode)
{
    // One of the four is enough to answer yes. An element with only x thus goes to ReadBlockParms,
    // which asks for y, w and h as required values too.
    for (const char *name : {"x", "y", "w", "h"}) {
        if (ANode.hasAttribute(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

TBlock *TBlockFactory::Create(const TXMLNode &ANode, TBranch *ABranch)
{
    if (!ABranch)
        return nullptr;
    if (!HasGeometry(ANode)) {
        TBlock *block =
            Create(ABranch, BlockTypeFromString(ANode.attribute(QStringLiteral("type"))));
        if (!block)
            return nullptr;
        // A negative id means that the element asks for none, and the block keeps the one it has.
        if (const int id = XMLValues::OptionalId(ANode, QStringLiteral("hash")); id >= 0)
            block->RequestId(id);
        // Has to come before the element is read, so that the block already knows during
        // GetFromXML that its present geometry is only a default.
        block->SetStoredGeometry(false);
        return ReadOrDiscard(block, ANode);
    }
    const TBlockParms parms = ReadBlockParms(ANode);
    TBlock *block = nullptr;
    switch (parms.bt) {
    case blInstr:
        block = new TInstrBlock(ABranch, parms);
        break;
    case blMultiInstr:
        block = new TMultiInstrBlock(ABranch, parms);
        break;
    case blInput:
        block = new TInputBlock(ABranch, parms);
        break;
    case blOutput:
        block = new TOutputBlock(ABranch, parms);
        break;
    case blFuncCall:
        block = new TFunctionCallBlock(ABranch, parms);
        break;
    case blWhile:
        block = new TWhileDoBlock(ABranch, parms);
        break;
    case blRepeat:
        block = new TRepeatUntilBlock(ABranch, parms);
        break;
    case blIf:
        block = new TIfBlock(ABranch, parms);
        break;
    case blIfElse:
        block = new TIfElseBlock(ABranch, parms);
        break;
    case blFor:
        block = new TForDoBlock(ABranch, parms);
        break;
    case blCase:
        block = new TCaseBlock(ABranch, parms);
        break;
    case blReturn:
        block = new TReturnBlock(ABranch, parms);
        break;
    case blText:
        block = new TTextBlock(ABranch, parms);
        break;
    case blFolder:
        block = new TFolderBlock(ABranch, parms);
        break;
    case blUnknown:
    case blMain:
    case blComment:
        // Leaves before any block is made, so there is nothing to free. In the other cases block
        // is set, which ReadOrDiscard relies on.
        return nullptr;
    }
    return ReadOrDiscard(block, ANode);
}

// ABlock must not be null and belongs to this method until it is returned: both ways of failing,
// an error code and an exception, delete it first.
TBlock *TBlockFactory::ReadOrDiscard(TBlock *ABlock, const TXMLNode &ANode)
{
    // A block whose element (or a block nested in it) cannot be read fails the whole import,
    // as an unknown kind does: a half-read if-else would silently lose its branches.
    TError error = errNone;
    try {
        error = ABlock->GetFromXML(ANode);
    } catch (...) {
        delete ABlock;
        // The exception goes on to the caller with its own type and message; only the block is
        // cleaned up here.
        throw;
    }
    if (error != errNone) {
        delete ABlock;
        return nullptr;
    }
    return ABlock;
}

// Accepts main blocks only. A nested or unknown kind gives null on both paths before a block is
// made.
TBlock *TBlockFactory::Create(const TXMLNode &ANode, TBlockTabSheet *APage)
{
    if (!APage)
        return nullptr;
    // Files keep positions relative to the scrolled view.
    const QPoint scroll = APage->Box->ScrollPos();
    if (!HasGeometry(ANode)) {
        if (BlockTypeFromString(ANode.attribute(QStringLiteral("type"))) != blMain)
            return nullptr;
        // The default place is 10 pixels in from the visible corner, so the block appears in view
        // even when the page is scrolled.
        auto *main = new TMainBlock(APage, scroll + QPoint(10, 10));
        if (const int id = XMLValues::OptionalId(ANode, QStringLiteral("hash")); id >= 0)
            main->RequestId(id);
        main->SetStoredGeometry(false);
        return ReadOrDiscard(main, ANode);
    }
    TBlockParms parms = ReadBlockParms(ANode);
    if (parms.bt != blMain)
        return nullptr;
    // Adds the scroll position that the stored position leaves out: a stored x of 30 on a page
    // scrolled by 200 becomes 230 on the canvas. The page's scroll position therefore has to be
    // set before its main blocks are read.
    parms.x += scroll.x();
    parms.y += scroll.y();
    return ReadOrDiscard(new TMainBlock(APage, parms), ANode);
}
