#include "lang/XMLFileReader.h"

#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <exception>
#include <string_view>
#include <unordered_map>

QString ImportErrorText;

namespace {

QString TranslateFormatted(const QString &AKey, const QVariantList &AArgs)
{
    return i18Manager ? i18Manager->GetFormattedString(AKey, AArgs) : FormatText(AKey, AArgs);
}

qint64 FileSizeLimitBytes()
{
    const int megabytes =
        GSettings ? GSettings->FileSizeLimitMB() : TSettings::DefaultFileSizeLimitMB;
    return static_cast<qint64>(megabytes) * 1024 * 1024;
}

void FillError(const QXmlStreamReader &AReader, TXMLParseError &AError)
{
    AError.Code = static_cast<int>(AReader.error());
    AError.Line = static_cast<int>(AReader.lineNumber());
    AError.Column = static_cast<int>(AReader.columnNumber());
    AError.Reason = AReader.errorString();
}

// A deferred element is kept as a tape: its level (below), then its construction events in
// document order, each a kind mark followed by its texts, every text as two length units (high,
// low) and its characters. A start event is followed by a length event, whose text is the
// length of the element on the tape (two units, counted from themselves to after the end mark),
// so that an element is passed over in one step.
// The tape is held as the data of a processing instruction, the placeholder element's only child;
// the builder drops the file's own processing instructions, so such a child is always ours. (The
// document accepts any data there, "?>" included, under its default policy for invalid data.)
const QString deferredTarget = QStringLiteral("tessaline-deferred");
// A placeholder filled makes placeholders of the blocks in its branches, each with a copy of
// its part of the tape, down to this many levels; deeper blocks are built with their level's
// block, so that a deep flowchart is not copied once per level.
constexpr int maxDeferredLevel = 16;
constexpr char16_t tapeStart = u'S';
constexpr char16_t tapeAttribute = u'A';
constexpr char16_t tapeText = u'T';
constexpr char16_t tapeCData = u'C';
constexpr char16_t tapeComment = u'M';
constexpr char16_t tapeEnd = u'E';
constexpr char16_t tapeLength = u'L';

void PutText(QString &ATape, QStringView AText)
{
    const auto size = static_cast<quint32>(AText.size());
    ATape += QChar(static_cast<char16_t>(size >> 16));
    ATape += QChar(static_cast<char16_t>(size & 0xFFFF));
    ATape += AText;
}

QStringView TakeText(QStringView ATape, qsizetype &APos)
{
    const quint32 size = (quint32(ATape[APos].unicode()) << 16) | ATape[APos + 1].unicode();
    const QStringView text = ATape.mid(APos + 2, size);
    APos += 2 + size;
    return text;
}

// Appends a start mark and AName, then a length event with room for the element's length,
// filled in by PutEnd.
void PutStart(QString &ATape, QList<qsizetype> &AOpen, QStringView AName)
{
    ATape += QChar(tapeStart);
    PutText(ATape, AName);
    ATape += QChar(tapeLength);
    ATape += QChar(u'\0');
    ATape += QChar(u'\2');
    AOpen.append(ATape.size());
    ATape += QChar(u'\0');
    ATape += QChar(u'\0');
}

// The length counts from the length's own value to after the end mark.
void PutEnd(QString &ATape, QList<qsizetype> &AOpen)
{
    ATape += QChar(tapeEnd);
    const qsizetype value = AOpen.takeLast();
    const auto length = static_cast<quint32>(ATape.size() - value);
    ATape[value] = QChar(static_cast<char16_t>(length >> 16));
    ATape[value + 1] = QChar(static_cast<char16_t>(length & 0xFFFF));
}

// The name of the element whose start mark lies just before APos; APos goes past it and past
// the element's length.
QStringView TakeName(QStringView ATape, qsizetype &APos)
{
    const QStringView name = TakeText(ATape, APos);
    if (APos < ATape.size() && ATape[APos] == tapeLength) {
        ++APos;
        TakeText(ATape, APos);
    }
    return name;
}

// The position after the end event that closes the element whose start mark lies just before
// APos.
qsizetype SkipElement(QStringView ATape, qsizetype APos)
{
    TakeText(ATape, APos);
    // The length event: its mark, the size of its text, then the length.
    const qsizetype value = APos + 3;
    const quint32 length = (quint32(ATape[value].unicode()) << 16) | ATape[value + 1].unicode();
    return value + length;
}

// One shared copy of each name and short value: a flowchart repeats the same few thousands of
// times. Bounded, so that a file of endless different names costs no more than without it.
class TTextPool final
{
public:
    QString Get(QStringView AText)
    {
        if (AText.size() > 16)
            return AText.toString();
        const std::u16string_view key(AText.utf16(), static_cast<size_t>(AText.size()));
        const auto found = FTexts.find(key);
        if (found != FTexts.end())
            return found->second;
        QString text = AText.toString();
        if (FTexts.size() >= 4096)
            return text;
        // The key views the stored text's characters, which moving does not move.
        const std::u16string_view stored(reinterpret_cast<const char16_t *>(text.constData()),
                                         static_cast<size_t>(text.size()));
        return FTexts.emplace(stored, std::move(text)).first->second;
    }

private:
    std::unordered_map<std::u16string_view, QString> FTexts;
};

TTextPool &TextPool()
{
    thread_local TTextPool pool;
    return pool;
}

// Builds the tree from construction events. With deferring on, a block element inside a branch
// (with everything in it) is not built: it becomes an empty placeholder holding its events, built
// by FillDeferredElement when the flowchart's reader comes to it. Such a flowchart is never in
// memory as a whole document and as blocks at once, and the document of a big one is a fraction
// of the size.
class TTreeBuilder final
{
public:
    TTreeBuilder(QDomDocument &ADoc, bool ADefer)
        : FDoc(ADoc)
        , FDefer(ADefer)
    {
    }

