/*
 * Turns the editor's text into a coloured HTML or RTF document in two steps. StyledRuns reads the
 * bytes and style numbers from Scintilla and joins neighbours of equal style into runs. ToHtml and
 * ToRtf then work from that list alone, without the editor. Positions in the first step are byte
 * offsets into UTF-8 text, not character counts.
 */
#include "editor/EditorExport.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace EditorExport {

QList<TStyledRun> StyledRuns(QsciScintilla *AEditor, bool ASelectionOnly)
{
    QList<TStyledRun> runs;
    long from = 0;
    long to = AEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (ASelectionOnly) {
        from = AEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        to = AEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    }
    if (to <= from)
        return runs;
    QsciLexer *lexer = AEditor->lexer();
    // Scintilla styles text lazily, so rows not yet shown may have no styles. Styling starts at 0
    // even for a selection, because a lexer's state can depend on the text before it.
    if (lexer)
        AEditor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, to);
    // The pointer holds only until the document changes, so it is fetched after styling, and the
    // loop below only reads.
    const auto *bytes = static_cast<const char *>(
        AEditor->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // No real style is -1, so the first character opens a run; the flush this causes finds no
    // bytes and does nothing.
    int runStyle = -1;
    QByteArray runBytes;
    auto flush = [&] {
        if (runBytes.isEmpty())
            return;
        TStyledRun run;
        run.Text = QString::fromUtf8(runBytes);
        if (lexer) {
            run.Color = lexer->color(runStyle);
            const QFont font = lexer->font(runStyle);
            run.Bold = font.bold();
            run.Italic = font.italic();
        } else {
            run.Color = AEditor->color();
        }
        runs.append(run);
        runBytes.clear();
    };
    for (long pos = from; pos < to; ++pos) {
        const int style =
            lexer ? int(AEditor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)) : 0;
        // A run only breaks between characters: continuation bytes of UTF-8 keep the style.
        const bool continuation = (static_cast<unsigned char>(bytes[pos]) & 0xC0) == 0x80;
        if (style != runStyle && !continuation) {
            flush();
            runStyle = style;
        }
        runBytes += bytes[pos];
    }
    // No style change follows the last run, so it is added here.
    flush();
    return runs;
}

QString ToHtml(const QList<TStyledRun> &ARuns, const QString &ATitle)
{
    QString body;
    for (const TStyledRun &run : ARuns) {
        QString style = QStringLiteral("color:%1").arg(run.Color.name());
        if (run.Bold)
            style += QStringLiteral(";font-weight:bold");
        if (run.Italic)
            style += QStringLiteral(";font-style:italic");
        // Both values go into one arg() call, which does not scan inserted text again: a "%1" in
        // the source code stays as it is.
        body += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, run.Text.toHtmlEscaped());
    }
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n"
                          "<title>%1</title>\n</head>\n<body>\n"
                          "<pre style=\"font-family:'Courier New',monospace\">%2</pre>\n"
                          "</body>\n</html>\n")
        .arg(ATitle.toHtmlEscaped(), body);
}

QByteArray ToRtf(const QList<TStyledRun> &ARuns, int AFontSize)
{
    QList<QRgb> colours;
    for (const TStyledRun &run : ARuns) {
        if (!colours.contains(run.Color.rgb()))
            colours << run.Color.rgb();
    }
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}{\\colortbl;";
    for (QRgb colour : colours)
        rtf += QStringLiteral("\\red%1\\green%2\\blue%3;")
                   .arg(qRed(colour))
                   .arg(qGreen(colour))
                   .arg(qBlue(colour))
                   .toLatin1();
    // RTF counts font sizes in half points, so size 10 is written as \fs20.
    rtf += "}\n\\f0\\fs" + QByteArray::number(AFontSize * 2) + ' ';
    for (const TStyledRun &run : ARuns) {
        // The colour table opens with an empty entry for index 0, hence the + 1: the first colour
        // is \cf1. The braces around a run keep its bold and italic from reaching the next one.
        rtf += "{\\cf" + QByteArray::number(colours.indexOf(run.Color.rgb()) + 1);
        if (run.Bold)
            rtf += "\\b";
        if (run.Italic)
            rtf += "\\i";
        // This blank ends the control word and is not shown. Without it a run starting with "1"
        // would turn \cf1 into \cf11.
        rtf += ' ';
        for (const QChar c : run.Text) {
            const ushort code = c.unicode();
            if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
                rtf += '\\' + QByteArray(1, char(code));
            else if (c == QLatin1Char('\n'))
                rtf += "\\par\n";
            else if (c == QLatin1Char('\t'))
                rtf += "\\tab ";
            else if (code == '\r')
                continue;
            else if (code < 0x80)
                rtf += char(code);
            else
                rtf += "\\u" + QByteArray::number(short(code)) + '?';
        }
        rtf += '}';
    }
    rtf += "}\n";
    return rtf;
}

} // namespace EditorExport
