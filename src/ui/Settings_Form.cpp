/*
 * Builds the settings dialog in code and carries values between its controls and GSettings.
 * Showing the window fills the controls through FormShow; edits then stay in the controls until
 * Save gathers them with FormValues and passes them to LoadFromForm, while Discard just closes.
 * Picking a language runs cbLanguageChange, which reloads the compiler fields and enables what
 * that language supports. Shape colours have no control of their own: FShapes holds them until
 * saving. The translation list keeps its last real choice in FTranslationIndex, because its final
 * entry is a command and not a translation.
 */
#include "ui/Settings_Form.h"

#include "lang/LangDefinition.h"
#include "flowchart/Statement.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "services/Translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Must stay equal to the separator SplitFontNameSize looks for in LoadFromForm, or the size would
// be read as part of the font name.
const QString FontSeparator = QStringLiteral(" : ");

// Without a localization manager the key itself is shown.
QString Text(const QString &AKey)
{
    return i18Manager ? i18Manager->GetString(AKey) : AKey;
}

// The text must match an entry exactly. When it is absent, the first entry is chosen or, with
// AFirstWhenAbsent false, none, which leaves the current text empty.
void SelectEntry(QComboBox *ACombo, const QString &AText, bool AFirstWhenAbsent)
{
    const int index = ACombo->findText(AText);
    ACombo->setCurrentIndex(index >= 0 ? index : (AFirstWhenAbsent ? 0 : -1));
}

} // namespace

// The picture of the shapes; a press on it asks the dialog for the shape's colour.
class TShapePictureLabel final : public QLabel
{
public:
    // The label has exactly the picture's size, so a press position can go to
    // TShapePicture::ShapeAt without scaling.
    TShapePictureLabel(TSettingsForm *AForm, QWidget *AParent)
        : QLabel(AParent)
        , FForm(AForm)
    {
        setObjectName(QStringLiteral("imgShapes"));
        setFixedSize(TShapePicture::Width, TShapePicture::Height);
    }

protected:
    void mousePressEvent(QMouseEvent *AEvent) override
    {
        if (AEvent->button() == Qt::LeftButton)
            FForm->ShapePictureClick(AEvent->position().toPoint());
    }

private:
    // Not owned; the label is a descendant of the form and dies with it.
    TSettingsForm *FForm;
};

// The box is its own handler: a click, by mouse or keyboard, opens the colour choice.
TColorBox::TColorBox(const QString &AName, QWidget *AParent)
    : QAbstractButton(AParent)
{
    setObjectName(AName);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &TColorBox::ChooseColor);
}

// Only stores the colour and asks for a repaint; no signal tells others, so readers fetch it
// through Color() when they need it.
void TColorBox::SetColor(TColor AColor)
{
    FColor = AColor;
    update();
}

QSize TColorBox::sizeHint() const
{
    // Of the 40 added to the text width, paintEvent uses 26 for the swatch and 4 for the gap,
    // which leaves 10 spare.
    return QSize(fontMetrics().horizontalAdvance(text()) + 40, fontMetrics().height() + 8);
}

void TColorBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int swatchWidth = 26;
    const QRect textRect(0, 0, width() - swatchWidth - 4, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    // drawRect with a pen paints one pixel beyond the given width and height, hence the reduced
    // size: in a box 100 wide the swatch starts at 74 with width 25, and its right edge falls on
    // 99, the last visible column.
    const QRect swatch(width() - swatchWidth, 2, swatchWidth - 1, height() - 5);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(ToQColor(FColor));
    painter.drawRect(swatch);
}

// The dialog gets the present colour as its starting value and writes the choice into the same
// variable; on cancelling, FColor stays untouched.
void TColorBox::ChooseColor()
{
    QColor color = ToQColor(FColor);
    if (TInfra::Dialogs().ChooseColor(color))
        SetColor(FromQColor(color));
}

