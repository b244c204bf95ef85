#pragma once

#include "services/LocalizationManager.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TEditorForm;

// The find and replace dialog of the code editor: search text, direction, match case, and in
// its replace form the replacement with Replace and Replace All. It stays open beside the text.
// Its texts are the sections "FindForm" and "ReplaceForm" of the translation file.
class TFindDialog final : public QDialog, public ILocalizable
{
    Q_OBJECT

public:
    TFindDialog(TEditorForm *AEditor, bool AReplace);

    // The caption is the value of "FormCaption".
    void Localize(const TIniLines &AList) override;

    bool IsReplace() const { return FReplace; }
    QString FindText() const;
    void SetFindText(const QString &AText);
    QString ReplaceText() const;
    void SetReplaceText(const QString &AText);
    bool MatchCase() const;
    void SetMatchCase(bool AValue);
    bool Down() const;
    void SetDown(bool AValue);

    QLineEdit *edtFind;
    QLineEdit *edtReplace = nullptr;
    QCheckBox *chkMatchCase;
    QRadioButton *rbUp;
    QRadioButton *rbDown;
    QPushButton *btnFindNext;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;

signals:
    void SearchChanged();
    // The dialog was closed or hidden: the match highlight goes.
    void Hidden();

protected:
    void hideEvent(QHideEvent *AEvent) override;

private:
    TEditorForm *FEditor;
    bool FReplace;
};
