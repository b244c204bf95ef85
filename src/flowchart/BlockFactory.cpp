#include "flowchart/BlockFactory.h"

#include "flowchart/Case_Block.h"
#include "flowchart/Folder_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/FunctionCall_Block.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/If_Block.h"
#include "flowchart/InOut_Block.h"
#include "flowchart/Instr_Block.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/RepeatUntil_Block.h"
#include "flowchart/Return_Block.h"
#include "flowchart/Text_Block.h"
#include "flowchart/WhileDo_Block.h"

TBlock *TBlockFactory::Create(TBranch *ABranch, TBlockType AType)
{
    if (!ABranch)
        return nullptr;
    switch (AType) {
    case blInstr:
        return new TInstrBlock(ABranch);
    case blMultiInstr:
        return new TMultiInstrBlock(ABranch);
    case blInput:
        return new TInputBlock(ABranch);
    case blOutput:
        return new TOutputBlock(ABranch);
    case blFuncCall:
        return new TFunctionCallBlock(ABranch);
    case blWhile:
        return new TWhileDoBlock(ABranch);
    case blRepeat:
        return new TRepeatUntilBlock(ABranch);
    case blIf:
        return new TIfBlock(ABranch);
    case blIfElse:
        return new TIfElseBlock(ABranch);
    case blFor:
        return new TForDoBlock(ABranch);
    case blCase:
        return new TCaseBlock(ABranch);
    case blReturn:
        return new TReturnBlock(ABranch);
    case blText:
        return new TTextBlock(ABranch);
    case blFolder:
        return new TFolderBlock(ABranch);
    case blUnknown:
    case blMain:
    case blComment:
        break;
    }
    return nullptr;
}
