/*
 * Holds one target language's rules for code generation and fills them from the XML definition
 * file. ImportFromXML checks the name, derives the settings keys from it and runs a reader whose
 * tables map tags to fields; a few readers depend on switches read before them. The compiler
 * commands are not part of the file: LoadCompilerData and SaveCompilerData exchange them with the
 * settings under those keys, and the destructor saves them. An object that was never imported has
 * an empty name and no keys, and serves as the template language.
 */
#include "lang/LangDefinition.h"

#include "lang/XMLFileReader.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QDomElement>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace {

// Without a localization manager the key itself is the answer, so the result can be a key instead
// of a readable text. The constructor tests for the manager and the key itself where that would do
// harm.
QString Translate(const QString &AKey)
{
    return i18Manager ? i18Manager->GetString(AKey) : AKey;
}

// The tag of each block kind's template; the unknown and comment kinds have none.
const std::pair<TBlockType, const char *> BlockTemplateTags[] = {
    {blInstr, "InstrTemplate"},           {blMultiInstr, "InstrTemplate"},
    {blInput, "InputTemplate"},           {blOutput, "OutputTemplate"},
    {blFuncCall, "FunctionCallTemplate"}, {blWhile, "WhileTemplate"},
    {blRepeat, "RepeatUntilTemplate"},    {blIf, "IfTemplate"},
    {blIfElse, "IfElseTemplate"},         {blFor, "ForDoTemplate"},
    {blCase, "CaseOfTemplate"},           {blMain, "FunctionBodyTemplate"},
    {blReturn, "ReturnTemplate"},         {blText, "TextTemplate"},
    {blFolder, "FolderTemplate"},
};

// Changes only A to Z, by adding 32 to the code: "A" is 65 and "a" is 97. Letters outside ASCII
// stay as they are, so none of them can turn into a letter of the words that ReadBool compares.
QString ToLowerAscii(const QString &AText)
{
    QString result = AText;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return result;
}

// "1", "-1" and "true" are true, "0" and "false" false, letters in any case; anything else
// keeps ADefault.
bool ReadBool(const QString &AText, bool ADefault)
{
    // Blanks are not trimmed, so " 1" matches none of the words and keeps ADefault, as does an
    // empty text.
    const QString text = ToLowerAscii(AText);
    if (text == QLatin1String("1") || text == QLatin1String("-1") || text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return false;
    return ADefault;
}

// toInt answers 0 on failure, which a real "0" does too, so the flag decides. An empty text,
// "12px" and a number beyond the range of int all keep ADefault.
int ReadInt(const QString &AText, int ADefault)
{
    bool isNumber = false;
    const int value = AText.toInt(&isNumber);
    return isNumber ? value : ADefault;
}

bool IsCharacterData(const QDomNode &ANode)
{
    return ANode.nodeType() == QDomNode::TextNode || ANode.nodeType() == QDomNode::CDATASectionNode;
}

// The element's first run of text as it stands: its first text or CDATA child together with
// the text and CDATA children that follow it directly (a template may be written as CDATA).
QString ElementText(const QDomElement &AElement)
{
    // Comments and child elements before the text are skipped, but one after it ends the run:
    // "one", a CDATA section " two", a comment and "three" give "one two". A null element has no
    // children and gives an empty text, which lets callers pass a missing tag.
    QDomNode node = AElement.firstChild();
    while (!node.isNull() && !IsCharacterData(node))
        node = node.nextSibling();
    QString text;
    for (; !node.isNull() && IsCharacterData(node); node = node.nextSibling())
        text += node.nodeValue();
    return text;
}

bool IsFontInstalled(const QString &AName)
{
    // The font database needs a QGuiApplication. A program without one, such as a console tool,
    // gets false, and ReadLabelFontName then leaves the font name unchanged.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::families().contains(AName, Qt::CaseInsensitive);
}

} // namespace

// Reads the tags of a definition file into the fields they fill. The order of the steps is
// part of the format: later steps depend on values read by earlier ones.
struct TLangDefinition::TReader
{
    using TTextField = QString TLangDefinition::*;
    using TIntField = int TLangDefinition::*;
    using TBoolField = bool TLangDefinition::*;

    // One tag whose text holds two or three alternative forms, and the fields that take them. The
    // fields are member pointers, so one static table serves all definitions. Part3 is null for a
    // tag with two forms.
    struct TModifier
    {
        const char *Tag;
        TTextField Part1;
        TTextField Part2;
        TTextField Part3;
    };

    // Both members are references, so a reader must not outlive the definition or the element it
    // was made from. The methods are const and still change the definition, because const does not
    // reach through a reference.
    TLangDefinition &Lang;
    const QDomElement &Root;

