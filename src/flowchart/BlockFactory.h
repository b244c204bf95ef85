#pragma once

#include "lang/XMLFileReader.h"
#include "services/Types.h"

class TBlock;
class TBlockTabSheet;
class TBranch;

// Creates blocks by kind.
class TBlockFactory final
{
public:
    // A new block of AType with its default geometry in ABranch (not inserted yet); none for
    // blUnknown, blMain and blComment.
    static TBlock *Create(TBranch *ABranch, TBlockType AType);
    // A block read from its element into ABranch; none for kinds that are no branch blocks.
    static TBlock *Create(const TXMLNode &ANode, TBranch *ABranch);
    // A main block read from its element onto APage; none for any other kind.
    static TBlock *Create(const TXMLNode &ANode, TBlockTabSheet *APage);
    // The creation geometry stored in a block element.
    static TBlockParms ReadBlockParms(const TXMLNode &ANode);
    // Whether the element gives a position or a size; one written by a script may give none,
    // and its block then takes its kind's default geometry until laid out.
    static bool HasGeometry(const TXMLNode &ANode);

private:
    // Reads ABlock's element; frees the block and answers none when that fails.
    static TBlock *ReadOrDiscard(TBlock *ABlock, const TXMLNode &ANode);
};
