/*
 * Offers message boxes and small conversions as static calls that need no TInfra object. A box
 * given by key has its text translated and filled in, then goes to the plain-text overload, which
 * adds a caption and shows it through the installed dialog service. That service and the decimal
 * separator live in function-local statics, shared by the whole process. The text helpers manage
 * without the translation manager or settings, but LoadWindowLabels needs both to exist.
 */
#include "services/Infrastructure.h"

#include "services/DialogService.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QStringList>
#include <QWidget>

#include <cstdio>

TInfra *GInfra = nullptr;

namespace {

// Answers a reference to the slot itself, so that Dialogs can fill it and SetDialogService can
// replace what it holds.
std::unique_ptr<IDialogService> &DialogServiceSlot()
{
    static std::unique_ptr<IDialogService> service;
    return service;
}

QChar &DecimalSeparatorSlot()
{
    static QChar separator = QLatin1Char('.');
    return separator;
}

QString Translate(const QString &AKey)
{
    return i18Manager ? i18Manager->GetString(AKey) : AKey;
}

QString TranslateFormatted(const QString &AKey, const QVariantList &AArgs)
{
    return i18Manager ? i18Manager->GetFormattedString(AKey, AArgs) : FormatText(AKey, AArgs);
}

enum TFontStyleBit
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8
};

} // namespace

// The default labels are tried only when the file named by the settings yields none; false means
// that neither gave a label.
bool TInfra::LoadWindowLabels()
{
    if (i18Manager->LoadStaticLabels(GSettings->TranslateFile()) > 0)
        return true;
    return i18Manager->LoadDefaultLabels() > 0;
}

// The Qt service is made on the first call that finds the slot empty, which is also how a null
// given to SetDialogService brings it back.
IDialogService &TInfra::Dialogs()
{
    std::unique_ptr<IDialogService> &service = DialogServiceSlot();
    if (!service)
        service = CreateQtDialogService();
    return *service;
}

// The former service is destroyed here, so a reference got earlier from Dialogs must not be used
// afterwards.
void TInfra::SetDialogService(std::unique_ptr<IDialogService> AService)
{
    DialogServiceSlot() = std::move(AService);
}

QString TInfra::ErrorCaptionKey(TError AError)
{
    switch (AError) {
    case errNone:
        break;
    case errDeclare:
        return QStringLiteral("DeclareError");
    case errIO:
        return QStringLiteral("IOError");
    case errValidate:
        return QStringLiteral("ValidationError");
    case errConvert:
        return QStringLiteral("ConvertError");
    case errSyntax:
        return QStringLiteral("SyntaxError");
    case errPrinter:
        return QStringLiteral("PrintError");
    case errCompile:
        return QStringLiteral("CompileError");
    case errImport:
        return QStringLiteral("ImportError");
    case errGeneral:
        return QStringLiteral("Error");
    }
    return QString();
}

void TInfra::ShowErrorBox(const QString &AErrorMsg, TError AError)
{
    if (AError == errNone)
        return;
    Dialogs().MessageBox(AErrorMsg, Translate(ErrorCaptionKey(AError)),
                         TMsgFlags::Ok | TMsgFlags::IconError);
}

void TInfra::ShowErrorBox(const QString &AKey, const QVariantList &AArgs, TError AError)
{
    ShowErrorBox(TranslateFormatted(AKey, AArgs), AError);
}

void TInfra::ShowWarningBox(const QString &AWarnMsg)
{
    Dialogs().MessageBox(AWarnMsg, Translate(QStringLiteral("Warning")),
                         TMsgFlags::Ok | TMsgFlags::IconWarning);
}

void TInfra::ShowWarningBox(const QString &AKey, const QVariantList &AArgs)
{
    ShowWarningBox(TranslateFormatted(AKey, AArgs));
}

int TInfra::ShowQuestionBox(const QString &AMsg, int AFlags)
{
    return Dialogs().MessageBox(AMsg, Translate(QStringLiteral("Confirmation")), AFlags);
}

int TInfra::ShowQuestionBox(const QString &AKey, const QVariantList &AArgs, int AFlags)
{
    return ShowQuestionBox(TranslateFormatted(AKey, AArgs), AFlags);
}