    // Looks only at direct children of the root and takes the first of several equal tags. A
    // missing tag gives a null element, which callers test when they must tell it from an empty
    // one.
    QDomElement Tag(const char *AName) const
    {
        return Root.firstChildElement(QString::fromLatin1(AName));
    }

    // Sets AField from the tag's text when the tag is present.
    void ReadText(const char *ATag, TTextField AField) const
    {
        // A missing tag keeps the value that the field has, whereas a tag that is present but
        // empty clears it.
        const QDomElement element = Tag(ATag);
        if (!element.isNull())
            Lang.*AField = ElementText(element);
    }

    // A missing tag clears the template here, unlike in ReadText, so the translated templates set
    // by the constructor do not survive an import. blInstr and blMultiInstr name the same tag and
    // so receive the same text.
    void ReadBlockTemplates() const
    {
        for (const auto &[kind, tag] : BlockTemplateTags)
            Lang.BlockTemplates[kind] = ElementText(Tag(tag));
    }

    void ReadDecimalSeparator() const
    {
        const QDomElement element = Tag("DecimalSeparator");
        if (element.isNull())
            return;
        // Only the first character counts, taken without trimming; an empty tag keeps the present
        // separator, since there would be no character to take.
        const QString text = ElementText(element);
        if (!text.isEmpty())
            Lang.DecimalSeparator = text.at(0);
    }

    void ReadModifiers() const
    {
        static const TModifier modifiers[] = {
            {"FunctionHeaderTypeModifier1", &TLangDefinition::FunctionHeaderTypeNone1,
             &TLangDefinition::FunctionHeaderTypeNotNone1, nullptr},
            {"FunctionHeaderTypeModifier2", &TLangDefinition::FunctionHeaderTypeNone2,
             &TLangDefinition::FunctionHeaderTypeNotNone2, nullptr},
            {"FunctionHeaderExternalModifier", &TLangDefinition::FunctionHeaderExternal,
             &TLangDefinition::FunctionHeaderNotExternal,
             &TLangDefinition::FunctionHeaderTransExternal},
            {"FunctionHeaderStaticModifier", &TLangDefinition::FunctionHeaderStatic,
             &TLangDefinition::FunctionHeaderNotStatic, nullptr},
            {"FunctionHeaderTypeArrayModifier", &TLangDefinition::FunctionHeaderTypeArray,
             &TLangDefinition::FunctionHeaderTypeNotArray, nullptr},
            {"VarExternModifier", &TLangDefinition::VarExtern, &TLangDefinition::VarNotExtern,
             &TLangDefinition::VarTransExtern},
            {"ConstExternModifier", &TLangDefinition::ConstExtern, &TLangDefinition::ConstNotExtern,
             &TLangDefinition::ConstTransExtern},
            {"ForDoTemplateModifier1", &TLangDefinition::ForDoAsc1, &TLangDefinition::ForDoDesc1,
             nullptr},
            {"ForDoTemplateModifier2", &TLangDefinition::ForDoAsc2, &TLangDefinition::ForDoDesc2,
             nullptr},
            {"DataTypeExternalModifier", &TLangDefinition::DataTypeExternal,
             &TLangDefinition::DataTypeNotExternal, &TLangDefinition::DataTypeTransExternal},
            // The not-generic form comes first.
            {"ConstTypeModifier", &TLangDefinition::ConstTypeNotGeneric,
             &TLangDefinition::ConstTypeGeneric, nullptr},
        };
        for (const TModifier &modifier : modifiers) {
            const QDomElement element = Tag(modifier.Tag);
            if (element.isNull())
                continue;
            // The parts go to the fields in the order of the table row. The third part is ignored
            // when the row has no field for it; writing through the null member pointer would be
            // undefined.
            const T3Strings parts = T3Strings::Extract(ElementText(element));
            Lang.*modifier.Part1 = parts.S0;
            Lang.*modifier.Part2 = parts.S1;
            if (modifier.Part3)
                Lang.*modifier.Part3 = parts.S2;
        }
    }

    void ReadLabelFontName() const
    {
        const QDomElement element = Tag("LabelFontName");
        if (element.isNull())
            return;
        // The name must match an installed font family, in any letter case but without trimming.
        // Otherwise the present font name stays.
        const QString name = ElementText(element);
        if (IsFontInstalled(name))
            Lang.LabelFontName = name;
    }

