/*
 * Reads declared sizes on two levels. DimensionCount checks the brackets alone, and Dimensions
 * calls it before cutting out the texts between them. What such a text holds is judged separately
 * by IsSizeExpression, which runs a small recursive-descent reader and asks the caller's predicate
 * about names. Nothing is evaluated, so a zero or negative dimension passes here.
 */
#include "validation/SizeSyntax.h"

namespace SizeSyntax {

namespace {

QString WithoutBlanks(const QString &AText)
{
    QString result;
    result.reserve(AText.size());
    for (const QChar c : AText) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}

// A recursive-descent reader of one dimension expression.
class TExpressionReader
{
public:
    // Both arguments are kept as references and must outlive the reader.
    TExpressionReader(const QString &AText, const std::function<bool(const QString &)> &AIsIntConst)
        : FText(AText)
        , FIsIntConst(AIsIntConst)
    {
    }

    bool Read()
    {
        Next();
        // The whole text must be used up: "N 5" leaves the token "5" and fails. An empty text
        // fails in Factor.
        return Expression() && FToken.isEmpty() && FPos >= FText.size();
    }

private:
    void Next()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
        FToken.clear();
        FIsNumber = false;
        FIsName = false;
        if (FPos >= FText.size())
            return;
        const QChar c = FText[FPos];
        if (c.isDigit()) {
            while (FPos < FText.size() && FText[FPos].isDigit())
                FToken += FText[FPos++];
            FIsNumber = true;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (FPos < FText.size() &&
                   (FText[FPos].isLetterOrNumber() || FText[FPos] == QLatin1Char('_')))
                FToken += FText[FPos++];
            FIsName = true;
        } else {
            FToken = c;
            ++FPos;
        }
    }

    bool IsToken(const char *AText) const
    {
        return FToken.compare(QLatin1String(AText), Qt::CaseInsensitive) == 0;
    }

    bool Expression()
    {
        if (!Term())
            return false;
        while (IsToken("+") || IsToken("-")) {
            Next();
            if (!Term())
                return false;
        }
        return true;
    }

    bool Term()
    {
        if (!Factor())
            return false;
        while (IsToken("*") || IsToken("/") || IsToken("div") || IsToken("mod")) {
            Next();
            if (!Factor())
                return false;
        }
        return true;
    }

    bool Factor()
    {
        // Each open parenthesis or sign holds one level, and the 65th level is refused to bound
        // the recursion. The failure ends the whole read, so the count is not restored.
        if (++FDepth > 64)
            return false;
        bool result = false;
        if (IsToken("+") || IsToken("-")) {
            Next();
            result = Factor();
        } else if (IsToken("(")) {
            Next();
            result = Expression() && IsToken(")");
            if (result)
                Next();
        } else if (FIsNumber) {
            Next();
            result = true;
        } else if (FIsName && !IsToken("div") && !IsToken("mod")) {
            // The words div and mod are read as names too, and the condition above keeps them from
            // being operands. Without a predicate every name is refused.
            result = FIsIntConst && FIsIntConst(FToken);
            Next();
        }
        --FDepth;
        return result;
    }

    const QString &FText;
    const std::function<bool(const QString &)> &FIsIntConst;
    qsizetype FPos = 0;
    QString FToken;
    bool FIsNumber = false;
    bool FIsName = false;
    int FDepth = 0;
};

} // namespace

int DimensionCount(const QString &ASize, bool AAllowUnbounded)
{
    const QString size = WithoutBlanks(ASize);
    if (size.isEmpty())
        return -1;
    // Without brackets only "1" is a size, and it has no dimensions.
    if (!size.startsWith(QLatin1Char('[')))
        return size == QLatin1String("1") ? 0 : -1;
    if (!size.endsWith(QLatin1Char(']')))
        return -1;
    int count = 0;
    bool open = false;
    QChar previous;
    for (const QChar c : size) {
        if (c == QLatin1Char('[')) {
            // Brackets do not nest: "[[2]]" fails at the second one.
            if (open)
                return -1;
            open = true;
        } else if (c == QLatin1Char(']')) {
            if (!open)
                return -1;
            // "[]" counts as one dimension if unbounded ones are allowed; else the size is
            // invalid.
            if (previous == QLatin1Char('[') && !AAllowUnbounded)
                return -1;
            open = false;
            ++count;
        }
        previous = c;
    }
    return count;
}

QStringList Dimensions(const QString &ASize, bool AAllowUnbounded)
{
    QStringList result;
    if (DimensionCount(ASize, AAllowUnbounded) <= 0)
        return result;
    QString current;
    for (const QChar c : WithoutBlanks(ASize)) {
        if (c == QLatin1Char(']')) {
            // "[N+1][5]" gives "N+1" and "5"; "[2]x[3]" gives "2" and "x3".
            result.append(current);
            current.clear();
        } else if (c != QLatin1Char('[')) {
            current += c;
        }
    }
    return result;
}

bool IsUnboundedArray(const QString &ASize)
{
    // Only the first dimension decides: "[ ][5]" is true, "[5][]" is false.
    return WithoutBlanks(ASize).startsWith(QLatin1String("[]"));
}

bool IsSizeExpression(const QString &AText, const std::function<bool(const QString &)> &AIsIntConst)
{
    return TExpressionReader(AText, AIsIntConst).Read();
}

} // namespace SizeSyntax
