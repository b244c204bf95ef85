/*
 * Checks the XML reader for project files, above all its deferred mode, in which blocks inside
 * branches and declarations right below the root are left as empty placeholders. A placeholder can
 * be built later with FillDeferredElement, or read without building it through TXMLNode and
 * TXMLAttributes. These tests read the same bytes twice, whole and deferred, and take the whole
 * document as the measure for the other. The remaining tests cover what the reader refuses: faulty
 * nesting, control characters in attributes, declared entities, and streams that are no XML.
 */
#include "lang/XMLFileReader.h"

#include <QDomDocument>
#include <QIODevice>

#include <gtest/gtest.h>

namespace {

// A flowchart with what a block element may hold: CDATA, plain text split by references,
// comments, references in attribute values, blanks between elements, the end mark of a processing
// instruction, blocks nested in branches of blocks, and a block outside any branch (never
// deferred).
const QByteArray nestedFlowchart = R"(<?xml version="1.0" encoding="UTF-8"?>
<project language="Pascal">
  <routine>
    <block type="blMain" x="1" y="2">
      <branch hash="2">
        <x>50</x>
        <y>59</y>
        <block type="blInstr" note="a &amp; b&#9;&#x263A;c">
          <text><![CDATA[x := 1 ?> 0]]></text>
          <!-- a remark -->
        </block>
        <block type="blIf">
          <text>y &lt; 2 &amp;&amp; z</text>
          <branch hash="7"><x>1</x><block type="blInstr"><text><![CDATA[ ]]></text></block></branch>
          <comment x="1" y="2"><![CDATA[on the block]]></comment>
        </block>
        <block type="blText"/>
      </branch>
    </block>
  </routine>
  <block type="blInstr"><text>top</text></block>
</project>
)";

// Blocks nested in one another deeper than placeholders go, each with a text.
QByteArray DeepFlowchart(int ALevels)
{
    QByteArray text = "<project><routine><block type=\"blMain\"><branch>";
    // Each pass opens a block and its branch and leaves both open, so the next block lands inside.
    // With 40 levels this gives 40 blWhile blocks around one blInstr, all of them below the branch
    // of blMain. The escaped "<" makes each text arrive with a reference in it.
    for (int i = 0; i < ALevels; ++i)
        text += "<block type=\"blWhile\" hash=\"" + QByteArray::number(i) + "\"><text>a &lt; " +
                QByteArray::number(i) + "</text><branch><x>1</x>";
    text += "<block type=\"blInstr\"/>";
    // Closes the same number of branches and blocks as were opened above; the branch and block of
    // blMain are closed by the return line.
    for (int i = 0; i < ALevels; ++i)
        text += "</branch></block>";
    return text + "</branch></block></routine></project>";
}

QDomDocument Read(const QByteArray &AText, bool ADefer)
{
    QDomDocument doc;
    TXMLParseError error;
    // A non-fatal check, since ASSERT cannot be used in a function that returns a value. After a
    // failure the caller gets whatever the document holds and its own checks go on.
    EXPECT_TRUE(ReadXMLDocument(AText, false, doc, error, ADefer)) << error.Reason.toStdString();
    return doc;
}

