/*
 * Shows or hides a read-only window whose text is put together from numbered translation entries
 * each time it opens, so a change of language shows at the next opening.
 */
#include "editor/Help_Form.h"

#include "editor/EditorText.h"
#include "services/LocalizationManager.h"

#include <QPlainTextEdit>

namespace {

THelpForm *HelpInstance = nullptr;

} // namespace

THelpForm *GetHelpForm()
{
    return HelpInstance;
}

THelpForm::THelpForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Code Editor - Help"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    memHelp = new QPlainTextEdit(this);
    memHelp->setObjectName(QStringLiteral("memHelp"));
    memHelp->setReadOnly(true);
    memHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    memHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    memHelp->setFont(font);
    setCentralWidget(memHelp);
    resize(480, 520);
    HelpInstance = this;
}

THelpForm::~THelpForm()
{
    // Clears the slot only if no newer window has taken it.
    if (HelpInstance == this)
        HelpInstance = nullptr;
}

QString THelpForm::HelpText() const
{
    QStringList parts;
    // The parts run from EditorHelp1 to EditorHelp28 and their order is what BuildHelpText
    // receives. Without a localization manager the key itself serves as the text.
    for (int i = 1; i <= 28; ++i) {
        const QString key = QStringLiteral("EditorHelp%1").arg(i);
        parts << (i18Manager ? i18Manager->GetString(key) : key);
    }
    return EditorText::BuildHelpText(parts);
}

void THelpForm::Toggle()
{
    if (isVisible()) {
        close();
        return;
    }
    memHelp->setPlainText(HelpText());
    show();
    raise();
}
