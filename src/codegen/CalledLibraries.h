#pragma once

#include "lang/LangDefinition.h"

#include <QList>
#include <QStringList>

struct TLibraryEntry;

namespace CalledLibraries {

// The libraries of the definition's standard routines that the lines call, in the order first
// called: a routine is called where an opening bracket follows its name (one written without
// brackets, such as "math.pi", where it is named); a name that goes on from a library with a
// dot ("random.randrange") calls into that library. Strings and comments are not read; a user
// function of the same name hides a routine.
QStringList Find(const TLangDefinition &ALang, const TOutputLines &ALines);

// AListed with each library of ACalled it does not name yet, appended; false when none is new.
bool Complete(QList<TLibraryEntry> &AListed, const QStringList &ACalled);

} // namespace CalledLibraries