// Only builds and connects the controls; the stored values arrive with FormShow. GInfra and
// GSettings may still be null here, in which case the language list stays empty and the shapes are
// drawn white.
TSettingsForm::TSettingsForm(QWidget *AParent)
    : TBaseForm(AParent)
    , FShapes(palette().color(QPalette::Window))
{
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *panel = new QWidget(this);
    // NewGroup takes centralWidget() as parent, so the panel has to be in place before the first
    // group is made.
    setCentralWidget(panel);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    // Application language.
    QGroupBox *gbTranslation = NewGroup("gbTranslation");
    auto *translation = new QHBoxLayout(gbTranslation);
    translation->addWidget(NewLabel("lblFile", gbTranslation));
    cbTranslation = new QComboBox(gbTranslation);
    cbTranslation->setObjectName(QStringLiteral("cbTranslation"));
    translation->addWidget(cbTranslation, 1);
    // Gives the list its built-in and "other" entries at once; Localize and later calls rely on
    // the last entry being there.
    SetTranslateFile(QString());
    // activated comes only from the user's own choice, so the setCurrentIndex calls in this class
    // do not lead back into the handler.
    connect(cbTranslation, &QComboBox::activated, this, &TSettingsForm::cbTranslationActivated);
    left->addWidget(gbTranslation);

    // Programming language and its compiler.
    QGroupBox *gbProgLang = NewGroup("gbProgLang");
    auto *progLang = new QGridLayout(gbProgLang);
    cbLanguage = new QComboBox(gbProgLang);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    if (GInfra)
        cbLanguage->addItems(GInfra->GetLangNames());
    progLang->addWidget(cbLanguage, 0, 0);
    lblFileEncoding = NewLabel("lblFileEncoding", gbProgLang);
    progLang->addWidget(lblFileEncoding, 0, 1, Qt::AlignRight);
    cbFileEncoding = new QComboBox(gbProgLang);
    cbFileEncoding->setObjectName(QStringLiteral("cbFileEncoding"));
    // A language's CompilerFileEncoding is looked up among these texts, and the chosen text is
    // stored back as it stands, so changing one breaks the match with stored values.
    cbFileEncoding->addItems({QStringLiteral("ANSI"), QStringLiteral("ASCII"),
                              QStringLiteral("UTF-7"), QStringLiteral("UTF-8"),
                              QStringLiteral("Unicode"), QStringLiteral("BE Unicode")});
    progLang->addWidget(cbFileEncoding, 0, 2);
    lblCompiler = NewLabel("lblCompiler", gbProgLang);
    progLang->addWidget(lblCompiler, 1, 0);
    edtCompiler = new QLineEdit(gbProgLang);
    edtCompiler->setObjectName(QStringLiteral("edtCompiler"));
    progLang->addWidget(edtCompiler, 1, 1, 1, 2);
    btnBrowseCompilers = new QPushButton(gbProgLang);
    btnBrowseCompilers->setObjectName(QStringLiteral("btnBrowseCompilers"));
    progLang->addWidget(btnBrowseCompilers, 1, 3);
    lblCompilerNoMain = NewLabel("lblCompilerNoMain", gbProgLang);
    progLang->addWidget(lblCompilerNoMain, 2, 0);
    edtCompilerNoMain = new QLineEdit(gbProgLang);
    edtCompilerNoMain->setObjectName(QStringLiteral("edtCompilerNoMain"));
    progLang->addWidget(edtCompilerNoMain, 2, 1, 1, 2);
    chkCompilerCheck = NewCheck("chkCompilerCheck", gbProgLang);
    progLang->addWidget(chkCompilerCheck, 3, 0, 1, 4);
    // Connected after the list was filled: the first item added moves the current index from -1 to
    // 0, and cbLanguageChange would then reach for syntax check boxes that do not exist yet.
    connect(cbLanguage, &QComboBox::currentIndexChanged, this, &TSettingsForm::cbLanguageChange);
    connect(btnBrowseCompilers, &QPushButton::clicked, this,
            &TSettingsForm::btnBrowseCompilersClick);
    left->addWidget(gbProgLang);

    // Syntax check.
    QGroupBox *gbParseSettings = NewGroup("gbParseSettings");
    auto *parse = new QGridLayout(gbParseSettings);
    chkParseAssign = NewCheck("chkParseAssign", gbParseSettings);
    chkParseMultiAssign = NewCheck("chkParseMultiAssign", gbParseSettings);
    chkParseRoutine = NewCheck("chkParseRoutine", gbParseSettings);
    chkParseFor = NewCheck("chkParseFor", gbParseSettings);
    chkParseCase = NewCheck("chkParseCase", gbParseSettings);
    chkParseCondition = NewCheck("chkParseCondition", gbParseSettings);
    chkParseInput = NewCheck("chkParseInput", gbParseSettings);
    chkParseOutput = NewCheck("chkParseOutput", gbParseSettings);
    chkParseReturn = NewCheck("chkParseReturn", gbParseSettings);
    // The boxes fill two columns row by row: chkParseFor, at index 3, lands in row 1, column 1.
    // They must all have been created before this call, as it copies the pointers.
    const QList<QCheckBox *> checks = ParseChecks();
    for (int i = 0; i < checks.size(); ++i)
        parse->addWidget(checks[i], i / 2, i % 2);
    left->addWidget(gbParseSettings);

    // Code editor.
    QGroupBox *gbEditorSettings = NewGroup("gbEditorSettings");
    auto *editor = new QGridLayout(gbEditorSettings);
    chkAutoSelectCode = NewCheck("chkAutoSelectCode", gbEditorSettings);
    chkAutoUpdateCode = NewCheck("chkAutoUpdateCode", gbEditorSettings);
    editor->addWidget(chkAutoSelectCode, 0, 0, 1, 4);
    editor->addWidget(chkAutoUpdateCode, 1, 0, 1, 4);
    editor->addWidget(NewLabel("lblIndent", gbEditorSettings), 2, 0);
    cbIndentChar = new QComboBox(gbEditorSettings);
    cbIndentChar->setObjectName(QStringLiteral("cbIndentChar"));
    cbIndentChar->setProperty("tag", 12);
    // The order carries meaning: FormShow and LoadFromForm both take index 1 as the tab.
    cbIndentChar->addItems({QStringLiteral("space"), QStringLiteral("tab")});
    editor->addWidget(cbIndentChar, 2, 1);
    edtEditorIndent = NewDigitsEdit("edtEditorIndent", gbEditorSettings);
    editor->addWidget(edtEditorIndent, 2, 2);
    editor->addWidget(NewLabel("lblFontSize", gbEditorSettings), 3, 0);
    cbFontSize = new QComboBox(gbEditorSettings);
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    // A stored size missing from this list, such as 13, is shown as the first entry, 10, and
    // saving then stores 10.
    for (int size : {10, 11, 12, 14, 16, 18, 20, 22})
        cbFontSize->addItem(QString::number(size));
    editor->addWidget(cbFontSize, 3, 1);
    QGroupBox *gbEditorColors = NewGroup("gbEditorColors");
    auto *editorColors = new QGridLayout(gbEditorColors);
    pnlEditorFont = NewColorBox("pnlEditorFont", gbEditorColors);
    pnlEditorBkg = NewColorBox("pnlEditorBkg", gbEditorColors);
    pnlEditorActiveLine = NewColorBox("pnlEditorActiveLine", gbEditorColors);
    pnlEditorGutter = NewColorBox("pnlEditorGutter", gbEditorColors);
    pnlEditorSelect = NewColorBox("pnlEditorSelect", gbEditorColors);
    pnlEditorComment = NewColorBox("pnlEditorComment", gbEditorColors);
    pnlEditorNumber = NewColorBox("pnlEditorNumber", gbEditorColors);
    pnlEditorIdent = NewColorBox("pnlEditorIdent", gbEditorColors);
    pnlEditorString = NewColorBox("pnlEditorString", gbEditorColors);
    pnlEditorKeyword = NewColorBox("pnlEditorKeyword", gbEditorColors);
    const TColorBox *editorBoxes[] = {
        pnlEditorFont,    pnlEditorBkg,    pnlEditorActiveLine, pnlEditorGutter, pnlEditorSelect,
        pnlEditorComment, pnlEditorNumber, pnlEditorIdent,      pnlEditorString, pnlEditorKeyword};
    // The bound must follow the number of entries in editorBoxes. Two per row: pnlEditorGutter, at
    // index 3, goes to row 1, column 1.
    for (int i = 0; i < 10; ++i)
        editorColors->addWidget(const_cast<TColorBox *>(editorBoxes[i]), i / 2, i % 2);
    // NewGroup made this group a child of the central widget; adding it to the layout moves it
    // into gbEditorSettings.
    editor->addWidget(gbEditorColors, 4, 0, 1, 4);
    right->addWidget(gbEditorSettings);

    // Flowchart.
    QGroupBox *gbFlowchartSettings = NewGroup("gbFlowchartSettings");
    auto *flowchart = new QGridLayout(gbFlowchartSettings);
    pnlFont = NewColorBox("pnlFont", gbFlowchartSettings);
    pnlDesktop = NewColorBox("pnlDesktop", gbFlowchartSettings);
    pnlSelect = NewColorBox("pnlSelect", gbFlowchartSettings);
    pnlPen = NewColorBox("pnlPen", gbFlowchartSettings);
    flowchart->addWidget(pnlFont, 0, 0);
    flowchart->addWidget(pnlDesktop, 1, 0);
    flowchart->addWidget(pnlSelect, 2, 0);
    flowchart->addWidget(pnlPen, 3, 0);
    edtFontNameSize = new QLineEdit(gbFlowchartSettings);
    edtFontNameSize->setObjectName(QStringLiteral("edtFontNameSize"));
    edtFontNameSize->setReadOnly(true);
    // The field cannot be typed in; eventFilter catches the press on it and opens the font choice
    // instead.
    edtFontNameSize->installEventFilter(this);
    flowchart->addWidget(edtFontNameSize, 0, 1);
    chkShowFuncLabels = NewCheck("chkShowFuncLabels", gbFlowchartSettings);
    chkShowBlockLabels = NewCheck("chkShowBlockLabels", gbFlowchartSettings);
    chkEnableDBuffer = NewCheck("chkEnableDBuffer", gbFlowchartSettings);
    flowchart->addWidget(chkShowFuncLabels, 1, 1);
    flowchart->addWidget(chkShowBlockLabels, 2, 1);
    flowchart->addWidget(chkEnableDBuffer, 3, 1);
    imgShapes = new TShapePictureLabel(this, gbFlowchartSettings);
    flowchart->addWidget(imgShapes, 4, 0, 1, 2);
    right->addWidget(gbFlowchartSettings);

    // Printing.
    QGroupBox *gbPrintSettings = NewGroup("gbPrintSettings");
    auto *print = new QVBoxLayout(gbPrintSettings);
    chkMultiPrint = NewCheck("chkMultiPrint", gbPrintSettings);
    chkMultiPrintHorz = NewCheck("chkMultiPrintHorz", gbPrintSettings);
    print->addWidget(chkMultiPrint);
    print->addWidget(chkMultiPrintHorz);
    // clicked is not sent for setChecked, so code that changes this box must call
    // chkMultiPrintClick itself.
    connect(chkMultiPrint, &QCheckBox::clicked, this, &TSettingsForm::chkMultiPrintClick);
    auto *gbPrintMargins = new QGroupBox(gbPrintSettings);
    gbPrintMargins->setObjectName(QStringLiteral("gbPrintMargins"));
    auto *margins = new QGridLayout(gbPrintMargins);
    const char *marginNames[] = {"edtMarginLeft", "edtMarginRight", "edtMarginTop",
                                 "edtMarginBottom"};
    const char *marginLabels[] = {"lblMarginLeft", "lblMarginRight", "lblMarginTop",
                                  "lblMarginBottom"};
    QLineEdit *marginEdits[4];
    // Two margins share a row, each a label followed by its field: for i = 3 the label goes to row
    // 1, column 2 and the field to column 3. The assignments after the loop depend on the order of
    // marginNames.
    for (int i = 0; i < 4; ++i) {
        margins->addWidget(NewLabel(marginLabels[i], gbPrintMargins), i / 2, (i % 2) * 2);
        marginEdits[i] = NewDigitsEdit(marginNames[i], gbPrintMargins);
        margins->addWidget(marginEdits[i], i / 2, (i % 2) * 2 + 1);
    }
    edtMarginLeft = marginEdits[0];
    edtMarginRight = marginEdits[1];
    edtMarginTop = marginEdits[2];
    edtMarginBottom = marginEdits[3];
    print->addWidget(gbPrintMargins);
    left->addWidget(gbPrintSettings);

    // Others.
    QGroupBox *gbMiscSettings = NewGroup("gbMiscSettings");
    auto *misc = new QVBoxLayout(gbMiscSettings);
    chkValidateConsts = NewCheck("chkValidateConsts", gbMiscSettings);
    chkConfirmRemove = NewCheck("chkConfirmRemove", gbMiscSettings);
    misc->addWidget(chkValidateConsts);
    misc->addWidget(chkConfirmRemove);
    auto *undoMemory = new QHBoxLayout;
    undoMemory->addWidget(NewLabel("lblUndoMemory", gbMiscSettings));
    edtUndoMemory = NewDigitsEdit("edtUndoMemory", gbMiscSettings);
    undoMemory->addWidget(edtUndoMemory);
    undoMemory->addStretch();
    misc->addLayout(undoMemory);
    right->addWidget(gbMiscSettings);

    auto *buttons = new QHBoxLayout;
    btnDefaultSettings = new QPushButton(panel);
    btnDefaultSettings->setObjectName(QStringLiteral("btnDefaultSettings"));
    btnSaveSettings = new QPushButton(panel);
    btnSaveSettings->setObjectName(QStringLiteral("btnSaveSettings"));
    btnSaveSettings->setDefault(true);
    btnDiscardSettings = new QPushButton(panel);
    btnDiscardSettings->setObjectName(QStringLiteral("btnDiscardSettings"));
    buttons->addWidget(btnDefaultSettings);
    buttons->addStretch();
    buttons->addWidget(btnSaveSettings);
    buttons->addWidget(btnDiscardSettings);
    connect(btnDefaultSettings, &QPushButton::clicked, this,
            &TSettingsForm::btnDefaultSettingsClick);
    connect(btnSaveSettings, &QPushButton::clicked, this, &TSettingsForm::btnSaveSettingsClick);
    // Nothing has to be undone, since edits have not left the controls; the next FormShow
    // overwrites them.
    connect(btnDiscardSettings, &QPushButton::clicked, this, &QWidget::close);

    auto *whole = new QVBoxLayout(panel);
    whole->addLayout(columns);
    whole->addLayout(buttons);
    // The stretch takes up the spare height, so the groups of the shorter column stay together at
    // the top.
    left->addStretch();
    right->addStretch();
    RefreshShapePicture();
}

