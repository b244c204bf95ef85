/*
 * Lets the user narrow a list of names in a modal dialog. The constructor builds one checked box
 * per name, in list order; Choose runs the dialog and, once it is accepted, deletes from the
 * caller's list the names whose boxes were cleared. Boxes and list are matched by position, so
 * neither may be reordered between building and deleting.
 */
#include "ui/SelectImport_Form.h"

#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

TSelectImportForm::TSelectImportForm(const QString &ACaptionKey, const QStringList &ANames,
                                     QWidget *AParent)
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("SelectImportForm"));
    setWindowTitle(i18Manager->GetString(ACaptionKey));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    FPanel = new QScrollArea(this);
    FPanel->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(8, 0, 8, 0);
    listLayout->setSpacing(0);
    for (const QString &name : ANames) {
        listLayout->addSpacing(10);
        auto *box = new QCheckBox(name, list);
        box->setChecked(true);
        listLayout->addWidget(box);
        Boxes.append(box);
    }
    listLayout->addStretch();
    // From here on the scroll area owns the list widget and deletes it.
    FPanel->setWidget(list);
    layout->addWidget(FPanel, 1);

    chkSelectAll = new QCheckBox(QStringLiteral("Select All"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setChecked(true);
    layout->addWidget(chkSelectAll);
    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // The window lives only while it is used, after the translation was applied to the others.
    i18Manager->LocalizeWindow(this);

    // The link runs one way: toggling this box overwrites the item boxes, while clearing a single
    // item leaves this box as it was.
    connect(chkSelectAll, &QCheckBox::toggled, this, [this](bool AChecked) {
        for (QCheckBox *box : Boxes)
            box->setChecked(AChecked);
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // As high as the list needs, never above nine tenths of the screen; the list scrolls.
    setFixedWidth(TInfra::Scaled(this, 250));
    // The natural heights are added up: a list of 300, a box of 20 and a button of 25 give 345
    // plus the scaled 45. Without a primary screen the sum is used uncapped.
    int height = list->sizeHint().height() + chkSelectAll->sizeHint().height() +
                 btnOK->sizeHint().height() + TInfra::Scaled(this, 45);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        height = qMin(height, screen->availableGeometry().height() * 9 / 10);
    resize(width(), height);
}

QStringList TSelectImportForm::CheckedNames() const
{
    QStringList result;
    for (const QCheckBox *box : Boxes) {
        if (box->isChecked())
            result.append(box->text());
    }
    return result;
}

bool TSelectImportForm::Choose(const QString &ACaptionKey, QStringList &AList)
{
    TSelectImportForm form(ACaptionKey, AList);
    // A set RunDialog decides the answer by itself and exec is not entered.
    const bool accepted = RunDialog ? RunDialog(form) : form.exec() == QDialog::Accepted;
    if (!accepted)
        return false;
    // The boxes stand in the list's order, so the unchecked ones go by position.
    for (qsizetype i = form.Boxes.size() - 1; i >= 0; --i) {
        // Deleting from the end keeps the lower positions valid: of A, B, C with A and C
        // unchecked, C goes at 2, then A at 0, and B remains.
        if (!form.Boxes[i]->isChecked())
            AList.removeAt(i);
    }
    return true;
}
