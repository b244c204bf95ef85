#pragma once

#include <QDomElement>
#include <QString>
#include <QStringView>

// An element as its reader sees it: a document element, or an element inside the events a
// placeholder left by the file reader (ReadXMLDocument, lang/XMLFileReader) keeps, read straight
// from those events without building it; the file reader, which writes the events, implements
// it. Blocks are read through it, so that a flowchart is never built as a document. The
// operations are those of the document's elements.
class TXMLNode
{
public:
    TXMLNode() = default;
    // A placeholder is read from its events.
    TXMLNode(const QDomElement &AElement); // NOLINT: a document element is a node

    bool isNull() const { return FElement.isNull(); }
    QString tagName() const;
    bool hasAttribute(const QString &AName) const;
    // Empty when missing.
    QString attribute(const QString &AName) const;
    // An empty ATag takes any element.
    TXMLNode firstChildElement(const QString &ATag = QString()) const;
    TXMLNode nextSiblingElement(const QString &ATag = QString()) const;
    // Every text and CDATA inside, in order.
    QString text() const;
    // The name of the element this one lies in.
    QString parentName() const;
    // A placeholder of the document, read from its events (to be taken out once read).
    bool IsPlaceholder() const { return FPos == 1; }
    // The document element: the element itself, or the placeholder holding its events.
    const QDomElement &Element() const { return FElement; }

private:
    TXMLNode(const QDomElement &AElement, const QString &ATape, qsizetype APos,
             qsizetype AParentPos);
    // The first element from the events at APos on, at their level, named ATag (any when
    // empty); AParentPos is where the start event of the element they lie in is.
    TXMLNode FindElement(qsizetype APos, const QString &ATag, qsizetype AParentPos) const;
    qsizetype ChildrenStart() const;

    QDomElement FElement;
    // The recorded value of the attribute AName of this element's start event; false when the
    // event has none.
    bool FindAttribute(const QString &AName, QStringView &AValue) const;

    // Events of the placeholder; FPos is where this element's start event is (0: no events).
    QString FTape;
    qsizetype FPos = 0;
    // Where the element's attributes start on the tape (0: not looked for yet), and where the
    // search for the next one starts.
    mutable qsizetype FAttributesStart = 0;
    mutable qsizetype FAttributeHint = 0;
    // Where the start event of the element this one lies in is, for its name when asked.
    qsizetype FParentPos = 0;
};
