#pragma once

#include <QString>

// Program output waiting to be shown, handed to the view in pieces small enough for one turn of
// the event loop. Only the last lines the view keeps are worth showing: when the waiting text
// grows far past them, the older lines are dropped and the view is told to drop its own.
class TOutputBacklog final
{
public:
    explicit TOutputBacklog(int AKeepLines)
        : FKeepLines(AKeepLines)
    {
    }

    void Append(const QString &AText);
    // The next piece: at most AMaxChars, ending after a line break when one is in it (a longer
    // line comes in pieces). AClearView is set when lines before the piece were dropped.
    QString Take(qsizetype AMaxChars, bool &AClearView);
    bool IsEmpty() const { return FStart >= FText.size(); }
    void Clear();

private:
    QString FText;
    qsizetype FStart = 0;  // FText before it has been taken
    qsizetype FLines = 0;  // line breaks waiting
    bool FDropped = false; // lines were dropped since the last piece
    int FKeepLines;
};
