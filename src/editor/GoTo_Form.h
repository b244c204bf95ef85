#pragma once

#include "services/Base_Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// The go-to window of the code editor: a line number, or the next or previous bookmark.
class TGoToForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TGoToForm(QWidget *AParent = nullptr);
    ~TGoToForm() override;

    // Shows the window with "Line" chosen and "1" in the number field.
    void Open();
    void OkClick();

    QRadioButton *rbLine;
    QRadioButton *rbNextBookmark;
    QRadioButton *rbPrevBookmark;
    QLineEdit *edtNumber;
    QPushButton *btnGoTo;
};

TGoToForm *GetGoToForm();
