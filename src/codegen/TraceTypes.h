#pragma once

#include "services/Types.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a trace needs to know of a type its program declares: the kind of a data type of the
// project and its fields, enumeration values or element type. The generators' own names of the
// native types stay with each language's trace code.
namespace TraceCode {

struct TTypeField
{
    QString Name;
    QString Type;
    // The field's dimensions, outermost first; none for a single value.
    QStringList Dimensions;
};

struct TUserType
{
    TUserDataTypeKind Kind = dtOther;
    QString Name;
    // A record's fields; an enumeration's values (Name only); an array's element row.
    QList<TTypeField> Fields;
};

// The project's data type named ATypeName (case as the language compares names); false when
// the name is no data type of the open project.
bool FindUserType(const QString &ATypeName, TUserType &AType, bool ACaseSensitive = true);

// The dimensions of a size text as the declaration tables read it ("10", "[2][3]", "1..N").
QStringList DimensionsOf(const QString &ASize);

} // namespace TraceCode
