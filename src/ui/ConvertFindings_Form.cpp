/*
 * Lists what a conversion could not translate and leads from a row to the place in the project.
 * ShowFindings empties the old list, fills the rows and marks the blocks concerned; activating a
 * row calls GoTo with its index. Both find the project object through ObjectOf, which reads the
 * finding's place text anew each time, so no object pointers are kept between calls. FFindings and
 * the rows of lvFindings run in the same order, and Clear empties both together with the marks.
 */
#include "ui/ConvertFindings_Form.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "project/DeclareList.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TConvertFindingsForm::TConvertFindingsForm(QWidget *AParent)
    : QWidget(AParent, Qt::Tool)
{
    setObjectName(QStringLiteral("ConvertFindingsForm"));
    auto *layout = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lvFindings = new QTreeWidget(this);
    lvFindings->setObjectName(QStringLiteral("lvFindings"));
    lvFindings->setColumnCount(3);
    lvFindings->setRootIsDecorated(false);
    lvFindings->setAlternatingRowColors(true);
    lvFindings->header()->setStretchLastSection(true);
    layout->addWidget(lblSummary);
    layout->addWidget(lvFindings);
    resize(640, 300);
    connect(lvFindings, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *AItem) { GoTo(lvFindings->indexOfTopLevelItem(AItem)); });
}

QObject *TConvertFindingsForm::ObjectOf(const TConvertFinding &AFinding, QString *ASelect)
{
    TProject *project = TProject::Instance();
    if (!project)
        return nullptr;
    // A place that is a whole number is an object's id, and ASelect then stays as the caller set
    // it. Other places are taken apart as text below.
    bool isId = false;
    const int id = AFinding.Where.toInt(&isId);
    if (isId)
        return project->FindObject(id);
    // "function NAME", "function NAME.PARAMETER", "function NAME var LOCAL", "var NAME",
    // "const NAME", "type NAME.FIELD".
    const QString kind = AFinding.Where.section(QLatin1Char(' '), 0, 0);
    const QString rest = AFinding.Where.section(QLatin1Char(' '), 1);
    const QString name = rest.section(QLatin1Char('.'), 0, 0).section(QLatin1Char(' '), 0, 0);
    // After a dot comes a field or parameter, otherwise the third word counts. "function Foo.bar"
    // gives name Foo and select bar; "function Foo var x" gives rest "Foo var x", name Foo and
    // select x; "function Foo" leaves select empty.
    QString select = rest.contains(QLatin1Char('.')) ? rest.section(QLatin1Char('.'), 1)
                                                     : rest.section(QLatin1Char(' '), 2);
    QObject *object = nullptr;
    if (kind == QLatin1String("function")) {
        if (TUserFunction *function = project->GetUserFunction(name))
            object = function->Header();
    } else if (kind == QLatin1String("var") || kind == QLatin1String("const")) {
        object = kind == QLatin1String("var") ? static_cast<QObject *>(project->GlobalVars())
                                              : static_cast<QObject *>(project->GlobalConsts());
        // The object is the whole list here, so the name itself has to pick the row: "var x" gives
        // the list of global variables and select x.
        select = name;
    } else if (kind == QLatin1String("type")) {
        object = project->GetUserDataType(name);
    }
    // ShowFindings passes no ASelect, as it needs the object alone.
    if (ASelect)
        *ASelect = select.trimmed();
    return object;
}

void TConvertFindingsForm::ShowFindings(const QString &ALanguage,
                                        const QList<TConvertFinding> &AFindings)
{
    // Comes before the assignment, since Clear also empties FFindings; it takes the marks of the
    // previous conversion away too.
    Clear();
    FFindings = AFindings;
    setWindowTitle(i18Manager->GetString(QStringLiteral("ConvertFindingsCaption")));
    lblSummary->setText(i18Manager->GetFormattedString(
        QStringLiteral("ConvertFindingsSummary"), {ALanguage, QString::number(AFindings.size())}));
    lvFindings->setHeaderLabels({i18Manager->GetString(QStringLiteral("ConvertFindingsWhere")),
                                 i18Manager->GetString(QStringLiteral("ConvertFindingsText")),
                                 i18Manager->GetString(QStringLiteral("ConvertFindingsReason"))});
    for (const TConvertFinding &finding : AFindings) {
        QObject *object = ObjectOf(finding);
        QString where = finding.Where;
        // A finding whose object belongs to no block, such as one in a global list, keeps its
        // place text and gets no mark.
        if (TBuildMarks::BlockOf(object)) {
            // The path without the statement, which the next column shows.
            where = TBuildMarks::PathOf(object).section(QStringLiteral(" \u00AB"), 0, 0);
            FMarks.Mark(object, TCompilerMessage{
                                    QString(), 0, 0, TMessageSeverity::Warning,
                                    i18Manager->GetFormattedString(
                                        QStringLiteral("ConvertFindingsMark"), {finding.Reason})});
        }
        // Added for findings without an object as well. Skipping one would shift the rows against
        // FFindings, and GoTo would open the wrong finding.
        new QTreeWidgetItem(lvFindings, {where, finding.Text, finding.Reason});
    }
    lvFindings->resizeColumnToContents(0);
    lvFindings->resizeColumnToContents(1);
    if (lvFindings->topLevelItemCount() > 0)
        lvFindings->setCurrentItem(lvFindings->topLevelItem(0));
    // Below on the right of the main window, clear of the pages' top where the flowchart starts.
    if (QWidget *owner = parentWidget(); owner && !isVisible()) {
        // Placed only while hidden, so a list already open stays where the user moved it. With an
        // owner at 0, 0 of 1280 by 800, right is 1279 and bottom 799; a list of 640 by 300 goes to
        // x 1279 - 640 - 40 = 599 and y 799 - 300 - 60 = 439.
        const QRect frame = owner->geometry();
        move(frame.right() - width() - 40, frame.bottom() - height() - 60);
    }
    show();
    raise();
}

void TConvertFindingsForm::GoTo(int ARow)
{
    // An item that is not at the top level has index -1 and ends here.
    if (ARow < 0 || ARow >= FFindings.size())
        return;
    QString select;
    QObject *object = ObjectOf(FFindings[ARow], &select);
    // The caret goes into the main window, which the keyboard then follows.
    if (QWidget *owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
    if (TBlock *block = TBuildMarks::BlockOf(object)) {
        TBlockTabSheet *page = block->Page();
        if (page && page->FPageControl) {
            // The page comes to front before the scrolling, so that the block is brought into view
            // on the page the user sees.
            page->FPageControl->setCurrentWidget(page);
            page->Box->ensureWidgetVisible(block);
        }
        if (TBlock::Hooks.SelectCode)
            TBlock::Hooks.SelectCode(block, true);
        // The statement replaces the block as the target, so the focus request below goes to the
        // text rather than to the block around it.
        if (QObject *statement = TBuildMarks::StatementOf(object))
            object = statement;
    }
    // A declaration's window comes forward with its row or field.
    if (auto *focus = dynamic_cast<IWithFocus *>(object); focus && focus->CanBeFocused()) {
        TFocusInfo info;
        info.SelText = select;
        focus->RetrieveFocus(info);
    }
}

void TConvertFindingsForm::Clear()
{
    FMarks.Clear();
    FFindings.clear();
    lvFindings->clear();
}
