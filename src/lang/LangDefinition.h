#pragma once

#include "services/Infrastructure.h"
#include "services/Types.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QDomElement;
class QObject;
class TConstDeclareList;
class TUserDataType;
class TUserFunction;
class TUserFunctionHeader;
class TVarDeclareList;

// A type the language knows without a declaration; its position in the language's list is its
// type id.
struct TNativeDataType
{
    QString Name;
    TDataTypeKind Kind = tpOther;
    // The pointed-to type of a pointer type; every other type, and a pointer type whose target
    // is unknown, points to itself. Points into the owning definition's NativeDataTypes.
    const TNativeDataType *OrigType = nullptr;
    bool IsGeneric = false;
    QString Lib;
};

// A routine the language offers in the insert-function menu.
struct TNativeFunction
{
    QString Name;
    QString Brackets;
    QString Hint;
    // Menu caption; the menu shows the name when it is empty.
    QString Caption;
    QString Lib;
    int BracketsCursorPos = 0;
    // Argument kinds and result for the statement checker; empty when not given.
    QString Signature;
};

enum TFoldRegionType
{
    rtChar,
    rtKeyword
};

// A pair of texts between which the code editor folds code.
struct TFoldRegionRecord
{
    QString Open;
    QString Close;
    bool AddClose = false;
    bool NoSubFolds = true;
    bool WholeWords = true;
    TFoldRegionType RegionType = rtKeyword;
};

// The language's reserved words, sorted, compared by the language's case rule.
class TKeyWordList
{
public:
    void Clear() { FWords.clear(); }
    void SetCaseSensitive(bool AValue) { FCaseSensitive = AValue; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void Add(const QString &AWord) { FWords.append(AWord); }
    void Sort();
    qsizetype Count() const { return FWords.size(); }
    const QStringList &Words() const { return FWords; }
    bool Contains(const QString &AWord) const;

private:
    QStringList FWords;
    bool FCaseSensitive = false;
};

// Encoding of saved source files.
enum TFileEncoding
{
    feAnsi, // the system's 8-bit code page (Latin-1 here)
    feAscii,
    feUtf7,
    feUtf8,
    feUtf16LE,
    feUtf16BE
};

// The operations a built-in generator supplies for its language, in slot order. An empty slot
// means the template language's operation is used, unless the caller says otherwise.
struct TLangHooks
{
    std::function<void()> BeforeProgramGenerator;
    std::function<void()> AfterProgramGenerator;
    std::function<void(TOutputLines &)> ProgramHeaderSectionGenerator;
    std::function<void(TOutputLines &)> LibSectionGenerator;
    std::function<void(TOutputLines &, TUserDataType *)> UserDataTypeGenerator;
    std::function<void(TOutputLines &)> UserDataTypesSectionGenerator;
    std::function<void(TOutputLines &, TVarDeclareList *)> VarSectionGenerator;
    std::function<void(TOutputLines &, TConstDeclareList *)> ConstSectionGenerator;
    std::function<void(TOutputLines &, TUserFunction *, bool ASkipBody)> UserFunctionGenerator;
    std::function<void(TOutputLines &, bool ASkipBody)> UserFunctionsSectionGenerator;
    std::function<void(TOutputLines &, int ADepth)> MainFunctionSectionGenerator;
    // The library section written again once the code is: with the libraries of the standard
    // routines the code calls that no function or data type names (ACode: every other section).
    std::function<void(TOutputLines &ALibraries, const TOutputLines &ACode)> CompleteLibSection;
    std::function<void(TOutputLines &)> ProgramGenerator;
    std::function<QString(TUserFunctionHeader *, bool AFullParams, bool AIncludeDesc)>
        GetUserFuncDesc;
    std::function<QString(TUserFunctionHeader *)> GetUserFuncHeaderDesc;
    std::function<QString(TUserDataType *)> GetUserTypeDesc;
    std::function<void()> SetHLighterAttrs;
    std::function<QString(const QString &ATypeName)> GetPointerTypeName;
    std::function<int(const QString &AValue, QString &AGenericType)> GetConstantType;
    std::function<bool(const QString &ATypeName)> IsPointerType;
    std::function<QString(const QString &ATypeName)> GetOriginalType;
    std::function<bool(int AType1, int AType2)> AreTypesCompatible;
    std::function<bool(const QString &AText, TYYMode AParserMode)> Parse;
    std::function<bool()> SkipFuncBodyGen;
    std::function<QString()> GetMainProgramDesc;
    // The value a declaration starts with, from its type, its initial value as typed (may be
    // empty) and its dimensions (none for a scalar); given to the declaration masks that ask for
    // it ("%s8" of variable entries, "%s6" of record fields, "%s4" of array data types).
    std::function<QString(const QString &ATypeName, const QString &AInitValue,
                          const QStringList &ADimensions)>
        GetDeclarationValue;
    // Completes the code lines from AFromLine on where the language cannot leave a body empty.
    std::function<void(TOutputLines &ALines, int AFromLine)> FillEmptyBodies;
};

// The statement parser a language may own.
class TLangParser
{
public:
    virtual ~TLangParser() = default;
};

// Everything the program knows about one programming language: the templates code is built
// from, the switches that shape the editor, and the hooks of its built-in generator.
class TLangDefinition final
{
public:
    TLangDefinition();
    ~TLangDefinition();
    TLangDefinition(const TLangDefinition &) = delete;
    TLangDefinition &operator=(const TLangDefinition &) = delete;

