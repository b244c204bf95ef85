#pragma once

#include "services/Base_Form.h"

#include <QPointer>

class QPlainTextEdit;
class TMemoEx;

// Edits the text of a memo in a larger window: OK writes it back and keeps the window's size
// for the memo's next edit; Cancel changes nothing.
class TMemoEditorForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TMemoEditorForm(QWidget *AParent = nullptr);

    // Opens (window-modal, without blocking) at the memo's place with its size, font, text,
    // alignment, word wrap and selection.
    void Execute(TMemoEx *AMemo);
    void Accept();
    void Cancel();

    QPlainTextEdit *memEditor;

private:
    QPointer<TMemoEx> FMemo;
};
