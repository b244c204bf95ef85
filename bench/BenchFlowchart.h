#pragma once

#include "services/Types.h"

#include <functional>
#include <vector>

class QTemporaryDir;
class TBlock;
class TBranch;
class TMainBlock;

// Flowcharts the benchmarks share.

// Inserts a block the way the insert command does: create, insert after, resize, show.
TBlock *InsertBlock(TBranch *ABranch, TBlockType AType, TBlock *AAfter);
// A flowchart of mixed kinds nested up to six deep; answers every branch in it.
std::vector<TBranch *> BuildFlowchart(TMainBlock *AMain, int ABlockCount);

// Runs AWork ARuns times; the times in milliseconds, fastest first.
std::vector<double> SortedTimesMs(const std::function<void()> &AWork, int ARuns);

// Starts the process objects with a settings file in ADir and the shipped language definitions.
bool StartWithShippedDefinitions(const QTemporaryDir &ADir);
