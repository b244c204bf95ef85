/*
 * Judges a typed size on every change and paints the text by the result. A change is first brought
 * to upper case, then checked dimension by dimension through TDeclareChecks, then handed to the
 * owner's callback, and last shown as a colour. The check itself is static, so a size text can be
 * judged without an edit.
 */
#include "project/SizeEdit.h"

#include "project/DeclareChecks.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QApplication>
#include <QPalette>

TSizeEdit::TSizeEdit(QWidget *AParent)
    : QLineEdit(AParent)
{
    // Set before the signal is connected, so the starting value does not run Change.
    setText(QStringLiteral("1"));
    Retranslate();
    connect(this, &QLineEdit::textChanged, this, [this](const QString &AText) {
        const QString upper = AText.toUpper();
        // setText emits textChanged again, and that nested call runs Change with the upper-case
        // text. Returning here keeps it to one Change per edit: typing "n" reports only "N". The
        // cursor is put back because setText moves it to the end.
        if (upper != AText) {
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
            return;
        }
        Change();
    });
}

void TSizeEdit::Retranslate()
{
    QString hint = i18Manager->GetString(QStringLiteral("edtSizeHint"));
    hint.replace(QLatin1String("##"), QLatin1String("\n"));
    setToolTip(i18Manager->GetString(QStringLiteral("DisableFieldValid")) + QLatin1Char('\n') +
               hint);
}

int TSizeEdit::GetDimensionCount() const
{
    return TDeclareChecks::GetDimensionCount(text());
}

QStringList TSizeEdit::GetDimensions() const
{
    return TDeclareChecks::GetDimensions(text());
}

bool TSizeEdit::IsUnboundedArray() const
{
    return SizeSyntax::IsUnboundedArray(text());
}

bool TSizeEdit::ParseSizeText(const QString &ASize)
{
    // Without a settings object the size is still validated.
    if (GSettings && !GSettings->ValidateDeclaration())
        return true;
    const int count = TDeclareChecks::GetDimensionCount(ASize);
    if (count < 0)
        return false;
    for (const QString &dimension : TDeclareChecks::GetDimensions(ASize)) {
        if (!TDeclareChecks::ParseVarSize(dimension))
            return false;
    }
    return true;
}

bool TSizeEdit::ParseSize() const
{
    return ParseSizeText(text());
}

void TSizeEdit::Change()
{
    // The verdict is known before the owner's handling, which may ask for it.
    FRed = !ParseSize();
    if (OnChange)
        OnChange();
    // FRed is read again after the callback, so a verdict the callback set through ShowVerdict is
    // the one painted.
    ShowVerdict(FRed);
}

void TSizeEdit::ShowVerdict(bool ARed)
{
    FRed = ARed;
    QPalette palette = this->palette();
    // The normal colour comes from the application's palette, since the edit's own palette may
    // still hold the red of an earlier verdict.
    palette.setColor(QPalette::Text,
                     FRed ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    setPalette(palette);
}
