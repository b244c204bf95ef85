#include "ui/MemoEditor_Form.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/MemoEx.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QTabWidget>

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

TMemoEditorForm::TMemoEditorForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("MemoEditorForm"));
    setWindowTitle(QStringLiteral("Edit Text"));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    memEditor = new QPlainTextEdit(content);
    memEditor->setObjectName(QStringLiteral("memEditor"));
    // Buttons of the window's own, not a dialog's standard ones: Qt would give those its own
    // words again whenever the translation changes.
    auto *buttons = new QDialogButtonBox(content);
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TMemoEditorForm::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TMemoEditorForm::Cancel);
    layout->addWidget(memEditor);
    layout->addWidget(buttons);
    setCentralWidget(content);
}

namespace {

// Where AMemo's top-left is on the screen, also on a page shown scaled.
QPoint ScreenTopLeft(const TMemoEx *AMemo)
{
    if (const TMainForm *mainForm = GetMainForm()) {
        const QTabWidget *pages = mainForm->PageControl();
        for (int index = 0; index < pages->count(); ++index) {
            const auto *page = qobject_cast<const TBlockTabSheet *>(pages->widget(index));
            if (page && page->Box->Canvas()->isAncestorOf(AMemo))
                return page->Box->ScreenPointOf(AMemo, QPoint(0, 0));
        }
    }
    return AMemo->mapToGlobal(QPoint(0, 0));
}

} // namespace

void TMemoEditorForm::Execute(TMemoEx *AMemo)
{
    FMemo = AMemo;
    if (!AMemo)
        return;
    move(ScreenTopLeft(AMemo));
    resize(AMemo->EditFormWidth, AMemo->EditFormHeight);
    memEditor->setFont(AMemo->font());
    QPalette editorPalette = memEditor->palette();
    editorPalette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    memEditor->setPalette(editorPalette);
    memEditor->setLineWrapMode(AMemo->WordWrap() ? QPlainTextEdit::WidgetWidth
                                                 : QPlainTextEdit::NoWrap);
    // The memo's cursor puts a text kept aside into its document, which chooses the wrap mode:
    // a very long run without a space is wrapped anywhere here too, for the same reason.
    const QTextCursor source = AMemo->textCursor();
    memEditor->setWordWrapMode(AMemo->wordWrapMode());
    memEditor->setPlainText(AMemo->Text());
    QTextOption option = memEditor->document()->defaultTextOption();
    option.setAlignment(AMemo->Alignment());
    memEditor->document()->setDefaultTextOption(option);
    QTextCursor cursor = memEditor->textCursor();
    cursor.setPosition(source.anchor());
    cursor.setPosition(source.position(), QTextCursor::KeepAnchor);
    memEditor->setTextCursor(cursor);
    setWindowModality(Qt::ApplicationModal);
    Show();
    memEditor->setFocus();
}

void TMemoEditorForm::Accept()
{
    if (FMemo) {
        FMemo->SetText(memEditor->toPlainText());
        FMemo->EditFormWidth = width();
        FMemo->EditFormHeight = height();
    }
    // Cleared before closing, so the form holds no memo between edits.
    FMemo = nullptr;
    close();
}

void TMemoEditorForm::Cancel()
{
    FMemo = nullptr;
    close();
}