    // Builds into AElement instead of creating the first element (filling a placeholder).
    void FillInto(const QDomElement &AElement) { FFillTarget = AElement; }

    void StartElement(QStringView AName)
    {
        if (FCaptureDepth > 0) {
            ++FCaptureDepth;
            PutStart(FTape, FOpen, AName);
            return;
        }
        Attach();
        if (!FFillTarget.isNull()) {
            FCurrent = FFillTarget;
            FFillTarget = QDomElement();
            return;
        }
        if (Defers(AName)) {
            FCaptureDepth = 1;
            FCaptureName = TextPool().Get(AName);
            FCaptureHasId = false;
            FTape.clear();
            FOpen.clear();
            FTape += QChar(char16_t(FLevel + 1));
            PutStart(FTape, FOpen, AName);
            return;
        }
        QDomElement element = FDoc.createElement(TextPool().Get(AName));
        // (The document exists from the element's creation on.)
        FPendingParent = FCurrent.isNull() ? QDomNode(FDoc) : QDomNode(FCurrent);
        FPending = true;
        FCurrent = element;
    }

    void Attribute(QStringView AName, QStringView AValue)
    {
        if (FCaptureDepth > 0) {
            FTape += tapeAttribute;
            PutText(FTape, AName);
            PutText(FTape, AValue);
            if (AName == u"hash" || AName == u"bstmnt_hash")
                FCaptureHasId = true;
            return;
        }
        FCurrent.setAttribute(TextPool().Get(AName), TextPool().Get(AValue));
    }

    void EndElement()
    {
        if (FCaptureDepth > 0) {
            PutEnd(FTape, FOpen);
            if (--FCaptureDepth == 0) {
                FTape.squeeze();
                QDomElement placeholder = AppendPlaceholder(FCaptureName, FTape);
                FTape = QString();
                // A declaration holding an object id is built at once, so that the ids stored in
                // the document are seen by whoever looks for them.
                if (FCaptureHasId && FCaptureName != QLatin1String("block"))
                    FillDeferredElement(placeholder);
            }
            return;
        }
        Attach();
        FCurrent = FCurrent.parentNode().toElement();
    }

