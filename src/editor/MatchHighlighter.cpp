/*
 * Marks the matches of the current search text with an indicator and keeps their character ranges
 * in a list. Setting or clearing the search stores the text and runs the painting pass, which
 * first wipes the marks and the list and then builds both anew. While a search text is set, an
 * edit of the document runs the same pass again.
 */
#include "editor/MatchHighlighter.h"

#include <Qsci/qsciscintilla.h>

TMatchHighlighter::TMatchHighlighter(QsciScintilla *AEditor)
    : QObject(AEditor)
    , FEditor(AEditor)
{
    FEditor->indicatorDefine(QsciScintilla::FullBoxIndicator, Indicator);
    FEditor->setIndicatorForegroundColor(QColor(Qt::yellow), Indicator);
    FEditor->setIndicatorDrawUnder(true, Indicator);
    FEditor->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, Indicator, 255);
    connect(FEditor, &QsciScintilla::textChanged, this, [this] {
        if (!FText.isEmpty())
            Paint();
    });
}

void TMatchHighlighter::SetSearch(const QString &AText, bool AMatchCase)
{
    FText = AText;
    FMatchCase = AMatchCase;
    Paint();
}

void TMatchHighlighter::Clear()
{
    FText.clear();
    Paint();
}

void TMatchHighlighter::Paint()
{
    FRanges.clear();
    FEditor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, Indicator);
    // Without this wipe, the marks of the former search text would stay beside the new ones.
    FEditor->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0,
                           FEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (FText.isEmpty())
        return;
    const QString text = FEditor->text();
    const Qt::CaseSensitivity sensitivity = FMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Byte positions of the component are counted on from one match to the next.
    long bytePos = 0;
    qsizetype previous = 0;
    for (qsizetype at = text.indexOf(FText, 0, sensitivity); at >= 0;
         at = text.indexOf(FText, at + FText.size(), sensitivity)) {
        FRanges.append({int(at), int(FText.size())});
        // The gap is measured in UTF-8, as the component counts bytes: in "é ab" the match for
        // "ab" is at character 2 but at byte 3.
        bytePos += long(QStringView(text).mid(previous, at - previous).toUtf8().size());
        previous = at;
        const long length = long(QStringView(text).mid(at, FText.size()).toUtf8().size());
        FEditor->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, bytePos, length);
    }
}