QGroupBox *TSettingsForm::NewGroup(const char *AName)
{
    auto *group = new QGroupBox(centralWidget());
    group->setObjectName(QString::fromLatin1(AName));
    return group;
}

QCheckBox *TSettingsForm::NewCheck(const char *AName, QWidget *AParent)
{
    auto *check = new QCheckBox(AParent);
    check->setObjectName(QString::fromLatin1(AName));
    return check;
}

TColorBox *TSettingsForm::NewColorBox(const char *AName, QWidget *AParent)
{
    return new TColorBox(QString::fromLatin1(AName), AParent);
}

QLineEdit *TSettingsForm::NewDigitsEdit(const char *AName, QWidget *AParent)
{
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QString::fromLatin1(AName));
    // Only digits can be typed, which rules out signs and blanks, but the field may be empty;
    // NumberOr then supplies the default on saving. The validator belongs to the field.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    edit->setMaximumWidth(60);
    return edit;
}

QLabel *TSettingsForm::NewLabel(const char *AName, QWidget *AParent)
{
    auto *label = new QLabel(AParent);
    label->setObjectName(QString::fromLatin1(AName));
    return label;
}

// The one list of syntax check boxes: the grid, cbLanguageChange and the defaults all go through
// it. A box left out would neither be placed nor follow the language's parser.
QList<QCheckBox *> TSettingsForm::ParseChecks() const
{
    return {chkParseAssign,    chkParseMultiAssign, chkParseRoutine, chkParseFor,   chkParseCase,
            chkParseCondition, chkParseInput,       chkParseOutput,  chkParseReturn};
}

