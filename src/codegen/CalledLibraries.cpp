/*
 * Scans output lines for calls into the libraries that a language definition's routines belong to,
 * and merges such names into a list of library entries. Find is a small hand-written scanner: it
 * walks each line character by character, steps over comments, strings and numbers, and looks up
 * the names that remain. Complete takes a list of names and appends those not listed yet. Neither
 * keeps state between calls.
 */
#include "codegen/CalledLibraries.h"

#include "project/Project.h"
#include "project/UserFunction.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace CalledLibraries {

QStringList Find(const TLangDefinition &ALang, const TOutputLines &ALines)
{
    // The values point into ALang.NativeFunctions, so the definition must not change while Find
    // runs. Of two routines with one name, the later replaces the earlier.
    QHash<QString, const TNativeFunction *> routines;
    QSet<QString> libraries;
    QSet<QChar> initials;
    for (const TNativeFunction &function : ALang.NativeFunctions) {
        if (function.Lib.isEmpty())
            continue;
        routines.insert(function.Name, &function);
        libraries.insert(function.Lib);
        if (!function.Name.isEmpty())
            initials.insert(function.Name[0]);
    }
    QStringList called;
    if (routines.isEmpty())
        return called;
    TProject *project = TProject::Instance();
    // With an end mark defined, CommentBegin opens a block and "//" starts a line comment; without
    // one, CommentBegin itself starts a line comment and there are no blocks.
    const QString lineComment =
        ALang.CommentEnd.isEmpty() ? ALang.CommentBegin : QStringLiteral("//");
    const QString blockBegin = ALang.CommentEnd.isEmpty() ? QString() : ALang.CommentBegin;
    // Kept outside the line loop because a block comment can span lines.
    bool inComment = false;
    for (const TOutputLine &line : ALines) {
        const QString &text = line.Text;
        const qsizetype size = text.size();
        qsizetype at = 0;
        while (at < size) {
            if (inComment) {
                const qsizetype end = text.indexOf(ALang.CommentEnd, at);
                if (end < 0)
                    break;
                inComment = false;
                at = end + ALang.CommentEnd.size();
                continue;
            }
            const QChar c = text[at];
            const QStringView rest = QStringView(text).sliced(at);
            if (!lineComment.isEmpty() && c == lineComment[0] && rest.startsWith(lineComment))
                break;
            if (!blockBegin.isEmpty() && c == blockBegin[0] && rest.startsWith(blockBegin)) {
                inComment = true;
                at += blockBegin.size();
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // A string, its escaped characters included, ends with its quote or its line.
                ++at;
                // A backslash takes the next character with it, so an escaped quote does not end
                // the string. The step of 2 may pass the end of the line, which the loop
                // conditions allow for.
                while (at < size && text[at] != c)
                    at += text[at] == QLatin1Char('\\') ? 2 : 1;
                ++at;
                continue;
            }
            if (!c.isLetter() && c != QLatin1Char('_')) {
                ++at;
                // A number's letters ("1e5", "0x1F") are no name.
                if (c.isDigit()) {
                    while (at < size &&
                           (text[at].isLetterOrNumber() || text[at] == QLatin1Char('.')))
                        ++at;
                }
                continue;
            }
            const qsizetype start = at;
            while (at < size && (text[at].isLetterOrNumber() || text[at] == QLatin1Char('_') ||
                                 (text[at] == QLatin1Char('.') && at + 1 < size &&
                                  (text[at + 1].isLetter() || text[at + 1] == QLatin1Char('_')))))
                ++at;
            // "x.sqrt(...)" is a method of x, not the routine; a name no routine or library
            // begins with is none of theirs.
            if ((start > 0 && text[start - 1] == QLatin1Char('.')) ||
                !initials.contains(text[start]))
                continue;
            const QString name = text.mid(start, at - start);
            qsizetype next = at;
            while (next < size && text[next].isSpace())
                ++next;
            const bool bracket = next < size && text[next] == QLatin1Char('(');
            QString library;
            if (const TNativeFunction *routine = routines.value(name)) {
                // A routine hidden by a user function, or lacking the bracket it needs, leaves
                // library empty; the dotted-name rule below is not tried for it.
                if ((bracket || routine->Brackets.isEmpty()) &&
                    !(project && project->GetUserFunction(name)))
                    library = routine->Lib;
            } else if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot > 0) {
                // The part up to the first dot is looked up: "os.path.join" asks for "os".
                if (libraries.contains(name.left(dot)))
                    library = name.left(dot);
            }
            if (!library.isEmpty() && !called.contains(library))
                called.append(library);
        }
    }
    return called;
}

bool Complete(QList<TLibraryEntry> &AListed, const QStringList &ACalled)
{
    bool added = false;
    for (const QString &library : ACalled) {
        // Searches the growing list, so a name repeated in ACalled is appended once.
        const bool listed =
            std::any_of(AListed.cbegin(), AListed.cend(),
                        [&library](const TLibraryEntry &AEntry) { return AEntry.Name == library; });
        if (!listed) {
            AListed.append({library, nullptr});
            added = true;
        }
    }
    return added;
}

} // namespace CalledLibraries
