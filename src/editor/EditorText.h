#pragma once

#include "lang/LangDefinition.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text rules of the code editor's commands, free of the widget so that they can be checked alone.
namespace EditorText {

// Searching: offsets are 0-based character indexes into the whole text; -1 when nothing is
// found. Down: the first occurrence starting at or after the end of the selection. Up: the last
// occurrence (counted without overlap from the start) that starts before the selection start.
int FindDown(const QString &AText, const QString &ASearch, int ASelStart, int ASelLength,
             bool AMatchCase);
int FindUp(const QString &AText, const QString &ASearch, int ASelStart, bool AMatchCase);
// Every non-overlapping occurrence replaced, each search going on right after the replacement.
QString ReplaceAll(const QString &AText, const QString &ASearch, const QString &AReplace,
                   bool AMatchCase, int *ACount = nullptr);

// Pasting as a comment: the lines of a pasted text (control characters dropped).
QStringList CommentLines(const QString &AText);
// One comment row to write: its text, and whether it goes into a new row opened at the caret
// row (otherwise it is appended at the caret column of an existing row).
struct TCommentPiece
{
    QString Text;
    bool NewRow = false;
};
// The pieces for the lines ALines pasted at column ACaretCol of the rows ARows (the n rows from
// the caret row on; missing ones count as empty) with comment markers ABegin and AEnd.
QList<TCommentPiece> CommentPieces(const QStringList &ALines, const QStringList &ARows,
                                   int ACaretCol, const QString &ABegin, const QString &AEnd);

// Compile command: the program and arguments for the saved file AFileName (name with extension,
// without folder). Without a main block the no-main command wraps the command in its "%s3".
// The command is split into words first; "%s1" (file name) and "%s2" (name without extension)
// are then filled inside each word, so that a file name is always part of a single argument.
QStringList CompileArguments(const QString &ACommand, const QString &ACommandNoMain, bool AHasMain,
                             const QString &AFileName);
// A command line split into program and arguments the way a shell splits words: blanks
// separate, double and single quotes group, a backslash outside single quotes takes the next
// character. No other shell meaning is given to any character.
QStringList SplitCommandLine(const QString &ACommand);

// Indentation level of a row: leading indent characters divided by the indent length.
int IndentLevel(const QString &ARow, QChar AIndentChar, int AIndentLength);
// The leading whitespace of a row.
QString LeadingWhitespace(const QString &ARow);

// A source file's bytes: rows joined with line feeds (the platform's line end), in the encoding,
// with a byte-order mark for UTF-8 and UTF-16.
QByteArray EncodeSource(const QStringList &ARows, TFileEncoding AEncoding);

// The help text from its numbered parts: each as a blank, the text and a line break; " ##"
// becomes a line of 55 minus signs.
QString BuildHelpText(const QStringList &AParts);

} // namespace EditorText
