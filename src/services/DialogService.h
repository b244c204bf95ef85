#pragma once

#include <QString>

#include <memory>

class QColor;
class QFont;
class QPrinter;

// Message-box flags and answers as the callers pass and test them.
namespace TMsgFlags {
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int ButtonsMask = 0x0F;
inline constexpr int IconError = 0x10;
inline constexpr int IconQuestion = 0x20;
inline constexpr int IconWarning = 0x30;
inline constexpr int IconInformation = 0x40;
inline constexpr int IconMask = 0xF0;
} // namespace TMsgFlags

namespace TMsgResult {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace TMsgResult

// A file dialog's settings. Filter is "description|patterns|description|patterns..." with
// patterns separated by ";"; FilterIndex counts from 1.
struct TFileDialogRequest
{
    QString Title;
    QString FileName;
    QString InitialDir;
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    // Lists only files the user may execute, whatever their name (programs here carry no
    // extension, so no name pattern finds them).
    bool ExecutablesOnly = false;
};

struct TFileDialogResult
{
    bool Accepted = false;
    QString FileName;
    int FilterIndex = 1;
};

// Every message box and standard dialog of the program goes through this service, so that a
// scripted one can stand in for it and nothing ever blocks without a person to answer.
class IDialogService
{
public:
    virtual ~IDialogService() = default;
    virtual int MessageBox(const QString &AText, const QString &ACaption, int AFlags) = 0;
    virtual TFileDialogResult OpenFile(const TFileDialogRequest &ARequest) = 0;
    virtual TFileDialogResult SaveFile(const TFileDialogRequest &ARequest) = 0;
    // Shows the print dialog for APrinter; false when cancelled.
    virtual bool PrintSetup(QPrinter &APrinter) = 0;
    virtual bool ChooseFont(QFont &AFont) = 0;
    virtual bool ChooseColor(QColor &AColor) = 0;
    // A one-line input box with AValue as the default; false when cancelled (a service that
    // cannot ask answers cancel).
    virtual bool InputText(const QString &ACaption, const QString &APrompt, QString &AValue)
    {
        (void)ACaption;
        (void)APrompt;
        (void)AValue;
        return false;
    }
};

// The service that shows real Qt dialogs.
std::unique_ptr<IDialogService> CreateQtDialogService();

// Splits a "description|patterns|..." filter into Qt's "description (patterns);;..." form.
QString FilterToQtFilter(const QString &AFilter);

// The extension a saved file takes from a filter of Qt's form when its name has none: that of
// the filter's first pattern ("png" of "PNG files (*.png *.PNG)"); empty for "*" or "*.*".
QString SuffixOfFilter(const QString &AQtFilter);
