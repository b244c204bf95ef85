#pragma once

#include "services/Types.h"

#include <QString>

#include <array>

// What the settings dialog shows, as plain values: the dialog fills it and the settings take
// it (TSettings::LoadFromForm), so that the rules of taking it need no window.
struct TSettingsFormValues
{
    bool ParseAssign = false;
    bool ParseMultiAssign = false;
    bool ParseRoutineCall = false;
    bool ParseFor = false;
    bool ParseCase = false;
    bool ParseCondition = false;
    bool ParseInput = false;
    bool ParseOutput = false;
    bool ParseReturn = false;

    TColor EditorBkgColor = clWindow;
    TColor EditorFontColor = clWindowText;
    TColor EditorNumberColor = clTeal;
    TColor EditorStringColor = clTeal;
    TColor EditorKeywordColor = clWindowText;
    TColor EditorCommentColor = clGrayText;
    TColor EditorALineColor = clCream;
    TColor EditorSelectColor = clHighlight;
    TColor EditorGutterColor = clBtnFace;
    TColor EditorIdentColor = clWindowText;
    bool AutoSelectCode = false;
    bool AutoUpdateCode = false;
    bool ValidateConsts = true;

    // Texts as typed: a field that is not a number takes its default.
    QString EditorFontSize;
    QString IndentLength;
    // 0 space, 1 tab.
    int IndentCharIndex = 0;

    std::array<TColor, ColorShapeCount> ShapeColors{clWhite, clWhite, clWhite, clWhite,
                                                    clWhite, clWhite, clWhite};
    TColor FontColor = clGreen;
    TColor DesktopColor = clWhite;
    TColor PenColor = clBlack;
    TColor SelectColor = clAqua;

    bool ConfirmRemove = true;
    bool MultiPrint = false;
    bool MultiPrintHorz = false;

    QString TranslateFile;

    QString LanguageName;
    QString Compiler;
    QString CompilerNoMain;
    // The compiler's check while typing, for the chosen language.
    bool CompilerCheck = true;
    QString FileEncoding;

    bool ShowFuncLabels = true;
    bool ShowBlockLabels = false;
    // The font name, " : " and the size.
    QString FontNameSize;
    bool EnableDBuffer = false;

    QString MarginLeft;
    QString MarginRight;
    QString MarginTop;
    QString MarginBottom;

    // The memory the undo history may hold, in megabytes, as typed.
    QString UndoMemoryLimitMB;
};
