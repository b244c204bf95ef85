/*
 * Builds a white page of three columns (start commands, recent files, examples by language) and
 * turns clicks on its buttons into signals, with the file path where there is one. The constructor
 * makes the lasting widgets and lets Retranslate write their texts; the lists stay empty until
 * Refresh hands over the recent files and the examples folder. FillRecent and FillExamples rebuild
 * their button lists from FRecentFiles and FLanguages, dropping the old buttons first. The
 * language box and FLanguages share one order, so the box's index picks the examples to list.
 */
#include "ui/StartPanel.h"

#include "services/LocalizationManager.h"

#include <QComboBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *Heading(QWidget *AParent)
{
    auto *label = new QLabel(AParent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    label->setFont(font);
    return label;
}

QCommandLinkButton *LinkButton(QWidget *AParent, const QString &AObjectName)
{
    auto *button = new QCommandLinkButton(AParent);
    button->setObjectName(AObjectName);
    // One line of title and one of description: the button's own height for a width varies
    // from one button to the next.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height follows the font: a font height of 16 pixels gives 60.8, rounded to 61.
    button->setFixedHeight(qRound(button->fontMetrics().height() * 3.8));
    return button;
}

// A column of the panel: its heading over its contents, kept to the top.
QVBoxLayout *Column(QHBoxLayout *ARow, QLabel *AHeading)
{
    auto *column = new QVBoxLayout;
    column->addWidget(AHeading);
    ARow->addLayout(column, 1);
    return column;
}

} // namespace

TStartPanel::TStartPanel(QWidget *AParent)
    : QWidget(AParent)
{
    setObjectName(QStringLiteral("StartPanel"));
    // Both steps are needed: a plain child widget paints its Window colour only when it fills its
    // own background, and the palette makes that colour white.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 32, 48, 32);
    FTitle = new QLabel(QStringLiteral("Tessaline"), this);
    QFont titleFont = FTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.4);
    titleFont.setBold(true);
    FTitle->setFont(titleFont);
    outer->addWidget(FTitle);
    FTagline = new QLabel(this);
    FTagline->setWordWrap(true);
    outer->addWidget(FTagline);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto *row = new QHBoxLayout;
    row->setSpacing(32);
    outer->addLayout(row, 1);

    FStartHeading = Heading(this);
    QVBoxLayout *start = Column(row, FStartHeading);
    FNewButton = LinkButton(this, QStringLiteral("btnStartNew"));
    FOpenButton = LinkButton(this, QStringLiteral("btnStartOpen"));
    connect(FNewButton, &QPushButton::clicked, this, &TStartPanel::NewRequested);
    connect(FOpenButton, &QPushButton::clicked, this, &TStartPanel::OpenRequested);
    auto *commands = new QVBoxLayout;
    commands->setSpacing(0);
    commands->addWidget(FNewButton);
    commands->addWidget(FOpenButton);
    start->addLayout(commands);
    start->addStretch(1);

    FRecentHeading = Heading(this);
    QVBoxLayout *recent = Column(row, FRecentHeading);
    FNoRecent = new QLabel(this);
    FNoRecent->setWordWrap(true);
    recent->addWidget(FNoRecent);
    FRecentList = new QVBoxLayout;
    FRecentList->setSpacing(0);
    recent->addLayout(FRecentList);
    recent->addStretch(1);

    FExamplesHeading = Heading(this);
    QVBoxLayout *examples = Column(row, FExamplesHeading);
    auto *chooser = new QHBoxLayout;
    FLanguageLabel = new QLabel(this);
    FLanguageBox = new QComboBox(this);
    FLanguageBox->setObjectName(QStringLiteral("cbExampleLanguage"));
    FLanguageLabel->setBuddy(FLanguageBox);
    chooser->addWidget(FLanguageLabel);
    chooser->addWidget(FLanguageBox, 1);
    examples->addLayout(chooser);
    FExampleList = new QVBoxLayout;
    FExampleList->setSpacing(0);
    examples->addLayout(FExampleList);
    examples->addStretch(1);
    connect(FLanguageBox, &QComboBox::currentIndexChanged, this, [this] { FillExamples(); });

    // Comes last because it writes to the labels and buttons made above and, through FillExamples,
    // uses FExampleList and the language box.
    Retranslate();
}

// Falls back to ADefault without a localization manager, and also when the manager gives back an
// empty text or the key itself, which is taken as no translation: "StartNew" coming back as
// "StartNew" shows "New project".
QString TStartPanel::Text(const QString &AKey, const QString &ADefault)
{
    if (!i18Manager)
        return ADefault;
    const QString text = i18Manager->GetString(AKey);
    return text.isEmpty() || text == AKey ? ADefault : text;
}

