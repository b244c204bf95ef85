/*
 * Buffers text between Append and Take, and drops the oldest lines when the reader falls behind.
 * FStart marks the part already taken, which is cut off lazily, and FLines counts the line breaks
 * after it, so the two must change together.
 */
#include "build/OutputBacklog.h"

#include <utility>

void TOutputBacklog::Append(const QString &AText)
{
    FText += AText;
    FLines += AText.count(QLatin1Char('\n'));
    // Dropping waits until twice the kept lines wait, so that each line is looked at a bounded
    // number of times however the output comes in.
    if (FLines <= 2 * qsizetype(FKeepLines))
        return;
    // With 100 kept lines, 200 waiting breaks drop nothing; at 201 the oldest 101 go.
    qsizetype drop = FLines - FKeepLines;
    qsizetype at = FStart;
    while (drop > 0) {
        at = FText.indexOf(QLatin1Char('\n'), at) + 1;
        --drop;
    }
    FText.remove(0, at);
    FStart = 0;
    FLines = FKeepLines;
    FDropped = true;
}

QString TOutputBacklog::Take(qsizetype AMaxChars, bool &AClearView)
{
    AClearView = std::exchange(FDropped, false);
    qsizetype length = qMin(AMaxChars, FText.size() - FStart);
    if (FStart + length < FText.size()) {
        const qsizetype lineEnd = FText.lastIndexOf(QLatin1Char('\n'), FStart + length - 1);
        if (lineEnd >= FStart)
            length = lineEnd + 1 - FStart;
    }
    const QString piece = FText.mid(FStart, length);
    FStart += length;
    FLines -= piece.count(QLatin1Char('\n'));
    if (FStart >= FText.size()) {
        FText.clear();
        FStart = 0;
    } else if (FStart > FText.size() / 2) {
        // Cutting only when more than half is taken saves moving the rest of the text on each
        // call.
        FText.remove(0, FStart);
        FStart = 0;
    }
    return piece;
}

void TOutputBacklog::Clear()
{
    FText.clear();
    FStart = 0;
    FLines = 0;
    FDropped = false;
}