    void ReadPlainTexts() const
    {
        // The texts are stored as they stand in the file. A new text tag needs just its row here,
        // as each row is handled alike. Some tags and fields differ in name:
        // "FileContentsTemplate" fills FProgramTemplate, for example.
        static const std::pair<const char *, TTextField> texts[] = {
            {"CommentBegin", &TLangDefinition::CommentBegin},
            {"CommentEnd", &TLangDefinition::CommentEnd},
            {"InputFunction", &TLangDefinition::InputFunction},
            {"OutputFunction", &TLangDefinition::OutputFunction},
            {"ProcedureLabelKey", &TLangDefinition::ProcedureLabelKey},
            {"FunctionLabelKey", &TLangDefinition::FunctionLabelKey},
            {"ConstructorLabelKey", &TLangDefinition::ConstructorLabelKey},
            {"ProgramLabelKey", &TLangDefinition::ProgramLabelKey},
            {"GlobalVarsLabelKey", &TLangDefinition::GlobalVarsLabelKey},
            {"GlobalConstsLabelKey", &TLangDefinition::GlobalConstsLabelKey},
            {"HighLighterVarName", &TLangDefinition::HighLighterVarName},
            {"ForDoVarString", &TLangDefinition::ForDoVarString},
            {"ConstIDSpecChars", &TLangDefinition::ConstIDSpecChars},
            {"FuncBrackets", &TLangDefinition::FuncBrackets},
            {"InstrEnd", &TLangDefinition::InstrEnd},
            {"VarTemplate", &TLangDefinition::FVarTemplate},
            {"FunctionTemplate", &TLangDefinition::FunctionTemplate},
            {"FunctionHeaderTemplate", &TLangDefinition::FunctionHeaderTemplate},
            {"FunctionHeaderDescTemplate", &TLangDefinition::FunctionHeaderDescTemplate},
            {"FunctionHeaderDescParmMask", &TLangDefinition::FunctionHeaderDescParmMask},
            {"FunctionHeaderDescReturnMask", &TLangDefinition::FunctionHeaderDescReturnMask},
            {"ConstructorHeaderTemplate", &TLangDefinition::ConstructorHeaderTemplate},
            {"PointerTypeMask", &TLangDefinition::PointerTypeMask},
            {"CaseOfValueTemplate", &TLangDefinition::CaseOfValueTemplate},
            {"CaseOfFirstValueTemplate", &TLangDefinition::CaseOfFirstValueTemplate},
            {"CaseOfDefaultValueTemplate", &TLangDefinition::CaseOfDefaultValueTemplate},
            {"ElseLabel", &TLangDefinition::ElseLabel},
            {"LabelRepeat", &TLangDefinition::LabelRepeat},
            {"LabelWhile", &TLangDefinition::LabelWhile},
            {"LabelFor", &TLangDefinition::LabelFor},
            {"LabelCase", &TLangDefinition::LabelCase},
            {"LabelIf", &TLangDefinition::LabelIf},
            {"LabelIfElse", &TLangDefinition::LabelIfElse},
            {"LabelFuncCall", &TLangDefinition::LabelFuncCall},
            {"LabelText", &TLangDefinition::LabelText},
            {"LabelFolder", &TLangDefinition::LabelFolder},
            {"LabelIn", &TLangDefinition::LabelIn},
            {"LabelOut", &TLangDefinition::LabelOut},
            {"LabelInstr", &TLangDefinition::LabelInstr},
            {"LabelMultiInstr", &TLangDefinition::LabelMultiInstr},
            {"RepeatUntilDescTemplate", &TLangDefinition::RepeatUntilDescTemplate},
            {"ReturnDescTemplate", &TLangDefinition::ReturnDescTemplate},
            {"ForDoDescTemplate", &TLangDefinition::ForDoDescTemplate},
            {"CaseOfDescTemplate", &TLangDefinition::CaseOfDescTemplate},
            {"MainFunctionTemplate", &TLangDefinition::MainFunctionTemplate},
            {"ProgramReturnTemplate", &TLangDefinition::ProgramReturnTemplate},
            {"DataTypesTemplate", &TLangDefinition::FDataTypesTemplate},
            {"FunctionsTemplate", &TLangDefinition::FFunctionsTemplate},
            {"FileContentsTemplate", &TLangDefinition::FProgramTemplate},
            {"DataTypeIntMask", &TLangDefinition::DataTypeIntMask},
            {"DataTypeRealMask", &TLangDefinition::DataTypeRealMask},
            {"DataTypeOtherMask", &TLangDefinition::DataTypeOtherMask},
            {"DataTypeRecordTemplate", &TLangDefinition::DataTypeRecordTemplate},
            {"DataTypeEnumTemplate", &TLangDefinition::DataTypeEnumTemplate},
            {"DataTypeEnumEntryList", &TLangDefinition::DataTypeEnumEntryList},
            {"DataTypeArrayMask", &TLangDefinition::DataTypeArrayMask},
            {"DataTypeUnboundedArrayMask", &TLangDefinition::DataTypeUnboundedArrayMask},
            {"DataTypeRecordFieldMask", &TLangDefinition::DataTypeRecordFieldMask},
            {"DataTypeRecordFieldArrayMask", &TLangDefinition::DataTypeRecordFieldArrayMask},
            {"ConstTemplate", &TLangDefinition::FConstTemplate},
            {"ConstEntry", &TLangDefinition::ConstEntry},
            {"ConstEntryArray", &TLangDefinition::ConstEntryArray},
            {"VarEntryInit", &TLangDefinition::VarEntryInit},
            {"VarEntryInitExtern", &TLangDefinition::VarEntryInitExtern},
            {"VarEntry", &TLangDefinition::VarEntry},
            {"VarEntryArray", &TLangDefinition::VarEntryArray},
            {"VarEntryArraySize", &TLangDefinition::VarEntryArraySize},
            {"LibTemplate", &TLangDefinition::FLibTemplate},
            {"LibEntry", &TLangDefinition::LibEntry},
            {"LibEntryList", &TLangDefinition::LibEntryList},
            {"FunctionHeaderArgsEntryArray", &TLangDefinition::FunctionHeaderArgsEntryArray},
            {"FunctionHeaderArgsEntryDefault", &TLangDefinition::FunctionHeaderArgsEntryDefault},
            {"FunctionHeaderArgsEntryRef", &TLangDefinition::FunctionHeaderArgsEntryRef},
            {"FunctionHeaderArgsEntryRecord", &TLangDefinition::FunctionHeaderArgsEntryRecord},
            {"FunctionHeaderArgsEntryEnum", &TLangDefinition::FunctionHeaderArgsEntryEnum},
            {"FunctionHeaderArgsEntryMask", &TLangDefinition::FunctionHeaderArgsEntryMask},
            {"ProgramHeaderTemplate", &TLangDefinition::FProgramHeaderTemplate},
            {"DefaultExt", &TLangDefinition::DefaultExt},
            {"BuildCommand", &TLangDefinition::BuildCommand},
            {"RunCommand", &TLangDefinition::RunCommand},
            {"CheckCommand", &TLangDefinition::CheckCommand},
            {"TracePrologue", &TLangDefinition::TracePrologue},
            {"TraceEpilogue", &TLangDefinition::TraceEpilogue},
            {"TraceStep", &TLangDefinition::TraceStep},
            {"TraceEntry", &TLangDefinition::TraceEntry},
            {"TraceVar", &TLangDefinition::TraceVar},
            {"TraceVarSeparator", &TLangDefinition::TraceVarSeparator},
            {"TraceCondition", &TLangDefinition::TraceCondition},
            {"TraceConditionPattern", &TLangDefinition::TraceConditionPattern},
            {"TraceBodyPattern", &TLangDefinition::TraceBodyPattern},
            {"LibraryExt", &TLangDefinition::LibraryExt},
            {"AssignOperator", &TLangDefinition::AssignOperator},
            {"UserTypeDesc", &TLangDefinition::UserTypeDesc},
            {"ExternalLabel", &TLangDefinition::ExternalLabel},
            {"StaticLabel", &TLangDefinition::StaticLabel},
            {"RecordLabel", &TLangDefinition::RecordLabel},
        };
        for (const auto &[tag, field] : texts)
            ReadText(tag, field);
    }

