/*
 * Keeps one list of the program's windows and gives them their common default behaviour. The
 * constructor enters a window in the list and the destructor takes it out, so GetBaseForms copies
 * out only windows that still exist. Import and export do nothing here and are left to the windows
 * that have a state to save.
 */
#include "ui/Base_Form.h"

#include "ui/Forms.h"
#include "ui/Main_Form.h"

namespace {

QList<TBaseForm *> &BaseForms()
{
    static QList<TBaseForm *> forms;
    return forms;
}

} // namespace

TBaseForm::TBaseForm(QWidget *AParent)
    : QMainWindow(AParent)
{
    BaseForms().append(this);
}

TBaseForm::~TBaseForm()
{
    BaseForms().removeOne(this);
}

QList<TBaseForm *> TBaseForm::GetBaseForms()
{
    return BaseForms();
}

void TBaseForm::Localize(const TIniLines &AList)
{
    setWindowTitle(ValueOf(AList, QStringLiteral("FormCaption")));
}

TError TBaseForm::ImportFromXML(const QDomElement &, TImportMode)
{
    return errNone;
}

void TBaseForm::ExportToXML(QDomElement &) {}

void TBaseForm::ResetForm()
{
    // Closed, and centred on the main window when it shows again.
    close();
    setWindowState(Qt::WindowNoState);
    if (TMainForm *mainForm = GetMainForm(); mainForm && mainForm != this)
        move(mainForm->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TBaseForm::Show()
{
    show();
    // Only the minimized flag goes, so a window that was maximized before comes back maximized.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
}

bool TBaseForm::RetrieveFocus(TFocusInfo &AInfo)
{
    Show();
    // Tested after Show, because isVisible is false for an edit whose window is hidden. False
    // tells the caller that no edit took the focus.
    if (AInfo.FocusEdit && AInfo.FocusEdit->isEnabled() && AInfo.FocusEdit->isVisible()) {
        AInfo.FocusEdit->setFocus();
        return true;
    }
    return false;
}

QString TBaseForm::ValueOf(const TIniLines &AList, const QString &AKey)
{
    for (const TIniLine &line : AList) {
        if (line.first == AKey)
            return line.second;
    }
    return QString();
}
