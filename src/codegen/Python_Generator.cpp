#include "codegen/Python_Generator.h"

#include "codegen/LangDefinition.h"
#include "editor/Highlighters.h"
#include "services/Infrastructure.h"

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

void SetHLighterAttrs()
{
    if (!GLang || !GLang->HighLighter || GLang->HighLighterVarName != PythonHighlighterName)
        return;
    Highlighters::ApplyColours(GLang->HighLighter);
}

} // namespace PythonGenerator