    void ReadCounts() const
    {
        static const std::pair<const char *, TIntField> counts[] = {
            {"FuncBracketsCursorPos", &TLangDefinition::FuncBracketsCursorPos},
            {"LabelFontSize", &TLangDefinition::LabelFontSize},
            {"VarEntryArraySizeStripCount", &TLangDefinition::VarEntryArraySizeStripCount},
            {"LibEntryListStripCount", &TLangDefinition::LibEntryListStripCount},
            {"MaxBlankLines", &TLangDefinition::MaxBlankLines},
            {"FunctionHeaderArgsStripCount", &TLangDefinition::FunctionHeaderArgsStripCount},
            {"InOutCursorPos", &TLangDefinition::InOutCursorPos},
            {"DataTypeEnumEntryListStripCount", &TLangDefinition::DataTypeEnumEntryListStripCount},
        };
        // The field's present value is the default, so a tag that does not hold a number changes
        // nothing, just like a missing tag.
        for (const auto &[tag, field] : counts) {
            const QDomElement element = Tag(tag);
            if (!element.isNull())
                Lang.*field = ReadInt(ElementText(element), Lang.*field);
        }
    }

    // Has to run before ReadNativeDataTypes and ReadKeyWords, which use EnabledPointers and
    // CaseSensitiveSyntax. An unreadable value keeps the switch as it was.
    void ReadSwitches() const
    {
        static const std::pair<const char *, TBoolField> switches[] = {
            {"ForDoVarList", &TLangDefinition::ForDoVarList},
            {"EnabledPointers", &TLangDefinition::EnabledPointers},
            {"RepeatUntilAsDoWhile", &TLangDefinition::RepeatUntilAsDoWhile},
            {"EnabledConsts", &TLangDefinition::EnabledConsts},
            {"EnabledVars", &TLangDefinition::EnabledVars},
            {"EnabledCompiler", &TLangDefinition::EnabledCompiler},
            {"EnabledUserFunctionHeader", &TLangDefinition::EnabledUserFunctionHeader},
            {"EnabledUserFunctionBody", &TLangDefinition::EnabledUserFunctionBody},
            {"EnabledUserDataTypes", &TLangDefinition::EnabledUserDataTypes},
            {"EnabledUserDataTypeInt", &TLangDefinition::EnabledUserDataTypeInt},
            {"EnabledUserDataTypeReal", &TLangDefinition::EnabledUserDataTypeReal},
            {"EnabledUserDataTypeOther", &TLangDefinition::EnabledUserDataTypeOther},
            {"EnabledUserDataTypeArray", &TLangDefinition::EnabledUserDataTypeArray},
            {"EnabledUserDataTypeEnum", &TLangDefinition::EnabledUserDataTypeEnum},
            {"EnabledExplorer", &TLangDefinition::EnabledExplorer},
            {"EnabledCodeGenerator", &TLangDefinition::EnabledCodeGenerator},
            {"EnabledMainProgram", &TLangDefinition::EnabledMainProgram},
            {"CaseSensitiveSyntax", &TLangDefinition::CaseSensitiveSyntax},
            {"UpperCaseConstId", &TLangDefinition::UpperCaseConstId},
            {"AllowEnumsInForLoop", &TLangDefinition::AllowEnumsInForLoop},
            {"AllowUserFunctionOverload", &TLangDefinition::AllowUserFunctionOverload},
            {"UserFunctionsShadowNatives", &TLangDefinition::UserFunctionsShadowNatives},
            {"AllowUnboundedArrays", &TLangDefinition::AllowUnboundedArrays},
            {"AllowDuplicatedLibs", &TLangDefinition::AllowDuplicatedLibs},
            {"AllowTransExternVarConst", &TLangDefinition::AllowTransExternVarConst},
            {"AllowTransExternFunction", &TLangDefinition::AllowTransExternFunction},
            {"AllowTransExternDataType", &TLangDefinition::AllowTransExternDataType},
            {"CodeIncludeExternVarConst", &TLangDefinition::CodeIncludeExternVarConst},
            {"CodeIncludeExternDataType", &TLangDefinition::CodeIncludeExternDataType},
            {"CodeIncludeExternFunction", &TLangDefinition::CodeIncludeExternFunction},
        };
        for (const auto &[tag, field] : switches) {
            const QDomElement element = Tag(tag);
            if (!element.isNull())
                Lang.*field = ReadBool(ElementText(element), Lang.*field);
        }
    }

