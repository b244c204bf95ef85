/*
 * Answers the questions a code checker asks about identifiers by translating live program objects
 * into plain info structs. Language questions go to the definition or hooks found through GInfra,
 * declaration questions to the open project, and questions about the surrounding code start from
 * the block TInfra reports as parsed. Each lookup fetches these objects anew, so a closed project
 * or missing language yields an empty, false or null answer. Only the native types, native
 * functions and data-type names are cached, in mutable members that the const queries fill on
 * demand.
 */
#include "project/ProjectIdentSource.h"

#include "validation/NativeRoutines.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Case_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>

namespace {

// Null both before the infrastructure exists and when it has no current language, so callers test
// this one result.
TLangDefinition *CurrentLang()
{
    return GInfra ? GInfra->CurrentLang() : nullptr;
}

// AInfo is written only when the name is found; after a false return it still holds whatever the
// caller put there.
bool FindInList(const TVarDeclareList *AList, const QString &AName, TVarDeclInfo &AInfo)
{
    const int row = AList ? AList->FindRow(AName) : -1;
    if (row < 0)
        return false;
    AInfo.TypeName = AList->Cell(1, row);
    AInfo.SizeText = AList->Cell(2, row);
    // The dimension count is asked for with the name as stored in column 0 rather than with AName,
    // so it belongs to the row just found even if the two spellings differ.
    AInfo.DimensCount = AList->GetDimensionCount(AList->Cell(0, row), true);
    return true;
}

TFuncHeaderInfo HeaderInfo(const TUserFunctionHeader &AHeader)
{
    TFuncHeaderInfo info;
    info.ReturnTypeName = AHeader.ReturnType();
    // Validity is read from the display colour: red marks a bad name. Changing how headers or rows
    // are coloured therefore changes what the checker accepts; the parameters here and the fields
    // in TypeInfo follow the same rule.
    info.NameValid = AHeader.NameColor() != clRed;
    info.Name = AHeader.GetName();
    for (const TElementRow &parameter : AHeader.Rows()) {
        info.Params.append(TParamInfo{parameter.Name, parameter.Type, parameter.Table,
                                      parameter.NameColor != clRed, parameter.Reference});
    }
    return info;
}

TUserTypeInfo TypeInfo(const TUserDataType &AType)
{
    TUserTypeInfo info;
    // The name is the trimmed text of the edit, not GetName(), which is empty for inactive or
    // invalid types. UserDataTypes filters on GetName() before it calls this.
    info.Name = AType.NameText().trimmed();
    info.Kind = AType.Kind();
    for (const TElementRow &field : AType.Rows()) {
        info.Fields.append(
            TFieldInfo{field.Name, field.Type, field.Size, field.NameColor != clRed});
    }
    info.Dimensions = AType.GetDimensions();
    info.DimensionCount = AType.GetDimensionCount();
    info.Lib = AType.GetLibrary();
    return info;
}

// The block being checked: the one whose edit the checker reads.
TBlock *CheckedBlock()
{
    return TInfra::GetParsedBlock();
}

} // namespace

TProjectIdentSource &TProjectIdentSource::Instance()
{
    // Built on the first call and kept until the process ends, which lets the lambdas connected in
    // DataTypeList capture this.
    static TProjectIdentSource source;
    return source;
}

void TProjectIdentSource::ClearCaches()
{
    // The native caches are keyed by the address of a definition. Once the registry is rebuilt, an
    // old address may be gone or belong to another language, so the entries must not outlive it.
    FNatives.clear();
    FFunctions.clear();
    FTypeList.clear();
}

QString TProjectIdentSource::CurrentLangName() const
{
    const TLangDefinition *lang = CurrentLang();
    return lang ? lang->Name() : QString();
}

bool TProjectIdentSource::CaseSensitiveSyntax() const
{
    const TLangDefinition *lang = CurrentLang();
    return lang && lang->CaseSensitiveSyntax;
}

const QList<TNativeTypeInfo> *TProjectIdentSource::NativeDataTypes(const QString &ALangName) const
{
    // The language is looked up by name on each call, and only the conversion of its list is
    // cached. Null means an unknown language, whereas a known one without native types gives a
    // pointer to an empty list.
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangName) : nullptr;
    if (!lang)
        return nullptr;
    auto found = FNatives.find(lang);
    if (found == FNatives.end()) {
        QList<TNativeTypeInfo> natives;
        for (const TNativeDataType &type : lang->NativeDataTypes) {
            // A type with no original type is recorded as its own original, so OrigType's name is
            // filled from the type itself and readers need no null case.
            natives.append(TNativeTypeInfo{type.Name, type.Kind,
                                           type.OrigType ? type.OrigType->Name : type.Name,
                                           type.IsGeneric, type.Lib});
        }
        found = FNatives.insert(lang, natives);
    }
    // The pointer leads into the cache, so callers should use it at once and not keep it across
    // ClearCaches.
    return &found.value();
}

