#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// Colours are 0x00BBGGRR values, or 0xFF0000nn for a system colour number nn.
using TColor = qint32;

inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clNone = 0x1FFFFFFF;

// System colour numbers as the settings store them (0xFF000000 | number).
constexpr TColor SystemColor(int ANumber)
{
    return static_cast<TColor>(0xFF000000u | static_cast<quint32>(ANumber & 0xFF));
}
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clHotLight = SystemColor(26);

// Block kinds; the ordinals are stored in files and index a language's block templates.
enum TBlockType
{
    blUnknown,
    blInstr,
    blMultiInstr,
    blInput,
    blOutput,
    blFuncCall,
    blWhile,
    blRepeat,
    blIf,
    blIfElse,
    blFor,
    blCase,
    blMain,
    blComment,
    blReturn,
    blText,
    blFolder
};
inline constexpr int BlockTypeCount = blFolder + 1;

// A name or text read from a file as a message shows it: at most AMax characters, the rest
// given as "…", so that a file cannot fill a message box or a terminal.
QString CutShort(const QString &AText, qsizetype AMax = 200);

// The name of a kind as files store it ("blInstr").
QString BlockTypeToString(TBlockType AType);
// A decimal ordinal or an exact kind name; anything else gives blUnknown, which no factory takes.
TBlockType BlockTypeFromString(const QString &AText);

enum TColorShape
{
    shpEllipse,
    shpParallel,
    shpDiamond,
    shpRectangle,
    shpRoadSign,
    shpRoutine,
    shpFolder
};
inline constexpr int ColorShapeCount = shpFolder + 1;

enum TError
{
    errNone,
    errDeclare,
    errIO,
    errValidate,
    errConvert,
    errSyntax,
    errPrinter,
    errCompile,
    errImport,
    errGeneral
};

enum TImportMode
{
    impSelectTab,
    impSelectPopup,
    impAll
};

// Validator modes; every statement edit carries one.
enum TYYMode
{
    yymUndefined,
    yymCondition,
    yymAssign,
    yymInput,
    yymOutput,
    yymFor,
    yymFuncCall,
    yymCase,
    yymCaseValue,
    yymReturn,
    yymVarSize
};

enum TDataTypeKind
{
    tpInt,
    tpReal,
    tpString,
    tpBool,
    tpRecord,
    tpEnum,
    tpArray,
    tpPtr,
    tpOther
};

enum TUserDataTypeKind
{
    dtInt,
    dtRecord,
    dtArray,
    dtReal,
    dtOther,
    dtEnum
};

enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed
};

struct TErrWarnCount
{
    int ErrorCount = 0;
    int WarningCount = 0;

    TErrWarnCount &operator+=(const TErrWarnCount &AOther)
    {
        ErrorCount += AOther.ErrorCount;
        WarningCount += AOther.WarningCount;
        return *this;
    }
    friend bool operator==(const TErrWarnCount &, const TErrWarnCount &) = default;
};

// One line of generated code with the object it came from (a block, branch, edit, header,
// declaration list, data type, or the library marker).
struct TOutputLine
{
    QString Text;
    QObject *Obj = nullptr;
};
using TOutputLines = QList<TOutputLine>;

// Rows of an object's code in the code editor.
struct TCodeRange
{
    int FirstRow = -1;
    int LastRow = -1;
    // The object's code lies inside a collapsed fold range (its rows are hidden).
    bool IsFolded = false;
    // First row of the collapsed fold range that hides the code or starts on one of its rows.
    int FoldRange = -1;
};

// Caret position of an edit: Char is the 0-based offset in its line, Line the 0-based line.
struct TCaretXY
{
    int Char = 0;
    int Line = 0;
};

struct TChangeLine
{
    QString Text;
    int Row = -1;
    int Col = 0;
    TCaretXY EditCaretXY;
    TCodeRange CodeRange;
};

// Where to put focus and caret when jumping to an object.
struct TFocusInfo
{
    QString LineText;
    QString SelText;
    int Line = -1;
    int RelativeLine = 0;
    int SelStart = 0;
    // The edit to focus: a widget or a statement of a block.
    QObject *FocusEdit = nullptr;
    QWidget *FocusEditForm = nullptr;
    std::function<void(QObject *)> FocusEditCallBack;
    QWidget *ActiveControl = nullptr;
};

// A text split at "|" into at most three parts; parts after the third are dropped.
struct T3Strings
{
    QString S0;
    QString S1;
    QString S2;

    static T3Strings Extract(const QString &AText);
};

// Creation geometry of a block.
struct TBlockParms
{
    int x = 0;
    int y = 0;
    int h = 0;
    int w = 0;
    int bh = 0;
    int bid = -1;
    int th = 0;
    int trh = 0;
    int flh = 0;
    QPoint br;
    QPoint br2;
    TBlockType bt = blUnknown;

    TBlockParms() = default;
    TBlockParms(TBlockType AType, int AX, int AY, int AW, int AH, int AId);
    TBlockParms(TBlockType AType, int AX, int AY, int AW, int AH, int ABrX, int ABrY,
                int ABottomHook, int AId);
    TBlockParms(TBlockType AType, int AX, int AY, int AW, int AH, int ABrX, int ABrY,
                int ABottomHook, int ATopHook, int ABr2X, int ABr2Y, int ATrueHook, int AFalseHook,
                int AId);
};

// Geometry of an empty or folded group block.
struct TInitParms
{
    int Width = 0;
    int Height = 0;
    int BottomHook = 0;
    int TopHook = 0;
    QPoint BottomPoint;
    int P2X = 0;
    QPoint BranchPoint;
    QPoint IPoint;
    int HeightAffix = 0;
};

// Corners of the condition diamond.
struct TDiamond
{
    QPoint Top;
    QPoint Bottom;
    QPoint Right;
    QPoint Left;
};

// Edges of a rectangle; for print margins the values are percent of the page.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect &, const TRect &) = default;
};
