#pragma once

#include "services/Types.h"

#include <QString>

#include <functional>

class QObject;

// Line helpers of code generation: output lines are texts with the object they came from.

// Splits a text into lines (LF or CR LF); an empty text gives no line.
TOutputLines TextToLines(const QString &AText, QObject *AObject = nullptr);

// Replaces the first line containing APlaceHolder (any letter case) by one copy per template
// line with the placeholder replaced by that line; with no template lines, a line holding only
// the placeholder goes and any other loses the placeholder. Answers the found index or -1.
int InsertTemplateLines(TOutputLines &ADestList, const QString &APlaceHolder,
                        const TOutputLines &ATemplate, QObject *AObject = nullptr);
int InsertTemplateLines(TOutputLines &ADestList, const QString &APlaceHolder,
                        const QString &ATemplate, QObject *AObject = nullptr);
// Appends ASourceList when AFromLine < 0, else inserts it from index AFromLine on.
void InsertLinesIntoList(TOutputLines &ADestList, const TOutputLines &ASourceList, int AFromLine);
// A line that is only the instruction end loses it; a doubled instruction end loses one.
QString StripInstrEnd(const QString &ALine, const QString &AInstrEnd);
// The leading whitespace of a text.
QString ExtractIndentString(const QString &AText);
// Every character of each line's leading whitespace becomes one TAB.
void IndentSpacesToTabs(TOutputLines &ALines);
// The last line after AStart whose object is AObject, or AStart.
int FindLastRow(const QObject *AObject, int AStart, const TOutputLines &ALines);
// Deletes every line containing AText (case-sensitive).
void DeleteLinesContaining(TOutputLines &ALines, const QString &AText);
// Replaces every occurrence of APlaceHolder (case-sensitive) in every line.
void ReplaceInLines(TOutputLines &ALines, const QString &APlaceHolder, const QString &AValue);
// A name as an identifier of generated code: every character other than an ASCII letter, digit
// or "_" becomes "_", a leading digit gets "_" before it, and a name AIsKeyword accepts gets "_"
// after it until it is no keyword. An empty name stays empty.
QString ToIdentifier(const QString &AName,
                     const std::function<bool(const QString &)> &AIsKeyword = nullptr);
// The template with APlaceHolder replaced by a text that the template puts inside a comment, so
// that the text cannot end the comment early nor open another: "*/" and "/*" in a "/* */"
// comment are broken apart, a "{ }" comment of a text with braces becomes "(* *)", a text in a
// triple-quoted string is escaped, and a line comment ("# %s1") is repeated for every line of
// the text, as every line of it is with ARepeatLine. Every line holding the placeholder is
// filled. Java reads unicode escapes even in comments: "\u" is broken apart there.
QString FillCommentTemplate(const QString &ATemplate, const QString &APlaceHolder,
                            const QString &AText, bool AJavaEscapes = false,
                            bool ARepeatLine = false);
// The one object that marks every line of the library section.
QObject *GetLibObject();

// Literal readers.
bool IsIntegerLiteral(const QString &AText);
bool IsInt64Literal(const QString &AText);
bool IsFloatLiteral(const QString &AText, QChar ADecimalSeparator);
bool IsBoolLiteral(const QString &AText);
