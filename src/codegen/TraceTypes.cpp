/*
 * Finds a data type of the open project by name and copies its kind and rows into a plain record,
 * with each row's size text turned into dimensions.
 */
#include "codegen/TraceTypes.h"

#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/UserDataType.h"

namespace TraceCode {

QStringList DimensionsOf(const QString &ASize)
{
    const QString size = ASize.trimmed();
    // A size of 1 is a single value, so it gives no dimensions, just like an empty one.
    if (size.isEmpty() || size == QLatin1String("1") || !TDeclareChecks::GetDimensions)
        return {};
    return TDeclareChecks::GetDimensions(size);
}

bool FindUserType(const QString &ATypeName, TUserType &AType, bool ACaseSensitive)
{
    TProject *project = TProject::Instance();
    const QString name = ATypeName.trimmed();
    if (!project || name.isEmpty())
        return false;
    for (TUserDataType *dataType : project->GetUserDataTypes()) {
        const QString own = dataType->GetName().trimmed();
        if (own.compare(name, ACaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
            continue;
        AType.Kind = dataType->Kind();
        AType.Name = own;
        AType.Fields.clear();
        for (const TElementRow &row : dataType->Rows()) {
            // Nameless rows are skipped, except in an array, whose element row counts for its type
            // even without a name.
            if (row.Name.trimmed().isEmpty() && dataType->Kind() != dtArray)
                continue;
            AType.Fields.append({row.Name.trimmed(), row.Type.trimmed(), DimensionsOf(row.Size)});
        }
        return true;
    }
    return false;
}

} // namespace TraceCode
