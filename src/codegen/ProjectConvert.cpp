#include "codegen/ProjectConvert.h"

#include "lang/XMLValues.h"
#include "validation/IdentSource.h"
#include "validation/MemoryIdentSource.h"
#include "validation/ParserHelper.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using TElements = QList<QDomElement>;

TElements Children(const QDomElement &AParent, const QString &ATag)
{
    TElements result;
    for (QDomElement child = AParent.firstChildElement(ATag); !child.isNull();
         child = child.nextSiblingElement(ATag))
        result << child;
    return result;
}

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
    AElement.appendChild(document.createCDATASection(AText));
}

class TConverter
{
public:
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
    TMemoryIdentSource FSource;
    QList<TConvertFinding> &FUntranslated;
    QString FFunction;
    // Pascal names of the user types, by lower-case name.
    QHash<QString, QString> FUserTypes;

    void Report(const QString &AWhere, const QString &AText, const QString &AReason)
    {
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
    for (const QDomElement &type : Children(ARoot, QStringLiteral("datatype"))) {
        TUserTypeInfo info;
        info.Name = type.attribute(QStringLiteral("name"));
        const QString kind = type.attribute(QStringLiteral("kind"));
        info.Kind = kind == QLatin1String("dtEnum")    ? dtEnum
                    : kind == QLatin1String("dtArray") ? dtArray
                    : kind == QLatin1String("dtOther") ? dtOther
                                                       : dtRecord;
        for (const QDomElement &field : Children(type, QStringLiteral("field"))) {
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
            references << (arg.attribute(QStringLiteral("reference")) == QLatin1String("1"));
        }
        FSource.AddFunction(name, info);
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
    const QString pascalType = ARow.attribute(QStringLiteral("type"));
    QString type;
    QString suffix;
    if (!MapType(pascalType, type, suffix)) {
        Report(AWhere, pascalType,
               QStringLiteral("the type %1 has no counterpart").arg(pascalType));
        return;
    }
    // A C string parameter is a pointer to its characters.
    if (AParameter && !suffix.isEmpty())
        type = QStringLiteral("char*");
    ARow.setAttribute(QStringLiteral("type"), type);
    if (AHasSize && !suffix.isEmpty()) {
        const QString size = ARow.attribute(QStringLiteral("size"), QStringLiteral("1")).trimmed();
        ARow.setAttribute(QStringLiteral("size"),
                          size == QLatin1String("1") || size.isEmpty() ? suffix : size + suffix);
    }
    if (ARow.hasAttribute(QStringLiteral("init"))) {
        const QString init = ARow.attribute(QStringLiteral("init"));
        QString result;
        QString reason;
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
    if (!MapType(result, type, suffix) || !suffix.isEmpty())
        Report(where, result, QStringLiteral("the result type %1 has no counterpart").arg(result));
    else
        AHeader.setAttribute(QStringLiteral("type"), type);
    for (QDomElement arg : Children(AHeader, QStringLiteral("arg"))) {
        const QString argWhere = where + QLatin1Char('.') + arg.attribute(QStringLiteral("name"));
        if (arg.attribute(QStringLiteral("reference")) == QLatin1String("1") &&
            FTarget != TTargetLang::C)
            Report(argWhere, QStringLiteral("var ") + arg.attribute(QStringLiteral("name")),
                   QStringLiteral("a var parameter has no pass by reference here"));
        TypedRow(arg, argWhere, false, true);
    }
    Declarations(AHeader, where + QLatin1Char(' '));
}

bool TConverter::Statement(QDomElement &AElement, TYYMode AMode, const QString &AId,
                           bool AMultiLine)
{
    if (AElement.isNull())
        return false;
    const QString text = XMLValues::DecodeLineBreaks(AElement.text());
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
        const QString selector = XMLValues::DecodeLineBreaks(text.text());
        FSource.SetCheckedBlock(chain, FFunction, selector);
        Statement(text, yymCase, id, false);
        for (QDomElement branch : Children(ABlock, QStringLiteral("branch"))) {
            QDomElement value = branch.firstChildElement(QStringLiteral("value"));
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
            Report(id, var.text(), QStringLiteral("a for loop over an enumeration"));
            break;
        }
        const bool descending =
            ABlock.attribute(QStringLiteral("order")) == QLatin1String("ordDesc");
        for (const char *tag : {"init_val", "end_val"}) {
            QDomElement bound = ABlock.firstChildElement(QString::fromLatin1(tag));
            if (bound.isNull())
                continue;
            const QString pascal = bound.text().replace(QLatin1Char('#'), QLatin1Char(' '));
            QString result;
            QString reason;
            const bool end = qstrcmp(tag, "end_val") == 0;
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
    for (QDomElement branch : Children(ABlock, QStringLiteral("branch")))
        Blocks(branch, chain);
}

void TConverter::Blocks(QDomElement &AParent, QList<TBlockType> AChain)
{
    for (QDomElement block : Children(AParent, QStringLiteral("block")))
        Block(block, AChain);
}

void TConverter::Run(QDomElement &ARoot)
{
    Learn(ARoot);
    IIdentSource *previous = GetIdentSource();
    SetIdentSource(&FSource);
    for (QDomElement type : Children(ARoot, QStringLiteral("datatype")))
        DataType(type);
    Declarations(ARoot, QString());
    for (QDomElement routine : Children(ARoot, QStringLiteral("routine"))) {
        QDomElement header = routine.firstChildElement(QStringLiteral("header"));
        FFunction = header.isNull() ? QString() : header.attribute(QStringLiteral("name"));
        TTranslateScope &scope = FTranslator.Scope;
        scope.Function = Lower(FFunction);
        scope.Locals.clear();
        scope.CurrentRefParams.clear();
        if (!header.isNull()) {
            for (const QDomElement &arg : Children(header, QStringLiteral("arg"))) {
                const QString name = Lower(arg.attribute(QStringLiteral("name")));
                scope.Locals.insert(name);
                if (arg.attribute(QStringLiteral("reference")) == QLatin1String("1"))
                    scope.CurrentRefParams.insert(name);
            }
            for (const QDomElement &var : Children(header, QStringLiteral("var")))
                scope.Locals.insert(Lower(var.attribute(QStringLiteral("name"))));
        }
        // The body is translated before the header changes its types.
        QDomElement body = routine.firstChildElement(QStringLiteral("block"));
        for (; !body.isNull(); body = body.nextSiblingElement(QStringLiteral("block")))
            Block(body, {});
        if (!header.isNull())
            Header(header);
    }
    FSource.ClearCheckedBlock();
    SetIdentSource(previous);
    NameLibraries(ARoot);
}

// The target's program takes its libraries from the library fields of functions and data
// types: each library the statements need goes into a field still empty.
void TConverter::NameLibraries(QDomElement &ARoot)
{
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
    needed.sort();
    for (const QString &library : needed) {
        if (named.contains(library))
            continue;
        const auto free =
            std::find_if(holders.begin(), holders.end(), [](const QDomElement &AHolder) {
                return AHolder.attribute(QStringLiteral("library")).trimmed().isEmpty();
            });
        if (free == holders.end()) {
            Report(
                QStringLiteral("library ") + library, library,
                QStringLiteral("no function or data type to name the library in; add it to one"));
            continue;
        }
        free->setAttribute(QStringLiteral("library"), library);
    }
}

} // namespace

namespace ProjectConvert {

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

QDomDocument Convert(const QDomDocument &ASource, TTargetLang ATarget,
                     const QString &ADefinitionName, QList<TConvertFinding> &AUntranslated)
{
    QDomDocument document = ASource.cloneNode(true).toDocument();
    QDomElement root = document.documentElement();
    TConverter(ATarget, AUntranslated).Run(root);
    root.setAttribute(QStringLiteral("language"), ADefinitionName);
    return document;
}

} // namespace ProjectConvert
