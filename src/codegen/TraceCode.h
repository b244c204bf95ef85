#pragma once

#include "services/Types.h"

#include <QString>

// Traced programs: the generated program of the open project with a trace point before the code
// of every executed block and at the entry of every routine. A trace point writes one record to
// the file named by the environment variable TraceFileVariable, never to the program's standard
// output:
//   S <TAB> block id <TAB> depth <TAB> routine <TAB> output bytes so far <TAB> name=value ...
// with each value written as JSON (no TAB or line break inside); after TraceLimitVariable steps
// (default DefaultTraceLimit) the program writes one line "T" and runs on untraced.
namespace TraceCode {

inline constexpr const char *TraceFileVariable = "TESSALINE_TRACE_FILE";
inline constexpr const char *TraceLimitVariable = "TESSALINE_TRACE_LIMIT";
inline constexpr long long DefaultTraceLimit = 1000000;

// Whether programs of the language named ALangName can be traced.
bool CanTrace(const QString &ALangName);

// AProgram (the open project's program in ALangName, as GenerateProgram made it) with its trace
// points and the code that writes them; empty when the language cannot be traced.
TOutputLines Instrument(const TOutputLines &AProgram, const QString &ALangName);

} // namespace TraceCode