// Hints are looked up by their own keys, and "##" in them becomes a line break. The combo entry is
// also set by hand, as it is an item and not a control.
void TSettingsForm::Localize(const TIniLines &AList)
{
    const auto hint = [](const QString &AKey) {
        return Text(AKey).replace(QStringLiteral("##"), QStringLiteral("\n"));
    };
    edtCompiler->setToolTip(hint(QStringLiteral("edtCompilerHint")));
    edtCompilerNoMain->setToolTip(hint(QStringLiteral("edtCompilerNoMainHint")));
    chkEnableDBuffer->setToolTip(hint(QStringLiteral("chkEnableDBufferHint")));
    TBaseForm::Localize(AList);
    // The last entry is the "other file" command in any state of the list. SetTranslateFile later
    // reads this text back, so the translated wording survives a rebuild.
    cbTranslation->setItemText(cbTranslation->count() - 1,
                               ValueOf(AList, QStringLiteral("OtherTranslation")));
}

// The base is not a QDialog and has no exec, so a local event loop blocks the caller until
// closeEvent ends it. The pointer is cleared afterwards because the loop lives on this stack
// frame.
void TSettingsForm::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    FModalLoop = &loop;
    loop.exec();
    FModalLoop = nullptr;
}

void TSettingsForm::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; refilling then would wipe out the user's unsaved edits.
    if (!AEvent->spontaneous())
        FormShow();
}

