/*
 * Turns a copy of a Pascal flowchart project, held as an XML tree, into the same project for C,
 * Java or Python by rewriting attributes and block texts in place. A first pass collects types,
 * variables and routine headers, because both the statement parser and the translator look names
 * up there. Then data types and globals are rewritten, and after them each routine: its body
 * first, then the repairs that need translated text, its header last. What has no counterpart is
 * added to a list of findings, and the text concerned is mostly left as it was. The collected
 * identifiers stand in as the global identifier source during the work, and the previous source is
 * put back before the libraries are named.
 */
#include "codegen/ProjectConvert.h"

#include "lang/XMLValues.h"
#include "validation/IdentSource.h"
#include "validation/MemoryIdentSource.h"
#include "validation/ParserHelper.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

using TElements = QList<QDomElement>;

// Takes a snapshot of the direct children, so callers can insert or remove siblings while they
// walk the list. The elements are handles that share their nodes with the document: changing a
// copy from the list changes the tree.
TElements Children(const QDomElement &AParent, const QString &ATag)
{
    TElements result;
    for (QDomElement child = AParent.firstChildElement(ATag); !child.isNull();
         child = child.nextSiblingElement(ATag))
        result << child;
    return result;
}

// Every block under an element, in the order of the flowchart (a block before those it holds).
TElements AllBlocks(const QDomElement &AParent)
{
    TElements result;
    for (QDomElement child = AParent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("block"))
            result << child;
        // Only these three tags are entered, so called on the document root this yields the blocks
        // of all routines, while headers, data types and texts are passed over. The recursive call
        // comes after the block itself is added, which gives the preorder that KeepForVariables
        // counts on.
        if (child.tagName() == QLatin1String("block") ||
            child.tagName() == QLatin1String("branch") ||
            child.tagName() == QLatin1String("routine"))
            result << AllBlocks(child);
    }
    return result;
}

// Makes the lookup key for names: Pascal ignores case, so every set and hash of names here is
// filled and searched through this. A key inserted without it would be missed for a name such as
// "Count".
QString Lower(const QString &AText)
{
    return AText.trimmed().toLower();
}

// Replaces the text (or CDATA) of an element.
void SetText(QDomElement &AElement, const QString &AText)
{
    QDomDocument document = AElement.ownerDocument();
    while (!AElement.firstChild().isNull())
        AElement.removeChild(AElement.firstChild());
    // A CDATA section keeps characters such as < and & in a condition as they are, without escapes
    // in the saved XML.
    AElement.appendChild(document.createCDATASection(AText));
}

// Holds the state of one conversion. The scope inside the translator has two lifetimes: records,
// globals, reference parameters and libraries last for the whole project, while locals and the
// result flag are reset for each routine in Run. An object is meant for one document, as nothing
// clears the project-wide part.
class TConverter
{
public:
    // The findings list is kept by reference and appended to, so it has to outlive the converter,
    // and entries already in it stay.
    TConverter(TTargetLang ATarget, QList<TConvertFinding> &AUntranslated)
        : FTarget(ATarget)
        , FTranslator(ATarget)
        , FUntranslated(AUntranslated)
    {
    }

    void Run(QDomElement &ARoot);

private:
    TTargetLang FTarget;
    TStatementTranslator FTranslator;
    // The identifiers of the project with their Pascal types. Run installs its address as the
    // global identifier source, so it must not be destroyed before the previous source is
    // restored.
    TMemoryIdentSource FSource;
    QList<TConvertFinding> &FUntranslated;
    // Name of the routine being translated, empty for one without a header. It tells the
    // identifier source whose local variables apply.
    QString FFunction;
    // Pascal names of the user types, by lower-case name.
    QHash<QString, QString> FUserTypes;
    // The position of each enumeration value among its type's, by lower-case name.
    QHash<QString, int> FEnumPositions;
    // The number of values of each enumeration, by lower-case type name.
    QHash<QString, int> FEnumSizes;
    // The ids of the blocks the copy adds take the numbers after the highest one.
    int FNextId = 0;

    // Whether a "var" parameter is passed by reference in the target (a pointer or a holder):
    // Java and Python pass arrays and records as references already.
    bool PassedByReference(const QDomElement &AArg) const
    {
        // The answer depends on the Pascal type name in the attribute. Once TypedRow has replaced
        // it with the target's name, "string" for instance is no longer recognised, so callers
        // have to ask before the row is rewritten.
        if (AArg.attribute(QStringLiteral("reference")) != QLatin1String("1"))
            return false;
        // A C string is its characters' array already.
        if (FTarget == TTargetLang::C)
            return Lower(AArg.attribute(QStringLiteral("type"))) != QLatin1String("string") &&
                   AArg.attribute(QStringLiteral("table")) != QLatin1String("1");
        return AArg.attribute(QStringLiteral("table")) != QLatin1String("1") &&
               !FTranslator.Scope.Records.contains(Lower(AArg.attribute(QStringLiteral("type"))));
    }
    QDomElement NewBlock(QDomDocument ADocument, const QString &AType, const QString &AText);
    void UseResultVariable(QDomElement &ARoutine, QDomElement &AHeader);
    void KeepForVariables(QDomElement &ARoutine);
    bool ForOverEnumeration(QDomElement &ABlock, const QString &AId);

    void Report(const QString &AWhere, const QString &AText, const QString &AReason)
    {
        // Line breaks and runs of spaces in the text are collapsed, so a finding about a
        // multi-line block still reads as one line.
        FUntranslated.append(TConvertFinding{AWhere, AText.simplified(), AReason});
    }
    void Learn(const QDomElement &ARoot);
    void Declarations(QDomElement &AParent, const QString &AWhere);
    void DataType(QDomElement &AType);
    void Header(QDomElement &AHeader);
    bool MapType(const QString &AType, QString &AResult, QString &ASizeSuffix) const;
    void TypedRow(QDomElement &ARow, const QString &AWhere, bool AHasSize, bool AParameter = false);
    void Blocks(QDomElement &AParent, QList<TBlockType> AChain);
    void Block(QDomElement &ABlock, const QList<TBlockType> &AChain);
    bool Statement(QDomElement &AElement, TYYMode AMode, const QString &AId, bool AMultiLine);
    void NameLibraries(QDomElement &ARoot);
};

