#pragma once

#include "services/Base_Form.h"

class QPlainTextEdit;

// The help window of the code editor: its keyboard commands and the ways of dragging code in.
class THelpForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit THelpForm(QWidget *AParent = nullptr);
    ~THelpForm() override;

    // Rebuilds the text from the localized parts and shows or hides the window.
    void Toggle();
    QString HelpText() const;

    QPlainTextEdit *memHelp;
};

THelpForm *GetHelpForm();
