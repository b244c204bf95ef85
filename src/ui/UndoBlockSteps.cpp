#include "ui/UndoBlockSteps.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/XMLProcessor.h"
#include "lang/XMLFileReader.h"
#include "project/Project.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace UndoBlockSteps {

bool HoldsComments(const TBlockTabSheet *APage)
{
    return !APage ||
           !APage->Box->Canvas()->findChildren<TComment *>(Qt::FindDirectChildrenOnly).isEmpty();
}

namespace {

// Whether AFlowchart lies in front of the other flowcharts of its page. An edit brings its
// flowchart to the front: one behind changes the stacking order, which the page's file keeps.
bool IsInFront(const TBlock *AFlowchart)
{
    const TBlockTabSheet *page = AFlowchart->Page();
    if (!page)
        return false;
    const QObjectList &stack = page->Box->Canvas()->children();
    for (auto at = stack.crbegin(); at != stack.crend(); ++at) {
        if (qobject_cast<const TMainBlock *>(*at))
            return *at == AFlowchart;
    }
    return false;
}

} // namespace

bool Locate(const TBranch *ABranch, int APosition, TPlace &APlace)
{
    const TGroupBlock *group = ABranch ? ABranch->ParentBlock() : nullptr;
    if (!group || APosition < 0 || APosition > ABranch->Count() || HoldsComments(group->Page()))
        return false;
    const TBlock *flowchart = group->TopParentBlock() ? group->TopParentBlock() : group;
    if (!IsInFront(flowchart))
        return false;
    const int index = group->Branches().indexOf(const_cast<TBranch *>(ABranch));
    if (index < 0)
        return false;
    APlace.GroupId = group->GetId();
    APlace.BranchIndex = index + 1;
    APlace.Position = APosition;
    return true;
}

TBranch *BranchAt(const TPlace &APlace)
{
    const TProject *project = TProject::Instance();
    auto *group =
        project ? qobject_cast<TGroupBlock *>(project->FindObject(APlace.GroupId)) : nullptr;
    return group ? group->GetBranch(APlace.BranchIndex) : nullptr;
}

QByteArray Write(const TBranch *ABranch, int APosition, int ACount)
{
    TProject *project = TProject::Instance();
    if (!project || ACount <= 0)
        return QByteArray();
    // Writing numbers the stacking order again, which is no change of the user's.
    const bool changingOn = project->ChangingOn;
    project->ChangingOn = false;
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("project"));
    document.appendChild(root);
    for (int i = APosition; i < APosition + ACount && i < ABranch->Count(); ++i) {
        QDomElement element = document.createElement(QStringLiteral("block"));
        root.appendChild(element);
        ABranch->Blocks()[i]->SaveInXML(element);
    }
    project->ChangingOn = changingOn;
    return document.toByteArray(-1);
}

bool Replace(const TPlace &APlace, int ARemoveCount, const QByteArray &AText)
{
    TBranch *branch = BranchAt(APlace);
    if (!branch || APlace.Position + ARemoveCount > branch->Count())
        return false;
    QDomDocument document;
    TXMLParseError error;
    if (!AText.isEmpty() && !ReadXMLDocument(AText, false, document, error))
        return false;
    // A removed block waiting for Undo Remove that comes back from the text goes: it holds the
    // ids the blocks made now take.
    if (const auto *waiting = qobject_cast<const TBlock *>(TBlock::UndoObject());
        waiting && AText.contains(" hash=\"" + QByteArray::number(waiting->GetId()) + '"'))
        TBlock::FreeUndoObject();
    TGroupBlock *group = branch->ParentBlock();
    TBlock *top = group->TopParentBlock() ? group->TopParentBlock() : group;
    top->LockDrawing();
    for (int i = 0; i < ARemoveCount; ++i) {
        TBlock *block = branch->Blocks()[APlace.Position];
        branch->Detach(block);
        delete block;
    }
    bool read = true;
    const int kept = branch->Count();
    if (!AText.isEmpty()) {
        TBlock *previous = APlace.Position > 0 ? branch->Blocks()[APlace.Position - 1] : nullptr;
        TError importError = errNone;
        const QDomElement first =
            document.documentElement().firstChildElement(QStringLiteral("block"));
        read = TXMLProcessor::ImportFlowchartFromXML(first, group, previous, APlace.BranchIndex,
                                                     importError) != nullptr;
        // Made after their flowchart was shown, the blocks are shown as the branch is; the
        // blocks inside them follow, but for those a folded block hides.
        if (group->Expanded()) {
            for (int i = APlace.Position; i < APlace.Position + branch->Count() - kept; ++i)
                branch->Blocks()[i]->show();
        }
    }
    group->ResizeHorz(true);
    group->ResizeVert(true);
    top->UnlockDrawing();
    // The page's extent is measured in the view its scroll bars leave, once they follow it
    // (the scroll box shows or hides them in a queued call).
    if (TBlockTabSheet *page = group->Page()) {
        QCoreApplication::sendPostedEvents(page->Box, QEvent::MetaCall);
        page->Box->SetScrollBars();
    }
    return read;
}

} // namespace UndoBlockSteps
