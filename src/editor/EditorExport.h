#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QsciScintilla;

// A stretch of text in one style of the highlighter.
struct TStyledRun
{
    QString Text;
    QColor Color;
    bool Bold = false;
    bool Italic = false;
};

// The RTF and HTML documents of the code editor's text, coloured like the highlighter shows it,
// in "Courier New", without background colours.
namespace EditorExport {

// The runs of the whole text (hidden rows included), or of the selection only.
QList<TStyledRun> StyledRuns(QsciScintilla *AEditor, bool ASelectionOnly = false);
QString ToHtml(const QList<TStyledRun> &ARuns, const QString &ATitle = QStringLiteral("Untitled"));
QByteArray ToRtf(const QList<TStyledRun> &ARuns, int AFontSize = 10);

} // namespace EditorExport
