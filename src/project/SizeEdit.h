#pragma once

#include <QLineEdit>
#include <QStringList>

#include <functional>

// The size of a variable or a field: "1" for a single value or bracketed dimensions. Typing is
// upper case; the text turns red while the size does not read.
class TSizeEdit final : public QLineEdit
{
    Q_OBJECT

public:
    explicit TSizeEdit(QWidget *AParent);
    // The hint from the messages of the translation.
    void Retranslate();

    int DimensionCount() const { return GetDimensionCount(); }
    int GetDimensionCount() const;
    QStringList GetDimensions() const;
    bool IsUnboundedArray() const;
    // Always true while declarations are not validated; else every dimension must read.
    bool ParseSize() const;
    // Runs the owner's change handling, then shows the verdict.
    void Change();
    bool IsRed() const { return FRed; }
    // Shows a verdict found without the edit (a size kept while its row was not built).
    void ShowVerdict(bool ARed);

    // The owner's change handling, run first on every change.
    std::function<void()> OnChange;

    // Reads a size text the way the edit does.
    static bool ParseSizeText(const QString &ASize);

private:
    bool FRed = false;
};
