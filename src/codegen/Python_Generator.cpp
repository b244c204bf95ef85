#include "codegen/Python_Generator.h"

#include "codegen/LangDefinition.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QObject>
#include <QVariant>

namespace {

// The "Python 3" definition found at start-up.
TLangDefinition *GLang = nullptr;

const QString PythonHighlighterName = QStringLiteral("SynPythonSyn1");

} // namespace

namespace PythonGenerator {

void Attach()
{
    GLang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("Python 3")) : nullptr;
    if (!GLang)
        return;
    GLang->Hooks.SetHLighterAttrs = SetHLighterAttrs;
}

QByteArray ColourPropertyName(const char *ATokenClass, bool ABackground)
{
    return QByteArray(ATokenClass) + (ABackground ? "Background" : "Foreground");
}

void SetHLighterAttrs()
{
    if (!GLang || !GSettings || !GLang->HighLighter ||
        GLang->HighLighterVarName != PythonHighlighterName)
        return;
    const struct
    {
        const char *TokenClass;
        TColor Foreground;
    } attributes[] = {
        {"string", GSettings->EditorStringColor()},
        {"number", GSettings->EditorNumberColor()},
        {"float", GSettings->EditorNumberColor()},
        {"hexadecimal", GSettings->EditorNumberColor()},
        {"octal", GSettings->EditorNumberColor()},
        {"comment", GSettings->EditorCommentColor()},
        {"reservedWord", GSettings->EditorKeywordColor()},
        {"identifier", GSettings->EditorIdentColor()},
    };
    QObject *highlighter = GLang->HighLighter;
    for (const auto &attribute : attributes) {
        highlighter->setProperty(ColourPropertyName(attribute.TokenClass, false).constData(),
                                 attribute.Foreground);
        highlighter->setProperty(ColourPropertyName(attribute.TokenClass, true).constData(),
                                 GSettings->EditorBkgColor());
    }
}

} // namespace PythonGenerator
