#pragma once

#include <QObject>

class QLabel;
class QTimer;
class QToolButton;
class TMainForm;

// The permanent panels of the main window's status bar: the current language and the error and
// warning counts of the open project (a click on them opens the explorer). The counts follow the
// statement checks a moment after the last one, so that a bulk check counts once.
class TStatusPanels final : public QObject
{
    Q_OBJECT

public:
    explicit TStatusPanels(TMainForm *AMainForm);

    // Counts again soon (after the checks running now).
    void Schedule();
    // Shows the language and the counts now.
    void Refresh();

    QString LanguageText() const;
    QString CountsText() const;
    QToolButton *CountsButton() const { return FCounts; }

private:
    TMainForm *FMainForm;
    QLabel *FLanguage;
    QToolButton *FCounts;
    QTimer *FTimer;
};

// The status panels of the main window (made with the windows); null before.
TStatusPanels *AddStatusPanels(TMainForm *AMainForm);
TStatusPanels *GetStatusPanels();