void TStartPanel::Retranslate()
{
    FTagline->setText(Text(QStringLiteral("StartTagline"),
                           QStringLiteral("Draw the algorithm of a program as a flowchart and get "
                                          "its source code.")));
    FStartHeading->setText(Text(QStringLiteral("StartHeading"), QStringLiteral("Start")));
    FRecentHeading->setText(
        Text(QStringLiteral("StartRecentHeading"), QStringLiteral("Recent projects")));
    FExamplesHeading->setText(
        Text(QStringLiteral("StartExamplesHeading"), QStringLiteral("Examples")));
    FLanguageLabel->setText(
        Text(QStringLiteral("StartExampleLanguage"), QStringLiteral("&Language:")));
    FNoRecent->setText(
        Text(QStringLiteral("StartNoRecent"), QStringLiteral("No project was opened yet.")));
    FNewButton->setText(Text(QStringLiteral("StartNew"), QStringLiteral("New project")));
    // The field is a plain QPushButton, which has no description; the cast holds because
    // LinkButton created the object as a QCommandLinkButton.
    static_cast<QCommandLinkButton *>(FNewButton)
        ->setDescription(Text(QStringLiteral("StartNewHint"),
                              QStringLiteral("An empty flowchart with a main program")));
    FOpenButton->setText(Text(QStringLiteral("StartOpen"), QStringLiteral("Open...")));
    static_cast<QCommandLinkButton *>(FOpenButton)
        ->setDescription(
            Text(QStringLiteral("StartOpenHint"), QStringLiteral("A project file saved before")));
    // Example buttons get their texts when they are created, so a change of translation rebuilds
    // them; the recent buttons show file names and paths and can stay.
    FillExamples();
}

void TStartPanel::Refresh(const QStringList &ARecentFiles, const QString &AExamplesFolder,
                          const QString &ACurrentLanguage)
{
    FRecentFiles = ARecentFiles;
    FillRecent();
    // The shipped examples do not change while the program runs: the folder is read once.
    if (AExamplesFolder != FExamplesFolder || FLanguages.isEmpty()) {
        // An empty result is not final: as long as no language was found, the next Refresh
        // searches again even for the same folder.
        FExamplesFolder = AExamplesFolder;
        FLanguages = Examples::Find(AExamplesFolder);
    }
    // Read before the box is cleared, since ChosenLanguage takes its answer from the box. An
    // earlier pick wins over ACurrentLanguage, which counts only while the box has nothing chosen.
    const QString chosen = ChosenLanguage().isEmpty() ? ACurrentLanguage : ChosenLanguage();
    // Clearing the box and adding the first item can both change its index, and each change would
    // rebuild the example buttons halfway through. The blocker lasts to the end of the method, so
    // FillExamples is called by hand below.
    const QSignalBlocker quiet(FLanguageBox);
    FLanguageBox->clear();
    // Without a match the first language is picked: with three languages, a match on the third
    // gives 2 and an unknown name gives 0.
    int index = 0;
    for (qsizetype i = 0; i < FLanguages.size(); ++i) {
        FLanguageBox->addItem(FLanguages[i].LanguageName);
        if (FLanguages[i].LanguageName.compare(chosen, Qt::CaseInsensitive) == 0)
            index = static_cast<int>(i);
    }
    FLanguageBox->setCurrentIndex(FLanguages.isEmpty() ? -1 : index);
    FillExamples();
}

QString TStartPanel::ChosenLanguage() const
{
    return FLanguageBox->currentText();
}

QList<TExample> TStartPanel::ListedExamples() const
{
    const int index = FLanguageBox->currentIndex();
    // Before the first Refresh the box is empty and its index is -1, which the range check turns
    // into an empty list.
    return index >= 0 && index < FLanguages.size() ? FLanguages[index].Examples : QList<TExample>();
}

namespace {

// A button may be the one whose click is being handled (it opened a project, which lists the
// panel again): it goes once that is over.
void DropButtons(QList<QPushButton *> &AButtons)
{
    for (QPushButton *button : std::as_const(AButtons)) {
        // Hidden at once, because the deletion waits for the event loop and a layout gives no room
        // to hidden widgets; the new buttons would otherwise stand below the old ones for a
        // moment.
        button->hide();
        button->deleteLater();
    }
    AButtons.clear();
}

} // namespace

void TStartPanel::FillRecent()
{
    DropButtons(FRecentButtons);
    for (const QString &path : std::as_const(FRecentFiles)) {
        QCommandLinkButton *button = LinkButton(this, QStringLiteral("btnRecent"));
        const QFileInfo file(path);
        // Only the last suffix is cut off: "sort.v2.dat" is shown as "sort.v2".
        button->setText(file.completeBaseName());
        button->setDescription(QDir::toNativeSeparators(file.absolutePath()));
        button->setToolTip(QDir::toNativeSeparators(path));
        connect(button, &QPushButton::clicked, this, [this, path] { emit RecentRequested(path); });
        FRecentList->addWidget(button);
        FRecentButtons.append(button);
    }
    FNoRecent->setVisible(FRecentFiles.isEmpty());
}

void TStartPanel::FillExamples()
{
    DropButtons(FExampleButtons);
    for (const TExample &example : ListedExamples()) {
        QCommandLinkButton *button = LinkButton(this, QStringLiteral("btnExample_") + example.Name);
        button->setText(Text(QStringLiteral("Example_") + example.Name, example.Name));
        button->setDescription(Text(QStringLiteral("ExampleHint_") + example.Name, QString()));
        // The list being walked is a temporary that ends with the loop, so the lambda needs its
        // own copy of the path.
        const QString path = example.FilePath;
        connect(button, &QPushButton::clicked, this, [this, path] { emit ExampleRequested(path); });
        FExampleList->addWidget(button);
        FExampleButtons.append(button);
    }
    const bool any = !FLanguages.isEmpty();
    FExamplesHeading->setVisible(any);
    FLanguageLabel->setVisible(any);
    FLanguageBox->setVisible(any);
}