    // Character data; ACData marks a CDATA section.
    void Text(QStringView AText, bool ACData)
    {
        if (FCaptureDepth > 0) {
            FTape += ACData ? tapeCData : tapeText;
            PutText(FTape, AText);
            return;
        }
        // Blanks around the root element are no content.
        if (FCurrent.isNull())
            return;
        Attach();
        if (ACData) {
            FCurrent.appendChild(FDoc.createCDATASection(AText.toString()));
            return;
        }
        // One run of character data is one text node, however the reader splits it.
        QDomNode last = FCurrent.lastChild();
        if (last.nodeType() == QDomNode::TextNode)
            last.toText().appendData(AText.toString());
        else
            FCurrent.appendChild(FDoc.createTextNode(TextPool().Get(AText)));
    }

    void Comment(QStringView AText)
    {
        if (FCaptureDepth > 0) {
            FTape += tapeComment;
            PutText(FTape, AText);
            return;
        }
        Attach();
        if (FCurrent.isNull())
            FDoc.appendChild(FDoc.createComment(AText.toString()));
        else
            FCurrent.appendChild(FDoc.createComment(AText.toString()));
    }

    // Replays a tape.
    void Play(QStringView ATape)
    {
        FLevel = ATape[0].unicode();
        qsizetype pos = 1;
        while (pos < ATape.size()) {
            switch (ATape[pos++].unicode()) {
            case tapeStart: {
                const qsizetype start = pos - 1;
                const QStringView name = TakeName(ATape, pos);
                if (FCaptureDepth == 0 && FFillTarget.isNull() && Defers(name)) {
                    // Deferred again, as a copy of its part of this tape.
                    pos = SkipElement(ATape, start + 1);
                    QString tape;
                    tape.reserve(1 + pos - start);
                    tape += QChar(char16_t(FLevel + 1));
                    tape += ATape.mid(start, pos - start);
                    AppendPlaceholder(TextPool().Get(u"block"), tape);
                } else {
                    StartElement(name);
                }
                break;
            }
            case tapeAttribute: {
                const QStringView name = TakeText(ATape, pos);
                Attribute(name, TakeText(ATape, pos));
                break;
            }
            case tapeText:
                Text(TakeText(ATape, pos), false);
                break;
            case tapeCData:
                Text(TakeText(ATape, pos), true);
                break;
            case tapeComment:
                Comment(TakeText(ATape, pos));
                break;
            case tapeLength:
                TakeText(ATape, pos);
                break;
            case tapeEnd:
                EndElement();
                break;
            default:
                break;
            }
        }
    }

private:
    // Whether an element named AName that starts here is deferred.
    // A block inside a branch, and a declaration (a variable or a constant) right below the
    // root: a big project has thousands of those, read once by their list.
    bool Defers(QStringView AName) const
    {
        if (!FDefer || FCurrent.isNull())
            return false;
        if (AName == u"block")
            return FLevel < maxDeferredLevel && FCurrent.tagName() == QLatin1String("branch");
        return FLevel == 0 && (AName == u"var" || AName == u"const" || AName == u"comment") &&
               FCurrent.parentNode().isDocument();
    }

    QDomElement AppendPlaceholder(const QString &AName, const QString &ATape)
    {
        Attach();
        QDomElement placeholder = FDoc.createElement(AName);
        placeholder.appendChild(FDoc.createProcessingInstruction(deferredTarget, ATape));
        FCurrent.appendChild(placeholder);
        return placeholder;
    }

