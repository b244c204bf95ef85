#pragma once

#include "services/Colors.h"
#include "services/Interfaces.h"
#include "services/Types.h"

#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QRect>
#include <QWidget>

#include <functional>

class QLineEdit;
class TStatementEditor;

// One statement of a block: its text, the verdict of the last check (font colour and hint),
// its id and the caret kept for the code editor. A statement is a light object of its block,
// not a widget: the block paints it (Paint), finds it under the mouse and passes clicks, the
// tooltip and the context menu to it. While the user edits it, the one shared line edit
// (TStatementEditor) lies over it and brings focus, caret, selection, undo and the edit menu.
// The text has no length limit.
class TStatement final : public QObject, public IWithId, public IWithFocus
{
    Q_OBJECT
    // The verdict colour, as plain edits that carry a verdict keep it.
    Q_PROPERTY(qint32 fontColor READ FontColor)

public:
    TStatement(QWidget *AParent, TYYMode AParserMode, Qt::Alignment AAlignment, int AId = -1);
    ~TStatement() override;

    int GetId() const override { return FId; }
    // Takes AId when no other object holds it.
    void RequestId(int AId);
    TYYMode ParserMode() const { return FParserMode; }
    void SetParserMode(TYYMode AMode) { FParserMode = AMode; }
    void SetLRMargins(int ALeft, int ARight);

    // The place of the statement in its block, as a child widget would have it.
    QWidget *parentWidget() const { return FOwner; }
    QWidget *window() const { return FOwner->window(); }
    QRect geometry() const { return FGeometry; }
    QRect rect() const { return QRect(QPoint(0, 0), FGeometry.size()); }
    QPoint pos() const { return FGeometry.topLeft(); }
    QSize size() const { return FGeometry.size(); }
    int x() const { return FGeometry.x(); }
    int y() const { return FGeometry.y(); }
    int width() const { return FGeometry.width(); }
    int height() const { return FGeometry.height(); }
    void setGeometry(const QRect &AGeometry);
    void setGeometry(int AX, int AY, int AWidth, int AHeight)
    {
        setGeometry(QRect(AX, AY, AWidth, AHeight));
    }
    void move(int AX, int AY) { setGeometry(QRect(QPoint(AX, AY), FGeometry.size())); }
    void move(const QPoint &APos) { setGeometry(QRect(APos, FGeometry.size())); }
    void resize(int AWidth, int AHeight)
    {
        setGeometry(QRect(FGeometry.topLeft(), QSize(AWidth, AHeight)));
    }
    void resize(const QSize &ASize) { setGeometry(QRect(FGeometry.topLeft(), ASize)); }
    // Shown unless hidden itself; visible while shown in a visible block.
    bool isHidden() const { return FHidden; }
    bool isVisible() const { return !FHidden && FOwner->isVisible(); }
    bool isVisibleTo(const QWidget *AAncestor) const
    {
        return !FHidden && FOwner->isVisibleTo(AAncestor);
    }
    bool isEnabled() const { return FOwner->isEnabled(); }
    void setVisible(bool AVisible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // The block's font.
    QFont font() const { return FOwner->font(); }
    QFontMetrics fontMetrics() const { return FOwner->fontMetrics(); }
    QPoint mapTo(const QWidget *AParent, const QPoint &APos) const
    {
        return FOwner->mapTo(AParent, pos() + APos);
    }
    QPoint mapToGlobal(const QPoint &APos) const { return FOwner->mapToGlobal(pos() + APos); }
    // Repaints the statement's part of its block.
    void update();
    // Whether the shared line edit edits the statement and has the keyboard focus.
    bool hasFocus() const;
    // Edits the statement (the shared line edit takes the focus).
    void setFocus(Qt::FocusReason AReason = Qt::OtherFocusReason) { BeginEdit(AReason); }
    // Paints the statement at its place in the painter of its block.
    void Paint(QPainter &APainter) const;
    // Tab from AFrom: the focus goes on to the next (or previous) statement or widget in the
    // focus chain of AFrom's block, ASkip (the shared line edit) left out; false when none.
    static bool FocusNextPrev(TStatement *AFrom, bool ANext, QWidget *ASkip);
    int LMargin() const { return FLMargin; }
    int RMargin() const { return FRMargin; }

    // The text; a change runs the statement check.
    QString text() const { return FText; }
    void setText(const QString &AText);
    void clear() { setText(QString()); }
    Qt::Alignment alignment() const { return FAlignment; }
    // A read-only statement is edited for its caret and selection only.
    bool isReadOnly() const { return FReadOnly; }
    void setReadOnly(bool AReadOnly);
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

    // Runs the statement check once more (text unchanged) and marks the project changed.
    // While checks wait (TDeferredChecks), only marks the project changed and runs EditorAction.
    void Change();
    // While a file is read, the checks of its statements wait until it is read whole: its
    // declarations come after its flowcharts, and the project checks every statement once they
    // are known. While one of these lives, a change checks nothing; when the last one ends,
    // each statement whose check waited and that was not checked since is checked.
    class TDeferredChecks
    {
    public:
        TDeferredChecks();
        ~TDeferredChecks();
        TDeferredChecks(const TDeferredChecks &) = delete;
        TDeferredChecks &operator=(const TDeferredChecks &) = delete;
    };
    // While one of these lives, changes check at once again (the project's check of every
    // statement).
    class TChecksNow
    {
    public:
        TChecksNow();
        ~TChecksNow();
        TChecksNow(const TChecksNow &) = delete;
        TChecksNow &operator=(const TChecksNow &) = delete;

    private:
        int FDeferred;
    };
    // Runs the statement check once more without marking the project changed: the statement's
    // own verdict comes back after a mark of another origin.
    void Recheck();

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
    // Run when the text of any statement changes: before (ADone false, the old text still
    // there) and once the change and its check are over (ADone true). The undo history keeps
    // what the change replaces.
    static inline std::function<void(TStatement *, bool ADone)> TextChanging;

    // Validates a statement in a mode; answers false and a message when invalid. Installed by
    // the statement checker; without one every statement is valid.
    using TValidator =
        std::function<bool(QObject *AEdit, const QString &AText, TYYMode AMode, QString &AMessage)>;
    static TValidator Validator;

    // IWithFocus: answered by the owning block.
    bool RetrieveFocus(TFocusInfo &AInfo) override;
    bool CanBeFocused() const override;
    TColor GetFocusColor() const override;
    bool Remove(QTreeWidgetItem *ANode) override;
    bool CanRemove() const override;
    bool IsBoldDesc() const override;
    QString GetTreeNodeText(int ANodeOffset) const override;

    // The shown statement of ABlock at APos (block coordinates), if any.
    static TStatement *At(const QWidget *ABlock, const QPoint &APos);
    // Mouse, key and menu events of the block over the statement: the statement is edited and
    // the shared line edit takes the event in its own coordinates.
    void EditWith(QEvent *AEvent, const QPoint &APos = QPoint());

signals:
    void textChanged(const QString &AText);

private:
    // The line edit's text became AText.
    void TakeEditedText(const QString &AText);
    void TakeEditedCaret(int APosition, int ASelStart, int ASelLength);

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
    QWidget *FOwner;
    // As a new child widget: 100 x 30 at the top left.
    QRect FGeometry = QRect(0, 0, 100, 30);
    bool FHidden = false;
    bool FReadOnly = false;
    // A change whose check waits (TDeferredChecks).
    bool FCheckPending = false;
    // No colour yet: the first check always sets one.
    TColor FFontColor = clNone;
    TColor FBackColor = clWhite;

    friend class TStatementEditor;
};
