#pragma once

#include "services/Types.h"

#include <QObject>

class QsciScintilla;

// The model object behind every row of the code editor. The editor component keeps no data per
// line, so this table lies beside its document and follows its line inserts and deletes.
class TRowObjects final : public QObject
{
    Q_OBJECT

public:
    explicit TRowObjects(QsciScintilla *AEditor);

    // Every row's object; the texts of these entries are left empty.
    const TOutputLines &Rows() const { return FRows; }
    int Count() const { return int(FRows.size()); }
    QObject *Object(int ARow) const;
    void SetObject(int ARow, QObject *AObject);
    // Replaces the table by the objects of ALines, row by row.
    void Assign(const TOutputLines &ALines);
    // The first row referring to AObject at or after AFrom; -1 when none.
    int FirstRowOf(const QObject *AObject, int AFrom = 0) const;
    // Forgets every reference to AObject (an object that is being destroyed).
    void Forget(const QObject *AObject);

    // Text with ALineBreaks line breaks was inserted into row ARow (at its start when
    // AAtLineStart and the text ends with a line break): the rows that follow move down.
    void TextInserted(int ARow, int ALineBreaks, bool AWholeLinesBefore);
    // Text with ALineBreaks line breaks was deleted from row ARow on.
    void TextDeleted(int ARow, int ALineBreaks, bool AWholeLines);

private:
    void OnModified(int APosition, int AModificationType, const char *AText, int ALength,
                    int ALinesAdded);

    QsciScintilla *FEditor;
    TOutputLines FRows;
};
