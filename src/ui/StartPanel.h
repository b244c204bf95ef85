#pragma once

#include "services/Examples.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the page area shows while no project is open: New and Open, the projects opened last
// and the shipped examples in the language the user picks. It only asks; the main window
// opens.
class TStartPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit TStartPanel(QWidget *AParent = nullptr);

    // The recent files (the top first) and the examples of AExamplesFolder listed again; the
    // language ACurrentLanguage is picked when it has examples.
    void Refresh(const QStringList &ARecentFiles, const QString &AExamplesFolder,
                 const QString &ACurrentLanguage);
    // The texts follow the translation.
    void Retranslate();

    // The language whose examples are listed; empty when there are none.
    QString ChosenLanguage() const;
    QStringList RecentFiles() const { return FRecentFiles; }
    QList<TExample> ListedExamples() const;
    // The buttons, for the keyboard and for tests.
    QPushButton *NewButton() const { return FNewButton; }
    QPushButton *OpenButton() const { return FOpenButton; }
    QList<QPushButton *> RecentButtons() const { return FRecentButtons; }
    QList<QPushButton *> ExampleButtons() const { return FExampleButtons; }
    QComboBox *LanguageBox() const { return FLanguageBox; }

signals:
    void NewRequested();
    void OpenRequested();
    void RecentRequested(const QString &AFilePath);
    void ExampleRequested(const QString &AFilePath);

private:
    void FillRecent();
    void FillExamples();
    static QString Text(const QString &AKey, const QString &ADefault);

    QLabel *FTitle;
    QLabel *FTagline;
    QLabel *FStartHeading;
    QLabel *FRecentHeading;
    QLabel *FExamplesHeading;
    QLabel *FLanguageLabel;
    QLabel *FNoRecent;
    QPushButton *FNewButton;
    QPushButton *FOpenButton;
    QComboBox *FLanguageBox;
    QVBoxLayout *FRecentList;
    QVBoxLayout *FExampleList;
    QList<QPushButton *> FRecentButtons;
    QList<QPushButton *> FExampleButtons;
    QStringList FRecentFiles;
    QString FExamplesFolder;
    QList<TExampleLanguage> FLanguages;
};