// What the checks and the translator need to know: types, variables, constants, functions.
void TConverter::Learn(const QDomElement &ARoot)
{
    // Types come first because the routines further down ask PassedByReference, which looks in the
    // set of records filled here.
    for (const QDomElement &type : Children(ARoot, QStringLiteral("datatype"))) {
        TUserTypeInfo info;
        info.Name = type.attribute(QStringLiteral("name"));
        const QString kind = type.attribute(QStringLiteral("kind"));
        // A kind that is none of the three named ones counts as a record, and so also enters the
        // set of records below.
        info.Kind = kind == QLatin1String("dtEnum")    ? dtEnum
                    : kind == QLatin1String("dtArray") ? dtArray
                    : kind == QLatin1String("dtOther") ? dtOther
                                                       : dtRecord;
        for (const QDomElement &field : Children(type, QStringLiteral("field"))) {
            if (info.Kind == dtEnum) {
                FEnumPositions.insert(Lower(field.attribute(QStringLiteral("name"))),
                                      static_cast<int>(info.Fields.size()));
                // The value is not yet in the list at this point, so its position is the current
                // size and the count is one more. For three values the positions are 0, 1 and 2,
                // and the count is overwritten with 1, 2 and finally 3.
                FEnumSizes[Lower(info.Name)] = static_cast<int>(info.Fields.size()) + 1;
            }
            info.Fields << TFieldInfo{
                field.attribute(QStringLiteral("name")), field.attribute(QStringLiteral("type")),
                field.attribute(QStringLiteral("size"), QStringLiteral("1")), true};
            if (info.Kind == dtEnum)
                FTranslator.Scope.EnumOfValue.insert(Lower(info.Fields.last().Name), info.Name);
        }
        if (info.Kind == dtRecord)
            FTranslator.Scope.Records.insert(Lower(info.Name));
        FUserTypes.insert(Lower(info.Name), info.Name);
        FSource.AddUserType(info);
    }
    for (const QDomElement &var : Children(ARoot, QStringLiteral("var"))) {
        const QString name = var.attribute(QStringLiteral("name"));
        FSource.AddGlobalVar(name, var.attribute(QStringLiteral("type")),
                             var.attribute(QStringLiteral("size"), QStringLiteral("1")));
        FTranslator.Scope.Globals.insert(Lower(name));
    }
    for (const QDomElement &constant : Children(ARoot, QStringLiteral("const")))
        FSource.AddConstant(constant.attribute(QStringLiteral("name")),
                            constant.attribute(QStringLiteral("value")));
    for (const QDomElement &routine : Children(ARoot, QStringLiteral("routine"))) {
        const QDomElement header = routine.firstChildElement(QStringLiteral("header"));
        // A routine without a header has no name, parameters or locals to register.
        if (header.isNull())
            continue;
        const QString name = header.attribute(QStringLiteral("name"));
        TFuncHeaderInfo info;
        info.ReturnTypeName = header.attribute(QStringLiteral("type"));
        QList<bool> references;
        for (const QDomElement &arg : Children(header, QStringLiteral("arg"))) {
            info.Params << TParamInfo{
                arg.attribute(QStringLiteral("name")), arg.attribute(QStringLiteral("type")),
                arg.attribute(QStringLiteral("table")) == QLatin1String("1"), true};
            // One flag per parameter, in the order of declaration, so that the translator can
            // match the arguments of a call by position.
            references << PassedByReference(arg);
        }
        FSource.AddFunction(name, info);
        // All headers are learned before any body is translated, so a call can refer to a routine
        // that stands later in the project.
        FTranslator.Scope.RefParams.insert(Lower(name), references);
        for (const QDomElement &var : Children(header, QStringLiteral("var")))
            FSource.AddLocalVar(name, var.attribute(QStringLiteral("name")),
                                var.attribute(QStringLiteral("type")),
                                var.attribute(QStringLiteral("size"), QStringLiteral("1")));
    }
}

// The target's name of a Pascal type; ASizeSuffix is a dimension the type adds (a C string is
// a character array).
bool TConverter::MapType(const QString &AType, QString &AResult, QString &ASizeSuffix) const
{
    ASizeSuffix.clear();
    const QString type = Lower(AType);
    // User types are looked up before the built-in names, so a project type called like a built-in
    // one wins. The stored spelling is returned, which gives all uses of a type the same case, as
    // the targets tell upper from lower case.
    const auto user = FUserTypes.constFind(type);
    if (user != FUserTypes.constEnd()) {
        AResult = *user;
        return true;
    }
    const bool python = FTarget == TTargetLang::Python;
    const bool c = FTarget == TTargetLang::C;
    static const QStringList integers{QStringLiteral("integer"),  QStringLiteral("longint"),
                                      QStringLiteral("shortint"), QStringLiteral("smallint"),
                                      QStringLiteral("byte"),     QStringLiteral("word"),
                                      QStringLiteral("int64"),    QStringLiteral("cardinal")};
    static const QStringList reals{QStringLiteral("real"), QStringLiteral("double"),
                                   QStringLiteral("single"), QStringLiteral("extended")};
    // "none" marks a routine without a result and passes through unchanged, as does an empty type.
    // Neither counts as a failure.
    if (type == QLatin1String("none") || type.isEmpty())
        AResult = AType;
    else if (integers.contains(type))
        AResult = QStringLiteral("int");
    else if (reals.contains(type))
        AResult = python ? QStringLiteral("float") : QStringLiteral("double");
    else if (type == QLatin1String("boolean"))
        AResult = python ? QStringLiteral("bool")
                  : c    ? QStringLiteral("int")
                         : QStringLiteral("boolean");
    else if (type == QLatin1String("char"))
        AResult = python ? QStringLiteral("str") : QStringLiteral("char");
    else if (type == QLatin1String("string")) {
        AResult = python ? QStringLiteral("str")
                  : c    ? QStringLiteral("char")
                         : QStringLiteral("String");
        if (c)
            ASizeSuffix = QStringLiteral("[256]");
    } else
        return false;
    return true;
}

