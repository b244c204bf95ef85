/*
 * Builds the whole About window in its constructor: three labels and an OK button in one column.
 * The texts are set once, and after that only the signal connections act, one for the links and
 * one for the button.
 */
#include "ui/About_Form.h"

#include "services/Infrastructure.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>

TAboutForm::TAboutForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    // Each widget gets a parent that deletes it, so the raw pointers kept in the form need no
    // cleanup.
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    lblInfo = new QLabel(content);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // The number after the x is the pointer width of this build in bits: 8 bytes times 8 gives
    // x64, 4 bytes give x32.
    lblInfo->setText(QStringLiteral("    Tessaline\n"
                                    "Draw the algorithm, read the program.\n") +
                     QStringLiteral("Version: %1 (x%2)")
                         .arg(TInfra::AppVersion())
                         .arg(static_cast<int>(sizeof(void *) * CHAR_BIT)));
    lblLicense = new QLabel(content);
    lblLicense->setObjectName(QStringLiteral("lblLicense"));
    lblLicense->setWordWrap(true);
    lblLicense->setText(QStringLiteral(
        "Tessaline is distributed under the terms of the licence that comes with it. It is "
        "provided as it is, without warranty of any kind, to the extent permitted by law."));
    lblLibraries = new QLabel(content);
    lblLibraries->setObjectName(QStringLiteral("lblLibraries"));
    lblLibraries->setTextFormat(Qt::RichText);
    lblLibraries->setText(QStringLiteral(
        "Built with <a href=\"https://www.qt.io\">Qt 6</a>, "
        "<a href=\"https://riverbankcomputing.com/software/qscintilla\">QScintilla</a>, "
        "<a href=\"https://zlib.net\">zlib</a>, "
        "<a href=\"https://www.gnu.org/software/bison\">GNU Bison</a> and "
        "<a href=\"https://github.com/westes/flex\">Flex</a>."));
    // Each library's page opens in the web browser.
    lblLibraries->setOpenExternalLinks(false);
    // A label emits linkActivated only while it does not open external links itself, so this
    // connection depends on the setting above.
    connect(lblLibraries, &QLabel::linkActivated, this,
            [](const QString &ALink) { QDesktopServices::openUrl(QUrl(ALink)); });
    auto *okButton = new QPushButton(QStringLiteral("OK"), content);
    okButton->setObjectName(QStringLiteral("btnOK"));
    // Closing hides the window; it is destroyed only if it was set to be deleted on close.
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(lblInfo);
    layout->addWidget(lblLicense);
    layout->addWidget(lblLibraries);
    layout->addWidget(okButton, 0, Qt::AlignRight);
    setCentralWidget(content);
    resize(420, 220);
}
