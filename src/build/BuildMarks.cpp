/*
 * Shows compiler messages on statements through font colour and tooltip, and takes them off again.
 * Mark finds the statement with StatementOf, paints it and remembers it in FMarked; Clear empties
 * that list and has each surviving statement run its check again. The font colour is also read
 * back, to rank a new message against what the statement already shows. BlockOf and PathOf only
 * read the model, to describe where an object is.
 */
#include "build/BuildMarks.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/UserFunction.h"
#include "services/Types.h"

#include <QObject>

#include <utility>

TBuildMarks::~TBuildMarks()
{
    Clear();
}

TStatement *TBuildMarks::StatementOf(QObject *AObject)
{
    if (auto *statement = qobject_cast<TStatement *>(AObject))
        return statement;
    if (auto *block = qobject_cast<TBlock *>(AObject))
        return block->Statement();
    return nullptr;
}

// True means the statement shows a verdict, not necessarily this message. AKeepOwnVerdict looks
// only at statements outside FMarked, since the colour of a marked one may come from an earlier
// call. A warning followed by an error ends red with the error's text, an error followed by a
// warning stays as it was, and of two errors the later text remains.
bool TBuildMarks::Mark(QObject *AObject, const TCompilerMessage &AMessage, bool AKeepOwnVerdict)
{
    TStatement *statement = StatementOf(AObject);
    if (!statement)
        return false;
    // A fault the statement's own check shows already is not marked twice.
    if (AKeepOwnVerdict && !FMarked.contains(statement) &&
        (statement->FontColor() == clRed || statement->FontColor() == clOlive))
        return true;
    // An error outranks a warning on the same statement.
    if (statement->FontColor() == clRed && AMessage.Severity != TMessageSeverity::Error)
        return true;
    const bool isError = AMessage.Severity == TMessageSeverity::Error;
    statement->SetFontColor(isError ? clRed : clOlive);
    statement->setToolTip(AMessage.Text);
    // Listed once however many messages it gets, so Count gives statements, not messages.
    if (!FMarked.contains(statement))
        FMarked.append(statement);
    return true;
}

void TBuildMarks::Clear()
{
    // The member is emptied before the loop, so a call back into this object during Recheck cannot
    // change the list being walked. The QPointers turn null for deleted statements.
    const QList<QPointer<TStatement>> marked = std::exchange(FMarked, {});
    for (const QPointer<TStatement> &statement : marked) {
        if (statement)
            statement->Recheck();
    }
}

TBlock *TBuildMarks::BlockOf(QObject *AObject)
{
    if (auto *block = qobject_cast<TBlock *>(AObject))
        return block;
    if (auto *statement = qobject_cast<TStatement *>(AObject))
        return qobject_cast<TBlock *>(statement->parent());
    return nullptr;
}

QString TBuildMarks::PathOf(QObject *AObject)
{
    TBlock *block = BlockOf(AObject);
    if (!block) {
        // Objects without a block can still have a name through this interface; a null AObject
        // fails the cast and gives an empty path.
        if (auto *focus = dynamic_cast<IWithFocus *>(AObject))
            return focus->GetTreeNodeText(0);
        return QString();
    }
    QStringList parts;
    // A block without a top parent is itself the top. If the top is no main block, the path starts
    // at the page.
    const TBlock *top = block->TopParentBlock() ? block->TopParentBlock() : block;
    if (const auto *mainBlock = dynamic_cast<const TMainBlock *>(top)) {
        const TUserFunction *function = mainBlock->UserFunction;
        const QString name = function && function->Header() ? function->GetName() : QString();
        parts << (name.isEmpty() ? QStringLiteral("main") : name);
    }
    if (TBlockTabSheet *page = block->Page())
        parts << page->Caption();
    QString blockText =
        QStringLiteral("%1 %2").arg(BlockTypeToString(block->BType()).mid(2)).arg(block->GetId());
    // The text is inserted by a single arg call, so a "%1" typed in a statement stays as it is.
    if (TStatement *statement = block->Statement())
        blockText += QStringLiteral(" \u00ab%1\u00bb").arg(statement->text());
    parts << blockText;
    return parts.join(QStringLiteral(" / "));
}