// A declaration row: its type, size and initial value.
void TConverter::TypedRow(QDomElement &ARow, const QString &AWhere, bool AHasSize, bool AParameter)
{
    // The Pascal name is kept in a variable because the attribute is overwritten below, while the
    // checks for records and strings still need the original.
    const QString pascalType = ARow.attribute(QStringLiteral("type"));
    QString type;
    QString suffix;
    // On an unknown type the whole row stays in Pascal, its initial value included, and one
    // finding is added.
    if (!MapType(pascalType, type, suffix)) {
        Report(AWhere, pascalType,
               QStringLiteral("the type %1 has no counterpart").arg(pascalType));
        return;
    }
    // A C string parameter is a pointer to its characters.
    if (AParameter && !suffix.isEmpty())
        type = QStringLiteral("char*");
    ARow.setAttribute(QStringLiteral("type"), type);
    // The elements of a Java array of records would start as no object.
    if (FTarget == TTargetLang::Java && AHasSize && !AParameter &&
        FTranslator.Scope.Records.contains(Lower(pascalType)) &&
        ARow.attribute(QStringLiteral("size"), QStringLiteral("1")).trimmed() !=
            QLatin1String("1")) {
        Report(AWhere, pascalType,
               QStringLiteral("an array of records (its elements would start as no object)"));
        return;
    }
    // A Java record variable holds an object of its class from the start.
    if (FTarget == TTargetLang::Java && AHasSize && !AParameter &&
        FTranslator.Scope.Records.contains(Lower(pascalType)) &&
        ARow.attribute(QStringLiteral("init")).trimmed().isEmpty() &&
        ARow.attribute(QStringLiteral("size"), QStringLiteral("1")).trimmed() ==
            QLatin1String("1")) {
        // In Java a declared class variable starts as null, so the first access to a field would
        // fail. A variable of type TPoint gets "new TPoint()". The value is already Java, which is
        // why the row returns before the translation of initial values.
        ARow.setAttribute(QStringLiteral("init"),
                          QStringLiteral("new ") + type + QStringLiteral("()"));
        return;
    }
    if (AHasSize && !suffix.isEmpty()) {
        const QString size = ARow.attribute(QStringLiteral("size"), QStringLiteral("1")).trimmed();
        // The added dimension comes last, since it belongs to the single element. A plain C string
        // with size "1" becomes "[256]", and an array of ten strings with size "10" becomes
        // "10[256]".
        ARow.setAttribute(QStringLiteral("size"),
                          size == QLatin1String("1") || size.isEmpty() ? suffix : size + suffix);
    }
    if (ARow.hasAttribute(QStringLiteral("init"))) {
        const QString init = ARow.attribute(QStringLiteral("init"));
        QString result;
        QString reason;
        // The flag tells the translator that the value is meant for a string. It is taken from the
        // Pascal type because the new type name no longer shows it: in C a string and a char both
        // end up as "char".
        if (FTranslator.TranslateValue(init, Lower(pascalType) == QLatin1String("string"), result,
                                       reason))
            ARow.setAttribute(QStringLiteral("init"), result);
        else
            Report(AWhere, init, reason);
    }
}

void TConverter::Declarations(QDomElement &AParent, const QString &AWhere)
{
    for (QDomElement var : Children(AParent, QStringLiteral("var")))
        TypedRow(var, AWhere + QStringLiteral("var ") + var.attribute(QStringLiteral("name")),
                 true);
    for (QDomElement constant : Children(AParent, QStringLiteral("const"))) {
        const QString value = constant.attribute(QStringLiteral("value"));
        QString result;
        QString reason;
        // A constant has no declared type here, so its value is translated without the string
        // flag. On failure the Pascal value stays and is reported.
        if (FTranslator.TranslateValue(value, false, result, reason))
            constant.setAttribute(QStringLiteral("value"), result);
        else
            Report(QStringLiteral("const ") + constant.attribute(QStringLiteral("name")), value,
                   reason);
    }
}

void TConverter::DataType(QDomElement &AType)
{
    const QString name = AType.attribute(QStringLiteral("name"));
    // The fields of an enumeration are its values and have no type, size or initial value to
    // convert.
    if (AType.attribute(QStringLiteral("kind")) == QLatin1String("dtEnum"))
        return;
    for (QDomElement field : Children(AType, QStringLiteral("field")))
        TypedRow(field,
                 QStringLiteral("type %1.%2").arg(name, field.attribute(QStringLiteral("name"))),
                 true);
}

void TConverter::Header(QDomElement &AHeader)
{
    const QString name = AHeader.attribute(QStringLiteral("name"));
    const QString where = QStringLiteral("function ") + name;
    QString type;
    QString suffix;
    const QString result = AHeader.attribute(QStringLiteral("type"));
    // A suffix means that the type is an array in the target, and a C function cannot return an
    // array. A Pascal function returning string is therefore reported for C, and the result type
    // in its header stays unchanged.
    if (!MapType(result, type, suffix) || !suffix.isEmpty())
        Report(where, result, QStringLiteral("the result type %1 has no counterpart").arg(result));
    else
        AHeader.setAttribute(QStringLiteral("type"), type);
    for (QDomElement arg : Children(AHeader, QStringLiteral("arg"))) {
        const QString argWhere = where + QLatin1Char('.') + arg.attribute(QStringLiteral("name"));
        // Both answers are worked out before TypedRow replaces the type name they are based on.
        const bool holder = FTarget != TTargetLang::C && PassedByReference(arg);
        const bool reference = arg.attribute(QStringLiteral("reference")) == QLatin1String("1");
        const bool pointer = PassedByReference(arg);
        TypedRow(arg, argWhere, false, true);
        if (FTarget == TTargetLang::C) {
            // In C a string or array parameter already lets the function change the caller's data.
            // Leaving the mark on would ask for a pointer to it, which the translated body does
            // not expect, so only the other "var" parameters keep it.
            if (reference && !pointer)
                arg.setAttribute(QStringLiteral("reference"), QStringLiteral("0"));
            continue;
        }
        // Java and Python pass a "var" value in a one-element holder: an array, a list.
        arg.setAttribute(QStringLiteral("reference"), QStringLiteral("0"));
        // A Java "var" integer thus becomes an int array parameter, while in Python the type is
        // replaced by "list". The body was translated with the same answer from PassedByReference,
        // kept in CurrentRefParams, so header and body have to be changed together.
        if (holder && FTarget == TTargetLang::Java)
            arg.setAttribute(QStringLiteral("table"), QStringLiteral("1"));
        else if (holder)
            arg.setAttribute(QStringLiteral("type"), QStringLiteral("list"));
    }
    Declarations(AHeader, where + QLatin1Char(' '));
}

