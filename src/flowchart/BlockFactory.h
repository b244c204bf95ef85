#pragma once

#include "services/Types.h"

class TBlock;
class TBranch;

// Creates blocks by kind.
class TBlockFactory final
{
public:
    // A new block of AType with its default geometry in ABranch (not inserted yet); none for
    // blUnknown, blMain and blComment.
    static TBlock *Create(TBranch *ABranch, TBlockType AType);
};
