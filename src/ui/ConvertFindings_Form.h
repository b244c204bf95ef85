#pragma once

#include "build/BuildMarks.h"
#include "codegen/ProjectConvert.h"

#include <QList>
#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The list of what a conversion left untranslated, beside the converted project: each row
// names the place, the text kept and the reason; activating a row brings its block forward on
// its page (or its function's header) and puts the caret into its statement. Every listed
// block is marked with a warning until the next project.
class TConvertFindingsForm final : public QWidget
{
    Q_OBJECT

public:
    explicit TConvertFindingsForm(QWidget *AParent = nullptr);

    // Lists AFindings of the conversion into ALanguage, marks their blocks and shows itself.
    void ShowFindings(const QString &ALanguage, const QList<TConvertFinding> &AFindings);
    // Goes to the finding of a row.
    void GoTo(int ARow);
    // Forgets the list and the marks (the project they were about closes).
    void Clear();

    QTreeWidget *lvFindings;
    QLabel *lblSummary;

private:
    QList<TConvertFinding> FFindings;
    TBuildMarks FMarks;

    // The project object a finding is about: a block by its id, a function's header by its
    // name, the global declarations, a data type; ASelect names the row or field in it.
    static QObject *ObjectOf(const TConvertFinding &AFinding, QString *ASelect = nullptr);
};
