#include "ui/Main_Form.h"

#include <QTabWidget>

TMainForm::TMainForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(AppName);
    resize(900, 650);
    pgcPages = new QTabWidget(this);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    setCentralWidget(pgcPages);
}

void TMainForm::Localize(const TIniLines &) {}

void TMainForm::ResetForm()
{
    setWindowTitle(AppName);
}