    // A new element takes its attributes before it joins the tree: each attribute set on an
    // element in the tree walks up to the document, which is slow in a deep tree.
    void Attach()
    {
        if (!FPending)
            return;
        FPendingParent.appendChild(FCurrent);
        FPendingParent = QDomNode();
        FPending = false;
    }

    QDomDocument &FDoc;
    const bool FDefer;
    // Null while outside the root element.
    QDomElement FCurrent;
    QDomElement FFillTarget;
    // Where FCurrent goes once its attributes are set, when it is not in place yet.
    QDomNode FPendingParent;
    bool FPending = false;
    // How many placeholders hold the events being played (0 while reading the text).
    int FLevel = 0;
    // The depth of nesting so far of the element being deferred, and its events.
    int FCaptureDepth = 0;
    QString FTape;
    // Where the start marks of the elements open on the tape are.
    QList<qsizetype> FOpen;
    // The name of the element being deferred, and whether it holds an object id.
    QString FCaptureName;
    bool FCaptureHasId = false;
};

// Reads the text token by token, refusing elements nested deeper than MaxXMLDepth as they
// come, before the tree grows that deep. A builder of our own rather than the document's
// parser, which takes time quadratic in the nesting depth. Without APreserveSpace, text made
// only of whitespace is dropped, as the document's parser drops it.
// A line break or another control character, which no single-line value holds (a tab is
// taken: it breaks no line).
bool HoldsControlCharacter(QStringView AText)
{
    for (const QChar character : AText) {
        const char16_t code = character.unicode();
        // Printable ASCII, nearly every character of a file, in one comparison.
        if (char16_t(code - 0x20) < 0x5F)
            continue;
        if ((code < 0x20 && code != u'\t') || (code >= 0x7F && code <= 0x9F) || code == 0x2028 ||
            code == 0x2029)
            return true;
    }
    return false;
}

// A document type that declares entities, or names an outside one that may, is refused: the
// entities would stand for text the file does not show, and an outside one is never read.
bool DocumentTypeRefused(QXmlStreamReader &AReader)
{
    if (!AReader.entityDeclarations().isEmpty() ||
        AReader.text().contains(QLatin1String("<!ENTITY"))) {
        AReader.raiseError(QStringLiteral("the document type declares entities, which no "
                                          "Tessaline file uses"));
        return true;
    }
    if (!AReader.dtdSystemId().isEmpty() || !AReader.dtdPublicId().isEmpty()) {
        AReader.raiseError(QStringLiteral("the document type refers to an outside definition, "
                                          "which is not read"));
        return true;
    }
    return false;
}

bool BuildDocument(QXmlStreamReader &AReader, bool APreserveSpace, TTreeBuilder &ABuilder)
{
    int depth = 0;
    while (!AReader.atEnd()) {
        switch (AReader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > MaxXMLDepth) {
                AReader.raiseError(
                    QStringLiteral("elements are nested deeper than %1 levels").arg(MaxXMLDepth));
                return false;
            }
            const QXmlStreamAttributes attributes = AReader.attributes();
            // Project files keep every multi-line text in element content; a line break in an
            // attribute would add lines to the generated program.
            if (!APreserveSpace) {
                for (const QXmlStreamAttribute &attribute : attributes) {
                    if (!HoldsControlCharacter(attribute.value()))
                        continue;
                    AReader.raiseError(QStringLiteral("Attribute \"%1\" of element <%2> holds a "
                                                      "line break or another control character")
                                           .arg(CutShort(attribute.qualifiedName().toString()),
                                                CutShort(AReader.qualifiedName().toString())));
                    return false;
                }
            }
            ABuilder.StartElement(AReader.qualifiedName());
            for (const QXmlStreamAttribute &attribute : attributes)
                ABuilder.Attribute(attribute.qualifiedName(), attribute.value());
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            ABuilder.EndElement();
            break;
        case QXmlStreamReader::DTD:
            if (DocumentTypeRefused(AReader))
                return false;
            break;
        case QXmlStreamReader::EntityReference:
            // Only references the reader could not resolve come here: their text would be lost.
            AReader.raiseError(QStringLiteral("the entity reference &%1; is none of the five "
                                              "that XML predefines and no character reference")
                                   .arg(CutShort(AReader.name().toString())));
            return false;
        case QXmlStreamReader::Characters:
            if (depth == 0)
                break;
            if (!AReader.isCDATA() && !APreserveSpace && AReader.isWhitespace())
                break;
            ABuilder.Text(AReader.text(), AReader.isCDATA());
            break;
        case QXmlStreamReader::Comment:
            ABuilder.Comment(AReader.text());
            break;
        default:
            break;
        }
    }
    return !AReader.hasError();
}