    // Fills the definition from the root element of its file; the mode is ignored. errValidate,
    // with ImportErrorText set, when the file has no usable Name.
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode);

    QString Name() const { return FName; }
    QString GetBlockTemplate(TBlockType ABlockType) const;
    // The type id of a native type name under the language's case rule; -2 when it has none.
    int NativeTypeId(const QString &AName) const;
    // The array size suffix of a declaration from the dimension texts of its size, in order.
    QString GetArraySizes(const QStringList &ADimensions) const;
    void LoadCompilerData();
    void SaveCompilerData();
    TFileEncoding GetFileEncoding() const;
    // True when a statement parser is attached to the language.
    bool HasParser() const { return Parser != nullptr; }

    // Section templates with every TAB turned into one indentation level.
    QString VarTemplate() const;
    QString ConstTemplate() const;
    QString DataTypesTemplate() const;
    QString FunctionsTemplate() const;
    QString ProgramTemplate() const;
    QString LibTemplate() const;
    QString ProgramHeaderTemplate() const;

    QString CompilerKey() const { return FCompilerKey; }
    QString CompilerNoMainKey() const { return FCompilerNoMainKey; }
    QString CompilerFileEncodingKey() const { return FCompilerFileEncodingKey; }
    QString CompilerCheckKey() const { return FCompilerCheckKey; }

    QString CompilerCommand;
    QString CompilerCommandNoMain;
    QString CompilerFileEncoding = QStringLiteral("ANSI");
    QString DefFile;