// Fills every placeholder, the ones that filling brings up as well, as the flowchart reader does.
int FillAll(QDomElement AElement)
{
    // The element is filled before its children are walked, because filling is what brings the
    // children into being, and these may be placeholders again. Passing the element by value is
    // enough: a QDomElement is a handle to the shared node, so the document itself changes.
    int filled = FillDeferredElement(AElement) ? 1 : 0;
    for (QDomElement child = AElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        filled += FillAll(child);
    return filled;
}

TEST(DeferredBlocks, FilledTheyEqualTheDocumentReadWhole)
{
    // The first text covers the kinds of content a block may have, the second a nesting of 40
    // levels.
    for (const QByteArray &text : {nestedFlowchart, DeepFlowchart(40)}) {
        const QDomDocument whole = Read(text, false);
        const QDomDocument deferred = Read(text, true);
        // Until filled, the blocks inside branches are empty placeholders.
        const QDomElement firstInBranch = deferred.documentElement()
                                              .firstChildElement(QStringLiteral("routine"))
                                              .firstChildElement(QStringLiteral("block"))
                                              .firstChildElement(QStringLiteral("branch"))
                                              .firstChildElement(QStringLiteral("block"));
        // The source gives this block a type and children, so finding neither shows that it was
        // really deferred and that the comparison below means something.
        EXPECT_FALSE(firstInBranch.hasAttribute(QStringLiteral("type")));
        EXPECT_TRUE(firstInBranch.firstChildElement().isNull());

        // More than one, so that filling is tried on several placeholders. The exact number is
        // left open, as it depends on how deep the placeholders go.
        EXPECT_GT(FillAll(deferred.documentElement()), 1);
        // Compares the serialised trees, which takes in names, attributes, texts and the order of
        // nodes.
        EXPECT_EQ(deferred.toString(1).toStdString(), whole.toString(1).toStdString());
    }
}

// Whether the node reads as the element built whole: name, attributes, text, and its children
// in order, each found by name as well.
::testing::AssertionResult ReadsAs(const TXMLNode &ANode, const QDomElement &AElement)
{
    // Also catches a missing child: when the node runs out of children before the element does,
    // the recursive call gets a null node here and fails.
    if (ANode.isNull() != AElement.isNull())
        return ::testing::AssertionFailure() << "null " << ANode.isNull();
    if (ANode.isNull())
        return ::testing::AssertionSuccess();
    const std::string where = AElement.tagName().toStdString();
    if (ANode.tagName() != AElement.tagName() || ANode.text() != AElement.text() ||
        ANode.parentName() != AElement.parentNode().nodeName())
        return ::testing::AssertionFailure() << where << ": name, text or parent";
    const QDomNamedNodeMap attributes = AElement.attributes();
    // Goes through the attributes of the element, so it finds those that the node lacks or gives
    // with another value. The probe for "missing" below checks that the node does not claim an
    // attribute that is not there.
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (!ANode.hasAttribute(name) || ANode.attribute(name) != attributes.item(i).nodeValue())
            return ::testing::AssertionFailure() << where << ": attribute " << name.toStdString();
    }
    if (ANode.hasAttribute(QStringLiteral("missing")))
        return ::testing::AssertionFailure() << where << ": an attribute it has not";
    TXMLNode node = ANode.firstChildElement();
    // Walks both lists of children in step. The node moves on after its comparison has succeeded,
    // so it is not null at that point.
    for (QDomElement child = AElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement(), node = node.nextSiblingElement()) {
        // Hands the innermost failure up unchanged, so the message names the element where the
        // difference lies.
        if (const auto result = ReadsAs(node, child); !result)
            return result;
        // The first child of its name is that child (here its text tells them apart enough).
        const TXMLNode byName = ANode.firstChildElement(child.tagName());
        // With several children of one name, such as the blocks of a branch, the lookup must give
        // the first of them and not the current child. So it is compared with what the element
        // finds under that name.
        if (byName.isNull() || byName.text() != AElement.firstChildElement(child.tagName()).text())
            return ::testing::AssertionFailure()
                   << where << ": child " << child.tagName().toStdString();
    }
    // The element has no more children here, so a node that is left over is one that the document
    // does not have.
    if (!node.isNull())
        return ::testing::AssertionFailure() << where << ": a child too many";
    return ::testing::AssertionSuccess();
}

TEST(DeferredBlocks, ReadStraightFromTheirEventsTheyReadAsTheDocumentReadWhole)
{
    for (const QByteArray &text : {nestedFlowchart, DeepFlowchart(40)}) {
        const QDomDocument whole = Read(text, false);
        const QDomDocument deferred = Read(text, true);
        const QDomElement wholeMain = whole.documentElement()
                                          .firstChildElement(QStringLiteral("routine"))
                                          .firstChildElement(QStringLiteral("block"));
        const QDomElement main = deferred.documentElement()
                                     .firstChildElement(QStringLiteral("routine"))
                                     .firstChildElement(QStringLiteral("block"));
        // Kept from before the comparison, so that the same node can be looked at again once
        // everything below main has been read.
        const TXMLNode first = TXMLNode(main)
                                   .firstChildElement(QStringLiteral("branch"))
                                   .firstChildElement(QStringLiteral("block"));
        EXPECT_TRUE(first.IsPlaceholder());
        EXPECT_TRUE(ReadsAs(TXMLNode(main), wholeMain));
        // Nothing was built.
        EXPECT_FALSE(first.Element().hasAttribute(QStringLiteral("type")));
    }
}

