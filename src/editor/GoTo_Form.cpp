/*
 * Moves the caret of the code editor to a typed line number or to a neighbouring bookmark. Open
 * resets the window to a line jump; OkClick, reached by the button or by Enter in the number
 * field, looks up the editor window and lets CentreLine scroll and place the caret. A line jump
 * closes the window, while a bookmark jump leaves it open for further steps.
 */
#include "editor/GoTo_Form.h"

#include "editor/Bookmarks.h"
#include "editor/Editor_Form.h"

#include <Qsci/qsciscintilla.h>

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The window created last; its constructor sets this and its destructor clears it.
TGoToForm *GoToInstance = nullptr;

// Scrolls ALine (0-based) to the centre of the text and puts the caret on it.
void CentreLine(QsciScintilla *AEditor, int ALine)
{
    // With 40 lines on screen, row 100 puts row 80 at the top; row 5 would give -15 and is held at
    // 0.
    const int visible = int(AEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    AEditor->setFirstVisibleLine(qMax(0, ALine - visible / 2));
    AEditor->setCursorPosition(ALine, 0);
}

} // namespace

TGoToForm *GetGoToForm()
{
    return GoToInstance;
}

TGoToForm::TGoToForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("GotoForm"));
    setWindowTitle(QStringLiteral("Go to"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    rbLine = new QRadioButton(QStringLiteral("Line"), central);
    rbLine->setObjectName(QStringLiteral("rbLine"));
    edtNumber = new QLineEdit(central);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    // Digits only, but an empty field is accepted too and reads as 0 in OkClick.
    edtNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtNumber));
    rbNextBookmark = new QRadioButton(QStringLiteral("Next bookmark"), central);
    rbNextBookmark->setObjectName(QStringLiteral("rbNextBookmark"));
    rbPrevBookmark = new QRadioButton(QStringLiteral("Previous bookmark"), central);
    rbPrevBookmark->setObjectName(QStringLiteral("rbPrevBookmark"));
    btnGoTo = new QPushButton(QStringLiteral("Ok"), central);
    btnGoTo->setObjectName(QStringLiteral("btnGoTo"));
    btnGoTo->setDefault(true);
    layout->addWidget(rbLine);
    layout->addWidget(edtNumber);
    layout->addWidget(rbNextBookmark);
    layout->addWidget(rbPrevBookmark);
    layout->addWidget(btnGoTo);
    setCentralWidget(central);
    rbLine->setChecked(true);
    connect(btnGoTo, &QPushButton::clicked, this, &TGoToForm::OkClick);
    connect(edtNumber, &QLineEdit::returnPressed, this, &TGoToForm::OkClick);
    // The number field can be edited only while "Line" is chosen.
    connect(rbLine, &QRadioButton::toggled, edtNumber, &QLineEdit::setEnabled);
    GoToInstance = this;
}

TGoToForm::~TGoToForm()
{
    // A newer window may have taken the slot, and its entry must survive this one's end.
    if (GoToInstance == this)
        GoToInstance = nullptr;
}

void TGoToForm::Open()
{
    // Comes before setFocus, since choosing "Line" enables the number field and a disabled field
    // cannot take the focus.
    rbLine->setChecked(true);
    edtNumber->setText(QStringLiteral("1"));
    show();
    raise();
    edtNumber->setFocus();
    edtNumber->selectAll();
}

void TGoToForm::OkClick()
{
    TEditorForm *form = GetCodeEditor();
    if (!form)
        return;
    QsciScintilla *editor = form->Editor();
    int caretLine = 0;
    int caretIndex = 0;
    editor->getCursorPosition(&caretLine, &caretIndex);
    if (rbLine->isChecked()) {
        // Typed numbers count from 1 and rows from 0: 500 in a text of 120 lines goes to row 119.
        // Zero, or a number too large for an int, reads as 0 and just closes the window.
        const int number = edtNumber->text().toInt();
        editor->setFocus();
        close();
        if (number > 0)
            CentreLine(editor, qMin(number, editor->lines()) - 1);
        return;
    }
    const int line = rbNextBookmark->isChecked() ? form->Bookmarks()->NextLine(caretLine)
                                                 : form->Bookmarks()->PreviousLine(caretLine);
    // A negative row means there is no bookmark to go to, and the caret stays.
    if (line >= 0)
        CentreLine(editor, line);
}
