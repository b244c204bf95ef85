/*
 * Keeps a small set of numbered marks in an editor margin by means of Scintilla markers. The
 * constructor ties one image to each index; after that a bookmark is just the marker handle kept
 * in FHandles under its index, with -1 for a free slot. No line number is stored: Marks() asks the
 * editor for the current line each time, and Toggle and the two searches build on its answer.
 */
#include "editor/Bookmarks.h"

#include <Qsci/qsciscintilla.h>

#include <QPainter>
#include <QPixmap>

namespace {

// The bookmark image of index AIndex: a small flag with the digit.
QPixmap BookmarkImage(int AIndex)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x30, 0x70, 0xD0));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 12, 12), 2, 2);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(1, 1, 12, 12), Qt::AlignCenter, QString::number(AIndex));
    return pixmap;
}

} // namespace

TBookmarks::TBookmarks(QsciScintilla *AEditor)
    : QObject(AEditor)
    , FEditor(AEditor)
{
    int mask = 0;
    for (int i = 0; i < MaxCount; ++i) {
        FEditor->markerDefine(BookmarkImage(i), i);
        // FHandles has no initial value of its own, so each slot is set free here before Marks()
        // can read it.
        FHandles[i] = -1;
        // Five indexes give the mask 11111 in binary (31), so this margin shows just these
        // markers.
        mask |= 1 << i;
    }
    FEditor->setMarginMarkerMask(Margin, mask);
    FEditor->setMarginSensitivity(Margin, true);
    FEditor->setMarginWidth(Margin, 16);
}

QList<TBookmarks::TMark> TBookmarks::Marks() const
{
    QList<TMark> result;
    for (int i = 0; i < MaxCount; ++i) {
        if (FHandles[i] < 0)
            continue;
        const int line = FEditor->markerLine(FHandles[i]);
        // A handle whose marker no longer has a line is left out. The list runs in index order,
        // not line order.
        if (line >= 0)
            result.append({line, i});
    }
    return result;
}

bool TBookmarks::Add(int ALine, int AIndex)
{
    if (AIndex < 0 || AIndex >= MaxCount || ALine < 0 || ALine >= FEditor->lines())
        return false;
    // A slot counts as used only while its marker still has a line; a stale handle is simply
    // overwritten below.
    if (FHandles[AIndex] >= 0 && FEditor->markerLine(FHandles[AIndex]) >= 0)
        return false;
    FHandles[AIndex] = FEditor->markerAdd(ALine, AIndex);
    return FHandles[AIndex] >= 0;
}

void TBookmarks::Toggle(int ALine)
{
    for (const TMark &mark : Marks()) {
        if (mark.Line == ALine) {
            FEditor->markerDeleteHandle(FHandles[mark.Index]);
            FHandles[mark.Index] = -1;
            return;
        }
    }
    for (int i = 0; i < MaxCount; ++i) {
        if (Add(ALine, i))
            return;
    }
}

void TBookmarks::Clear()
{
    for (int i = 0; i < MaxCount; ++i) {
        if (FHandles[i] >= 0)
            FEditor->markerDeleteHandle(FHandles[i]);
        FHandles[i] = -1;
    }
}

int TBookmarks::NextLine(int ALine) const
{
    int result = -1;
    for (const TMark &mark : Marks()) {
        if (mark.Line > ALine && mark.Line < FEditor->lines() && (result < 0 || mark.Line < result))
            result = mark.Line;
    }
    return result;
}

int TBookmarks::PreviousLine(int ALine) const
{
    int result = -1;
    for (const TMark &mark : Marks()) {
        if (mark.Line < ALine && mark.Line >= 0 && mark.Line > result)
            result = mark.Line;
    }
    return result;
}