TEST(DeferredBlocks, OtherElementsAreLeftAsTheyAre)
{
    const QDomDocument deferred = Read(nestedFlowchart, true);
    QDomElement root = deferred.documentElement();
    QDomElement main = root.firstChildElement(QStringLiteral("routine"))
                           .firstChildElement(QStringLiteral("block"));
    // This block lies right below the root and in no branch, so it was built from the start, as
    // was the main block.
    QDomElement outside = root.firstChildElement(QStringLiteral("block"));
    const QString before = deferred.toString();
    // Returns false for an element that is no placeholder. The text taken before the calls shows
    // that they had no side effect either.
    EXPECT_FALSE(FillDeferredElement(main));
    EXPECT_FALSE(FillDeferredElement(outside));
    EXPECT_FALSE(FillDeferredElement(root));
    EXPECT_EQ(deferred.toString(), before);
}

// Deferring changes nothing of what is refused, nor of where the error is reported.
TEST(DeferredBlocks, FaultsInsideABlockAreRefusedAsWhenReadWhole)
{
    // MaxXMLDepth elements inside five others go beyond the depth limit whatever its value is, and
    // the excess lies within a block that would be deferred.
    const QByteArray deep = "<project><routine><block><branch><block>" +
                            QByteArray("<a>").repeated(MaxXMLDepth) + "</block>";
    // The wrong end tag stands on the third line, so a position counted from the start of the
    // block and not of the document would differ.
    const QByteArray malformed = "<project><routine><block><branch>\n<block type=\"blInstr\">\n"
                                 "<text></txt></block></branch></block></routine></project>";
    for (const QByteArray &text : {deep, malformed}) {
        TXMLParseError whole;
        TXMLParseError deferred;
        QDomDocument doc;
        EXPECT_FALSE(ReadXMLDocument(text, false, doc, whole, false));
        EXPECT_FALSE(ReadXMLDocument(text, false, doc, deferred, true));
        // Neither refused read may leave a root element behind.
        EXPECT_TRUE(doc.documentElement().isNull());
        // The expected values are not written out; what counts is that both ways of reading report
        // the same code, position and reason.
        EXPECT_EQ(deferred.Code, whole.Code);
        EXPECT_EQ(deferred.Line, whole.Line);
        EXPECT_EQ(deferred.Column, whole.Column);
        EXPECT_EQ(deferred.Reason, whole.Reason);
    }
}

// Declarations right below the root, one holding an object id, one with an odd child, and the
// local variables of a header, which stay built.
const QByteArray declarations = R"(<project language="Pascal">
  <const name="N" value="a &amp; &quot;b&quot;" extern="cbChecked"/>
  <var type="integer" size="[N]" init="" name="v" extern="cbGrayed"/>
  <var type="real" size="1" init="0" name="w" extern="cbUnchecked" hash="900"/>
  <var name="odd"><x>1</x></var>
  <routine><header name="f"><var name="loc" type="integer" size="1" init=""/></header></routine>
</project>
)";

