#pragma once

#include "services/Interfaces.h"
#include "services/Types.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class TStatementEditor;

// One statement of a block: its text, the verdict of the last check (font colour and hint),
// its id and the caret kept for the code editor. A statement is a light control that paints
// its own text; while the user edits it, the one shared line edit (TStatementEditor) lies
// over it and brings focus, caret, selection, undo and the edit menu. The text has no length
// limit.
class TStatement final : public QWidget, public IWithId, public IWithFocus
{
    Q_OBJECT

public:
    TStatement(QWidget *AParent, TYYMode AParserMode, Qt::Alignment AAlignment, int AId = -1);
    ~TStatement() override;

    int GetId() const override { return FId; }
    // Takes AId when no other object holds it.
    void RequestId(int AId);
    TYYMode ParserMode() const { return FParserMode; }
    void SetParserMode(TYYMode AMode) { FParserMode = AMode; }
    void SetLRMargins(int ALeft, int ARight);
    int LMargin() const { return FLMargin; }
    int RMargin() const { return FRMargin; }

    // The text; a change runs the statement check.
    QString text() const { return FText; }
    void setText(const QString &AText);
    void clear() { setText(QString()); }
    Qt::Alignment alignment() const { return FAlignment; }
    void setAlignment(Qt::Alignment AAlignment);

    // Caret and selection; those of the line edit while it edits the statement.
    int cursorPosition() const;
    void setCursorPosition(int APosition);
    void setSelection(int AStart, int ALength);
    void selectAll();
    void deselect();
    bool hasSelectedText() const { return selectionLength() > 0; }
    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;

    // The verdict colour (0x00BBGGRR) and hint of the last check.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AColor);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor AColor);
    // Made from the verdict when asked for: most statements are never hovered.
    QString Hint() const;
    QString toolTip() const { return Hint(); }
    // A hint of another origin (a compiler message) until the next check.
    void setToolTip(const QString &AHint);

    // Runs the statement check once more (text unchanged).
    void Change();

    // Puts the shared line edit over the statement and gives it the keyboard focus.
    void BeginEdit(Qt::FocusReason AReason = Qt::OtherFocusReason);
    // Takes the line edit off the statement; the statement keeps text and caret.
    void EndEdit();
    bool IsEditing() const;
    // The shared line edit while it edits this statement, else none.
    QLineEdit *Edit() const;

    // Run after every change with the edit; normally the owning block's UpdateEditor.
    std::function<void(TStatement *)> EditorAction;
    // Run after the check of any statement, for windows that show the check colours.
    static std::function<void()> AfterCheck;

    // Validates a statement in a mode; answers false and a message when invalid. Installed by
    // the statement checker; without one every statement is valid.
    using TValidator =
        std::function<bool(QWidget *AEdit, const QString &AText, TYYMode AMode, QString &AMessage)>;
    static TValidator Validator;

    // IWithFocus: answered by the owning block.
    bool RetrieveFocus(TFocusInfo &AInfo) override;
    bool CanBeFocused() const override;
    TColor GetFocusColor() const override;
    bool Remove(QTreeWidgetItem *ANode) override;
    bool CanRemove() const override;
    bool IsBoldDesc() const override;
    QString GetTreeNodeText(int ANodeOffset) const override;

signals:
    void textChanged(const QString &AText);

protected:
    bool event(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void inputMethodEvent(QInputMethodEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    // The line edit's text became AText.
    void TakeEditedText(const QString &AText);
    void TakeEditedCaret(int APosition, int ASelStart, int ASelLength);
    // Passes a mouse event to the line edit, which lies where the statement lies.
    void ForwardToEdit(QEvent *AEvent);

    // What the last check found, from which Hint() words the hint.
    enum class TVerdict : quint8
    {
        Ok,
        Invalid,
        NoCondition,
        NoInstruction,
        NoInteger,
        NoCall,
        NoCaseExpression,
        Own
    };

    QString FText;
    // The validator's message of an invalid statement, or a hint set from outside.
    QString FMessage;
    TVerdict FVerdict = TVerdict::Ok;
    bool FHasFocusParent = false;
    TYYMode FParserMode;
    int FId = -1;
    int FLMargin = 0;
    int FRMargin = 0;
    int FCursorPos = 0;
    int FSelStart = -1;
    int FSelLength = 0;
    Qt::Alignment FAlignment;
    IWithFocus *FFocusParent = nullptr;
    // No colour yet: the first check always sets one.
    TColor FFontColor = clNone;
    TColor FBackColor = clWhite;

    friend class TStatementEditor;
};

// Colour conversions between 0x00BBGGRR values (system colours through the palette) and Qt.
QColor ToQColor(TColor AColor);
TColor FromQColor(const QColor &AColor);