    QString CommentBegin;
    QString CommentEnd;
    QString DefaultExt = QStringLiteral("txt");
    // The build pane's commands, with the compile command's placeholders ("%s1" the source file,
    // "%s2" its name before the first "."): BuildCommand compiles when the settings hold no
    // compile command of the language; RunCommand runs the built program. Both optional.
    QString BuildCommand;
    QString RunCommand;
    // A compile command that only checks the program (same placeholders), run in the background
    // while the user types so that the compiler's messages land on their blocks. Optional.
    QString CheckCommand;
    // The user's switch for that check (settings); on unless turned off.
    bool CompilerCheck = true;
    // Trace points of a language the program's own trace code does not know (all optional;
    // without TraceStep the language offers no traced run). TraceStep is the statement before a
    // block's code and TraceEntry (TraceStep when empty) the one at a routine's entry: %s1 the
    // block id, %s2 the routine ("main" or the function's name), %s3 its variables, each as
    // TraceVar (%s1 the name) joined by TraceVarSeparator (", " when empty). TraceCondition is
    // a loop condition with its step (%s1-%s3 as above, %s4 the condition), put where the three
    // groups of TraceConditionPattern (before, condition, after) match a while or repeat line;
    // TraceBodyPattern matches the line of a for loop that opens its body (else its first line).
    // TracePrologue and TraceEpilogue go before and after the program.
    QString TracePrologue;
    QString TraceEpilogue;
    QString TraceStep;
    QString TraceEntry;
    QString TraceVar;
    QString TraceVarSeparator;
    QString TraceCondition;
    QString TraceConditionPattern;
    QString TraceBodyPattern;
    QString InputFunction;
    QString OutputFunction;
    QString LibraryExt = QStringLiteral(".lib");
    QString AssignOperator = QStringLiteral("=");
    QString VarEntry;
    QString VarEntryArray;
    QString VarEntryArraySize;
    QString VarEntryInit;
    QString VarEntryInitExtern;
    QString ConstEntry;
    QString ConstEntryArray;
    QString ConstTypeGeneric;
    QString ConstTypeNotGeneric;
    QString ElseLabel;
    QString LabelFontName = QStringLiteral("Tahoma");
    QString LabelRepeat;
    QString LabelWhile;
    QString LabelIf;
    QString LabelIfElse;
    QString LabelIn;
    QString LabelOut;
    QString LabelFor;
    QString LabelFuncCall;
    QString LabelInstr;
    QString LabelMultiInstr;
    QString LabelCase;
    QString LabelText;
    QString LabelFolder;
    QString LabelMain;
    QString ForDoAsc1;
    QString ForDoAsc2;
    QString ForDoDesc1;
    QString ForDoDesc2;
    QString CaseOfFirstValueTemplate;
    QString CaseOfValueTemplate;
    QString CaseOfDefaultValueTemplate;
    QString PointerTypeMask;
    QString MainFunctionTemplate;
    QString ProgramReturnTemplate;
    QString FunctionTemplate;
    QString FunctionHeaderTemplate;
    QString FunctionHeaderDescTemplate;
    QString ConstructorHeaderTemplate;
    QString FunctionHeaderTypeNone1;
    QString FunctionHeaderTypeNotNone1;
    QString FunctionHeaderTypeNone2;
    QString FunctionHeaderTypeNotNone2;
    QString FunctionHeaderDescParmMask;
    QString FunctionHeaderDescReturnMask;
    QString FunctionHeaderArgsEntryMask;
    QString FunctionHeaderArgsEntryRef;
    QString FunctionHeaderArgsEntryArray;
    QString FunctionHeaderArgsEntryDefault;
    QString FunctionHeaderArgsEntryRecord;
    QString FunctionHeaderArgsEntryEnum;
    QString UserTypeDesc;
    QString LibEntry;
    QString LibEntryList;
    QString DataTypeExternal;
    QString DataTypeTransExternal;
    QString DataTypeNotExternal;
    QString DataTypeIntMask;
    QString DataTypeRealMask;
    QString DataTypeOtherMask;
    QString DataTypeArrayMask;
    QString DataTypeUnboundedArrayMask;
    QString DataTypeRecordTemplate;
    QString DataTypeRecordFieldMask;
    QString DataTypeRecordFieldArrayMask;
    QString DataTypeEnumTemplate;
    QString DataTypeEnumEntryList;
    QString ProcedureLabelKey;
    QString FunctionLabelKey;
    QString ProgramLabelKey;
    QString ConstructorLabelKey;
    QString GlobalVarsLabelKey = QStringLiteral("GlobalVars");
    QString GlobalConstsLabelKey = QStringLiteral("GlobalConsts");
    QString HighLighterVarName;
    QString FuncBrackets;
    QString VarExtern;
    QString VarTransExtern;
    QString VarNotExtern;
    QString ConstExtern;
    QString ConstTransExtern;
    QString ConstNotExtern;
    QString ConstIDSpecChars;
    QString InstrEnd;
    QString ForDoVarString = QStringLiteral("=");
    QString RepeatUntilDescTemplate;
    QString ForDoDescTemplate;
    QString ReturnDescTemplate;
    QString CaseOfDescTemplate;
    QString ExternalLabel;
    QString StaticLabel;
    QString RecordLabel;
    QString FunctionHeaderExternal;
    QString FunctionHeaderTransExternal;
    QString FunctionHeaderNotExternal;
    QString FunctionHeaderStatic;
    QString FunctionHeaderNotStatic;
    QString FunctionHeaderTypeArray;
    QString FunctionHeaderTypeNotArray;