// Translates the text of an element in one of the parser's modes and returns whether it was
// replaced. The results are gathered first and written at the end, so when the third line of a
// block fails, the first two stay in Pascal too and the block is never half converted. A missing
// element gives false without a finding.
bool TConverter::Statement(QDomElement &AElement, TYYMode AMode, const QString &AId,
                           bool AMultiLine)
{
    if (AElement.isNull())
        return false;
    const QString text = XMLValues::DecodeLineBreaks(AElement.text());
    // Only a multi-instruction block is cut into lines that are translated one by one. For other
    // blocks the text goes to the translator whole, even if it contains line breaks.
    const QStringList lines = AMultiLine ? text.split(QLatin1Char('\n')) : QStringList{text};
    QStringList results;
    for (const QString &line : lines) {
        QString result;
        QString reason;
        if (!FTranslator.Translate(line, AMode, result, reason)) {
            Report(AId, line, reason);
            return false;
        }
        results << result;
    }
    SetText(AElement, XMLValues::EncodeLineBreaks(results.join(QLatin1Char('\n'))));
    return true;
}

void TConverter::Block(QDomElement &ABlock, const QList<TBlockType> &AChain)
{
    const TBlockType type = BlockTypeFromString(ABlock.attribute(QStringLiteral("type")));
    const QString id = ABlock.attribute(QStringLiteral("hash"));
    // The chain lists the block types from the innermost outwards: an instruction in a while loop
    // inside an if gives instruction, while, if. It is handed to the identifier source before each
    // statement, because the check of a statement can depend on what surrounds it.
    QList<TBlockType> chain = AChain;
    chain.prepend(type);
    QDomElement text = ABlock.firstChildElement(QStringLiteral("text"));
    switch (type) {
    case blInstr:
    case blMultiInstr:
        FSource.SetCheckedBlock(chain, FFunction);
        Statement(text, yymAssign, id, type == blMultiInstr);
        break;
    case blInput:
        FSource.SetCheckedBlock(chain, FFunction);
        Statement(text, yymInput, id, false);
        break;
    case blOutput:
        FSource.SetCheckedBlock(chain, FFunction);
        Statement(text, yymOutput, id, false);
        break;
    case blFuncCall:
        FSource.SetCheckedBlock(chain, FFunction);
        Statement(text, yymFuncCall, id, false);
        break;
    case blReturn:
        FSource.SetCheckedBlock(chain, FFunction);
        Statement(text, yymReturn, id, false);
        break;
    case blRepeat:
        // C and Java loop while their condition holds, Pascal until it does.
        FSource.SetCheckedBlock(chain, FFunction);
        // Until "i = 10" thus becomes "!(i == 10)" in C. The brackets are needed, as without them
        // the negation would bind to the first operand only. If the translation failed, the text
        // is still Pascal and must not be negated; for Python the condition keeps the sense of
        // until.
        if (Statement(text, yymCondition, id, false) && FTarget != TTargetLang::Python)
            SetText(text, QStringLiteral("!(") + XMLValues::ElementText(text) + QLatin1Char(')'));
        break;
    case blWhile:
    case blIf:
    case blIfElse:
        FSource.SetCheckedBlock(chain, FFunction);
        Statement(text, yymCondition, id, false);
        break;
    case blCase: {
        // The Pascal selector is read before the text is replaced, because the branch values are
        // still Pascal and are checked against it.
        const QString selector = XMLValues::DecodeLineBreaks(text.text());
        FSource.SetCheckedBlock(chain, FFunction, selector);
        // Cleared first, so that a selector that cannot be translated does not leave the one of an
        // earlier case in force for these values. The blocks inside the branches are visited after
        // all values are done, so a nested case may overwrite it.
        FTranslator.Scope.CaseSelector.clear();
        if (Statement(text, yymCase, id, false))
            FTranslator.Scope.CaseSelector = XMLValues::DecodeLineBreaks(text.text());
        for (QDomElement branch : Children(ABlock, QStringLiteral("branch"))) {
            QDomElement value = branch.firstChildElement(QStringLiteral("value"));
            // A branch may have no value element, and then there is nothing to translate in it.
            if (!value.isNull()) {
                FSource.SetCheckedBlock(chain, FFunction, selector);
                Statement(value, yymCaseValue, id, false);
            }
        }
        break;
    }
    case blFor: {
        QDomElement var = ABlock.firstChildElement(QStringLiteral("i_var"));
        FSource.SetCheckedBlock(chain, FFunction, var.text());
        if (FTarget == TTargetLang::Java &&
            TParserHelper::GetVarInfo(var.text().trimmed()).FIsEnum) {
            // A refused loop has been reported and keeps its text, so the result is not needed.
            // The break leaves the switch, and the body of the loop is still translated below.
            ForOverEnumeration(ABlock, id);
            break;
        }
        const bool descending =
            ABlock.attribute(QStringLiteral("order")) == QLatin1String("ordDesc");
        for (const char *tag : {"init_val", "end_val"}) {
            QDomElement bound = ABlock.firstChildElement(QString::fromLatin1(tag));
            if (bound.isNull())
                continue;
            // The bounds of a for loop are stored with "#" in place of spaces: "n#-#1" is read as
            // "n - 1". The translated bound gets the marks back when it is written.
            const QString pascal = bound.text().replace(QLatin1Char('#'), QLatin1Char(' '));
            QString result;
            QString reason;
            const bool end = qstrcmp(tag, "end_val") == 0;
            // The end has a translation of its own that knows the direction, because a target may
            // state the end differently from Pascal, where it is included. Python's range, for
            // example, stops before its end, which lies above the last value when counting up and
            // below it when counting down.
            const bool done = end ? FTranslator.TranslateForEnd(pascal, descending, result, reason)
                                  : FTranslator.Translate(pascal, yymFor, result, reason);
            if (done) {
                while (!bound.firstChild().isNull())
                    bound.removeChild(bound.firstChild());
                bound.appendChild(bound.ownerDocument().createTextNode(
                    result.replace(QLatin1Char(' '), QLatin1Char('#'))));
            } else {
                Report(id, pascal, reason);
            }
        }
        break;
    }
    default:
        break;
    }
    // The nested blocks come last and receive the chain that already includes this block. Each
    // level works on its own copy, so sibling branches do not see each other's types.
    for (QDomElement branch : Children(ABlock, QStringLiteral("branch")))
        Blocks(branch, chain);
}