void TSettingsForm::closeEvent(QCloseEvent *AEvent)
{
    TBaseForm::closeEvent(AEvent);
    // Save, Discard and the title bar button all end here through close(). When the window was
    // opened without ShowModal there is no loop to end.
    if (FModalLoop)
        FModalLoop->quit();
}

bool TSettingsForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == edtFontNameSize && AEvent->type() == QEvent::MouseButtonPress) {
        edtFontNameSizeClick();
        // Swallowing the press keeps the line edit from placing a cursor or starting a selection.
        return true;
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

// Requires GSettings. It runs at each fresh opening, so edits discarded earlier do not reappear.
void TSettingsForm::FormShow()
{
    const TSettings &s = *GSettings;
    chkConfirmRemove->setChecked(s.ConfirmRemove());
    edtUndoMemory->setText(QString::number(s.UndoMemoryLimitMB()));
    chkMultiPrint->setChecked(s.PrintMultPages());
    chkMultiPrintHorz->setChecked(s.PrintMultPagesHorz());
    chkEnableDBuffer->setChecked(s.EnableDBuffering());
    chkShowFuncLabels->setChecked(s.ShowFuncLabels());
    chkShowBlockLabels->setChecked(s.ShowBlockLabels());
    const TRect margins = s.PrintRect();
    edtMarginLeft->setText(QString::number(margins.Left));
    edtMarginTop->setText(QString::number(margins.Top));
    // The rectangle holds the right and bottom edges counted from the left and top: a stored 95 is
    // shown as a margin of 5.
    edtMarginRight->setText(QString::number(100 - margins.Right));
    edtMarginBottom->setText(QString::number(100 - margins.Bottom));
    pnlSelect->SetColor(s.SelectColor());
    pnlPen->SetColor(s.PenColor());
    pnlDesktop->SetColor(s.DesktopColor());
    pnlFont->SetColor(s.FontColor());
    pnlEditorFont->SetColor(s.EditorFontColor());
    pnlEditorBkg->SetColor(s.EditorBkgColor());
    pnlEditorActiveLine->SetColor(s.EditorALineColor());
    pnlEditorGutter->SetColor(s.EditorGutterColor());
    pnlEditorSelect->SetColor(s.EditorSelectColor());
    pnlEditorComment->SetColor(s.EditorCommentColor());
    pnlEditorNumber->SetColor(s.EditorNumberColor());
    pnlEditorIdent->SetColor(s.EditorIdentColor());
    pnlEditorString->SetColor(s.EditorStringColor());
    pnlEditorKeyword->SetColor(s.EditorKeywordColor());
    edtEditorIndent->setText(QString::number(s.IndentLength()));
    SetTranslateFile(s.TranslateFile());
    {
        // The language's own switches follow below; the list must not run them twice.
        const QSignalBlocker blocker(cbLanguage);
        // A language that is not listed leaves nothing selected, so the first one is not passed
        // off as the current one.
        SelectEntry(cbLanguage, s.CurrentLangName(), false);
    }
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    edtCompiler->setText(lang ? lang->CompilerCommand : QString());
    edtCompilerNoMain->setText(lang ? lang->CompilerCommandNoMain : QString());
    chkParseAssign->setChecked(s.ParseAssign());
    chkParseMultiAssign->setChecked(s.ParseMultiAssign());
    chkParseRoutine->setChecked(s.ParseRoutineCall());
    chkParseFor->setChecked(s.ParseFor());
    chkParseCase->setChecked(s.ParseCase());
    chkParseCondition->setChecked(s.ParseCondition());
    chkParseInput->setChecked(s.ParseInput());
    chkParseOutput->setChecked(s.ParseOutput());
    chkParseReturn->setChecked(s.ParseReturn());
    chkValidateConsts->setChecked(s.ValidateDeclaration());
    chkAutoSelectCode->setChecked(s.EditorAutoSelectBlock());
    chkAutoUpdateCode->setChecked(s.EditorAutoUpdate());
    cbIndentChar->setCurrentIndex(s.IndentChar() == 9 ? 1 : 0);
    edtFontNameSize->setText(s.FlowchartFontName() + FontSeparator +
                             QString::number(s.FlowchartFontSize()));
    SelectEntry(cbFontSize, QString::number(s.EditorFontSize()), true);
    SelectEntry(cbFileEncoding, lang ? lang->CompilerFileEncoding : QString(), true);
    // Brings the stored shape colours back, dropping picks left in FShapes from an earlier,
    // discarded session.
    RefreshShapePicture();
    // Has to come last: it reads the language selected above, and it clears syntax checks and the
    // horizontal print box where they do not apply, which would be overwritten if those boxes were
    // filled afterwards.
    cbLanguageChange();
}

// Redraws from the saved settings, so colours picked but not yet saved are lost. Handlers that
// must keep them show FShapes.Image() directly instead.
void TSettingsForm::RefreshShapePicture()
{
    QColor colors[ColorShapeCount];
    for (int shape = 0; shape < ColorShapeCount; ++shape)
        colors[shape] = ToQColor(
            GSettings ? GSettings->GetShapeColor(static_cast<TColorShape>(shape)) : clWhite);
    FShapes.DrawShapes(colors);
    imgShapes->setPixmap(QPixmap::fromImage(FShapes.Image()));
}

// Brings the controls in line with the language shown in the list, which need not be the current
// one until saving. An unknown or missing language counts as having neither parser nor compiler.
void TSettingsForm::cbLanguageChange()
{
    const TLangDefinition *lang =
        GInfra ? GInfra->GetLangDefinition(cbLanguage->currentText()) : nullptr;
    cbLanguage->setToolTip(lang ? lang->DefFile : QString());
    // Without a parser the checks are both disabled and cleared, so saving stores them as off.
    // Switching on to a language with a parser enables them again but does not tick them.
    const bool hasParser = lang && lang->HasParser();
    for (QCheckBox *check : ParseChecks()) {
        check->setEnabled(hasParser);
        if (!hasParser)
            check->setChecked(false);
    }
    const bool compiling = lang && lang->EnabledCompiler;
    for (QWidget *control : std::initializer_list<QWidget *>{
             lblCompiler, edtCompiler, lblCompilerNoMain, edtCompilerNoMain, lblFileEncoding,
             cbFileEncoding, btnBrowseCompilers})
        control->setEnabled(compiling);
    // Both commands are reloaded from the definition, so text typed for the previously shown
    // language is not carried over to this one.
    edtCompiler->setText(compiling ? lang->CompilerCommand : QString());
    edtCompilerNoMain->setText(compiling ? lang->CompilerCommandNoMain : QString());
    SelectEntry(cbFileEncoding, lang ? lang->CompilerFileEncoding : QString(), true);
    // The compiler's check while typing, for a language whose definition has a check command.
    const bool checkable = lang && !lang->CheckCommand.trimmed().isEmpty();
    // A check command of blanks counts as none; the box is then cleared and disabled, a state
    // FormValues treats specially.
    chkCompilerCheck->setEnabled(checkable);
    chkCompilerCheck->setChecked(checkable && lang->CompilerCheck);
    // Settles the horizontal box too, as FormShow sets both print boxes without calling this
    // itself.
    chkMultiPrintClick();
}

// Horizontal printing has a meaning only with several pages; LoadFromForm applies the same rule
// when it stores the pair.
void TSettingsForm::chkMultiPrintClick()
{
    chkMultiPrintHorz->setEnabled(chkMultiPrint->isChecked());
    if (!chkMultiPrint->isChecked())
        chkMultiPrintHorz->setChecked(false);
}

// Changes the controls alone; nothing is stored until Save. Translation, language and the
// compiler's commands, encoding and check keep what they show.
void TSettingsForm::btnDefaultSettingsClick()
{
    pnlSelect->SetColor(clAqua);
    pnlPen->SetColor(clBlack);
    pnlDesktop->SetColor(clWhite);
    const TLangDefinition *lang =
        GInfra ? GInfra->GetLangDefinition(cbLanguage->currentText()) : nullptr;
    const bool hasParser = lang && lang->HasParser();
    // By default the syntax checks are all on, but only for a language that has a parser.
    for (QCheckBox *check : ParseChecks()) {
        check->setEnabled(hasParser);
        check->setChecked(hasParser);
    }
    chkConfirmRemove->setChecked(true);
    // The numbers set here (64 for undo memory, 5 for margins, 2 for indent, 10 for the editor
    // font) equal the fallbacks in LoadFromForm; change them together, or an emptied field and
    // this button would give different results.
    edtUndoMemory->setText(QStringLiteral("64"));
    chkMultiPrint->setChecked(false);
    // setChecked sends no clicked signal, so the horizontal box has to be updated by hand.
    chkMultiPrintClick();
    for (QLineEdit *margin : {edtMarginLeft, edtMarginRight, edtMarginTop, edtMarginBottom})
        margin->setText(QStringLiteral("5"));
    chkEnableDBuffer->setChecked(false);
    chkShowFuncLabels->setChecked(true);
    chkShowBlockLabels->setChecked(false);
    pnlEditorBkg->SetColor(clWindow);
    pnlEditorFont->SetColor(clWindowText);
    pnlEditorNumber->SetColor(clTeal);
    pnlEditorString->SetColor(clTeal);
    pnlEditorKeyword->SetColor(clWindowText);
    pnlEditorComment->SetColor(clGrayText);
    pnlEditorActiveLine->SetColor(clCream);
    pnlEditorSelect->SetColor(clHighlight);
    pnlEditorGutter->SetColor(clBtnFace);
    pnlEditorIdent->SetColor(clWindowText);
    pnlFont->SetColor(clGreen);
    chkValidateConsts->setChecked(true);
    chkAutoSelectCode->setChecked(false);
    chkAutoUpdateCode->setChecked(false);
    edtEditorIndent->setText(QStringLiteral("2"));
    cbIndentChar->setCurrentIndex(0);
    SelectEntry(cbFontSize, QStringLiteral("10"), true);
    edtFontNameSize->setText(QStringLiteral("Tahoma") + FontSeparator + QStringLiteral("8"));
    QColor white[ColorShapeCount];
    for (QColor &color : white)
        color = Qt::white;
    // Drawn straight from white; RefreshShapePicture would bring back the stored colours.
    FShapes.DrawShapes(white);
    imgShapes->setPixmap(QPixmap::fromImage(FShapes.Image()));
}

// Answers from the picture and not from the settings, so FormValues sees picks that are not saved
// yet.
TColor TSettingsForm::GetShapeColor(TColorShape AShape) const
{
    return FromQColor(FShapes.GetShapeColor(AShape));
}

// A plain snapshot of the controls. Numbers and the font travel as text, because LoadFromForm does
// the parsing and supplies the fallbacks.
TSettingsFormValues TSettingsForm::FormValues() const
{
    TSettingsFormValues v;
    v.ParseAssign = chkParseAssign->isChecked();
    v.ParseMultiAssign = chkParseMultiAssign->isChecked();
    v.ParseRoutineCall = chkParseRoutine->isChecked();
    v.ParseFor = chkParseFor->isChecked();
    v.ParseCase = chkParseCase->isChecked();
    v.ParseCondition = chkParseCondition->isChecked();
    v.ParseInput = chkParseInput->isChecked();
    v.ParseOutput = chkParseOutput->isChecked();
    v.ParseReturn = chkParseReturn->isChecked();
    v.EditorBkgColor = pnlEditorBkg->Color();
    v.EditorFontColor = pnlEditorFont->Color();
    v.EditorNumberColor = pnlEditorNumber->Color();
    v.EditorStringColor = pnlEditorString->Color();
    v.EditorKeywordColor = pnlEditorKeyword->Color();
    v.EditorCommentColor = pnlEditorComment->Color();
    v.EditorALineColor = pnlEditorActiveLine->Color();
    v.EditorSelectColor = pnlEditorSelect->Color();
    v.EditorGutterColor = pnlEditorGutter->Color();
    v.EditorIdentColor = pnlEditorIdent->Color();
    v.AutoSelectCode = chkAutoSelectCode->isChecked();
    v.AutoUpdateCode = chkAutoUpdateCode->isChecked();
    v.ValidateConsts = chkValidateConsts->isChecked();
    v.EditorFontSize = cbFontSize->currentText();
    v.IndentLength = edtEditorIndent->text();
    v.IndentCharIndex = cbIndentChar->currentIndex();
    for (int shape = 0; shape < ColorShapeCount; ++shape)
        v.ShapeColors[shape] = GetShapeColor(static_cast<TColorShape>(shape));
    v.FontColor = pnlFont->Color();
    v.DesktopColor = pnlDesktop->Color();
    v.PenColor = pnlPen->Color();
    v.SelectColor = pnlSelect->Color();
    v.ConfirmRemove = chkConfirmRemove->isChecked();
    v.MultiPrint = chkMultiPrint->isChecked();
    v.MultiPrintHorz = chkMultiPrintHorz->isChecked();
    // The file path behind the entry, not its visible name.
    v.TranslateFile = TranslateFile();
    v.LanguageName = cbLanguage->currentText();
    v.Compiler = edtCompiler->text();
    v.CompilerNoMain = edtCompilerNoMain->text();
    // A disabled box is always unticked, yet it is reported as on: a language without a check
    // command thereby keeps the check switched on instead of having it stored as refused.
    v.CompilerCheck = chkCompilerCheck->isChecked() || !chkCompilerCheck->isEnabled();
    v.FileEncoding = cbFileEncoding->currentText();
    v.ShowFuncLabels = chkShowFuncLabels->isChecked();
    v.ShowBlockLabels = chkShowBlockLabels->isChecked();
    v.FontNameSize = edtFontNameSize->text();
    v.EnableDBuffer = chkEnableDBuffer->isChecked();
    v.MarginLeft = edtMarginLeft->text();
    v.MarginRight = edtMarginRight->text();
    v.MarginTop = edtMarginTop->text();
    v.MarginBottom = edtMarginBottom->text();
    v.UndoMemoryLimitMB = edtUndoMemory->text();
    return v;
}

void TSettingsForm::btnSaveSettingsClick()
{
    // With a project open this may ask whether to close it. The window closes whatever the answer;
    // on a refusal LoadFromForm keeps the old values of the settings that needed it.
    GSettings->LoadFromForm(FormValues());
    close();
}

void TSettingsForm::ShapePictureClick(const QPoint &APos)
{
    const int shape = TShapePicture::ShapeAt(APos);
    // A negative answer means the press hit no shape.
    if (shape < 0)
        return;
    QColor color = FShapes.GetShapeColor(static_cast<TColorShape>(shape));
    if (!TInfra::Dialogs().ChooseColor(color))
        return;
    // The pick lives in FShapes from now on and reaches the settings only through FormValues; the
    // label holds a copy of the image and needs the new one.
    FShapes.SetShapeColor(static_cast<TColorShape>(shape), color);
    imgShapes->setPixmap(QPixmap::fromImage(FShapes.Image()));
}

void TSettingsForm::edtFontNameSizeClick()
{
    const QString text = edtFontNameSize->text();
    const qsizetype at = text.indexOf(FontSeparator);
    // For "Tahoma : 8" the separator is found at 6, so the name is the first 6 characters and the
    // size starts at 9. A text without separator is all name, with size 8.
    QFont font(at < 0 ? text : text.left(at));
    font.setPointSize(at < 0 ? 8 : text.mid(at + FontSeparator.size()).toInt());
    if (!TInfra::Dialogs().ChooseFont(font))
        return;
    // The flowchart takes only sizes 8 to 12.
    const int size = std::clamp(font.pointSize(), 8, 12);
    // A choice of 14 becomes 12 and one of 6 becomes 8. LoadFromForm would not clamp such a size
    // but fall back to the stored one, so the field shows what will really be used.
    edtFontNameSize->setText(font.family() + FontSeparator + QString::number(size));
}

void TSettingsForm::btnBrowseCompilersClick()
{
    TFileDialogRequest request;
    request.Filter = Text(QStringLiteral("ExeFilesFilter"));
    request.ExecutablesOnly = true;
    const TFileDialogResult result = TInfra::Dialogs().OpenFile(request);
    // The chosen path replaces the whole command, including arguments typed after it; cancelling
    // leaves the field alone.
    if (result.Accepted)
        edtCompiler->setText(result.FileName);
}

// Rebuilds the list as built-in, shipped files that exist, AFile itself if it is none of these,
// and the "other" command, then selects AFile's entry. An empty AFile selects the built-in
// translation.
void TSettingsForm::SetTranslateFile(const QString &AFile)
{
    // Read before clear() so that the caption set by Localize is kept; the English text serves
    // only the first call, when the list is empty.
    const QString other = cbTranslation->count() > 0
                              ? cbTranslation->itemText(cbTranslation->count() - 1)
                              : QStringLiteral("Other file...");
    cbTranslation->clear();
    cbTranslation->addItem(BuiltInTranslationName, QString());
    const QString folder = GSettings ? GSettings->TranslationsDir() : QString();
    for (const TShippedTranslation &shipped : ShippedTranslations()) {
        // The folder and the file name are joined without adding a separator. A translation whose
        // file is absent is not offered.
        if (QFileInfo::exists(folder + shipped.FileName))
            cbTranslation->addItem(shipped.Name, folder + shipped.FileName);
    }
    // Position 0 is the built-in translation added first. Other files are compared by their full
    // path as text, so a different spelling of the same path does not match here.
    int chosen = AFile.isEmpty() ? 0 : cbTranslation->findData(AFile);
    // A shipped file found elsewhere is still that translation.
    if (chosen < 0) {
        // The entry found by name carries the path in the translations folder, and that path is
        // what gets saved instead of AFile. If the name is not listed, the result is -1 and AFile
        // gets an entry of its own below.
        if (const TShippedTranslation *shipped = FindShippedTranslation(AFile))
            chosen = cbTranslation->findText(shipped->Name);
    }
    if (chosen < 0) {
        // Native separators are for display; the entry's data keeps the path as it was passed in.
        cbTranslation->addItem(QDir::toNativeSeparators(AFile), AFile);
        chosen = cbTranslation->count() - 1;
    }
    // Must be added last, since cbTranslationActivated and Localize recognise this entry by its
    // position alone.
    cbTranslation->addItem(other, QString());
    cbTranslation->setCurrentIndex(chosen);
    // Never the "other" entry: that one was added after chosen was fixed, and
    // cbTranslationActivated does not store its index.
    FTranslationIndex = chosen;
}

QString TSettingsForm::TranslateFile() const
{
    // Uses the remembered index, because the combo box itself may rest on the "other" entry while
    // the file dialog is open. An empty result stands for the built-in translation, for which
    // LoadFromForm loads the default labels.
    return cbTranslation->itemData(FTranslationIndex).toString();
}

void TSettingsForm::cbTranslationActivated(int AIndex)
{
    // The last entry opens a file dialog; any other becomes the remembered choice, but the labels
    // change only on saving.
    if (AIndex == cbTranslation->count() - 1)
        ChooseOtherTranslation();
    else
        FTranslationIndex = AIndex;
}

void TSettingsForm::ChooseOtherTranslation()
{
    TFileDialogRequest request;
    request.Filter = Text(QStringLiteral("LngFilesFilter"));
    request.DefaultExt = QStringLiteral("lng");
    const TFileDialogResult result = TInfra::Dialogs().OpenFile(request);
    // An accepted file goes through SetTranslateFile, which rebuilds the list and selects it.
    // After a cancel the box is moved from the "other" entry back to the last real choice.
    if (result.Accepted)
        SetTranslateFile(result.FileName);
    else
        cbTranslation->setCurrentIndex(FTranslationIndex);
}
