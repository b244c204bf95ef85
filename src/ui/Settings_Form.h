#pragma once

#include "services/SettingsFormValues.h"
#include "services/Base_Form.h"
#include "ui/ShapePicture.h"

#include <QAbstractButton>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QEventLoop;

// A framed colour sample with its caption; clicking it opens the colour dialog.
class TColorBox final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TColorBox(const QString &AName, QWidget *AParent);

    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    void ChooseColor();

    TColor FColor = clWhite;
};

// The shape picture of the dialog: a click on a shape opens the colour dialog for it.
class TShapePictureLabel;

// The settings dialog: shows the current settings and the compiler commands of the chosen
// language; OK hands everything to the settings, Cancel discards it.
class TSettingsForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TSettingsForm(QWidget *AParent = nullptr);

    void Localize(const TIniLines &AList) override;
    // The dialog keeps its place.
    void ResetForm() override {}

    // Shows the dialog and waits until it closes.
    void ShowModal();
    // Lists the translations with AFile chosen (empty: the built-in English).
    void SetTranslateFile(const QString &AFile);
    QString TranslateFile() const;

    TColor GetShapeColor(TColorShape AShape) const;
    // The dialog's contents as the settings take them.
    TSettingsFormValues FormValues() const;
    const TShapePicture &ShapePicture() const { return FShapes; }
    // Opens the colour dialog for the shape at APos of the picture.
    void ShapePictureClick(const QPoint &APos);

protected:
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    // A click on the font field opens the font dialog.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QGroupBox *NewGroup(const char *AName);
    QCheckBox *NewCheck(const char *AName, QWidget *AParent);
    TColorBox *NewColorBox(const char *AName, QWidget *AParent);
    QLineEdit *NewDigitsEdit(const char *AName, QWidget *AParent);
    QLabel *NewLabel(const char *AName, QWidget *AParent);
    QList<QCheckBox *> ParseChecks() const;

    void FormShow();
    void cbLanguageChange();
    void chkMultiPrintClick();
    void btnDefaultSettingsClick();
    void btnSaveSettingsClick();
    void edtFontNameSizeClick();
    void btnBrowseCompilersClick();
    // "Other file...": the user's own translation file, chosen in the open dialog.
    void ChooseOtherTranslation();
    void cbTranslationActivated(int AIndex);
    void RefreshShapePicture();

    // English, the shipped translations by their own names, the user's own file when one is
    // chosen, and "Other file..."; each entry holds its file (empty for the built-in English).
    QComboBox *cbTranslation;
    int FTranslationIndex = 0;
    QComboBox *cbLanguage;
    QLabel *lblFileEncoding;
    QComboBox *cbFileEncoding;
    QLabel *lblCompiler;
    QLineEdit *edtCompiler;
    QPushButton *btnBrowseCompilers;
    QLabel *lblCompilerNoMain;
    QLineEdit *edtCompilerNoMain;
    QCheckBox *chkParseAssign;
    QCheckBox *chkParseMultiAssign;
    QCheckBox *chkParseRoutine;
    QCheckBox *chkParseFor;
    QCheckBox *chkParseCase;
    QCheckBox *chkParseCondition;
    QCheckBox *chkParseInput;
    QCheckBox *chkParseOutput;
    QCheckBox *chkParseReturn;
    QCheckBox *chkAutoSelectCode;
    QCheckBox *chkAutoUpdateCode;
    QComboBox *cbIndentChar;
    QLineEdit *edtEditorIndent;
    QComboBox *cbFontSize;
    TColorBox *pnlEditorFont;
    TColorBox *pnlEditorBkg;
    TColorBox *pnlEditorActiveLine;
    TColorBox *pnlEditorGutter;
    TColorBox *pnlEditorSelect;
    TColorBox *pnlEditorComment;
    TColorBox *pnlEditorNumber;
    TColorBox *pnlEditorIdent;
    TColorBox *pnlEditorString;
    TColorBox *pnlEditorKeyword;
    TColorBox *pnlFont;
    TColorBox *pnlDesktop;
    TColorBox *pnlSelect;
    TColorBox *pnlPen;
    QLineEdit *edtFontNameSize;
    QCheckBox *chkShowFuncLabels;
    QCheckBox *chkShowBlockLabels;
    QCheckBox *chkEnableDBuffer;
    QLabel *imgShapes;
    QCheckBox *chkMultiPrint;
    QCheckBox *chkMultiPrintHorz;
    QLineEdit *edtMarginLeft;
    QLineEdit *edtMarginRight;
    QLineEdit *edtMarginTop;
    QLineEdit *edtMarginBottom;
    QCheckBox *chkValidateConsts;
    QCheckBox *chkCompilerCheck;
    QCheckBox *chkConfirmRemove;
    QLineEdit *edtUndoMemory;
    QPushButton *btnDefaultSettings;
    QPushButton *btnSaveSettings;
    QPushButton *btnDiscardSettings;

    TShapePicture FShapes;
    QEventLoop *FModalLoop = nullptr;
};