    // The comparison is exact, so "INT" is not "int". A missing or unknown kind becomes tpOther
    // rather than an error.
    static TDataTypeKind KindFromText(const QString &AKind)
    {
        if (AKind == QLatin1String("int"))
            return tpInt;
        if (AKind == QLatin1String("real"))
            return tpReal;
        if (AKind == QLatin1String("bool"))
            return tpBool;
        if (AKind == QLatin1String("string"))
            return tpString;
        if (AKind == QLatin1String("ptr"))
            return tpPtr;
        return tpOther;
    }

    // Needs EnabledPointers.
    void ReadNativeDataTypes() const
    {
        static const QString dataTypeTag = QStringLiteral("DataType");
        std::vector<TNativeDataType> &types = Lang.NativeDataTypes;
        // Destroys the entries of an earlier import, so pointers to them, including those given
        // out by look-ups, must not be used afterwards.
        types.clear();
        const QDomElement list = Tag("NativeDataTypes");
        size_t named = 0;
        for (QDomElement item = list.firstChildElement(dataTypeTag); !item.isNull();
             item = item.nextSiblingElement(dataTypeTag)) {
            // Uses the same name test as the second pass, so the count is an upper bound. Pointer
            // types that the second pass leaves out are counted as well, which only reserves a
            // little too much.
            if (!ElementText(item).trimmed().isEmpty())
                ++named;
        }
        // Entries point at each other, so the array must never grow past this.
        types.reserve(named);
        for (QDomElement item = list.firstChildElement(dataTypeTag); !item.isNull();
             item = item.nextSiblingElement(dataTypeTag)) {
            const QString name = ElementText(item).trimmed();
            if (name.isEmpty())
                continue;
            const TDataTypeKind kind = KindFromText(item.attribute(QStringLiteral("kind")));
            // A language without pointers drops its pointer types entirely, so they take no
            // position in the list either.
            if (kind == tpPtr && !Lang.EnabledPointers)
                continue;
            const TNativeDataType *original = nullptr;
            if (kind == tpPtr) {
                // Only entries already added are searched, so an original type has to stand before
                // its pointer type in the file. Letter case is ignored here, whatever
                // CaseSensitiveSyntax says, and the first match is taken.
                const QString originalName = item.attribute(QStringLiteral("origtype")).trimmed();
                for (const TNativeDataType &earlier : types) {
                    if (earlier.Name.compare(originalName, Qt::CaseInsensitive) == 0) {
                        original = &earlier;
                        break;
                    }
                }
            }
            // Stays within the reserved space, so neither this reference nor the pointer found
            // above is invalidated by the new entry.
            TNativeDataType &type = types.emplace_back();
            type.Name = name;
            type.Kind = kind;
            // Never null: a type that is no pointer, or a pointer whose original was not found,
            // points at itself. With "int" first and a pointer type of origtype "int" second, the
            // second entry points at the first. Copying the vector would leave these pointers
            // aimed at the old elements.
            type.OrigType = original ? original : &type;
            type.IsGeneric = ReadBool(item.attribute(QStringLiteral("generic")), false);
            type.Lib = item.attribute(QStringLiteral("library"));
        }
    }