const QList<TNativeFunctionInfo> *
TProjectIdentSource::NativeFunctions(const QString &ALangName) const
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangName) : nullptr;
    if (!lang)
        return nullptr;
    auto found = FFunctions.find(lang);
    if (found == FFunctions.end()) {
        QList<TNativeFunctionInfo> functions;
        // A signature given by the language definition wins; only an empty one is replaced by the
        // standard signature for that routine name.
        for (const TNativeFunction &function : lang->NativeFunctions)
            functions.append(
                TNativeFunctionInfo{function.Name, function.Signature.isEmpty()
                                                       ? StandardRoutineSignature(function.Name)
                                                       : function.Signature});
        found = FFunctions.insert(lang, functions);
    }
    return &found.value();
}

int TProjectIdentSource::GetConstantType(const QString &AValue) const
{
    // Without an infrastructure the answer is -2, the same as when no hook is available below.
    if (!GInfra)
        return -2;
    const auto &hook = GInfra->CurrentHook(&TLangHooks::GetConstantType);
    // The hook demands a second output argument, which is dropped here because only the type
    // number is returned.
    QString genericType;
    return hook ? hook(AValue, genericType) : -2;
}

QString TProjectIdentSource::GetPointerTypeName(const QString &ATypeName) const
{
    if (!GInfra)
        return QString();
    const auto &hook = GInfra->CurrentHook(&TLangHooks::GetPointerTypeName);
    return hook ? hook(ATypeName) : QString();
}

std::optional<QString> TProjectIdentSource::GetLangOriginalType(const QString &ATypeName) const
{
    const TLangDefinition *lang = CurrentLang();
    // An empty optional says that the language has no hook of its own, which a caller can tell
    // apart from a hook that returned an empty name.
    if (!lang || !lang->Hooks.GetOriginalType)
        return std::nullopt;
    return lang->Hooks.GetOriginalType(ATypeName);
}

std::optional<bool> TProjectIdentSource::LangTypesCompatible(int AType1, int AType2) const
{
    const TLangDefinition *lang = CurrentLang();
    // As above, no value means the language has no opinion, which differs from a hook answering
    // false.
    if (!lang || !lang->Hooks.AreTypesCompatible)
        return std::nullopt;
    return lang->Hooks.AreTypesCompatible(AType1, AType2);
}

bool TProjectIdentSource::HasProject() const
{
    return TProject::Instance() != nullptr;
}

const QStringList *TProjectIdentSource::DataTypeList() const
{
    const TProject *project = TProject::Instance();
    const TVarDeclareList *vars = project ? project->GlobalVars() : nullptr;
    if (!vars)
        return nullptr;
    // The list is read again only after the combo box's items changed: every statement check
    // asks for it many times.
    QAbstractItemModel *model = vars->cbType->model();
    // Connections are made once per model. A first call, a replaced model or a destroyed one,
    // which resets FTypeModel to null, all end up here.
    if (model != FTypeModel) {
        // Drops the destroyed handler of the previous model; otherwise its later deletion would
        // null FTypeModel while that already points to the new one.
        QObject::disconnect(FTypeModelChanged);
        FTypeModel = model;
        FTypeModelChanged =
            QObject::connect(model, &QObject::destroyed, [this] { FTypeModel = nullptr; });
        // The handler only sets a flag, so a hundred rows inserted one by one cost a single reread
        // at the next request.
        const auto stale = [this] { FTypeListStale = true; };
        QObject::connect(model, &QAbstractItemModel::modelReset, stale);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, stale);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, stale);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, stale);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, stale);
        QObject::connect(model, &QAbstractItemModel::dataChanged, stale);
        // A new model has sent no signal yet, so the list is marked stale by hand to force the
        // first read.
        FTypeListStale = true;
    }
    if (FTypeListStale) {
        const int count = vars->cbType->count();
        FTypeList.clear();
        for (int i = 0; i < count; ++i)
            FTypeList.append(vars->cbType->itemText(i));
        FTypeListStale = false;
    }
    // Callers get the shared list itself; its contents change in place when a later call finds it
    // stale.
    return &FTypeList;
}

bool TProjectIdentSource::IsInTypeSet(TTypeSetKind ASet, int AType) const
{
    const TProject *project = TProject::Instance();
    // The range is checked before the cast to size_t below, where a negative type such as -1 would
    // turn into a huge index.
    if (!project || AType < 0 || AType > 255)
        return false;
    // Stays null for a kind the switch does not handle, which then counts as not in the set.
    const TTypesSet *set = nullptr;
    switch (ASet) {
    case tsInteger:
        set = &project->IntegerTypesSet();
        break;
    case tsReal:
        set = &project->RealTypesSet();
        break;
    case tsBool:
        set = &project->BoolTypesSet();
        break;
    case tsOther:
        set = &project->OtherTypesSet();
        break;
    case tsPointer:
        set = &project->PointerTypesSet();
        break;
    case tsRecord:
        set = &project->RecordTypesSet();
        break;
    case tsEnum:
        set = &project->EnumTypesSet();
        break;
    case tsArray:
        set = &project->ArrayTypesSet();
        break;
    case tsString:
        set = &project->StringTypesSet();
        break;
    }
    return set && set->test(static_cast<size_t>(AType));
}

