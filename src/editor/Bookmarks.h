#pragma once

#include <QList>
#include <QObject>

class QsciScintilla;

// Up to five bookmarks in the gutter, each with its own image 0 to 4; the component's markers
// carry them, so they move with the text.
class TBookmarks final : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxCount = 5;
    // The margin of the bookmark images.
    static constexpr int Margin = 1;

    explicit TBookmarks(QsciScintilla *AEditor);

    struct TMark
    {
        int Line = 0; // 0-based
        int Index = 0;
    };
    QList<TMark> Marks() const;
    int Count() const { return int(Marks().size()); }
    // Sets a bookmark with image AIndex on ALine; false when that image is used or five exist.
    bool Add(int ALine, int AIndex);
    // A line with a bookmark loses it; otherwise it gets one with the lowest free image, when
    // fewer than five exist.
    void Toggle(int ALine);
    void Clear();
    // The nearest bookmark after / before ALine; -1 when none.
    int NextLine(int ALine) const;
    int PreviousLine(int ALine) const;

private:
    QsciScintilla *FEditor;
    int FHandles[MaxCount];
};