// Builds a block with the attributes a stored one has, but does not attach it: the caller puts it
// in its place. AText must already be in the target language, since blocks added this way are not
// translated any more. Each call uses up one id.
QDomElement TConverter::NewBlock(QDomDocument ADocument, const QString &AType, const QString &AText)
{
    QDomElement block = ADocument.createElement(QStringLiteral("block"));
    block.setAttribute(QStringLiteral("type"), AType);
    block.setAttribute(QStringLiteral("frame"), QStringLiteral("0"));
    block.setAttribute(QStringLiteral("x"), QStringLiteral("0"));
    block.setAttribute(QStringLiteral("y"), QStringLiteral("0"));
    block.setAttribute(QStringLiteral("h"), QStringLiteral("51"));
    block.setAttribute(QStringLiteral("w"), QStringLiteral("140"));
    block.setAttribute(QStringLiteral("hash"), QString::number(FNextId++));
    block.setAttribute(QStringLiteral("fontsize"), QStringLiteral("8"));
    block.setAttribute(QStringLiteral("fontstyle"), QStringLiteral("0"));
    QDomElement text = ADocument.createElement(QStringLiteral("text"));
    text.appendChild(ADocument.createCDATASection(AText));
    block.appendChild(text);
    return block;
}

// A function whose result is assigned ("Result :=", its own name) keeps it in a variable of
// the result type; an empty return block returns it, and so does the end of the body.
void TConverter::UseResultVariable(QDomElement &ARoutine, QDomElement &AHeader)
{
    // Runs after the body is translated and before Header: the new variable carries the Pascal
    // result type, and Header converts it along with the other variables.
    const QString name = TStatementTranslator::ResultName();
    QDomDocument document = ARoutine.ownerDocument();
    QDomElement var = document.createElement(QStringLiteral("var"));
    var.setAttribute(QStringLiteral("type"), AHeader.attribute(QStringLiteral("type")));
    var.setAttribute(QStringLiteral("size"), QStringLiteral("1"));
    var.setAttribute(QStringLiteral("init"), QString());
    var.setAttribute(QStringLiteral("name"), name);
    var.setAttribute(QStringLiteral("extern"), QStringLiteral("cbUnchecked"));
    // Keeps the parameters ahead of the variables in the header: the new one goes before the first
    // variable, or else after the last parameter, or else to the very front.
    const QDomElement firstVar = AHeader.firstChildElement(QStringLiteral("var"));
    const QDomElement lastArg = AHeader.lastChildElement(QStringLiteral("arg"));
    if (!firstVar.isNull())
        AHeader.insertBefore(var, firstVar);
    else if (!lastArg.isNull())
        AHeader.insertAfter(var, lastArg);
    else
        AHeader.insertBefore(var, AHeader.firstChild());
    for (QDomElement block : AllBlocks(ARoutine)) {
        if (block.attribute(QStringLiteral("type")) != QLatin1String("blReturn"))
            continue;
        QDomElement text = block.firstChildElement(QStringLiteral("text"));
        if (text.isNull()) {
            text = document.createElement(QStringLiteral("text"));
            block.appendChild(text);
        }
        // A return that already has an expression gives back its own value and is left alone.
        if (text.text().trimmed().isEmpty())
            SetText(text, name);
    }
    const QDomElement body = ARoutine.firstChildElement(QStringLiteral("block"));
    QDomElement branch = body.firstChildElement(QStringLiteral("branch"));
    if (branch.isNull())
        return;
    // Only the last block at the top level of the body counts. A return nested in an if at the end
    // does not cover the other path, so one is still added there.
    const QDomElement last = branch.lastChildElement(QStringLiteral("block"));
    if (last.isNull() || last.attribute(QStringLiteral("type")) != QLatin1String("blReturn"))
        branch.appendChild(NewBlock(document, QStringLiteral("blReturn"), name));
}