    // Needs CaseSensitiveSyntax.
    void ReadKeyWords() const
    {
        static const QString keyWordTag = QStringLiteral("KeyWord");
        TKeyWordList &keyWords = Lang.KeyWords;
        keyWords.Clear();
        // The case rule has to be set before Sort, which orders by it, and must not change
        // afterwards without sorting again, because Contains searches by the same rule.
        keyWords.SetCaseSensitive(Lang.CaseSensitiveSyntax);
        const QDomElement list = Tag("KeyWords");
        for (QDomElement item = list.firstChildElement(keyWordTag); !item.isNull();
             item = item.nextSiblingElement(keyWordTag))
            keyWords.Add(ElementText(item).trimmed());
        keyWords.Sort();
    }

    void ReadNativeFunctions() const
    {
        static const QString functionTag = QStringLiteral("Function");
        Lang.NativeFunctions.clear();
        const QDomElement list = Tag("NativeFunctions");
        for (QDomElement item = list.firstChildElement(functionTag); !item.isNull();
             item = item.nextSiblingElement(functionTag)) {
            const QString name = ElementText(item).trimmed();
            if (name.isEmpty())
                continue;
            // These entries do not point at each other, so the vector may grow freely, unlike that
            // of the data types. The reference is valid only until the next entry is added.
            TNativeFunction &function = Lang.NativeFunctions.emplace_back();
            function.Name = name;
            // Taken with its blanks, while the other text attributes are trimmed.
            // BracketsCursorPos falls back to 0 when its attribute is missing or not a number.
            function.Brackets = item.attribute(QStringLiteral("brackets"));
            function.BracketsCursorPos =
                ReadInt(item.attribute(QStringLiteral("bracketsCursorPos")), 0);
            function.Caption = item.attribute(QStringLiteral("caption")).trimmed();
            function.Hint = item.attribute(QStringLiteral("hint")).trimmed();
            function.Lib = item.attribute(QStringLiteral("library")).trimmed();
            function.Signature = item.attribute(QStringLiteral("signature")).trimmed();
        }
    }

    void ReadFoldRegions() const
    {
        static const QString regionTag = QStringLiteral("FoldRegion");
        static const QString keywordAttribute = QStringLiteral("Keyword");
        Lang.FoldRegions.clear();
        const QDomElement list = Tag("FoldRegions");
        for (QDomElement item = list.firstChildElement(regionTag); !item.isNull();
             item = item.nextSiblingElement(regionTag)) {
            TFoldRegionRecord &region = Lang.FoldRegions.emplace_back();
            // A missing Open or Close element is null, and its attribute reads as an empty text,
            // so the region is still added.
            region.Open =
                item.firstChildElement(QStringLiteral("Open")).attribute(keywordAttribute);
            region.Close =
                item.firstChildElement(QStringLiteral("Close")).attribute(keywordAttribute);
            // The defaults differ: without their attributes, AddClose is off, while NoSubFolds and
            // WholeWords are on. A type other than exactly "rtChar" counts as rtKeyword.
            region.AddClose = ReadBool(item.attribute(QStringLiteral("AddClose")), false);
            region.NoSubFolds = ReadBool(item.attribute(QStringLiteral("NoSubFolds")), true);
            region.WholeWords = ReadBool(item.attribute(QStringLiteral("WholeWords")), true);
            region.RegionType = item.attribute(QStringLiteral("Type")) == QLatin1String("rtChar")
                                    ? rtChar
                                    : rtKeyword;
        }
    }
};

