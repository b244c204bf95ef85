#include "services/Infrastructure.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QApplication::setApplicationVersion(TInfra::AppVersion());

    int exitCode = 1;
    if (TInfra::InitProcessObjects(QApplication::arguments()) && CreateApplicationForms()) {
        TMainForm *mainForm = GetMainForm();
        mainForm->showMaximized();
        // A file named on the command line (a file manager's double click) opens once the
        // window is up; one that cannot be read leaves the window empty.
        const QString file = ProjectFileArgument(QApplication::arguments());
        if (!file.isEmpty())
            QTimer::singleShot(0, mainForm, [mainForm, file] { mainForm->OpenProject(file); });
        exitCode = QApplication::exec();
    }
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
    return exitCode;
}
