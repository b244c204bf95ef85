/*
 * Builds the find or replace window in code and turns its button clicks into calls on the editor
 * form, reading the search text, direction and case from the controls at that moment. Edits of the
 * search text and of the case box go out through SearchChanged, and hiding the window through
 * Hidden, so a listener can follow the search without asking. One class serves both forms: the
 * flag given to the constructor decides which controls exist, and the accessors cover for the
 * missing ones.
 */
#include "editor/Find_Dialog.h"

#include "editor/Editor_Form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(TEditorForm *AEditor, bool AReplace)
    : QDialog(AEditor)
    , FEditor(AEditor)
    , FReplace(AReplace)
{
    setObjectName(AReplace ? QStringLiteral("ReplaceForm") : QStringLiteral("FindForm"));
    setModal(false);
    // Closing destroys the dialog, so a plain pointer kept elsewhere dangles after that. Cancel
    // closes too, and the entered texts must be fetched before then if they are to be kept.
    setAttribute(Qt::WA_DeleteOnClose);
    // The texts of the design, which the translation file's sections replace.
    setWindowTitle(AReplace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    const auto named = [](QWidget *AWidget, const char *AName) {
        AWidget->setObjectName(QString::fromLatin1(AName));
        return AWidget;
    };
    auto *form = new QFormLayout;
    edtFind = new QLineEdit(this);
    form->addRow(named(new QLabel(QStringLiteral("Find what:"), this), "lblFind"),
                 named(edtFind, "edtFind"));
    if (AReplace) {
        edtReplace = new QLineEdit(this);
        form->addRow(named(new QLabel(QStringLiteral("Replace with:"), this), "lblReplace"),
                     named(edtReplace, "edtReplace"));
    }
    chkMatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    named(chkMatchCase, "chkMatchCase");
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    named(direction, "gbDirection");
    // Both radio buttons have the group box as parent, which makes them exclusive: checking one
    // clears the other, and SetDown relies on it.
    rbUp = new QRadioButton(QStringLiteral("Up"), direction);
    named(rbUp, "rbUp");
    rbDown = new QRadioButton(QStringLiteral("Down"), direction);
    named(rbDown, "rbDown");
    rbDown->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(rbUp);
    directionLayout->addWidget(rbDown);
    // The replace form always searches downwards.
    direction->setVisible(!AReplace);

    btnFindNext = new QPushButton(QStringLiteral("Find Next"), this);
    named(btnFindNext, "btnFindNext");
    btnFindNext->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnFindNext);
    if (AReplace) {
        btnReplace = new QPushButton(QStringLiteral("Replace"), this);
        named(btnReplace, "btnReplace");
        btnReplaceAll = new QPushButton(QStringLiteral("Replace All"), this);
        named(btnReplaceAll, "btnReplaceAll");
        buttons->addWidget(btnReplace);
        buttons->addWidget(btnReplaceAll);
    }
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    named(cancel, "btnCancel");
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(chkMatchCase);
    left->addWidget(direction);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);

    connect(btnFindNext, &QPushButton::clicked, this,
            [this] { FEditor->FindNext(FindText(), Down(), MatchCase()); });
    if (AReplace) {
        // The selection is replaced before the search moves on; the other way round the
        // replacement would hit the match after it.
        connect(btnReplace, &QPushButton::clicked, this, [this] {
            FEditor->ReplaceSelection(ReplaceText());
            FEditor->FindNext(FindText(), true, MatchCase());
        });
        connect(btnReplaceAll, &QPushButton::clicked, this,
                [this] { FEditor->ReplaceAll(FindText(), ReplaceText(), MatchCase()); });
    }
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(edtFind, &QLineEdit::textChanged, this, &TFindDialog::SearchChanged);
    connect(chkMatchCase, &QCheckBox::toggled, this, &TFindDialog::SearchChanged);
    // Runs last, when the controls have been made and named. Without a manager the English texts
    // set above remain.
    if (i18Manager)
        i18Manager->LocalizeWindow(this);
}

void TFindDialog::Localize(const TIniLines &AList)
{
    for (const TIniLine &line : AList) {
        if (line.first == QLatin1String("FormCaption"))
            setWindowTitle(line.second);
    }
}

void TFindDialog::hideEvent(QHideEvent *AEvent)
{
    QDialog::hideEvent(AEvent);
    emit Hidden();
}

QString TFindDialog::FindText() const
{
    return edtFind->text();
}

void TFindDialog::SetFindText(const QString &AText)
{
    // A text that differs from the present one emits SearchChanged through textChanged; setting
    // the same text again emits nothing.
    edtFind->setText(AText);
}

QString TFindDialog::ReplaceText() const
{
    return edtReplace ? edtReplace->text() : QString();
}

void TFindDialog::SetReplaceText(const QString &AText)
{
    if (edtReplace)
        edtReplace->setText(AText);
}

bool TFindDialog::MatchCase() const
{
    return chkMatchCase->isChecked();
}

void TFindDialog::SetMatchCase(bool AValue)
{
    chkMatchCase->setChecked(AValue);
}

// The replace form answers true whatever the hidden radio buttons say, so SetDown(false) has no
// effect on its searches.
bool TFindDialog::Down() const
{
    return FReplace || rbDown->isChecked();
}

void TFindDialog::SetDown(bool AValue)
{
    (AValue ? rbDown : rbUp)->setChecked(true);
}
