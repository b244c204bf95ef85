// Reading big and odd project files as tessaline-export does: parse, read, generate, close.
#include "lang/XMLFileReader.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchFlowchart.h"

namespace {

// The project element is left open here, and every builder below ends its text with the closing
// tag. The language has to be the one LoadGenerateClose makes current.
const QByteArray ProjectOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<project language=\"Pascal\" var_win_h=\"300\" var_win_w=\"500\" func_win_h=\"400\" "
    "struct_win_h=\"400\"><pages><page name=\"mainPage#!\" hScrollRange=\"800\" "
    "vScrollRange=\"600\" hScrollPos=\"0\" vScrollPos=\"0\"/></pages>";
// Leaves routine, block and branch open; MainClose ends them in reverse order, so whatever is put
// between the two lies in the main block's branch.
const QByteArray MainOpen =
    "<routine><block type=\"blMain\" frame=\"0\" x=\"10\" y=\"10\" h=\"200\" w=\"200\" "
    "bh=\"50\" brx=\"50\" bry=\"59\" fontsize=\"8\" fontstyle=\"0\" memW=\"280\" memH=\"182\" "
    "mem_vscroll=\"1\" mem_hscroll=\"0\" mem_wordwrap=\"1\" fw=\"140\" fh=\"91\" folded=\"0\" "
    "ZOrdVal=\"0\"><branch hash=\"1\">";
const QByteArray MainClose = "</branch></block></routine>";
const QByteArray Output =
    "<block type=\"blOutput\" frame=\"0\" x=\"0\" y=\"0\" h=\"51\" "
    "w=\"140\" fontsize=\"8\" fontstyle=\"0\"><text>writeln(1)</text></block>";

// ATypes record types, AFunctions functions taking one of them, ADeclarations global
// variables.
QByteArray ManyElements(int ATypes, int AFunctions, int ADeclarations)
{
    // The hashes are kept apart by their starting numbers: types from 100000, function headers
    // from 200000, function branches from 300000. This holds for counts up to 100000.
    QByteArray text = ProjectOpen;
    for (int i = 0; i < ADeclarations; ++i)
        text += "<var type=\"integer\" size=\"1\" init=\"\" name=\"v" + QByteArray::number(i) +
                "\" extern=\"cbUnchecked\"/>";
    text += MainOpen + Output + MainClose;
    for (int i = 0; i < AFunctions; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Function i takes an argument of type T(i % ATypes): with 100 types, function 99 takes
        // T99. With no types the test avoids a division by zero and the argument names T0, which
        // the file then does not define. ZOrdVal is i + 1 because the main block has 0.
        text += "<routine><header hash=\"" + QByteArray::number(200000 + i) + "\" name=\"F" + n +
                "\" ext_decl=\"cbUnchecked\" library=\"\" type=\"integer\" show_body=\"1\" "
                "desc_incl=\"0\" desc_incl_flow=\"0\" descrh=\"77\" headerh=\"100\" "
                "parmsh=\"110\" lvarsh=\"150\"><arg name=\"q\" type=\"T" +
                QByteArray::number(ATypes > 0 ? i % ATypes : 0) +
                "\" table=\"0\" reference=\"0\"/></header><block type=\"blMain\" frame=\"0\" "
                "x=\"10\" y=\"10\" h=\"200\" w=\"200\" bh=\"50\" brx=\"50\" bry=\"59\" "
                "fontsize=\"8\" fontstyle=\"0\" memW=\"280\" memH=\"182\" mem_vscroll=\"1\" "
                "mem_hscroll=\"0\" mem_wordwrap=\"1\" fw=\"140\" fh=\"91\" folded=\"0\" "
                "ZOrdVal=\"" +
                QByteArray::number(i + 1) + "\"><branch hash=\"" + QByteArray::number(300000 + i) +
                "\"><block type=\"blReturn\" frame=\"0\" x=\"0\" y=\"0\" h=\"51\" w=\"140\" "
                "fontsize=\"8\" fontstyle=\"0\"><text>1</text></block></branch></block>"
                "</routine>";
    }
    // The types stand after the routines, so in file order a function names its type before the
    // type is defined.
    for (int i = 0; i < ATypes; ++i)
        text += "<datatype hash=\"" + QByteArray::number(100000 + i) + "\" name=\"T" +
                QByteArray::number(i) +
                "\" ext_decl=\"cbUnchecked\" library=\"\" kind=\"dtRecord\"><field name=\"x\" "
                "type=\"integer\" size=\"1\"/><field name=\"y\" type=\"integer\" "
                "size=\"1\"/></datatype>";
    return text + "</project>\n";
}

// ADepth if blocks, each in the branch of the one before.
QByteArray Nested(int ADepth)
{
    const QByteArray ifOpen =
        "<block type=\"blIf\" frame=\"0\" x=\"0\" y=\"0\" h=\"120\" w=\"200\" brx=\"100\" "
        "bry=\"60\" th=\"30\" fontsize=\"8\" fontstyle=\"0\" memW=\"280\" memH=\"182\" "
        "mem_vscroll=\"1\" mem_hscroll=\"0\" mem_wordwrap=\"1\" fw=\"140\" fh=\"91\" "
        "folded=\"0\"><text>1 = 1</text><branch hash=\"-1\">";
    // As many closings as openings, with the one output block innermost; a depth of 0 leaves just
    // that block. Each if adds two XML levels, block and branch, so 990 of them put 1980 elements
    // around it.
    return ProjectOpen + MainOpen + ifOpen.repeated(ADepth) + Output +
           QByteArray("</branch></block>").repeated(ADepth) + MainClose + "</project>\n";
}

// A text block of ALines lines of ALength characters each.
QByteArray LongText(int ALines, int ALength)
{
    QByteArray body;
    // The cast comes before the multiplication, so the product is made in the wider type and
    // cannot overflow an int.
    body.reserve(static_cast<qsizetype>(ALines) * ALength);
    for (int i = 0; i < ALines; ++i) {
        if (i > 0)
            body += '\n';
        // ALength includes the line break, hence one character less here. The last line has no
        // break, so five lines of 10000000 make 49999999 bytes.
        body += QByteArray(ALength - 1, 'x');
    }
    // The body is only x and line breaks, so it cannot hold the sequence that would end the CDATA
    // section early.
    return ProjectOpen + MainOpen +
           "<block type=\"blText\" frame=\"0\" x=\"0\" y=\"0\" h=\"91\" w=\"140\" fontsize=\"8\" "
           "fontstyle=\"0\" memW=\"280\" memH=\"182\" mem_vscroll=\"1\" mem_hscroll=\"0\" "
           "mem_wordwrap=\"1\"><text><![CDATA[" +
           body + "]]></text></block>" + MainClose + "</project>\n";
}

// One full life of the file per iteration, as the exporter runs it.
void LoadGenerateClose(benchmark::State &AState, const QByteArray &AFile)
{
    // The process objects and forms are made once, outside the loop, so an iteration times only
    // the life of one file.
    QTemporaryDir dir;
    StartWithShippedDefinitions(dir);
    // The files' language: reading them asks no question.
    GSettings->SetCurrentLangName(QStringLiteral("Pascal"));
    CreateApplicationForms();
    for (auto _ : AState) {
        QDomDocument document;
        TXMLParseError error;
        // Starts as a failure, so a document that does not parse and a project that does not
        // import end in the same test below.
        TError result = errSyntax;
        if (ReadXMLDocument(AFile, false, document, error, true))
            result = TProject::GetInstance()->ImportFromXML(document.documentElement(), impAll);
        // Leaves the loop instead of returning, so the forms and process objects are still taken
        // down.
        if (result != errNone) {
            AState.SkipWithError("the project was not read");
            break;
        }
        benchmark::DoNotOptimize(TInfra::GenerateProgram());
        // No event loop runs here, so events posted during loading are delivered by hand while the
        // project still exists.
        QCoreApplication::sendPostedEvents();
        TInfra::Reset();
    }
    AState.counters["file_bytes"] = static_cast<double>(AFile.size());
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
}

void BM_LoadManyElements(benchmark::State &AState)
{
    // The order of the ranges is types, functions, declarations, as in the Args below.
    LoadGenerateClose(AState, ManyElements(static_cast<int>(AState.range(0)),
                                           static_cast<int>(AState.range(1)),
                                           static_cast<int>(AState.range(2))));
}
// The first set is a moderate mixture, the next three grow one kind alone, and the last has all
// three kinds at those sizes together. A cost that comes from kinds working on each other shows as
// the last exceeding the sum of the three.
BENCHMARK(BM_LoadManyElements)
    ->Args({100, 100, 1000})
    ->Args({1000, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({0, 0, 10000})
    ->Args({1000, 1000, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LoadNestedFlowchart(benchmark::State &AState)
{
    LoadGenerateClose(AState, Nested(static_cast<int>(AState.range(0))));
}
BENCHMARK(BM_LoadNestedFlowchart)->Arg(500)->Arg(990)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadLongText(benchmark::State &AState)
{
    LoadGenerateClose(
        AState, LongText(static_cast<int>(AState.range(0)), static_cast<int>(AState.range(1))));
}
// The same amount of text in different shapes: one line of 50 million characters, then five of 10
// million. The last has 200000 short lines, 10 million characters in all, so there the number of
// lines weighs more than their length.
BENCHMARK(BM_LoadLongText)
    ->Args({1, 50000000})
    ->Args({5, 10000000})
    ->Args({200000, 50})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