TEST(DeferredDeclarations, TheirAttributesReadAsWhenReadWhole)
{
    const QDomDocument whole = Read(declarations, false);
    QDomDocument deferred = Read(declarations, true);
    QDomElement wholeItem = whole.documentElement().firstChildElement();
    QDomElement item = deferred.documentElement().firstChildElement();
    // Both documents hold the same elements below the root in the same order, since a placeholder
    // keeps its tag name and its place. The ASSERT on the tag name stops the test if the two walks
    // drift apart.
    for (; !wholeItem.isNull();
         wholeItem = wholeItem.nextSiblingElement(), item = item.nextSiblingElement()) {
        SCOPED_TRACE(wholeItem.attribute(QStringLiteral("name")).toStdString());
        ASSERT_EQ(item.tagName(), wholeItem.tagName());
        // Reads the attributes of placeholders and of built elements alike, so the loop need not
        // know which of the two it has.
        const TXMLAttributes attributes(item);
        const QDomNamedNodeMap expected = wholeItem.attributes();
        for (int i = 0; i < expected.count(); ++i) {
            const QString name = expected.item(i).nodeName();
            EXPECT_TRUE(attributes.Has(name)) << name.toStdString();
            EXPECT_EQ(attributes.Value(name), expected.item(i).nodeValue());
        }
        // An attribute that is not there can be told by Has, while Value gives an empty string for
        // it.
        EXPECT_FALSE(attributes.Has(QStringLiteral("missing")));
        EXPECT_EQ(attributes.Value(QStringLiteral("missing")), QString());
    }
    // Placeholders until filled, except the one holding an id (whose id is in the document for
    // whoever looks for ids) and the elements that are not declarations below the root.
    const QDomElement root = deferred.documentElement();
    EXPECT_FALSE(
        root.firstChildElement(QStringLiteral("const")).hasAttribute(QStringLiteral("name")));
    EXPECT_FALSE(
        root.firstChildElement(QStringLiteral("var")).hasAttribute(QStringLiteral("name")));
    // The second var, "w", carries a hash and was therefore built at once, so its attributes can
    // be read from the plain element.
    EXPECT_EQ(root.firstChildElement(QStringLiteral("var"))
                  .nextSiblingElement(QStringLiteral("var"))
                  .attribute(QStringLiteral("hash")),
              QStringLiteral("900"));
    EXPECT_TRUE(root.firstChildElement(QStringLiteral("routine"))
                    .firstChildElement(QStringLiteral("header"))
                    .firstChildElement(QStringLiteral("var"))
                    .hasAttribute(QStringLiteral("name")));
    // The three are the const "N" and the vars "v" and "odd". The var "w" with its hash and the
    // local "loc" in the header were built already and are not counted.
    EXPECT_EQ(FillAll(deferred.documentElement()), 3);
    EXPECT_EQ(deferred.toString(1).toStdString(), whole.toString(1).toStdString());
}

// What a project file may not hold in its attributes, and what it may; a definition file
// (read keeping blanks) is not asked.
TEST(AttributeValues, ALineBreakOrControlCharacterIsRefusedWithTheAttributeNamed)
{
    struct TCase
    {
        const char *Value;
        bool Refused;
    };
    // The characters are written as references because XML turns a plain line break in an
    // attribute value into a blank, while one given as a reference survives. Refused are line
    // feed, carriage return, U+0085, U+2028 and U+007F; a tab and ordinary characters are taken.
    const TCase cases[] = {
        {"m&#10;#include &quot;x.h&quot;", true},
        {"a&#13;b", true},
        {"a&#x85;b", true},
        {"a&#x2028;b", true},
        {"a&#x7F;b", true},
        {"a&#9;b", false},
        {"a &amp; &lt;b&gt; &apos;&#x263A;&apos;", false},
    };
    for (const TCase &testCase : cases) {
        SCOPED_TRACE(testCase.Value);
        const QByteArray text = QByteArray("<project>\n<routine><header name=\"f\" library=\"") +
                                testCase.Value + "\"/></routine></project>";
        QDomDocument doc;
        TXMLParseError error;
        EXPECT_EQ(ReadXMLDocument(text, false, doc, error, true), !testCase.Refused);
        if (testCase.Refused) {
            EXPECT_EQ(error.Reason.toStdString(),
                      "Attribute \"library\" of element <header> holds a line break or another "
                      "control character");
            EXPECT_EQ(error.Line, 2);
        }
        // The same text is accepted for every case when blanks are kept, also where the call above
        // refused it.
        EXPECT_TRUE(ReadXMLDocument(text, true, doc, error));
    }
}

