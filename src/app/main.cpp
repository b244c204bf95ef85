#include "services/Infrastructure.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QApplication::setApplicationVersion(TInfra::AppVersion());

    int exitCode = 1;
    if (TInfra::InitProcessObjects(QApplication::arguments()) && CreateApplicationForms()) {
        GetMainForm()->show();
        exitCode = QApplication::exec();
    }
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
    return exitCode;
}
