/*
 * Turns XML attribute text into C++ values and back, and adds text-bearing child elements.
 * ParseBool and ParseInt report bad text through their result and leave the output alone; the
 * attribute readers build on them. The Required readers throw TXMLValueError through Fail, while
 * the Optional ones fall back to the caller's default.
 */
#include "project/XMLValues.h"

#include <QDomCDATASection>
#include <QDomDocument>

namespace XMLValues {

namespace {

// AProblem ends the sentence, as in: Attribute "x" of element <item> is missing. Since this never
// returns, the Required readers need no exit of their own after calling it.
[[noreturn]] void Fail(const QDomElement &ANode, const QString &AName, const char *AProblem)
{
    throw TXMLValueError(QStringLiteral("Attribute \"%1\" of element <%2> %3")
                             .arg(AName, ANode.tagName(), QString::fromLatin1(AProblem))
                             .toStdString());
}

} // namespace

// Surrounding blanks are ignored, and case too for the words: " TRUE " gives true. "2", "yes" and
// empty text are refused.
bool ParseBool(const QString &AText, bool &AValue)
{
    const QString text = AText.trimmed();
    if (text == QLatin1String("1") || text == QLatin1String("-1") ||
        text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        AValue = true;
        return true;
    }
    if (text == QLatin1String("0") ||
        text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        AValue = false;
        return true;
    }
    return false;
}

bool ParseInt(const QString &AText, int &AValue)
{
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    // toInt yields 0 on failure, so copying it unchecked would wipe the caller's value. "12a",
    // empty text and "3000000000", which overflows int, all end here with ok false.
    if (ok)
        AValue = value;
    return ok;
}

int RequiredInt(const QDomElement &ANode, const QString &AName)
{
    if (!ANode.hasAttribute(AName))
        Fail(ANode, AName, "is missing");
    int value = 0;
    if (!ParseInt(ANode.attribute(AName), value))
        Fail(ANode, AName, "is not a number");
    return value;
}

// A malformed attribute counts as an absent one: with a default of 5, both "abc" and no attribute
// give 5.
int OptionalInt(const QDomElement &ANode, const QString &AName, int ADefault)
{
    int value = ADefault;
    if (ANode.hasAttribute(AName) && !ParseInt(ANode.attribute(AName), value))
        return ADefault;
    return value;
}

bool RequiredBool(const QDomElement &ANode, const QString &AName)
{
    if (!ANode.hasAttribute(AName))
        Fail(ANode, AName, "is missing");
    bool value = false;
    if (!ParseBool(ANode.attribute(AName), value))
        Fail(ANode, AName, "is not a boolean");
    return value;
}

bool OptionalBool(const QDomElement &ANode, const QString &AName, bool ADefault)
{
    bool value = ADefault;
    if (ANode.hasAttribute(AName) && !ParseBool(ANode.attribute(AName), value))
        return ADefault;
    return value;
}

// An attribute that is present but empty passes and gives an empty string.
QString RequiredString(const QDomElement &ANode, const QString &AName)
{
    if (!ANode.hasAttribute(AName))
        Fail(ANode, AName, "is missing");
    return ANode.attribute(AName);
}

QString CheckBoxStateText(TCheckBoxState AState)
{
    switch (AState) {
    case cbChecked:
        return QStringLiteral("cbChecked");
    case cbGrayed:
        return QStringLiteral("cbGrayed");
    // Unchecked and any value outside the enumeration share this text.
    default:
        return QStringLiteral("cbUnchecked");
    }
}

TCheckBoxState ToCheckBoxState(Qt::CheckState AState)
{
    return AState == Qt::Checked            ? cbChecked
           : AState == Qt::PartiallyChecked ? cbGrayed
                                            : cbUnchecked;
}

Qt::CheckState ToQtCheckState(TCheckBoxState AState)
{
    return AState == cbChecked  ? Qt::Checked
           : AState == cbGrayed ? Qt::PartiallyChecked
                                : Qt::Unchecked;
}

// QDomElement::text joins text and CDATA sections alike, so it reads back what either append
// function below wrote.
QString ElementText(const QDomElement &ANode)
{
    return ANode.text();
}

QDomElement AppendCDataElement(QDomElement &AParent, const QString &AName, const QString &ACData)
{
    QDomDocument document = AParent.ownerDocument();
    QDomElement element = document.createElement(AName);
    element.appendChild(document.createCDATASection(ACData));
    AParent.appendChild(element);
    // QDom objects are handles to shared nodes, so attributes set on the result still reach the
    // tree.
    return element;
}

QDomElement AppendTextElement(QDomElement &AParent, const QString &AName, const QString &AText)
{
    QDomDocument document = AParent.ownerDocument();
    QDomElement element = document.createElement(AName);
    // Pass the text unescaped: saving writes "a<b" as "a&lt;b", and escaping it beforehand would
    // double it.
    element.appendChild(document.createTextNode(AText));
    AParent.appendChild(element);
    return element;
}

} // namespace XMLValues
