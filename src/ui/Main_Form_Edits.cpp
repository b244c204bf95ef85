#include "ui/Main_Form.h"

#include "lang/LangDefinition.h"
#include "editor/Editor_Form.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace {

// What an entry of the Insert Function menu inserts: a native function, or a user function
// with the library its header names.
struct TFuncEntry
{
    const TNativeFunction *Native = nullptr;
    QString Library;
};

QString WithoutMarks(const QString &ACaption)
{
    QString caption = ACaption;
    return caption.remove(QLatin1Char('&'));
}

} // namespace

Q_DECLARE_METATYPE(TFuncEntry)

void TMainForm::CreateEditMenu()
{
    pmEdits = new QMenu(this);
    pmEdits->setObjectName(QStringLiteral("pmEdits"));
    AddItem(pmEdits, QStringLiteral("miUndo"), QStringLiteral("Undo"), QKeySequence(), [this] {
        if (FEditTarget)
            FEditTarget->undo();
    });
    pmEdits->addSeparator();
    AddItem(pmEdits, QStringLiteral("miCut1"), QStringLiteral("Cut"), QKeySequence(), [this] {
        if (FEditTarget)
            FEditTarget->cut();
    });
    AddItem(pmEdits, QStringLiteral("miCopy1"), QStringLiteral("Copy"), QKeySequence(), [this] {
        if (FEditTarget)
            FEditTarget->copy();
    });
    AddItem(pmEdits, QStringLiteral("miPaste1"), QStringLiteral("Paste"), QKeySequence(), [this] {
        if (FEditTarget)
            FEditTarget->paste();
    });
    AddItem(pmEdits, QStringLiteral("miRemove1"), QStringLiteral("Remove"), QKeySequence(), [this] {
        if (FEditTarget)
            FEditTarget->del();
    });
    pmEdits->addSeparator();
    FInsertFuncMenu =
        AddSubMenu(pmEdits, QStringLiteral("miInsertFunc"), QStringLiteral("Insert Function"));
}

void TMainForm::PopupEditMenu(QLineEdit *AEdit, const QPoint &AGlobalPos)
{
    PrepareEditMenu(AEdit);
    pmEdits->popup(AGlobalPos);
}

void TMainForm::PrepareEditMenu(QLineEdit *AEdit)
{
    FEditTarget = AEdit;
    for (const QString &name :
         {QStringLiteral("miUndo"), QStringLiteral("miCut1"), QStringLiteral("miCopy1"),
          QStringLiteral("miPaste1"), QStringLiteral("miRemove1")})
        SetEnabled(name, false);
    SetVisible(QStringLiteral("miInsertFunc"), false);
    if (!AEdit)
        return;
    const bool selected = AEdit->hasSelectedText();
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    SetEnabled(QStringLiteral("miUndo"), AEdit->isUndoAvailable());
    SetEnabled(QStringLiteral("miCut1"), selected);
    SetEnabled(QStringLiteral("miCopy1"), selected);
    SetEnabled(QStringLiteral("miRemove1"), selected);
    SetEnabled(QStringLiteral("miPaste1"), clipboard && clipboard->hasText());
    SetVisible(QStringLiteral("miInsertFunc"), BuildFuncMenu() > 0);
}

int TMainForm::BuildFuncMenu()
{
    FInsertFuncMenu->clear();
    QList<QAction *> entries;
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (TProject *project = TProject::Instance()) {
        const auto &describe = GInfra->CurrentHook(&TLangHooks::GetUserFuncDesc);
        for (TUserFunction *function : project->GetUserFunctions()) {
            TUserFunctionHeader *header = function->Header();
            const QString name = function->GetName();
            if (!header || name.isEmpty())
                continue;
            auto *entry = new QAction(name, FInsertFuncMenu);
            if (describe)
                entry->setStatusTip(describe(header, true, true));
            entry->setToolTip(entry->statusTip());
            entry->setData(
                QVariant::fromValue(TFuncEntry{nullptr, header->GetLibrary().trimmed()}));
            entries.append(entry);
        }
    }
    if (lang) {
        for (const TNativeFunction &native : lang->NativeFunctions) {
            auto *entry = new QAction(native.Caption.isEmpty() ? native.Name : native.Caption,
                                      FInsertFuncMenu);
            entry->setStatusTip(native.Hint);
            entry->setToolTip(native.Hint);
            entry->setData(QVariant::fromValue(TFuncEntry{&native, QString()}));
            entries.append(entry);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const QAction *a, const QAction *b) {
        return WithoutMarks(a->text()).compare(WithoutMarks(b->text()), Qt::CaseSensitive) < 0;
    });
    for (QAction *entry : entries) {
        connect(entry, &QAction::triggered, this, [this, entry] { FuncMenuClick(entry); });
        FInsertFuncMenu->addAction(entry);
    }
    return static_cast<int>(entries.size());
}

void TMainForm::FuncMenuClick(QAction *AEntry)
{
    QLineEdit *edit = FEditTarget;
    if (!AEntry || !edit)
        return;
    const TFuncEntry funcEntry = AEntry->data().value<TFuncEntry>();
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    QString text = WithoutMarks(AEntry->text());
    const int caret = edit->cursorPosition();
    QString brackets;
    int offset = 0;
    QString library;
    if (const TNativeFunction *native = funcEntry.Native) {
        if (!native->Caption.isEmpty())
            text = native->Name;
        brackets = native->Brackets;
        offset = native->BracketsCursorPos;
        library = native->Lib;
    } else {
        brackets = lang ? lang->FuncBrackets : QString();
        offset = lang ? lang->FuncBracketsCursorPos : 0;
        library = funcEntry.Library;
    }
    // Through the clipboard, so that the edit's own undo covers the insertion; the user's
    // clipboard text comes back afterwards.
    QClipboard *clipboard = QApplication::clipboard();
    const QMimeData *held = clipboard->mimeData();
    const bool hadText = held && held->hasText();
    const QString saved = hadText ? clipboard->text() : QString();
    clipboard->setText(text + brackets);
    edit->paste();
    if (hadText)
        clipboard->setText(saved);
    if (offset != 0)
        edit->setCursorPosition(caret + static_cast<int>(text.size()) + offset);
    // The code editor, when it follows the flowchart, adds the function's library.
    if (TEditorForm *editor = GetEditorForm();
        editor && !library.isEmpty() && TInfra::ShouldUpdateEditor())
        editor->InsertLibraryEntry(library);
}