bool ReadWith(QXmlStreamReader &reader, bool APreserveSpace, QDomDocument &ADoc,
              TXMLParseError &AError, bool ADeferBlocks)
{
    ADoc = QDomDocument();
    reader.setNamespaceProcessing(false);
    TTreeBuilder builder(ADoc, ADeferBlocks);
    if (BuildDocument(reader, APreserveSpace, builder) && !ADoc.documentElement().isNull())
        return true;
    if (!reader.hasError())
        reader.raiseError(QStringLiteral("the text holds no element"));
    FillError(reader, AError);
    ADoc = QDomDocument();
    return false;
}

} // namespace

bool ReadXMLDocument(const QByteArray &AData, bool APreserveSpace, QDomDocument &ADoc,
                     TXMLParseError &AError, bool ADeferBlocks)
{
    QXmlStreamReader reader(AData);
    return ReadWith(reader, APreserveSpace, ADoc, AError, ADeferBlocks);
}

bool ReadXMLDocument(QIODevice &ADevice, bool APreserveSpace, QDomDocument &ADoc,
                     TXMLParseError &AError, bool ADeferBlocks)
{
    QXmlStreamReader reader(&ADevice);
    return ReadWith(reader, APreserveSpace, ADoc, AError, ADeferBlocks);
}

bool FillDeferredElement(QDomElement &AElement)
{
    QDomNode tape = AElement.firstChild();
    if (!tape.isProcessingInstruction() || tape.nodeName() != deferredTarget)
        return false;
    // Taken out first: the element fills with its real children.
    AElement.removeChild(tape);
    QDomDocument doc = AElement.ownerDocument();
    TTreeBuilder builder(doc, true);
    builder.FillInto(AElement);
    builder.Play(tape.nodeValue());
    return true;
}

bool VisitDeferredAttributes(const QDomElement &AElement,
                             const std::function<void(QStringView, QStringView)> &AVisit)
{
    const QDomNode tape = AElement.firstChild();
    if (!tape.isProcessingInstruction() || tape.nodeName() != deferredTarget)
        return false;
    const QString data = tape.nodeValue();
    const QStringView events(data);
    // After the level: each event's kind, then its texts (an attribute has two, an end none).
    qsizetype pos = 1;
    while (pos < events.size()) {
        switch (events[pos++].unicode()) {
        case tapeAttribute: {
            const QStringView name = TakeText(events, pos);
            AVisit(name, TakeText(events, pos));
            break;
        }
        case tapeEnd:
            break;
        default:
            TakeText(events, pos);
            break;
        }
    }
    return true;
}

TXMLAttributes::TXMLAttributes(const QDomElement &AElement)
    : FElement(AElement)
{
    const QDomNode tape = AElement.firstChild();
    if (!tape.isProcessingInstruction() || tape.nodeName() != deferredTarget)
        return;
    FTape = tape.nodeValue();
    FDeferred = true;
    // The level, the start event with the element's name, then its attributes.
    const QStringView events(FTape);
    if (events.size() < 2 || events[1] != tapeStart)
        return;
    qsizetype pos = 2;
    TakeName(events, pos);
    while (pos < events.size() && events[pos] == tapeAttribute) {
        ++pos;
        const QStringView name = TakeText(events, pos);
        FAttributes.append({name, TakeText(events, pos)});
    }
}

