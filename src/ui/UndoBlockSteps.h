#pragma once

#include <QByteArray>

class TBlockTabSheet;
class TBranch;

// The stretch of a branch a command rewrites: Count blocks from Position (none for an insertion
// there). Blocks the command inserts or takes out there change its length.
struct TUndoBlockRange
{
    TBranch *Branch = nullptr;
    int Position = 0;
    int Count = 0;
};

// The blocks of one stretch of a branch, written as the project file writes them and put back
// from that text: what an undo step keeps of an edit that touched those blocks alone.
namespace UndoBlockSteps {

// Where a stretch lies: the group block holding the branch (by id), the branch's number in it
// and the first block's position.
struct TPlace
{
    int GroupId = -1;
    int BranchIndex = 0;
    int Position = 0;
};

// Whether comments lie on APage (or there is no page).
bool HoldsComments(const TBlockTabSheet *APage);
// The place of APosition in ABranch; false when the branch cannot hold a block step: its page
// holds comments (a comment belongs to the block it lies on when the page is written, and an
// edit of the blocks moves that) or the branch is no block's.
bool Locate(const TBranch *ABranch, int APosition, TPlace &APlace);
// The branch at APlace, none when it is gone.
TBranch *BranchAt(const TPlace &APlace);
// ACount blocks of ABranch from APosition as text.
QByteArray Write(const TBranch *ABranch, int APosition, int ACount);
// The ARemoveCount blocks at APlace replaced by the blocks of AText (written by Write), the
// flowchart laid out again; false when the place is gone or the text cannot be read.
bool Replace(const TPlace &APlace, int ARemoveCount, const QByteArray &AText);

} // namespace UndoBlockSteps
