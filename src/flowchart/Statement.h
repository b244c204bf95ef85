#pragma once

#include "services/Interfaces.h"
#include "services/Types.h"

#include <QLineEdit>

#include <functional>

// The one-line edit of a block: holds one statement, checks it on every change and shows the
// verdict as its font colour and hint.
class TStatement final : public QLineEdit, public IWithId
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

    // The verdict colour (0x00BBGGRR) and hint of the last check.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AColor);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor AColor);

    // Runs the statement check once more (text unchanged).
    void Change();

    // Run after every change with the edit; normally the owning block's UpdateEditor.
    std::function<void(TStatement *)> EditorAction;

    // Validates a statement in a mode; answers false and a message when invalid. Installed by
    // the statement checker; without one every statement is valid.
    using TValidator =
        std::function<bool(QWidget *AEdit, const QString &AText, TYYMode AMode, QString &AMessage)>;
    static TValidator Validator;

protected:
    void focusInEvent(QFocusEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;

private:
    bool FHasFocusParent = false;
    TYYMode FParserMode;
    int FId = -1;
    int FLMargin = 0;
    int FRMargin = 0;
    IWithFocus *FFocusParent = nullptr;
    // No colour yet: the first check always sets one.
    TColor FFontColor = clNone;
    TColor FBackColor = clWhite;
};

// Colour conversions between 0x00BBGGRR values (system colours through the palette) and Qt.
QColor ToQColor(TColor AColor);
TColor FromQColor(const QColor &AColor);
