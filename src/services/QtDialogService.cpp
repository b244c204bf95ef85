/*
 * Shows message, file, print, font, colour and text dialogs with Qt widgets, behind an interface
 * that keeps Qt's dialog classes away from the callers. The dialogs belong to the active window
 * and block until answered; a cancelled font, colour or text dialog leaves the caller's value as
 * it was. Opening and saving share one routine, which turns filter lists written with bars into
 * Qt's form and reports the chosen filter by its number, counted from 1.
 */
#include "services/DialogService.h"
#include "services/LocalizationManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>

namespace {

QStringList SplitFilter(const QString &AFilter)
{
    QStringList result;
    const QStringList parts = AFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        const QString description = parts[i].trimmed();
        // A description that already shows its patterns is kept as it is.
        result << (description.contains(QLatin1Char('('))
                       ? description.left(description.indexOf(QLatin1Char('('))).trimmed()
                       : description) +
                      QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

class TQtDialogService final : public IDialogService
{
public:
    int MessageBox(const QString &AText, const QString &ACaption, int AFlags) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(ACaption);
        box.setText(AText);
        // AFlags carries one icon and one set of buttons, each under its own mask. An unlisted
        // icon value shows none, an unlisted button value just Ok.
        switch (AFlags & TMsgFlags::IconMask) {
        case TMsgFlags::IconError:
            box.setIcon(QMessageBox::Critical);
            break;
        case TMsgFlags::IconQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case TMsgFlags::IconWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case TMsgFlags::IconInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        switch (AFlags & TMsgFlags::ButtonsMask) {
        case TMsgFlags::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case TMsgFlags::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case TMsgFlags::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        // The buttons speak the translation as the message does.
        if (i18Manager) {
            const std::pair<QMessageBox::StandardButton, const char *> buttons[] = {
                {QMessageBox::Ok, "Ok"},
                {QMessageBox::Cancel, "Cancel"},
                {QMessageBox::Yes, "Yes"},
                {QMessageBox::No, "No"}};
            for (const auto &[button, key] : buttons) {
                // button() gives null for a button that this box does not have, so the one table
                // serves every set.
                if (QAbstractButton *shown = box.button(button))
                    shown->setText(i18Manager->GetString(QString::fromLatin1(key)));
            }
        }
        switch (box.exec()) {
        case QMessageBox::Yes:
            return TMsgResult::Yes;
        case QMessageBox::No:
            return TMsgResult::No;
        case QMessageBox::Cancel:
            return TMsgResult::Cancel;
        // Any other outcome counts as Ok.
        default:
            return TMsgResult::Ok;
        }
    }

    TFileDialogResult OpenFile(const TFileDialogRequest &ARequest) override
    {
        return Run(ARequest, QFileDialog::AcceptOpen);
    }

    TFileDialogResult SaveFile(const TFileDialogRequest &ARequest) override
    {
        return Run(ARequest, QFileDialog::AcceptSave);
    }

    bool PrintSetup(QPrinter &APrinter) override
    {
        // The dialog works on APrinter itself, so the accepted choices are in it when the call
        // returns.
        QPrintDialog dialog(&APrinter, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }

    bool ChooseFont(QFont &AFont) override
    {
        bool accepted = false;
        // getFont returns a font on cancel too, so the flag tells whether the user chose one.
        const QFont chosen = QFontDialog::getFont(&accepted, AFont, QApplication::activeWindow());
        if (accepted)
            AFont = chosen;
        return accepted;
    }

    bool ChooseColor(QColor &AColor) override
    {
        const QColor chosen = QColorDialog::getColor(AColor, QApplication::activeWindow());
        // An invalid colour is how getColor reports a cancel.
        if (!chosen.isValid())
            return false;
        AColor = chosen;
        return true;
    }

    bool InputText(const QString &ACaption, const QString &APrompt, QString &AValue) override
    {
        bool accepted = false;
        // A dialog object rather than the static getText, because the button texts can be set on
        // it. An accepted empty text still returns true.
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(ACaption);
        dialog.setLabelText(APrompt);
        dialog.setTextValue(AValue);
        if (i18Manager) {
            dialog.setOkButtonText(i18Manager->GetString(QStringLiteral("Ok")));
            dialog.setCancelButtonText(i18Manager->GetString(QStringLiteral("Cancel")));
        }
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted)
            AValue = dialog.textValue();
        return accepted;
    }

private:
    static TFileDialogResult Run(const TFileDialogRequest &ARequest, QFileDialog::AcceptMode AMode)
    {
        QFileDialog dialog(QApplication::activeWindow(), ARequest.Title, ARequest.InitialDir);
        dialog.setAcceptMode(AMode);
        // Opening needs a file that exists; saving may name a new one.
        dialog.setFileMode(AMode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                            : QFileDialog::AnyFile);
        const QStringList filters =
            ARequest.ExecutablesOnly ? QStringList() : SplitFilter(ARequest.Filter);
        if (ARequest.ExecutablesOnly) {
            // The native dialogs ignore a permission filter.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            // Directories stay listed, whatever their permissions, so that the user can still
            // browse to a program.
            dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
        } else if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // FilterIndex counts from 1: 2 selects filters[1]. An index out of range falls back to
            // the first filter.
            dialog.selectNameFilter(filters.value(ARequest.FilterIndex - 1, filters.first()));
        }
        // A name typed without an extension takes that of the chosen type, so that the file
        // is found again under that type (and the overwrite question asks about that file).
        const auto applySuffix = [&dialog, &ARequest](const QString &AFilter) {
            const QString suffix = SuffixOfFilter(AFilter);
            dialog.setDefaultSuffix(suffix.isEmpty() ? ARequest.DefaultExt : suffix);
        };
        if (AMode == QFileDialog::AcceptSave && !filters.isEmpty()) {
            // Called once by hand, since the signal reports just later changes by the user;
            // without this the filter selected at the start would set no suffix.
            applySuffix(dialog.selectedNameFilter());
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applySuffix);
        } else if (!ARequest.DefaultExt.isEmpty()) {
            dialog.setDefaultSuffix(ARequest.DefaultExt);
        }
        if (!ARequest.FileName.isEmpty())
            dialog.selectFile(ARequest.FileName);
        TFileDialogResult result;
        // An accepted dialog without a file is treated like a cancelled one.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return result;
        result.Accepted = true;
        result.FileName = dialog.selectedFiles().first();
        // Turns the position back into a number from 1. A filter not found gives -1 + 1 = 0, as
        // does the empty list of the executables case, and is then reported as 1.
        result.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        if (result.FilterIndex < 1)
            result.FilterIndex = 1;
        return result;
    }
};

} // namespace

// The caller owns the service. Its dialogs are widgets, so a QApplication must exist before one is
// shown.
std::unique_ptr<IDialogService> CreateQtDialogService()
{
    return std::make_unique<TQtDialogService>();
}

// Returns the first plain extension among the patterns, without the dot: "Images (*.png *.jpg)"
// gives "png". "*" and "*.*" name none and give an empty string.
QString SuffixOfFilter(const QString &AQtFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)\\b"));
    // Searching from the last parenthesis keeps a pattern inside the description from being taken;
    // text without a parenthesis is searched whole.
    const qsizetype open = AQtFilter.lastIndexOf(QLatin1Char('('));
    const QRegularExpressionMatch match =
        pattern.match(open >= 0 ? AQtFilter.mid(open) : AQtFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Joins the entries with the separator that Qt's file dialogs expect: "A|*.a|B|*.b" becomes "A
// (*.a);;B (*.b)".
QString FilterToQtFilter(const QString &AFilter)
{
    return SplitFilter(AFilter).join(QLatin1String(";;"));
}