TEST(DocumentTypes, EntitiesBeyondThePredefinedOnesAreRefused)
{
    struct TCase
    {
        const char *Text;
        const char *Reason;
    };
    // The first three declare a general, an external and a parameter entity, and the declaration
    // alone is enough: the third is never used. The fourth also holds an undeclared reference, but
    // the outside definition is reported first. The last has no document type and fails at the
    // reference itself.
    const TCase cases[] = {
        {"<!DOCTYPE project [<!ENTITY x \"1\">]><project a=\"&x;\"/>",
         "the document type declares entities, which no Tessaline file uses"},
        {"<!DOCTYPE project [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><project>&x;</project>",
         "the document type declares entities, which no Tessaline file uses"},
        {"<!DOCTYPE project [<!ENTITY % p \"\">]><project/>",
         "the document type declares entities, which no Tessaline file uses"},
        {"<!DOCTYPE project SYSTEM \"project.dtd\"><project>&x;</project>",
         "the document type refers to an outside definition, which is not read"},
        {"<project>x = &x;</project>", "Entity 'x' not declared."},
    };
    for (const TCase &testCase : cases) {
        SCOPED_TRACE(testCase.Text);
        // Unlike the check of attribute values, these refusals hold whether blanks are kept or
        // not, so they cover definition files as well.
        for (const bool preserveSpace : {false, true}) {
            QDomDocument doc;
            TXMLParseError error;
            EXPECT_FALSE(ReadXMLDocument(testCase.Text, preserveSpace, doc, error));
            EXPECT_EQ(error.Reason.toStdString(), testCase.Reason);
        }
    }
    // A document type that declares nothing is taken, and so are the predefined references.
    QDomDocument doc;
    TXMLParseError error;
    // The five predefined entities and a reference by number need no declaration; &#65; comes out
    // as "A".
    ASSERT_TRUE(ReadXMLDocument(
        "<!DOCTYPE project><project>&lt;&amp;&gt;&quot;&apos;&#65;</project>", false, doc, error))
        << error.Reason.toStdString();
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("<&>\"'A"));
}

// A device that gives AStart and then endless zero bytes, counting the bytes it gives.
class TStartThenZeros final : public QIODevice
{
public:
    explicit TStartThenZeros(const QByteArray &AStart)
        : FStart(AStart)
    {
        // Opened here, so a device can be handed to the reader as soon as it is made.
        open(QIODevice::ReadOnly);
    }
    // A sequential device has no size to ask for and no way back, so the reader must decide from
    // the bytes as they come.
    bool isSequential() const override { return true; }
    // Serves both as the count that the test checks and as the position in FStart.
    qint64 Given = 0;

protected:
    qint64 readData(char *AData, qint64 AMaxSize) override
    {
        // How much of this request still comes from FStart. With a start of 30 bytes and a request
        // for 16384, the first call copies 30 and adds 16354 zeros. On the next call 30 - 16384 is
        // negative and is raised to 0, so zeros alone are given.
        const qint64 fromStart = qBound<qint64>(0, FStart.size() - Given, AMaxSize);
        std::copy(FStart.constData() + Given, FStart.constData() + Given + fromStart, AData);
        std::fill(AData + fromStart, AData + AMaxSize, '\0');
        Given += AMaxSize;
        // Every request is met in full, so the end of the data is never reached and a reader that
        // waited for it would not come back.
        return AMaxSize;
    }
    // The base class demands this function; -1 reports that nothing can be written.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray FStart;
};

TEST(ReadingAStream, AFileThatIsNoXMLIsRefusedAtItsFirstBytes)
{
    // Once the zeros begin at the very first byte, and once after a beginning that is good XML so
    // far.
    for (const QByteArray &start : {QByteArray(), QByteArray("<?xml version=\"1.0\"?><project>")}) {
        TStartThenZeros device(start);
        QDomDocument doc;
        TXMLParseError error;
        EXPECT_FALSE(ReadXMLDocument(device, false, doc, error, true));
        EXPECT_FALSE(error.Reason.isEmpty());
        // The reader must give up before taking one mebibyte, counting what was buffered ahead as
        // well. A bare check for failure would also pass if it had first read a great deal more.
        EXPECT_LT(device.Given, 1024 * 1024);
    }
}

} // namespace
