#pragma once

#include "services/Types.h"

// Statements the compiler takes but the checker refuses on purpose, because a learner who
// writes them almost always means something else. Each message says what to write instead.
// This table is the whole list: every other verdict follows the compiler.
enum TTeachingRuleId
{
    // "a = b = c" compares the boolean result of the first comparison with c.
    trChainedCompare,
    // "not i > 0" flips the bits of i and compares the result with 0.
    trNotOnNumber,
    // "random(-1)" always gives 0.
    trRandomNegative,
    // A function call block holding an assignment or several calls: the flowchart no longer
    // shows what the block does.
    trOneCallPerBlock,
    // "if", "while", "repeat", "for", "case" or "begin" in an instruction or call block: the
    // flowchart no longer shows the decision or the loop.
    trControlInBlock,
    // "with pt do x := 1" in an instruction or call block: the block no longer shows which
    // variable it changes.
    trWithInBlock,
};

struct TTeachingRule
{
    TTeachingRuleId Id;
    // Localization key of the message.
    const char *Key;
    // A statement the rule refuses in a mode, and what the compiler makes of it.
    TYYMode Mode;
    const char *Example;
    const char *CompilerReading;
};

inline constexpr TTeachingRule TeachingRules[] = {
    {trChainedCompare, "ChainedCmp", yymCondition, "i > 0 = b", "(i > 0) = b"},
    {trNotOnNumber, "NotOnNumber", yymCondition, "not i > 0", "(not i) > 0"},
    {trRandomNegative, "RandomNegative", yymAssign, "i := random(-1)", "always 0"},
    {trOneCallPerBlock, "OneCallPerBlock", yymFuncCall, "i := 1", "an assignment"},
    {trControlInBlock, "ControlInBlock", yymAssign, "if i > 0 then i := 0", "a decision"},
    {trWithInBlock, "WithInBlock", yymAssign, "with pt do x := 1", "pt.x := 1"},
};

// The localization key of a rule's message.
constexpr const char *TeachingKey(TTeachingRuleId AId)
{
    return TeachingRules[AId].Key;
}
