/*
 * Builds a fixed-size window of checkable buttons, one for each cursor number, and keeps the
 * button that is down in step with the current number in TInsertCursors. A click arrives as the
 * button's group id, which is that same number, and is passed on to TInsertCursors. Blocks read
 * the choice through two TBlock hooks that the form installs when built and removes when
 * destroyed. Closing or resetting the form returns to number 0.
 */
#include "ui/Toolbox_Form.h"

#include "flowchart/Base_Block.h"
#include "ui/InsertCursors.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace {

struct TButtonPlace
{
    const char *Name;
    int X;
    int Y;
};

// Indexed by cursor number; the places are the window's two-column layout.
constexpr std::array<TButtonPlace, TInsertCursors::Count> ButtonPlaces{{
    {"sbNormal", 0, 0},
    {"sbIfElse", 33, 96},
    {"sbFor", 0, 160},
    {"sbRepeat", 0, 128},
    {"sbWhile", 33, 128},
    {"sbInstr", 0, 32},
    {"sbMultiInstr", 33, 32},
    {"sbIf", 0, 96},
    {"sbFuncCall", 32, 0},
    {"sbInput", 0, 64},
    {"sbOutput", 33, 64},
    {"sbCase", 33, 160},
    {"sbReturn", 0, 192},
    {"sbText", 32, 192},
    {"sbFolder", 0, 224},
}};

// Side of a button in pixels; the 24-pixel glyph leaves a margin of 3 on each side.
constexpr int ButtonSize = 30;

} // namespace

TToolboxForm::TToolboxForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("ToolboxForm"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("ToolBox"));
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    FGroup = new QButtonGroup(this);
    FGroup->setExclusive(true);
    int width = 0;
    int height = 0;
    for (int number = 0; number < TInsertCursors::Count; ++number) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(ButtonPlaces[number].Name));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(QIcon(TInsertCursors::GlyphOf(number, 24)));
        button->setIconSize(QSize(24, 24));
        button->setGeometry(ButtonPlaces[number].X, ButtonPlaces[number].Y, ButtonSize, ButtonSize);
        // The cursor number doubles as group id, so idClicked hands sbNormalClick an index that
        // fits FButtons.
        FGroup->addButton(button, number);
        FButtons[number] = button;
        // The window grows to the furthest button edges: 33 + 30 = 63 wide and 224 + 30 = 254
        // high.
        width = std::max(width, ButtonPlaces[number].X + ButtonSize);
        height = std::max(height, ButtonPlaces[number].Y + ButtonSize);
    }
    FButtons[0]->setChecked(true);
    connect(FGroup, &QButtonGroup::idClicked, this, &TToolboxForm::sbNormalClick);
    setFixedSize(width, height);
    // At the right edge of the primary screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() - frameGeometry().width(), 266);

    // The hooks capture nothing and ask TInsertCursors at each call, so they follow later clicks
    // without being set again.
    TBlock::Hooks.ChosenKind = [] {
        return TInsertCursors::KindOfCursor(TInsertCursors::Current());
    };
    TBlock::Hooks.InsertCursor = [] { return TInsertCursors::CursorOf(TInsertCursors::Current()); };
}

TToolboxForm::~TToolboxForm()
{
    // The hooks belong to TBlock and would otherwise stay installed after the form is gone.
    TBlock::Hooks.ChosenKind = nullptr;
    TBlock::Hooks.InsertCursor = nullptr;
}

void TToolboxForm::sbNormalClick(int ANumber)
{
    FButtons[ANumber]->setChecked(true);
    TInsertCursors::SetCurrent(ANumber);
}

void TToolboxForm::SetNormal()
{
    // Checking a button from code does not emit idClicked, so the cursor number has to be set
    // separately.
    FButtons[0]->setChecked(true);
    TInsertCursors::SetCurrent(0);
}

void TToolboxForm::closeEvent(QCloseEvent *AEvent)
{
    // Closing the toolbox ends insertion mode.
    SetNormal();
    TBaseForm::closeEvent(AEvent);
}

void TToolboxForm::ResetForm()
{
    SetNormal();
    TBaseForm::ResetForm();
}
