#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The size syntax of declarations: "1" for a single value, or one bracketed dimension text per
// dimension ("[10]", "[N+1][5]", "[]" for an unbounded one). Blanks never count.
namespace SizeSyntax {
// -1 for an invalid size, 0 for "1", else the number of dimensions.
int DimensionCount(const QString &ASize, bool AAllowUnbounded);
// The text of each dimension in order, brackets and blanks removed; empty unless the count is
// positive. Characters between "]" and the next "[" belong to the next dimension.
QStringList Dimensions(const QString &ASize, bool AAllowUnbounded);
// The size, without blanks, starts with an unbounded dimension.
bool IsUnboundedArray(const QString &ASize);
// A dimension expression: integer literals and names accepted by AIsIntConst joined by
// "+", "-", "*", "/", "div", "mod" and parentheses.
bool IsSizeExpression(const QString &AText,
                      const std::function<bool(const QString &)> &AIsIntConst);
} // namespace SizeSyntax