// A C or Java for loop leaves its variable one step past the end, Free Pascal at the end: a
// loop whose variable is read after it is followed by the step back. A loop whose body changes
// its end is refused.
void TConverter::KeepForVariables(QDomElement &ARoutine)
{
    // Works on the translated text, as the patterns below look for C and Java operators. The list
    // is a snapshot, so the step-back blocks inserted on the way are not visited and do not shift
    // the positions.
    const TElements blocks = AllBlocks(ARoutine);
    for (qsizetype k = 0; k < blocks.size(); ++k) {
        QDomElement loop = blocks[k];
        if (loop.attribute(QStringLiteral("type")) != QLatin1String("blFor"))
            continue;
        const QString var = loop.firstChildElement(QStringLiteral("i_var")).text().trimmed();
        const QString end = loop.firstChildElement(QStringLiteral("end_val"))
                                .text()
                                .replace(QLatin1Char('#'), QLatin1Char(' '));
        // Java's loop over an enumeration declares its variable: "Color c".
        const bool enumeration = var.contains(QLatin1Char(' '));
        // ForOverEnumeration leaves the end empty on purpose, so an empty end skips only loops
        // that are not over an enumeration.
        if (var.isEmpty() || (end.trimmed().isEmpty() && !enumeration))
            continue;
        // The list is in preorder, so the blocks of the loop directly follow it. A loop at
        // position 2 that holds three blocks takes up 2 to 5, and the search for later reads
        // starts at 2 + 1 + 3 = 6.
        const qsizetype after = k + 1 + AllBlocks(loop).size();
        // C and Java test the end at each step, Pascal works it out once: a body that changes
        // a variable of the end would run otherwise.
        static const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        for (auto word = identifier.globalMatch(end); word.hasNext();) {
            const QString name = QRegularExpression::escape(word.next().captured());
            // For an end of "n - 1" this finds "n = 5", "n += 2", "n++", "&n" and n as the target
            // of strcpy or an argument of scanf. The comparison "n == 5" does not match, because
            // an equals sign followed by another is excluded.
            const QRegularExpression changed(
                QStringLiteral("(\\b%1\\s*(=(?!=)|\\+=|-=|\\*=|/=|\\+\\+|--)|&%1\\b|"
                               "(strcpy|strcat|strncat)\\s*\\(\\s*%1\\b|scanf\\([^;]*\\b%1\\b)")
                    .arg(name));
            bool changes = false;
            for (const QDomElement &inner : AllBlocks(loop)) {
                if (changed.match(inner.firstChildElement(QStringLiteral("text")).text())
                        .hasMatch())
                    changes = true;
            }
            if (changes) {
                Report(loop.attribute(QStringLiteral("hash")), end.trimmed(),
                       QStringLiteral("the end of a for loop changed inside it (the loop here "
                                      "tests its end at each step, Pascal once)"));
                break;
            }
        }
        // The last word is the variable itself: "c" out of "Color c", and "i" out of plain "i".
        const QRegularExpression named(
            QStringLiteral("\\b%1\\b")
                .arg(QRegularExpression::escape(var.section(QLatin1Char(' '), -1))),
            QRegularExpression::CaseInsensitiveOption);
        bool read = false;
        for (qsizetype later = after; later < blocks.size() && !read; ++later) {
            // A later loop over the same variable sets it anew.
            if (blocks[later].attribute(QStringLiteral("type")) == QLatin1String("blFor") &&
                blocks[later]
                        .firstChildElement(QStringLiteral("i_var"))
                        .text()
                        .trimmed()
                        .section(QLatin1Char(' '), -1)
                        .compare(var.section(QLatin1Char(' '), -1), Qt::CaseInsensitive) == 0)
                break;
            // Looks at the block's own texts, conditions and bounds. Nested blocks and branches
            // are left out because the text of an element includes that of its descendants, and
            // the nested blocks have entries of their own in the list.
            for (QDomElement field = blocks[later].firstChildElement(); !field.isNull();
                 field = field.nextSiblingElement()) {
                // A later loop over the same variable sets it rather than reads it.
                if (field.tagName() != QLatin1String("block") &&
                    field.tagName() != QLatin1String("branch") &&
                    field.tagName() != QLatin1String("i_var") &&
                    named.match(field.text()).hasMatch())
                    read = true;
            }
        }
        if (!read)
            continue;
        // The variable is declared in the head of the Java loop and does not exist after it, so no
        // step back could help.
        if (enumeration) {
            Report(loop.attribute(QStringLiteral("hash")), var,
                   QStringLiteral("the variable of a loop over an enumeration read after it"));
            continue;
        }
        const bool descending = loop.attribute(QStringLiteral("order")) == QLatin1String("ordDesc");
        // For i from 1 to 10 the loop ends with i at 11, and "if (i > 10) i = 10" brings it back.
        // It is a condition and not a plain assignment so that a loop left early, say at 4, keeps
        // its 4. Counting down turns the comparison round.
        const QString step =
            QStringLiteral("if (%1 %2 %3) %1 = %3")
                .arg(var, descending ? QStringLiteral("<") : QStringLiteral(">"), end.trimmed());
        loop.parentNode().insertAfter(
            NewBlock(loop.ownerDocument(), QStringLiteral("blInstr"), step), loop);
    }
}

// Java steps through an enumeration's values with a loop of its own, over a new variable: the
// whole type, or the values from one to another.
bool TConverter::ForOverEnumeration(QDomElement &ABlock, const QString &AId)
{
    // Returns false, with one finding and the loop unchanged, when a Java form is not possible.
    // Otherwise the variable field becomes a declaration such as "Color c", whose space is how
    // KeepForVariables recognises these loops later.
    QDomElement var = ABlock.firstChildElement(QStringLiteral("i_var"));
    const QString name = var.text().trimmed();
    auto bound = [&](const char *ATag) {
        return ABlock.firstChildElement(QString::fromLatin1(ATag))
            .text()
            .replace(QLatin1Char('#'), QLatin1Char(' '))
            .trimmed();
    };
    const QString low = bound("init_val");
    const QString high = bound("end_val");
    // Finds the type only if the lower bound is written as an enumeration value. A variable or an
    // expression as a bound is not found and leads to a refusal.
    const auto type = FTranslator.Scope.EnumOfValue.constFind(Lower(low));
    const QString refusal = [&]() -> QString {
        if (ABlock.attribute(QStringLiteral("order")) == QLatin1String("ordDesc"))
            return QStringLiteral("a for loop down an enumeration");
        // Java does not let a loop variable take the name of a local variable or parameter of the
        // same method, so the declaration in the loop head would not compile.
        if (FTranslator.Scope.Locals.contains(Lower(name)))
            return QStringLiteral("a for loop over an enumeration with a local variable");
        // The end check has to come first: the second half reads through the iterator, which is
        // valid only when the lower bound was found. It then makes sure that both bounds belong to
        // the same type.
        if (type == FTranslator.Scope.EnumOfValue.constEnd() ||
            FTranslator.Scope.EnumOfValue.value(Lower(high)) != *type)
            return QStringLiteral("a for loop over an enumeration between other than its values");
        // Pascal runs such a loop zero times, whereas EnumSet.range throws an exception when its
        // first value lies after its second.
        if (FEnumPositions.value(Lower(low)) > FEnumPositions.value(Lower(high)))
            return QStringLiteral("a for loop over no value of an enumeration");
        return QString();
    }();
    if (!refusal.isEmpty()) {
        Report(AId, name, refusal);
        return false;
    }
    const bool whole = FEnumPositions.value(Lower(low)) == 0 &&
                       FEnumPositions.value(Lower(high)) == FEnumSizes.value(Lower(*type)) - 2;
    const QString values = whole ? *type + QStringLiteral(".values()")
                                 : QStringLiteral("java.util.EnumSet.range(%1.%2, %1.%3)")
                                       .arg(*type, low.toUpper(), high.toUpper());
    auto set = [&](const char *ATag, const QString &AText) {
        QDomElement element = ABlock.firstChildElement(QString::fromLatin1(ATag));
        while (!element.firstChild().isNull())
            element.removeChild(element.firstChild());
        element.appendChild(ABlock.ownerDocument().createTextNode(AText));
    };
    set("i_var", *type + QLatin1Char(' ') + name);
    set("init_val", QString(values).replace(QLatin1Char(' '), QLatin1Char('#')));
    set("end_val", QString());
    return true;
}

