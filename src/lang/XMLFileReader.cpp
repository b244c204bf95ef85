#include "lang/XMLFileReader.h"

#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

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

void FillError(const QXmlStreamReader &AReader, TXMLParseError &AError)
{
    AError.Code = static_cast<int>(AReader.error());
    AError.Line = static_cast<int>(AReader.lineNumber());
    AError.Column = static_cast<int>(AReader.columnNumber());
    AError.Reason = AReader.errorString();
}

// A deferred element is kept as a tape: its level (below), then its construction events in
// document order, each a kind mark followed by its texts, every text as two length units (high,
// low) and its characters.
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

// The position after the end event that closes the element whose start event's text begins at
// APos.
qsizetype SkipElement(QStringView ATape, qsizetype APos)
{
    int depth = 1;
    TakeText(ATape, APos);
    while (depth > 0) {
        switch (ATape[APos++].unicode()) {
        case tapeStart:
            ++depth;
            TakeText(ATape, APos);
            break;
        case tapeAttribute:
            TakeText(ATape, APos);
            TakeText(ATape, APos);
            break;
        case tapeEnd:
            --depth;
            break;
        default:
            TakeText(ATape, APos);
            break;
        }
    }
    return APos;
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
            FTape += tapeStart;
            PutText(FTape, AName);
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
            FTape += QChar(char16_t(FLevel + 1));
            FTape += tapeStart;
            PutText(FTape, AName);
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
            FTape += tapeEnd;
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
                const QStringView name = TakeText(ATape, pos);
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
        return FLevel == 0 && (AName == u"var" || AName == u"const") &&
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
    // The name of the element being deferred, and whether it holds an object id.
    QString FCaptureName;
    bool FCaptureHasId = false;
};

// Reads the text token by token, refusing elements nested deeper than MaxXMLDepth as they
// come, before the tree grows that deep. A builder of our own rather than the document's
// parser, which takes time quadratic in the nesting depth. Without APreserveSpace, text made
// only of whitespace is dropped, as the document's parser drops it.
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
            ABuilder.StartElement(AReader.qualifiedName());
            const QXmlStreamAttributes attributes = AReader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                ABuilder.Attribute(attribute.qualifiedName(), attribute.value());
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            ABuilder.EndElement();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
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

} // namespace

bool ReadXMLDocument(const QByteArray &AData, bool APreserveSpace, QDomDocument &ADoc,
                     TXMLParseError &AError, bool ADeferBlocks)
{
    ADoc = QDomDocument();
    QXmlStreamReader reader(AData);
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
    TakeText(events, pos);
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
    } else if (!file.open(QIODevice::ReadOnly)) {
        error = errIO;
        detail = file.errorString();
    } else {
        QDomDocument doc;
        TXMLParseError parseError;
        if (!ReadXMLDocument(file.readAll(), APreserveSpace, doc, parseError, true)) {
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
