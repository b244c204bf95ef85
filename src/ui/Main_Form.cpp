#include "ui/Main_Form.h"

TMainForm::TMainForm(QWidget *AParent) : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(AppName);
    resize(900, 650);
}

void TMainForm::Localize(const TIniLines &) {}

void TMainForm::ResetForm()
{
    setWindowTitle(AppName);
}
