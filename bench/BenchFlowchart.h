#pragma once

#include "services/Types.h"

#include <vector>

class TBlock;
class TBranch;
class TMainBlock;

// Flowcharts the benchmarks share.

// Inserts a block the way the insert command does: create, insert after, resize, show.
TBlock *InsertBlock(TBranch *ABranch, TBlockType AType, TBlock *AAfter);
// A flowchart of mixed kinds nested up to six deep; answers every branch in it.
std::vector<TBranch *> BuildFlowchart(TMainBlock *AMain, int ABlockCount);