// Must run after the last word is added, since Contains does a binary search. The stable sort
// keeps words that differ only in case in their file order when case is ignored.
void TKeyWordList::Sort()
{
    const Qt::CaseSensitivity sensitivity =
        FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::stable_sort(FWords.begin(), FWords.end(),
                     [sensitivity](const QString &a, const QString &b) {
                         return a.compare(b, sensitivity) < 0;
                     });
}

bool TKeyWordList::Contains(const QString &AWord) const
{
    const Qt::CaseSensitivity sensitivity =
        FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto found = std::lower_bound(FWords.cbegin(), FWords.cend(), AWord,
                                        [sensitivity](const QString &a, const QString &b) {
                                            return a.compare(b, sensitivity) < 0;
                                        });
    // lower_bound gives the first word that is not less than AWord, which need not be equal to it.
    // With "begin" and "end" in the list, "do" lands on "end" and is refused by the comparison;
    // "while" lands past the end, which must be tested before the iterator is used.
    return found != FWords.cend() && found->compare(AWord, sensitivity) == 0;
}

// Sets up the state of a definition that has not been imported: the name is empty and the texts
// come from the translation. The translated block templates therefore stay in force only for an
// object that is never filled from a file.
TLangDefinition::TLangDefinition()
{
    ElseLabel = Translate(QStringLiteral("ElseLabel"));
    for (const auto &[kind, tag] : BlockTemplateTags) {
        // A translation without the key gives no template rather than the key's own name.
        const QString key = QString::fromLatin1(tag);
        BlockTemplates[kind] =
            i18Manager && i18Manager->Contains(key) ? i18Manager->GetString(key) : QString();
    }
}

// Saving happens at destruction, so the settings must still exist when a definition is freed;
// otherwise SaveCompilerData returns without writing and changes to the compiler data are lost.
TLangDefinition::~TLangDefinition()
{
    // The template language keeps nothing in the settings.
    if (!FName.trimmed().isEmpty())
        SaveCompilerData();
}

// Answers errValidate for a missing or blank name before any field but ImportErrorText has
// changed. The import mode has no effect here. A second import into the same object keeps the
// values of tags that are missing from the new file, except in the parts whose readers start by
// clearing.
TError TLangDefinition::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    const TReader reader{*this, ANode};
    const QDomElement nameTag = reader.Tag("Name");
    const QString name = nameTag.isNull() ? QString() : ElementText(nameTag);
    // A blank name would be taken for the template language's.
    if (name.trimmed().isEmpty()) {
        ImportErrorText = Translate(QStringLiteral("NameTagNotFound"));
        return errValidate;
    }
    // The name is stored untrimmed although the test above trims it, and the settings keys contain
    // it in the same form. A language named "C" has the key "CompilerPath_C". Renaming a language
    // thus separates it from its stored compiler data.
    FName = name;
    FCompilerKey = QStringLiteral("CompilerPath_") + FName;
    FCompilerNoMainKey = QStringLiteral("CompilerPathNoMain_") + FName;
    FCompilerFileEncodingKey = QStringLiteral("CompilerFileEncoding_") + FName;
    FCompilerCheckKey = QStringLiteral("CompilerCheck_") + FName;

    reader.ReadBlockTemplates();
    reader.ReadDecimalSeparator();
    reader.ReadModifiers();
    reader.ReadLabelFontName();
    reader.ReadPlainTexts();
    reader.ReadCounts();
    // The switches come before the data types and keywords, which depend on them. Moved below
    // those, they would still hold the values from before the import when the two lists are built.
    reader.ReadSwitches();
    reader.ReadNativeDataTypes();
    reader.ReadKeyWords();
    reader.ReadNativeFunctions();
    reader.ReadFoldRegions();
    return errNone;
}

// Gives the position in NativeDataTypes, which follows the file's order without the entries left
// out on import. Of several equal names the first one counts. No match gives -2, not -1, so
// callers must not test for -1 alone.
int TLangDefinition::NativeTypeId(const QString &AName) const
{
    const Qt::CaseSensitivity sensitivity =
        CaseSensitiveSyntax ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (size_t i = 0; i < NativeDataTypes.size(); ++i) {
        if (NativeDataTypes[i].Name.compare(AName, sensitivity) == 0)
            return static_cast<int>(i);
    }
    return -2;
}