    QChar DecimalSeparator = QLatin1Char('.');
    int LabelFontSize = 10;
    int FunctionHeaderArgsStripCount = 0;
    int VarEntryArraySizeStripCount = 0;
    int LibEntryListStripCount = 0;
    // The most empty lines the generated program keeps in a row; 0 keeps every one.
    int MaxBlankLines = 0;
    int DataTypeEnumEntryListStripCount = 0;
    int InOutCursorPos = 0;
    int FuncBracketsCursorPos = 0;

    bool EnabledConsts = false;
    bool EnabledVars = false;
    bool EnabledCompiler = false;
    bool EnabledUserFunctionHeader = false;
    bool EnabledUserFunctionBody = false;
    bool EnabledUserDataTypes = false;
    bool EnabledUserDataTypeInt = true;
    bool EnabledUserDataTypeReal = true;
    bool EnabledUserDataTypeOther = true;
    bool EnabledUserDataTypeEnum = true;
    bool EnabledUserDataTypeArray = true;
    bool EnabledPointers = true;
    bool EnabledExplorer = false;
    bool EnabledCodeGenerator = false;
    bool EnabledMainProgram = false;
    bool CaseSensitiveSyntax = false;
    bool UpperCaseConstId = true;
    bool AllowEnumsInForLoop = false;
    bool AllowUserFunctionOverload = false;
    // A user function named like a native function hides it, as a routine of the program hides
    // a routine of a unit; otherwise the name is refused.
    bool UserFunctionsShadowNatives = false;
    bool RepeatUntilAsDoWhile = false;
    bool ForDoVarList = false;
    bool CodeIncludeExternVarConst = false;
    bool CodeIncludeExternDataType = false;
    bool CodeIncludeExternFunction = false;
    bool AllowUnboundedArrays = false;
    bool AllowDuplicatedLibs = false;
    bool AllowTransExternVarConst = false;
    bool AllowTransExternFunction = false;
    bool AllowTransExternDataType = false;

    std::array<QString, BlockTypeCount> BlockTemplates;
    // Filled once by ImportFromXML and never resized afterwards: OrigType points into it.
    std::vector<TNativeDataType> NativeDataTypes;
    std::vector<TNativeFunction> NativeFunctions;
    TKeyWordList KeyWords;
    std::vector<TFoldRegionRecord> FoldRegions;
    // The code editor's highlighter for the language; not owned.
    QObject *HighLighter = nullptr;
    std::unique_ptr<TLangParser> Parser;
    TLangHooks Hooks;

private:
    struct TReader;

    QString FName = QStringLiteral("   ");
    QString FCompilerKey;
    QString FCompilerNoMainKey;
    QString FCompilerFileEncodingKey;
    QString FCompilerCheckKey;

    QString FVarTemplate;
    QString FConstTemplate;
    QString FDataTypesTemplate;
    QString FFunctionsTemplate;
    QString FProgramTemplate;
    QString FLibTemplate;
    QString FProgramHeaderTemplate;
};

template<typename THook>
const THook &TInfra::CurrentHook(THook TLangHooks::*ASlot) const
{
    const THook &own = FCurrentLang->Hooks.*ASlot;
    return own ? own : FTemplateLang->Hooks.*ASlot;
}
