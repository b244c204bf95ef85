// The explorer nodes of the project, its functions and its tabs.

#include "project/Project.h"

#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "project/DeclarationsHost.h"
#include "project/TabComponent.h"
#include "project/TabHost.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/TreeNodeWithFriend.h"

// Nodes appear under ANode in the order they are added here: data types, declarations, then
// functions. Each group exists only when the current language enables it. A group whose host is
// absent still gets its node, with an empty caption and no linked window.
void TProject::GenerateTree(QTreeWidgetItem *ANode)
{
    const TLangDefinition *lang = GInfra->CurrentLang();
    if (lang->EnabledUserDataTypes) {
        QWidget *form = DataTypesHost() ? DataTypesHost()->HostWindow() : nullptr;
        QTreeWidgetItem *typesNode =
            TTreeNodeWithFriend::Add(ANode, form ? form->windowTitle() : QString(), form);
        for (TUserDataType *dataType : GetUserDataTypes()) {
            if (dataType->Active())
                dataType->GenerateTree(typesNode);
        }
    }
    if (lang->EnabledVars || lang->EnabledConsts) {
        QWidget *form = DeclarationsHost() ? DeclarationsHost()->HostWindow() : nullptr;
        TTreeNodeWithFriend::Add(ANode, form ? form->windowTitle() : QString(), form);
    }
    // In a language without function headers no group node is made, so the functions hang straight
    // under ANode.
    QTreeWidgetItem *functionsNode = ANode;
    if (lang->EnabledUserFunctionHeader) {
        QWidget *form = FunctionsHost() ? FunctionsHost()->HostWindow() : nullptr;
        functionsNode =
            TTreeNodeWithFriend::Add(ANode, form ? form->windowTitle() : QString(), form);
    }
    // The main program is held back and goes last, straight under the project.
    TUserFunction *mainFunction = nullptr;
    for (TUserFunction *function : GetUserFunctions()) {
        if (!function->Active())
            continue;
        // Only the first active function without a header is held back; a later one is listed with
        // the rest. For example, active functions A, main without header, B give A, B, then main.
        if (!mainFunction && !function->Header()) {
            mainFunction = function;
            continue;
        }
        function->GenerateTree(functionsNode);
    }
    if (mainFunction)
        mainFunction->GenerateTree(ANode);
}

void TUserFunction::GenerateTree(QTreeWidgetItem *ANode)
{
    // The node is linked to the header when there is one, else to the body. The casts give both
    // branches the one pointer type the conditional needs.
    QObject *object =
        FHeader ? static_cast<QObject *>(FHeader.data()) : static_cast<QObject *>(Body());
    QTreeWidgetItem *node = TTreeNodeWithFriend::Add(ANode, GetTreeNodeText(), object);
    if (TMainBlock *body = Body())
        body->GenerateTree(node);
    // The parent is passed on, not the new node, so the branch that holds a badly coloured header
    // is the one opened.
    if (FHeader && TInfra::IsNOkColor(FHeader->TabColor()))
        TTreeNodeWithFriend::MakeVisibleExpanded(ANode);
}

void TTabComponent::GenerateTree(QTreeWidgetItem *ANode)
{
    // The caption comes from the tab strip, so it is empty for a tab that has no page there.
    TTreeNodeWithFriend::Add(ANode, GetTreeNodeText(), this);
    if (TInfra::IsNOkColor(TabColor()))
        TTreeNodeWithFriend::MakeVisibleExpanded(ANode);
}
