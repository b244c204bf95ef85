/*
 * Turns the text output of compilers, of Python and of failed C assertions into a list of
 * messages. The output is read line by line and each line is tried against the patterns in a fixed
 * order; the first that takes it wins, and lines that fit none are skipped. Two forms span several
 * lines, so state is carried along: a javac message gets its column from a later caret line, and
 * Python frames are collected until their exception line arrives. The patterns are built on first
 * use and then shared by later calls.
 */
#include "build/CompilerMessages.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Compares in lower case, so "Warning" and "warning" give the same result. What is not recognised,
// "Fatal" and "fatal error" included, counts as an error.
TMessageSeverity SeverityOf(const QString &AWord)
{
    const QString word = AWord.toLower();
    if (word.startsWith(QLatin1String("warning")))
        return TMessageSeverity::Warning;
    if (word == QLatin1String("note") || word == QLatin1String("hint"))
        return TMessageSeverity::Note;
    return TMessageSeverity::Error;
}

// prog.pas(4,8) Error: Identifier not found "x"
const QRegularExpression &FpcPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(.+?)\((\d+)(?:,(\d+))?\) (Fatal|Error|Warning|Note|Hint): (.*)$)"));
    return pattern;
}

// There were 2 errors compiling module, stopping
const QRegularExpression &FpcSummaryPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^There were \d+ errors? compiling module)"));
    return pattern;
}

// prog.c:3:11: error: 'y' undeclared
const QRegularExpression &GccPattern()
{
    // The column is optional: "prog.c:3: error: x" leaves group 3 empty, which ToInt makes 0.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(.+?):(\d+):(?:(\d+):)? (fatal error|error|warning|note): (.*)$)"));
    return pattern;
}

// project.java:3: error: cannot find symbol
const QRegularExpression &JavacPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(.+?\.java):(\d+): (error|warning): (.*)$)"));
    return pattern;
}

// prog: prog.c:2: main: Assertion `1 == 2' failed.
const QRegularExpression &AssertPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[^:]+: (.+?):(\d+): [^:]+: (Assertion .* failed\.)$)"));
    return pattern;
}

//   File "prog.py", line 2, in f
const QRegularExpression &PythonFramePattern()
{
    // The ", in f" part is optional because the frame of a syntax error names no function.
    static const QRegularExpression pattern(
        QStringLiteral(R"re(^\s*File "(.+?)", line (\d+)(?:, in .*)?$)re"));
    return pattern;
}

// ZeroDivisionError: division by zero
const QRegularExpression &PythonExceptionPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([A-Za-z_][\w.]*(?:Error|Exception|Warning|Interrupt|Exit))(?::\s?(.*))?$)"));
    return pattern;
}

// An empty capture, such as a column the tool left out, and a number too large for an int both
// give 0.
int ToInt(const QString &AText)
{
    bool ok = false;
    const int value = AText.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// Only AFile loses its folder, so ASourceName must be a bare file name; an empty one matches
// nothing.
bool IsSourceFile(const QString &AFile, const QString &ASourceName)
{
    return !ASourceName.isEmpty() && QFileInfo(AFile).fileName() == ASourceName;
}

QList<TCompilerMessage> ParseCompilerOutput(const QString &AOutput, const QString &ASourceName)
{
    QList<TCompilerMessage> messages;
    const QStringList lines = AOutput.split(QLatin1Char('\n'));
    // Python frames seen since the last exception line, innermost last.
    QList<TCompilerMessage> frames;
    // A javac message waits for its caret line, which gives the column.
    qsizetype javacMessage = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QRegularExpressionMatch match = FpcPattern().match(line);
        if (match.hasMatch()) {
            // Free Pascal ends with "Fatal: There were 1 errors compiling module": a count of
            // the errors already listed, not one more.
            const bool summary = FpcSummaryPattern().match(match.captured(5)).hasMatch();
            messages.append({match.captured(1), ToInt(match.captured(2)), ToInt(match.captured(3)),
                             summary ? TMessageSeverity::Note : SeverityOf(match.captured(4)),
                             match.captured(5)});
            continue;
        }
        // Has to come before the gcc pattern, which would also match a javac line and leave no
        // message waiting for its caret.
        match = JavacPattern().match(line);
        if (match.hasMatch()) {
            messages.append({match.captured(1), ToInt(match.captured(2)), 0,
                             SeverityOf(match.captured(3)), match.captured(4)});
            javacMessage = messages.size() - 1;
            continue;
        }
        match = GccPattern().match(line);
        if (match.hasMatch()) {
            messages.append({match.captured(1), ToInt(match.captured(2)), ToInt(match.captured(3)),
                             SeverityOf(match.captured(4)), match.captured(5)});
            continue;
        }
        match = AssertPattern().match(line);
        if (match.hasMatch()) {
            messages.append({match.captured(1), ToInt(match.captured(2)), 0,
                             TMessageSeverity::Error, match.captured(3)});
            continue;
        }
        // The column is the caret's position counted from 1: four spaces and a caret give 5. Once
        // used, the index is reset, so a second lone caret changes nothing.
        if (javacMessage >= 0 && line.trimmed() == QLatin1String("^")) {
            messages[javacMessage].Column = static_cast<int>(line.indexOf(QLatin1Char('^'))) + 1;
            javacMessage = -1;
            continue;
        }
        match = PythonFramePattern().match(line);
        if (match.hasMatch()) {
            frames.append({match.captured(1), ToInt(match.captured(2)), 0, TMessageSeverity::Error,
                           QString()});
            continue;
        }
        match = PythonExceptionPattern().match(line);
        // Without frames before it, such a line is ordinary program output and gives no message.
        if (match.hasMatch() && !frames.isEmpty()) {
            TCompilerMessage message = frames.last();
            for (qsizetype f = frames.size() - 1; f >= 0; --f) {
                if (IsSourceFile(frames[f].File, ASourceName)) {
                    message = frames[f];
                    break;
                }
            }
            message.Text = line.trimmed();
            if (match.captured(1).endsWith(QLatin1String("Warning")))
                message.Severity = TMessageSeverity::Warning;
            messages.append(message);
            // In a chained traceback the next exception must be placed by its own frames only.
            frames.clear();
        }
    }
    return messages;
}