bool TProjectIdentSource::FindGlobalVariable(const QString &AName, TVarDeclInfo &AInfo) const
{
    const TProject *project = TProject::Instance();
    return project && FindInList(project->GlobalVars(), AName, AInfo);
}

bool TProjectIdentSource::FindGlobalConstant(const QString &AName, QString &AValue) const
{
    const TProject *project = TProject::Instance();
    const TConstDeclareList *consts = project ? project->GlobalConsts() : nullptr;
    // Having no project, no constant list or no such row all collapse into -1, and AValue is then
    // left untouched.
    const int row = consts ? consts->FindRow(AName) : -1;
    if (row < 0)
        return false;
    AValue = consts->Cell(1, row);
    return true;
}

std::optional<TFuncHeaderInfo> TProjectIdentSource::FindUserFunction(const QString &AName) const
{
    const TProject *project = TProject::Instance();
    const TUserFunction *function = project ? project->GetUserFunction(AName) : nullptr;
    // A function may exist without a header; it has no name or parameters to report and so counts
    // as not found.
    if (!function || !function->Header())
        return std::nullopt;
    return HeaderInfo(*function->Header());
}

std::optional<TUserTypeInfo> TProjectIdentSource::FindUserDataType(const QString &AName) const
{
    const TProject *project = TProject::Instance();
    const TUserDataType *type = project ? project->GetUserDataType(AName) : nullptr;
    if (!type)
        return std::nullopt;
    return TypeInfo(*type);
}

QList<TUserTypeInfo> TProjectIdentSource::UserDataTypes() const
{
    QList<TUserTypeInfo> result;
    const TProject *project = TProject::Instance();
    if (!project)
        return result;
    // Inactive types, and those whose tab is marked invalid, have no name.
    for (const TUserDataType *type : project->GetUserDataTypes()) {
        if (!type->GetName().isEmpty())
            result.append(TypeInfo(*type));
    }
    return result;
}

QList<TBlockType> TProjectIdentSource::CheckedBlockChain() const
{
    QList<TBlockType> chain;
    // Runs from the checked block outwards, so the first entry is the block itself and the last
    // its outermost ancestor. With no checked block the chain is empty.
    for (const TBlock *block = CheckedBlock(); block; block = block->ParentBlock())
        chain.append(block->BType());
    return chain;
}

std::optional<TFuncHeaderInfo> TProjectIdentSource::CheckedBlockFunction() const
{
    const TUserFunctionHeader *header = TInfra::GetFunctionHeader(CheckedBlock());
    if (!header)
        return std::nullopt;
    return HeaderInfo(*header);
}

bool TProjectIdentSource::FindLocalVariable(const QString &AName, TVarDeclInfo &AInfo) const
{
    const TUserFunctionHeader *header = TInfra::GetFunctionHeader(CheckedBlock());
    // Locals come from the header of the function that holds the checked block, so a block outside
    // any function with a header finds none.
    return header && FindInList(header->BuiltLocalVars(), AName, AInfo);
}

QString TProjectIdentSource::CheckedBlockVariable() const
{
    const TBlock *block = CheckedBlock();
    // The cast gives null for a null block as well as for another block type, so having no checked
    // block falls through to the empty string.
    if (const auto *forBlock = qobject_cast<const TForDoBlock *>(block))
        return forBlock->edtVar ? forBlock->edtVar->text() : QString();
    if (const auto *caseBlock = qobject_cast<const TCaseBlock *>(block))
        return caseBlock->Statement() ? caseBlock->Statement()->text() : QString();
    return QString();
}

QStringList TProjectIdentSource::CheckedCaseValues() const
{
    QStringList values;
    // For any other block this is null, which stops the loop before its first pass and leaves the
    // list empty.
    const auto *caseBlock = qobject_cast<const TCaseBlock *>(CheckedBlock());
    // The branches after the default one hold the values.
    for (int i = 2; caseBlock && i < caseBlock->BranchListCount(); ++i) {
        // Branches without an edit are skipped, so a position in the result need not match a
        // branch number. A count of 4 reads branches 2 and 3 and gives at most two values.
        if (const TStatement *edit = caseBlock->GetBranch(i)->Statement)
            values.append(edit->text());
    }
    return values;
}

bool TProjectIdentSource::IsDuplicatedCaseValue() const
{
    const auto *caseBlock = qobject_cast<const TCaseBlock *>(CheckedBlock());
    // The parsed edit is passed along so the block can judge that one value against its other
    // branches; outside a case block the answer is false.
    return caseBlock && caseBlock->IsDuplicatedCase(TInfra::GetParsedEdit());
}
