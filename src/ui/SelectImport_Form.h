#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QPushButton;
class QScrollArea;

// The import selection window: one check box per item a file offers, all checked, with
// "Select All" below them; OK keeps the checked items.
class TSelectImportForm final : public QDialog
{
    Q_OBJECT

public:
    // ACaptionKey is the localization key of the caption ("ImportFunc" or "ImportType").
    TSelectImportForm(const QString &ACaptionKey, const QStringList &ANames,
                      QWidget *AParent = nullptr);

    // The names whose boxes are checked, in their order.
    QStringList CheckedNames() const;

    // Shows the window for AList. On OK the unchecked names are deleted from AList and the
    // answer is true; cancelling leaves AList for the caller and answers false.
    static bool Choose(const QString &ACaptionKey, QStringList &AList);
    // Runs the window and answers whether OK closed it; the modal loop unless replaced (tests
    // tick boxes and answer here without a modal loop).
    static inline std::function<bool(TSelectImportForm &AForm)> RunDialog;

    QList<QCheckBox *> Boxes;
    QCheckBox *chkSelectAll;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    QScrollArea *FPanel;
};
