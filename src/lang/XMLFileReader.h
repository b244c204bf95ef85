#pragma once

#include "services/Types.h"
#include "lang/XMLNode.h"

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QDomDocument;
class QIODevice;

// Why a text could not be parsed as XML.
struct TXMLParseError
{
    int Code = 0;
    int Line = 0;
    int Column = 0;
    QString Reason;
};

// The deepest nesting of elements a file may have. A flowchart takes two levels per nested block,
// so this allows about a thousand blocks inside one another, far more than any real flowchart;
// deeper files are refused before a document is built, since building, walking and freeing
// such a tree would recurse as deep.
inline constexpr int MaxXMLDepth = 2000;

// Parses an XML text into ADoc. With APreserveSpace, text made only of whitespace is kept as
// text nodes (definition files hold templates of blanks and line breaks); otherwise it is
// dropped. False, with AError filled, when the text is not well-formed or nested deeper than
// MaxXMLDepth. With ADeferBlocks, each block element inside a branch is read but kept compact,
// as an empty placeholder, until FillDeferredElement builds it: the flowchart reader fills each
// block element as it comes to it, so a big flowchart never is a whole document in memory. So
// are the var and const elements right below the root (those holding an object id aside), which
// their lists read through TXMLAttributes.
// Without APreserveSpace (project files), an attribute holding a line break or another control
// character is refused; so is, in every file, a document type that declares entities and a
// reference to an entity that is neither one of the five predefined nor a character.
bool ReadXMLDocument(const QByteArray &AData, bool APreserveSpace, QDomDocument &ADoc,
                     TXMLParseError &AError, bool ADeferBlocks = false);
// The same, read as a stream from ADevice: reading stops at the first fault.
bool ReadXMLDocument(QIODevice &ADevice, bool APreserveSpace, QDomDocument &ADoc,
                     TXMLParseError &AError, bool ADeferBlocks = false);

// Builds the attributes and children of a placeholder left by ReadXMLDocument (the block
// elements inside it become placeholders in turn) and answers true; any other element is left
// as it is (false).
bool FillDeferredElement(QDomElement &AElement);

// Calls AVisit with the name and value of every attribute a placeholder holds, those of the
// elements inside it included, and answers true; false, with no call, for any other element.
bool VisitDeferredAttributes(const QDomElement &AElement,
                             const std::function<void(QStringView, QStringView)> &AVisit);

// The attributes of an element; of a placeholder, those it takes when filled, read without
// building it.
class TXMLAttributes
{
public:
    explicit TXMLAttributes(const QDomElement &AElement);
    TXMLAttributes(const TXMLAttributes &) = delete;
    TXMLAttributes &operator=(const TXMLAttributes &) = delete;

    const QDomElement &Element() const { return FElement; }
    bool Has(const QString &AName) const;
    // Empty when the attribute is missing.
    QString Value(const QString &AName) const;

private:
    QDomElement FElement;
    bool FDeferred = false;
    // The placeholder's events, which the attributes view.
    QString FTape;
    QList<std::pair<QStringView, QStringView>> FAttributes;
};

using TXMLImportProc = std::function<TError(const QDomElement &ARoot, TImportMode AImportMode)>;

// Reads one file and hands its root element to AImportProc. A file larger than the settings'
// limit (FileSizeLimitMB) is not read. Any failure (unreadable file, too large a file, parse
// error, an import result other than errNone) shows the import error box and answers empty;
// otherwise the answer is the path that was read.
QString ImportXMLFile(const TXMLImportProc &AImportProc, TImportMode AImportMode,
                      const QString &AFileName, bool APreserveSpace);

// The reason of the last import that failed without a parse or read error.
extern QString ImportErrorText;