bool TXMLAttributes::Has(const QString &AName) const
{
    if (!FDeferred)
        return FElement.hasAttribute(AName);
    for (const auto &attribute : FAttributes) {
        if (attribute.first == AName)
            return true;
    }
    return false;
}

QString TXMLAttributes::Value(const QString &AName) const
{
    if (!FDeferred)
        return FElement.attribute(AName);
    for (const auto &attribute : FAttributes) {
        if (attribute.first == AName)
            return attribute.second.toString();
    }
    return QString();
}

TXMLNode::TXMLNode(const QDomElement &AElement)
    : FElement(AElement)
{
    const QDomNode tape = AElement.firstChild();
    if (!tape.isProcessingInstruction() || tape.nodeName() != deferredTarget)
        return;
    FTape = tape.nodeValue();
    // The level, then the element's start event.
    if (FTape.size() >= 2 && FTape[1] == tapeStart)
        FPos = 1;
    else
        FTape.clear();
}

TXMLNode::TXMLNode(const QDomElement &AElement, const QString &ATape, qsizetype APos,
                   qsizetype AParentPos)
    : FElement(AElement)
    , FTape(ATape)
    , FPos(APos)
    , FParentPos(AParentPos)
{
}

QString TXMLNode::tagName() const
{
    if (FPos == 0)
        return FElement.tagName();
    qsizetype pos = FPos + 1;
    return TakeName(FTape, pos).toString();
}

bool TXMLNode::FindAttribute(const QString &AName, QStringView &AValue) const
{
    const QStringView events(FTape);
    if (FAttributesStart == 0) {
        qsizetype pos = FPos + 1;
        TakeName(events, pos);
        FAttributesStart = pos;
        FAttributeHint = pos;
    }
    // Readers ask for the attributes much in the order they were written: the search starts
    // after the one found last, and goes round to it.
    for (const bool fromHint : {true, false}) {
        qsizetype pos = fromHint ? FAttributeHint : FAttributesStart;
        const qsizetype stop = fromHint ? events.size() : FAttributeHint;
        while (pos < stop && events[pos] == tapeAttribute) {
            ++pos;
            const QStringView name = TakeText(events, pos);
            const QStringView value = TakeText(events, pos);
            if (name == AName) {
                AValue = value;
                FAttributeHint = pos;
                return true;
            }
        }
    }
    return false;
}

bool TXMLNode::hasAttribute(const QString &AName) const
{
    if (FPos == 0)
        return FElement.hasAttribute(AName);
    QStringView value;
    return FindAttribute(AName, value);
}

QString TXMLNode::attribute(const QString &AName) const
{
    if (FPos == 0)
        return FElement.attribute(AName);
    QStringView value;
    return FindAttribute(AName, value) ? TextPool().Get(value) : QString();
}

qsizetype TXMLNode::ChildrenStart() const
{
    const QStringView events(FTape);
    qsizetype pos = FPos + 1;
    TakeName(events, pos);
    while (pos < events.size() && events[pos] == tapeAttribute) {
        ++pos;
        TakeText(events, pos);
        TakeText(events, pos);
    }
    return pos;
}

TXMLNode TXMLNode::FindElement(qsizetype APos, const QString &ATag, qsizetype AParentPos) const
{
    const QStringView events(FTape);
    qsizetype pos = APos;
    while (pos < events.size()) {
        const char16_t kind = events[pos].unicode();
        if (kind == tapeEnd)
            break;
        if (kind == tapeStart) {
            qsizetype namePos = pos + 1;
            if (ATag.isEmpty() || TakeName(events, namePos) == ATag)
                return TXMLNode(FElement, FTape, pos, AParentPos);
            pos = SkipElement(events, pos + 1);
            continue;
        }
        ++pos;
        TakeText(events, pos);
    }
    return TXMLNode();
}

