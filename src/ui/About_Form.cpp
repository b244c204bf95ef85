/*
 * Builds the About window and fills in its texts. The constructor creates the widgets and shows
 * built-in English texts; Localize replaces them from a translation's lines. Both pass through
 * ShowTexts, which composes the info and libraries labels and therefore needs both labels to
 * exist.
 */
#include "ui/About_Form.h"

#include "services/Infrastructure.h"
#include "ui/Main_Form.h"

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
    // Qt's parent chain owns the widgets: the window owns content, which owns the labels and the
    // button. The label pointers are valid while the window lives.
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    lblInfo = new QLabel(content);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblLicense = new QLabel(content);
    lblLicense->setObjectName(QStringLiteral("lblLicense"));
    lblLicense->setWordWrap(true);
    lblLibraries = new QLabel(content);
    lblLibraries->setObjectName(QStringLiteral("lblLibraries"));
    // Set explicitly so that Qt need not guess from the text whether the anchors are markup.
    lblLibraries->setTextFormat(Qt::RichText);
    // Each library's page opens in the web browser.
    lblLibraries->setOpenExternalLinks(false);
    // linkActivated is emitted only while the label does not open links itself, hence the false
    // above.
    connect(lblLibraries, &QLabel::linkActivated, this,
            [](const QString &ALink) { QDesktopServices::openUrl(QUrl(ALink)); });
    auto *okButton = new QPushButton(content);
    okButton->setObjectName(QStringLiteral("btnOK"));
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(lblInfo);
    layout->addWidget(lblLicense);
    layout->addWidget(lblLibraries);
    layout->addWidget(okButton, 0, Qt::AlignRight);
    setCentralWidget(content);
    resize(420, 220);
    // The texts of the design, which the translation file's section replaces.
    setWindowTitle(QStringLiteral("About"));
    lblLicense->setText(QStringLiteral(
        "Tessaline is distributed under the terms of the licence that comes with it. It is "
        "provided as it is, without warranty of any kind, to the extent permitted by law."));
    okButton->setText(QStringLiteral("OK"));
    // These templates have the same placeholders as the translated ones, so ShowTexts treats both
    // alike.
    ShowTexts(QStringLiteral("Draw the algorithm, read the program."),
              QStringLiteral("Version: %s (x%d)"), QStringLiteral("Built with %s and %s."));
}

void TAboutForm::Localize(const TIniLines &AList)
{
    // The base class runs first, so the texts composed by ShowTexts are the ones that remain in
    // its two labels.
    TBaseForm::Localize(AList);
    ShowTexts(ValueOf(AList, QStringLiteral("Tagline")), ValueOf(AList, QStringLiteral("Version")),
              ValueOf(AList, QStringLiteral("BuiltWith")));
}

void TAboutForm::ShowTexts(const QString &ATagline, const QString &AVersion,
                           const QString &ABuiltWith)
{
    // Three lines: name, tagline and version. The number is the pointer width in bits: 8 bytes
    // times 8 gives 64, so the built-in template ends in "(x64)".
    lblInfo->setText(QStringLiteral("    ") + TMainForm::AppName + QLatin1Char('\n') + ATagline +
                     QLatin1Char('\n') +
                     FormatText(AVersion, {TInfra::AppVersion(), int(sizeof(void *) * CHAR_BIT)}));
    // The names of the libraries are names; their links stay out of the translation.
    const QString libraries = QStringLiteral(
        "<a href=\"https://www.qt.io\">Qt 6</a>, "
        "<a href=\"https://riverbankcomputing.com/software/qscintilla\">QScintilla</a>, "
        "<a href=\"https://zlib.net\">zlib</a>, "
        "<a href=\"https://www.gnu.org/software/bison\">GNU Bison</a>");
    // Kept apart from the others so that the template supplies the word before the last name, such
    // as "and".
    const QString last = QStringLiteral("<a href=\"https://github.com/westes/flex\">Flex</a>");
    // Only the template is escaped, and before the links go in: a "<" in a translation shows as a
    // character, while the anchors remain markup. Escaping the finished text would show the tags
    // themselves.
    lblLibraries->setText(FormatText(ABuiltWith.toHtmlEscaped(), {libraries, last}));
}