QChar TInfra::DecimalSeparator()
{
    return DecimalSeparatorSlot();
}

// A null character is ignored and the former separator stays.
void TInfra::SetDecimalSeparator(QChar ASeparator)
{
    if (!ASeparator.isNull())
        DecimalSeparatorSlot() = ASeparator;
}

// Every tab is replaced, not just leading ones, each by one indent level. The work is done on a
// copy because replace changes its string in place.
QString TInfra::ReplaceXMLIndents(const QString &ALine)
{
    QString result = ALine;
    return result.replace(QLatin1Char('\t'),
                          GSettings ? GSettings->IndentString(1) : QStringLiteral("  "));
}

// "0" has to be tested first, since it would also pass as a number. Any other whole number, such
// as "5" or "-1", means checked. Case is ignored for "true" and "false" but counts for the state
// names.
TCheckBoxState TInfra::DecodeCheckBoxState(const QString &AState)
{
    if (AState == QLatin1String("0") ||
        AState.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return cbUnchecked;
    bool isNumber = false;
    AState.toLongLong(&isNumber);
    if (isNumber || AState.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return cbChecked;
    if (AState == QLatin1String("cbChecked"))
        return cbChecked;
    if (AState == QLatin1String("cbGrayed"))
        return cbGrayed;
    // cbUnchecked, and any text that names no state.
    return cbUnchecked;
}

// Each style has its own bit: a bold, underlined font gives 1 + 4 = 5.
int TInfra::EncodeFontStyle(const QFont &AFont)
{
    return (AFont.bold() ? fsBold : 0) | (AFont.italic() ? fsItalic : 0) |
           (AFont.underline() ? fsUnderline : 0) | (AFont.strikeOut() ? fsStrikeOut : 0);
}

// All four styles are set, so a style whose bit is missing is switched off in AFont; 5 leaves it
// bold and underlined only.
void TInfra::DecodeFontStyle(int AValue, QFont &AFont)
{
    AFont.setBold(AValue & fsBold);
    AFont.setItalic(AValue & fsItalic);
    AFont.setUnderline(AValue & fsUnderline);
    AFont.setStrikeOut(AValue & fsStrikeOut);
}

// Positions count from 1 and 0 means not found, hence the shifts by one around indexOf. Looking
// for "b" in "abcb" from 3 searches from index 2, finds index 3 and answers 4.
int TInfra::FindText(const QString &ASubstr, const QString &AText, int idx, bool ACaseSens)
{
    if (idx < 1 || ASubstr.isEmpty())
        return 0;
    const qsizetype found = ACaseSens ? AText.indexOf(ASubstr, idx - 1)
                                      : AText.toUpper().indexOf(ASubstr.toUpper(), idx - 1);
    return found < 0 ? 0 : static_cast<int>(found) + 1;
}

QString TInfra::AppVersion()
{
#ifdef TESSALINE_VERSION
    return QStringLiteral(TESSALINE_VERSION);
#else
    return QString();
#endif
}

int TInfra::CompareWithAppVersion(const QString &AVersion)
{
    return CompareVersions(AVersion, AppVersion());
}

// Answers 1 when AVersion is newer, -1 when older and 0 when equal or when either is empty. Parts
// compare as numbers: "1.10" is newer than "1.9". Only parts that both have count, four at most,
// so "1.2" equals "1.2.3".
int TInfra::CompareVersions(const QString &AVersion, const QString &AAppVersion)
{
    if (AVersion.isEmpty() || AAppVersion.isEmpty() || AVersion == AAppVersion)
        return 0;
    const QStringList parts = AVersion.split(QLatin1Char('.')).mid(0, 4);
    const QStringList appParts = AAppVersion.split(QLatin1Char('.')).mid(0, 4);
    // A part that is no number ranks as -1, below "0".
    const auto number = [](const QString &APart) {
        bool isNumber = false;
        const int value = APart.toInt(&isNumber);
        return isNumber ? value : -1;
    };
    int result = 0;
    for (qsizetype i = 0; i < qMin(parts.size(), appParts.size()) && result == 0; ++i) {
        const int a = number(parts[i]);
        const int b = number(appParts[i]);
        result = a > b ? 1 : (a < b ? -1 : 0);
    }
    return result;
}