TXMLNode TXMLNode::firstChildElement(const QString &ATag) const
{
    if (FPos == 0)
        return TXMLNode(FElement.firstChildElement(ATag));
    return FindElement(ChildrenStart(), ATag, FPos);
}

TXMLNode TXMLNode::nextSiblingElement(const QString &ATag) const
{
    // The placeholder's siblings are in the document.
    if (FPos <= 1)
        return TXMLNode(FElement.nextSiblingElement(ATag));
    return FindElement(SkipElement(FTape, FPos + 1), ATag, FParentPos);
}

QString TXMLNode::text() const
{
    if (FPos == 0) {
        // As the document's text, but the placeholders inside give their events' text.
        QString result;
        for (QDomNode child = FElement.firstChild(); !child.isNull(); child = child.nextSibling()) {
            // Text and CDATA sections.
            if (child.isText())
                result += child.toText().data();
            else if (child.isElement())
                result += TXMLNode(child.toElement()).text();
        }
        return result;
    }
    const QStringView events(FTape);
    QString result;
    qsizetype pos = ChildrenStart();
    int depth = 1;
    while (pos < events.size() && depth > 0) {
        switch (events[pos++].unicode()) {
        case tapeStart:
            ++depth;
            TakeName(events, pos);
            break;
        case tapeAttribute:
            TakeText(events, pos);
            TakeText(events, pos);
            break;
        case tapeEnd:
            --depth;
            break;
        case tapeText:
        case tapeCData:
            result += TakeText(events, pos);
            break;
        default:
            TakeText(events, pos);
            break;
        }
    }
    return result;
}

QString TXMLNode::parentName() const
{
    if (FPos <= 1)
        return FElement.parentNode().nodeName();
    qsizetype pos = FParentPos + 1;
    return TakeName(FTape, pos).toString();
}

QString ImportXMLFile(const TXMLImportProc &AImportProc, TImportMode AImportMode,
                      const QString &AFileName, bool APreserveSpace)
{
    if (!AImportProc || AFileName.isEmpty())
        return QString();
    TError error = errNone;
    QString detail;
    QFile file(AFileName);
    // A FIFO or a device would block the read or never end: only regular files are read.
    if (!QFileInfo(AFileName).isFile()) {
        error = errIO;
        detail = TranslateFormatted(QStringLiteral("NotRegularFile"), {AFileName});
    } else if (const qint64 limit = FileSizeLimitBytes(); QFileInfo(AFileName).size() > limit) {
        error = errIO;
        detail = TranslateFormatted(QStringLiteral("FileTooLarge"),
                                    {AFileName, static_cast<qlonglong>(limit / (1024 * 1024))});
    } else if (!file.open(QIODevice::ReadOnly)) {
        error = errIO;
        detail = file.errorString();
    } else {
        QDomDocument doc;
        TXMLParseError parseError;
        // Read as a stream: a file that is no XML is refused at its first wrong byte, before
        // the rest of it is read.
        if (!ReadXMLDocument(file, APreserveSpace, doc, parseError, true)) {
            error = errSyntax;
            detail = TranslateFormatted(
                QStringLiteral("ParserError"),
                {parseError.Code, parseError.Line, parseError.Column, parseError.Reason});
        } else {
            try {
                error = AImportProc(doc.documentElement(), AImportMode);
            } catch (const std::exception &exception) {
                error = errIO;
                detail = QString::fromLocal8Bit(exception.what());
            }
        }
    }
    if (error == errNone)
        return AFileName;
    if (detail.isEmpty())
        detail = ImportErrorText;
    const QString message =
        TranslateFormatted(QStringLiteral("FileError"), {AFileName}) + QLatin1Char('\n') + detail;
    TInfra::ShowErrorBox(QStringLiteral("ImportFailed"), {QStringLiteral("\n"), message},
                         errImport);
    return QString();
}
