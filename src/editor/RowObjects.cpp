/*
 * Keeps a table with one object reference per editor row in step with the document. The editor's
 * modification signal is reduced to a row, a count of line breaks and a flag for whole lines, from
 * which entries are inserted or removed. The table keeps at least one entry, as an empty document
 * still has one row. Reads outside it give null and writes outside it do nothing.
 */
#include "editor/RowObjects.h"

#include <Qsci/qsciscintilla.h>

TRowObjects::TRowObjects(QsciScintilla *AEditor)
    : QObject(AEditor)
    , FEditor(AEditor)
{
    FRows.resize(1);
    connect(AEditor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int APosition, int AType, const char *AText, int ALength, int ALinesAdded, int,
                   int, int, int,
                   int) { OnModified(APosition, AType, AText, ALength, ALinesAdded); });
}

QObject *TRowObjects::Object(int ARow) const
{
    return ARow >= 0 && ARow < FRows.size() ? FRows[ARow].Obj : nullptr;
}

void TRowObjects::SetObject(int ARow, QObject *AObject)
{
    if (ARow >= 0 && ARow < FRows.size())
        FRows[ARow].Obj = AObject;
}

void TRowObjects::Assign(const TOutputLines &ALines)
{
    FRows.resize(qMax<qsizetype>(ALines.size(), 1));
    for (qsizetype i = 0; i < FRows.size(); ++i)
        FRows[i].Obj = i < ALines.size() ? ALines[i].Obj : nullptr;
}

int TRowObjects::FirstRowOf(const QObject *AObject, int AFrom) const
{
    if (!AObject)
        return -1;
    for (qsizetype i = qMax(AFrom, 0); i < FRows.size(); ++i) {
        if (FRows[i].Obj == AObject)
            return int(i);
    }
    return -1;
}

void TRowObjects::Forget(const QObject *AObject)
{
    for (TOutputLine &row : FRows) {
        if (row.Obj == AObject)
            row.Obj = nullptr;
    }
}

void TRowObjects::TextInserted(int ARow, int ALineBreaks, bool AWholeLinesBefore)
{
    if (ALineBreaks <= 0)
        return;
    // Lines inserted in front of a row push that row (and its object) down; text broken inside
    // a row leaves the object with the row's start.
    const int at = qBound(0, AWholeLinesBefore ? ARow : ARow + 1, int(FRows.size()));
    // Two breaks typed inside row 1 go in at index 2, so the old row 2 becomes row 4; two whole
    // lines put before row 1 go in at index 1 and the old row 1 becomes row 3.
    FRows.insert(at, ALineBreaks, TOutputLine());
}

void TRowObjects::TextDeleted(int ARow, int ALineBreaks, bool AWholeLines)
{
    if (ALineBreaks <= 0)
        return;
    // A deletion that starts inside a row joins the following rows to it, so the row keeps its
    // object and the entries after it go.
    const int from = AWholeLines ? ARow : ARow + 1;
    const int count = qMin(ALineBreaks, int(FRows.size()) - from);
    if (from >= 0 && count > 0)
        FRows.remove(from, count);
    if (FRows.isEmpty())
        FRows.resize(1);
}

void TRowObjects::OnModified(int APosition, int AModificationType, const char *AText, int ALength,
                             int ALinesAdded)
{
    const bool inserted = AModificationType & QsciScintillaBase::SC_MOD_INSERTTEXT;
    const bool deleted = AModificationType & QsciScintillaBase::SC_MOD_DELETETEXT;
    if ((!inserted && !deleted) || ALinesAdded == 0)
        return;
    const int row = int(FEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, APosition));
    const bool atLineStart =
        FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, row) == APosition;
    const bool endsWithBreak = AText && ALength > 0 && AText[ALength - 1] == '\n';
    // ALinesAdded is negative for a deletion, hence the changed sign below.
    if (inserted)
        TextInserted(row, ALinesAdded, atLineStart && endsWithBreak);
    else
        TextDeleted(row, -ALinesAdded, atLineStart && endsWithBreak);
}
