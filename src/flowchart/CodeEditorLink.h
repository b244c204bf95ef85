#pragma once

#include "services/Types.h"

#include <QString>

class QObject;
class TBlock;

// What a block asks of the code editor while the user types in it: the shown rows of its code,
// kept in step with its edits. The code editor implements it and installs itself through
// TBlock::Hooks.CodeEditor.
class ICodeEditor
{
public:
    virtual ~ICodeEditor() = default;
    // Whether the editor window is shown (rows of hidden editors are not kept in step).
    virtual bool IsShown() const = 0;
    virtual QString RowText(int ARow) const = 0;
    virtual void UpdateEditorForBlock(TBlock *ABlock, const TChangeLine &AChangeLine) = 0;
    virtual void ReplaceCodeRange(const TCodeRange &ARange, const TOutputLines &ALines) = 0;
    virtual void SetCaretPos(const TChangeLine &ALine) = 0;
    virtual int GetIndentLevel(int idx) const = 0;
    // The code row of AEdit's statement in AObject's code, filled from ATemplate (or the
    // object's block template, or "%s1"), with the edit's caret.
    virtual TChangeLine GetChangeLine(QObject *AObject, QObject *AEdit,
                                      const QString &ATemplate = QString()) = 0;
};