void TConverter::Blocks(QDomElement &AParent, QList<TBlockType> AChain)
{
    for (QDomElement block : Children(AParent, QStringLiteral("block")))
        Block(block, AChain);
}

// Does the conversion in an order that matters: learn all names, scan the Pascal texts for what
// must be known beforehand, convert declarations, then the routines, and name the libraries once
// every statement has added its own. The texts are overwritten on the way, so each search for
// Pascal wording has to come before the translation.
void TConverter::Run(QDomElement &ARoot)
{
    Learn(ARoot);
    // With 17 as the highest id in the project, the first added block gets 18. An id that is not a
    // number reads as 0.
    for (const QDomElement &block : AllBlocks(ARoot))
        FNextId = std::max(FNextId, block.attribute(QStringLiteral("hash")).toInt() + 1);
    // Python reads word by word where the program reads values of a line one by one.
    if (FTarget == TTargetLang::Python) {
        // The word boundary keeps readln out: "read(a, b)" matches, "readln(a)" does not. One such
        // block switches the whole program to buffered input, so the search covers all routines
        // before the first statement is translated.
        const QRegularExpression read(QStringLiteral("^\\s*read\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
        for (const QDomElement &block : AllBlocks(ARoot)) {
            if (block.attribute(QStringLiteral("type")) == QLatin1String("blInput") &&
                read.match(block.firstChildElement(QStringLiteral("text")).text()).hasMatch())
                FTranslator.Scope.BufferedInput = true;
        }
    }
    // The identifier source is global and is replaced here by a member of this object. A return
    // added before it is restored would leave a pointer to a destroyed object behind.
    IIdentSource *previous = GetIdentSource();
    SetIdentSource(&FSource);
    for (QDomElement type : Children(ARoot, QStringLiteral("datatype")))
        DataType(type);
    Declarations(ARoot, QString());
    if (FTranslator.Scope.BufferedInput) {
        {
            // Added after the declarations were converted, because its type "list" is already
            // Python's and would be reported as having no counterpart.
            QDomElement words = ARoot.ownerDocument().createElement(QStringLiteral("var"));
            words.setAttribute(QStringLiteral("type"), QStringLiteral("list"));
            words.setAttribute(QStringLiteral("size"), QStringLiteral("1"));
            words.setAttribute(QStringLiteral("init"), QString());
            words.setAttribute(QStringLiteral("name"), TStatementTranslator::WordsName());
            words.setAttribute(QStringLiteral("extern"), QStringLiteral("cbUnchecked"));
            const QDomElement first = ARoot.firstChildElement(QStringLiteral("var"));
            if (first.isNull())
                ARoot.insertAfter(words, ARoot.firstChildElement(QStringLiteral("pages")));
            else
                ARoot.insertBefore(words, first);
        }
    }
    for (QDomElement routine : Children(ARoot, QStringLiteral("routine"))) {
        QDomElement header = routine.firstChildElement(QStringLiteral("header"));
        FFunction = header.isNull() ? QString() : header.attribute(QStringLiteral("name"));
        TTranslateScope &scope = FTranslator.Scope;
        // The fields up to the result flag belong to one routine. Left over from the previous one,
        // a local name could hide a global, or a "global" line could name variables this routine
        // does not assign.
        scope.Function = Lower(FFunction);
        scope.Locals.clear();
        scope.AssignedGlobals.clear();
        scope.OpenArrays.clear();
        scope.CurrentRefParams.clear();
        scope.UsesResult = false;
        if (!header.isNull()) {
            for (const QDomElement &arg : Children(header, QStringLiteral("arg"))) {
                const QString name = Lower(arg.attribute(QStringLiteral("name")));
                // Parameters count as locals, so an assignment to one is not taken for a change of
                // a global with the same name.
                scope.Locals.insert(name);
                if (arg.attribute(QStringLiteral("table")) == QLatin1String("1"))
                    scope.OpenArrays.insert(name);
                if (PassedByReference(arg))
                    scope.CurrentRefParams.insert(name);
            }
            for (const QDomElement &var : Children(header, QStringLiteral("var")))
                scope.Locals.insert(Lower(var.attribute(QStringLiteral("name"))));
            // A result kept in "Result" or the function's name: "exit" returns it too.
            const QString type = Lower(header.attribute(QStringLiteral("type")));
            if (!type.isEmpty() && type != QLatin1String("none")) {
                // Matches the word "result" anywhere, but the function's own name only in front of
                // ":=". In a function Fact, "Fact := 1" counts as an assigned result, while the
                // recursive call "n * Fact(n - 1)" does not.
                const QRegularExpression assigned(QStringLiteral("(\\bresult\\b|\\b%1\\s*:=)")
                                                      .arg(QRegularExpression::escape(FFunction)),
                                                  QRegularExpression::CaseInsensitiveOption);
                for (const QDomElement &block : AllBlocks(routine)) {
                    if (assigned.match(block.firstChildElement(QStringLiteral("text")).text())
                            .hasMatch())
                        scope.UsesResult = true;
                }
                // A routine that declares this name itself keeps it as an ordinary variable;
                // adding the result variable would declare it twice.
                if (scope.Locals.contains(TStatementTranslator::ResultName()))
                    scope.UsesResult = false;
            }
        }
        // Pascal copies an array passed by value; the targets pass the array itself, so a
        // function that changes such an array would change its caller's.
        if (!header.isNull()) {
            for (const QDomElement &arg : Children(header, QStringLiteral("arg"))) {
                if (arg.attribute(QStringLiteral("table")) != QLatin1String("1") ||
                    arg.attribute(QStringLiteral("reference")) == QLatin1String("1"))
                    continue;
                const QString name = arg.attribute(QStringLiteral("name"));
                // Finds an assignment to an element, such as "a[i] := 0", and the standard
                // procedures that change their argument, as in "inc(a[2])" or "readln(a[i])". It
                // is matched against Pascal text, so it has to run before the body is translated.
                const QRegularExpression changed(
                    QStringLiteral("(\\b%1\\s*\\[[^;]*\\]\\s*:=|(read|readln|inc|dec|setlength)"
                                   "\\s*\\([^)]*\\b%1\\b)")
                        .arg(QRegularExpression::escape(name)),
                    QRegularExpression::CaseInsensitiveOption);
                for (const QDomElement &block : AllBlocks(routine)) {
                    const QString text = block.firstChildElement(QStringLiteral("text")).text();
                    if (changed.match(text).hasMatch()) {
                        Report(block.attribute(QStringLiteral("hash")), text,
                               QStringLiteral("an array passed by value changed in the function "
                                              "(the copy would change the caller's array; make "
                                              "it a var parameter)"));
                        // One finding per parameter is enough, so the search stops at the first
                        // block that changes it.
                        break;
                    }
                }
            }
        }
        // The body is translated before the header changes its types.
        QDomElement body = routine.firstChildElement(QStringLiteral("block"));
        for (; !body.isNull(); body = body.nextSiblingElement(QStringLiteral("block")))
            Block(body, {});
        if (scope.UsesResult && !header.isNull())
            UseResultVariable(routine, header);
        // "global a, b" before anything of the body reads them.
        if (!scope.AssignedGlobals.isEmpty() && !header.isNull()) {
            // Sorted, so that the line does not depend on the order in which the container gives
            // its names.
            QStringList names(scope.AssignedGlobals.cbegin(), scope.AssignedGlobals.cend());
            names.sort(Qt::CaseInsensitive);
            QDomElement branch = routine.firstChildElement(QStringLiteral("block"))
                                     .firstChildElement(QStringLiteral("branch"));
            // The statement goes ahead of the first block of the body, since Python rejects a
            // global statement that follows a use of the name in the same function. Code outside
            // functions needs none, which is why a routine without a header is left out.
            if (!branch.isNull())
                branch.insertBefore(
                    NewBlock(routine.ownerDocument(), QStringLiteral("blInstr"),
                             QStringLiteral("global ") + names.join(QStringLiteral(", "))),
                    branch.firstChildElement(QStringLiteral("block")));
        }
        // Python's for loop leaves its variable at the last value and works out its range once, as
        // Pascal does, so neither the step back nor the check of the end is needed there.
        if (FTarget != TTargetLang::Python)
            KeepForVariables(routine);
        if (!header.isNull())
            Header(header);
    }
    // The identifier source goes back to the state it was in before the conversion, so later
    // checks look at the caller's project again.
    FSource.ClearCheckedBlock();
    SetIdentSource(previous);
    NameLibraries(ARoot);
}

// The target's program takes its libraries from the library fields of functions and data
// types: each library the statements need goes into a field still empty.
void TConverter::NameLibraries(QDomElement &ARoot)
{
    // Headers are listed before data types, so a library goes to a function first and to a type
    // only when no function has an empty field. The elements share their nodes with the document,
    // so setting an attribute through this list changes the project.
    TElements holders;
    for (const QDomElement &routine : Children(ARoot, QStringLiteral("routine"))) {
        const QDomElement header = routine.firstChildElement(QStringLiteral("header"));
        if (!header.isNull())
            holders << header;
    }
    holders << Children(ARoot, QStringLiteral("datatype"));
    QSet<QString> named;
    for (const QDomElement &holder : holders)
        named.insert(holder.attribute(QStringLiteral("library")).trimmed());
    QStringList needed(FTranslator.Scope.Libraries.cbegin(), FTranslator.Scope.Libraries.cend());
    // Sorted, so that the same project gives the same distribution each time.
    needed.sort();
    for (const QString &library : needed) {
        if (named.contains(library))
            continue;
        // Each library fills one field, and the attribute set below makes that field count as
        // taken in the next round. With two empty fields and three needed libraries, the first two
        // in alphabetical order are named.
        const auto free =
            std::find_if(holders.begin(), holders.end(), [](const QDomElement &AHolder) {
                return AHolder.attribute(QStringLiteral("library")).trimmed().isEmpty();
            });
        // Without a field to name it in, the generator includes what the code calls.
        if (free == holders.end())
            continue;
        free->setAttribute(QStringLiteral("library"), library);
    }
}

} // namespace

namespace ProjectConvert {

// Case and spaces do not matter: "Python 3" is compared as "python3" and "ANSI C" as "ansic". For
// an unknown name both output parameters keep their values, so they may be read only after a true
// result.
bool TargetOfName(const QString &AName, TTargetLang &ATarget, QString &ADefinitionName)
{
    const QString name = Lower(AName).remove(QLatin1Char(' '));
    if (name == QLatin1String("python") || name == QLatin1String("python3")) {
        ATarget = TTargetLang::Python;
        ADefinitionName = QStringLiteral("Python 3");
    } else if (name == QLatin1String("c") || name == QLatin1String("ansic")) {
        ATarget = TTargetLang::C;
        ADefinitionName = QStringLiteral("ANSI C");
    } else if (name == QLatin1String("java")) {
        ATarget = TTargetLang::Java;
        ADefinitionName = QStringLiteral("Java");
    } else {
        return false;
    }
    return true;
}

// The source document is not changed, because the work is done on a deep clone. A document is
// returned even when parts could not be converted, so the caller has to look at AUntranslated to
// learn whether the result is complete. Some findings stand for Pascal text left in place, others
// for translated code that would behave differently.
QDomDocument Convert(const QDomDocument &ASource, TTargetLang ATarget,
                     const QString &ADefinitionName, QList<TConvertFinding> &AUntranslated)
{
    QDomDocument document = ASource.cloneNode(true).toDocument();
    // The node list used below is live: each removal shortens it, so taking the first entry until
    // it is empty reaches every line, whereas counting an index up would skip some.
    QDomElement root = document.documentElement();
    // The code the project keeps of its window is the source language's: the copy's own is
    // generated again.
    for (QDomNodeList lines = document.elementsByTagName(QStringLiteral("text_line"));
         !lines.isEmpty();)
        lines.at(0).parentNode().removeChild(lines.at(0));
    TConverter(ATarget, AUntranslated).Run(root);
    root.setAttribute(QStringLiteral("language"), ADefinitionName);
    return document;
}

} // namespace ProjectConvert
