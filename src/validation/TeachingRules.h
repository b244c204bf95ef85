#pragma once

// Statements the compiler takes but the checker refuses on purpose, because a learner who
// writes them almost always means something else. Each message says what to write instead.
// This table is the whole list: every other verdict follows the compiler.
struct TTeachingRule
{
    // Localization key of the message.
    const char *Key;
    // A statement the rule refuses, and what the compiler makes of it.
    const char *Example;
    const char *CompilerReading;
};

inline constexpr TTeachingRule TeachingRules[] = {
    // "i > 0 = b" compares the boolean result of the first comparison with b.
    {"ChainedCmp", "a = b = c", "(a = b) = c"},
    // "not i > 0" flips the bits of i and compares the result with 0.
    {"NotOnNumber", "not i > 0", "(not i) > 0"},
    // "random(-1)" always gives 0.
    {"RandomNegative", "random(-1)", "always 0"},
};