QString TLangDefinition::GetBlockTemplate(TBlockType ABlockType) const
{
    // A value outside the array's range gives an empty text instead of reading past its bounds. A
    // kind without a template tag gives an empty text too.
    if (ABlockType < 0 || ABlockType >= BlockTypeCount)
        return QString();
    return BlockTemplates[ABlockType];
}

QString TLangDefinition::GetArraySizes(const QStringList &ADimensions) const
{
    QString result;
    for (const QString &dimension : ADimensions)
        result += FormatText(VarEntryArraySize, {dimension});
    // Removes what the last entry leaves over. If each entry ends in ", ", the dimensions 3 and 4
    // give "3, 4, ", and a strip count of 2 leaves "3, 4". chop empties a text shorter than the
    // count, so a list without dimensions stays empty.
    if (VarEntryArraySizeStripCount > 0)
        result.chop(VarEntryArraySizeStripCount);
    return result;
}

void TLangDefinition::LoadCompilerData()
{
    // The keys are set only by a successful import, so the template language and a definition
    // whose import failed leave here with their values untouched.
    if (!GSettings || FCompilerKey.isEmpty())
        return;
    const auto read = [](const QString &AKey) {
        const QVariant value = GSettings->ReadValue(AKey);
        // An unquoted value with commas in a hand-edited INI file reads as a list.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QLatin1String(", "));
        return value.toString();
    };
    // Stored values replace the present ones without a comparison, and a key that is not in the
    // settings clears its field. Load right after the import, before anything is changed by hand.
    CompilerCommand = read(FCompilerKey);
    CompilerCommandNoMain = read(FCompilerNoMainKey);
    CompilerFileEncoding = read(FCompilerFileEncodingKey);
    const QVariant check = GSettings->ReadValue(FCompilerCheckKey);
    // The check is on unless it was turned off: a missing or empty entry gives true, while a
    // stored "false" or "0" gives false. A plain toBool would turn a missing entry into false.
    CompilerCheck = !check.isValid() || check.toString().isEmpty() || check.toBool();
}

// Writes the four values whether or not they were loaded before, so a definition that is saved
// without LoadCompilerData overwrites the stored commands with its initial values. The keys must
// match those used for loading.
void TLangDefinition::SaveCompilerData()
{
    if (!GSettings || FCompilerKey.isEmpty())
        return;
    GSettings->WriteValue(FCompilerKey, CompilerCommand);
    GSettings->WriteValue(FCompilerNoMainKey, CompilerCommandNoMain);
    GSettings->WriteValue(FCompilerFileEncodingKey, CompilerFileEncoding);
    GSettings->WriteValue(FCompilerCheckKey, CompilerCheck);
}

// The stored name must match exactly, letter case included: "UTF-8" gives feUtf8, but "utf-8"
// gives feAnsi, as do an empty and an unknown name.
TFileEncoding TLangDefinition::GetFileEncoding() const
{
    static const std::pair<const char *, TFileEncoding> encodings[] = {
        {"ASCII", feAscii},     {"UTF-7", feUtf7},         {"UTF-8", feUtf8},
        {"Unicode", feUtf16LE}, {"BE Unicode", feUtf16BE},
    };
    for (const auto &[name, encoding] : encodings) {
        if (CompilerFileEncoding == QLatin1String(name))
            return encoding;
    }
    return feAnsi;
}

// The field keeps the text of the file, and the indents are replaced anew at each call. Code that
// needs the finished template has to go through this method, not the field. The getters below
// follow the same pattern.
QString TLangDefinition::VarTemplate() const
{
    return TInfra::ReplaceXMLIndents(FVarTemplate);
}

QString TLangDefinition::ConstTemplate() const
{
    return TInfra::ReplaceXMLIndents(FConstTemplate);
}

QString TLangDefinition::DataTypesTemplate() const
{
    return TInfra::ReplaceXMLIndents(FDataTypesTemplate);
}

QString TLangDefinition::FunctionsTemplate() const
{
    return TInfra::ReplaceXMLIndents(FFunctionsTemplate);
}

QString TLangDefinition::ProgramTemplate() const
{
    return TInfra::ReplaceXMLIndents(FProgramTemplate);
}

QString TLangDefinition::LibTemplate() const
{
    return TInfra::ReplaceXMLIndents(FLibTemplate);
}

// The result is a separate string, so a caller may fill in its placeholders without changing the
// stored template.
QString TLangDefinition::ProgramHeaderTemplate() const
{
    return TInfra::ReplaceXMLIndents(FProgramHeaderTemplate);
}
