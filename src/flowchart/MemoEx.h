#pragma once

#include "services/Types.h"

#include <QPlainTextEdit>

class QDomElement;

// The memo shared by comments, fold notes and multi-line blocks: scroll bars only where allowed
// and needed, word wrap, alignment, and the size of its editor window.
class TMemoEx : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemoEx(QWidget *AParent = nullptr);

    bool HasVScroll() const { return FHasVScroll; }
    void SetHasVScroll(bool AValue);
    bool HasHScroll() const { return FHasHScroll; }
    // A horizontal scroll bar and word wrap exclude each other.
    void SetHasHScroll(bool AValue);
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void SetWordWrap(bool AValue);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment AAlignment);

    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AColor);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor AColor);

    void UpdateScrolls();
    // The memo options as attributes of the owning element.
    void SaveInXML(QDomElement &ANode) const;
    void GetFromXML(const QDomElement &ANode);
    // The options of a memo that was never made: the defaults.
    static void SaveDefaultsInXML(QDomElement &ANode);
    // Whether the element's memo options (checked as a read would) differ from the defaults.
    static bool HasOwnOptions(const QDomElement &ANode);
    void CloneFrom(const TMemoEx *AMemo);

    QString Text() const { return toPlainText(); }
    // Through the document: the edit would also place its cursor in view, which lays a long
    // line out once more.
    void SetText(const QString &AText) { document()->setPlainText(AText); }

    int EditFormWidth = 280;
    int EditFormHeight = 182;
    // A double click selects the whole text rather than a word.
    bool DoubleClickSelectsAll = false;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    // A left press also reaches the parent, so that clicks on a block's memo act on the block.
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    // The press as the parent sees it.
    void PassPressToParent(const QMouseEvent *AEvent);

private:
    bool FHasVScroll = true;
    bool FHasHScroll = false;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    TColor FFontColor = clBlack;
    TColor FBackColor = clWhite;
};
