/*
 * Supplies the editor's lexers and paints them from the editor settings. Find creates a lexer at
 * the first request for its name and hands out the same one afterwards, using the owner's children
 * as its only store. ApplyColours then walks the lexer's styles and picks each colour from the
 * words of the style's description, so no table of styles per language is needed.
 */
#include "lang/Highlighters.h"

#include "services/Colors.h"
#include "services/Settings.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerpython.h>

namespace Highlighters {

QObject *Find(QObject *AOwner, const QString &AName)
{
    if (AName.isEmpty() || !AOwner)
        return nullptr;
    // The search relies on the object name set below; a lexer without it would be created anew at
    // each call. The owner deletes the lexers with its other children.
    if (QObject *existing = AOwner->findChild<QsciLexer *>(AName, Qt::FindDirectChildrenOnly))
        return existing;
    QsciLexer *lexer = nullptr;
    if (AName == QLatin1String("SynPasSyn1"))
        lexer = new QsciLexerPascal(AOwner);
    else if (AName == QLatin1String("SynCppSyn1"))
        lexer = new QsciLexerCPP(AOwner);
    else if (AName == QLatin1String("SynJavaSyn1"))
        lexer = new QsciLexerJava(AOwner);
    else if (AName == QLatin1String("SynPythonSyn1"))
        lexer = new QsciLexerPython(AOwner);
    if (lexer)
        lexer->setObjectName(AName);
    return lexer;
}

namespace {

// The setting that colours a style, by the words of the lexer's description of it.
TColor ColourOfStyle(const QString &ADescription, bool &ABold)
{
    // The first matching test wins, so the order decides for descriptions that hold several of
    // these words.
    const QString text = ADescription.toLower();
    ABold = false;
    if (text.contains(QLatin1String("comment"))) {
        return text.contains(QLatin1String("doc")) ? GSettings->EditorDocumentColor()
                                                   : GSettings->EditorCommentColor();
    }
    if (text.contains(QLatin1String("string")) || text.contains(QLatin1String("character")) ||
        text.contains(QLatin1String("verbatim")) || text.contains(QLatin1String("regular expr")))
        return GSettings->EditorStringColor();
    if (text.contains(QLatin1String("number")))
        return GSettings->EditorNumberColor();
    if (text.contains(QLatin1String("keyword"))) {
        ABold = true;
        return GSettings->EditorKeywordColor();
    }
    if (text.contains(QLatin1String("identifier")) || text.contains(QLatin1String("name")))
        return GSettings->EditorIdentColor();
    return GSettings->EditorFontColor();
}

} // namespace

void ApplyColours(QObject *AHighlighter)
{
    auto *lexer = qobject_cast<QsciLexer *>(AHighlighter);
    // ColourOfStyle reads GSettings without a test of its own, so this one must come first.
    if (!lexer || !GSettings)
        return;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(GSettings->EditorFontSize());
    const QColor paper = ToQColor(GSettings->EditorBkgColor());
    lexer->setDefaultPaper(paper);
    lexer->setDefaultColor(ToQColor(GSettings->EditorFontColor()));
    lexer->setDefaultFont(font);
    for (int style = 0; style < 128; ++style) {
        const QString description = lexer->description(style);
        // The lexer gives an empty description for style numbers it does not use.
        if (description.isEmpty())
            continue;
        bool bold = false;
        lexer->setColor(ToQColor(ColourOfStyle(description, bold)), style);
        lexer->setPaper(paper, style);
        QFont styleFont = font;
        styleFont.setBold(bold);
        lexer->setFont(styleFont, style);
    }
}

} // namespace Highlighters
