/*
 * Supplies the Java-specific parts of program generation as hooks on the "Java" language
 * definition: Attach looks up the definition and its type ids, then installs the generators.
 * ConstType infers the type of a constant from the text of its value and answers a type id, with
 * -2 for unknown and 100 added per array dimension. Imports have no pass of their own:
 * LibSectionGenerator stores a pointer to its output lines in FImports, and whatever runs later
 * adds lines there through AddImport. The library section therefore has to be generated before the
 * sections that find imports. While FImports is null, AddImport does nothing.
 */
#include "codegen/Java_Generator.h"

#include "codegen/Template_Generator.h"
#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "lang/Highlighters.h"
#include "project/DeclareChecks.h"
#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/TabComponent.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>

#include <initializer_list>
#include <tuple>
#include <vector>

namespace {

// The "Java" definition the hooks were attached to.
TLangDefinition *FLang = nullptr;
// Type ids of the native types the typing rules name, looked up once at start-up.
QHash<QString, int> FTypeIds;
// The library section's output while a program is generated: imports found by any later
// section land there.
TOutputLines *FImports = nullptr;

// AddImport joins the two as "Package.Name". Both are plain pointers, so they must refer to text
// that outlives the table, such as literals.
struct TImplClass
{
    const char *Name;
    const char *Package;
};

// Implementation classes by the ending of the declared type; the first row whose ending matches
// is used and the first class named in the initial value wins, so longer names come first.
struct TImplTable
{
    // Compared with the end of the declared type, so "List" serves "ArrayList" as well as "List".
    const char *Ending;
    // Searched in order with a plain contains test: "LocalDateTime" has to stand before
    // "LocalDate", which is part of it, or the wrong class would be imported.
    std::vector<TImplClass> Classes;
};

// The table is built on the first call and shared by later ones. When adding a class, put it ahead
// of any class whose name is contained in its own.
const std::vector<TImplTable> &ImplTables()
{
    static const char *const util = "java.util";
    static const char *const concurrent = "java.util.concurrent";
    static const char *const io = "java.io";
    static const char *const zip = "java.util.zip";
    static const char *const atomic = "java.util.concurrent.atomic";
    static const std::vector<TImplTable> tables = {
        {"List",
         {{"CopyOnWriteArrayList", concurrent},
          {"ArrayList", util},
          {"LinkedList", util},
          {"Stack", util},
          {"Vector", util}}},
        {"Map",
         {{"ConcurrentHashMap", concurrent},
          {"ConcurrentSkipListMap", concurrent},
          {"EnumMap", util},
          {"WeakHashMap", util},
          {"LinkedHashMap", util},
          {"HashMap", util},
          {"Hashtable", util},
          {"Properties", util},
          {"TreeMap", util}}},
        {"Set",
         {{"ConcurrentSkipListSet", concurrent},
          {"CopyOnWriteArraySet", concurrent},
          {"EnumSet", util},
          {"LinkedHashSet", util},
          {"HashSet", util},
          {"TreeSet", util}}},
        {"DateFormat", {{"SimpleDateFormat", "java.text"}}},
        {"Queue",
         {{"ArrayBlockingQueue", concurrent},
          {"ArrayDeque", util},
          {"ConcurrentLinkedDeque", concurrent},
          {"ConcurrentLinkedQueue", concurrent},
          {"DelayQueue", concurrent},
          {"LinkedBlockingDeque", concurrent},
          {"LinkedBlockingQueue", concurrent},
          {"LinkedList", util},
          {"LinkedTransferQueue", concurrent},
          {"PriorityBlockingQueue", concurrent},
          {"PriorityQueue", util},
          {"SynchronousQueue", concurrent}}},
        {"Deque",
         {{"ArrayDeque", util},
          {"ConcurrentLinkedDeque", concurrent},
          {"LinkedBlockingDeque", concurrent},
          {"LinkedList", util}}},
        {"Reader",
         {{"BufferedReader", io},
          {"CharArrayReader", io},
          {"InputStreamReader", io},
          {"PipedReader", io},
          {"StringReader", io}}},
        {"Writer",
         {{"BufferedWriter", io},
          {"CharArrayWriter", io},
          {"OutputStreamWriter", io},
          {"PipedWriter", io},
          {"PrintWriter", io},
          {"StringWriter", io}}},
        {"InputStream",
         {{"AudioInputStream", "javax.sound.sampled"},
          {"ByteArrayInputStream", io},
          {"FileInputStream", io},
          {"FilterInputStream", io},
          {"ObjectInputStream", io},
          {"PipedInputStream", io},
          {"SequenceInputStream", io},
          {"BufferedInputStream", io},
          {"CheckedInputStream", zip},
          {"CipherInputStream", "javax.crypto"},
          {"DataInputStream", io},
          {"DeflaterInputStream", zip},
          {"InflaterInputStream", zip},
          {"DigestInputStream", "java.security"},
          {"PushbackInputStream", io}}},
        {"OutputStream",
         {{"ByteArrayOutputStream", io},
          {"FileOutputStream", io},
          {"FilterOutputStream", io},
          {"ObjectOutputStream", io},
          {"PipedOutputStream", io},
          {"BufferedOutputStream", io},
          {"CipherOutputStream", "javax.crypto"},
          {"DataOutputStream", io},
          {"InflaterOutputStream", zip},
          {"DeflaterOutputStream", zip},
          {"DigestOutputStream", "java.security"},
          {"PrintStream", io}}},
        {"Temporal",
         {{"Instant", "java.time"},
          {"LocalDateTime", "java.time"},
          {"LocalDate", "java.time"},
          {"LocalTime", "java.time"},
          {"OffsetDateTime", "java.time"},
          {"OffsetTime", "java.time"},
          {"ZonedDateTime", "java.time"}}},
        {"Number",
         {{"AtomicInteger", atomic},
          {"AtomicLong", atomic},
          {"BigDecimal", "java.math"},
          {"BigInteger", "java.math"},
          {"DoubleAccumulator", atomic},
          {"DoubleAdder", atomic},
          {"LongAccumulator", atomic},
          {"LongAdder", atomic}}},
    };
    return tables;
}

// The names Attach looks up for Id. A typing rule that answers a type missing here gets -2 from
// Id, so a new rule may need a new entry.
const char *const TypeNames[] = {
    "int",        "Integer",        "long",          "Long",
    "float",      "Float",          "byte",          "Byte",
    "double",     "Double",         "char",          "Character",
    "String",     "List",           "Set",           "EnumSet",
    "Map",        "boolean",        "Boolean",       "Date",
    "Calendar",   "OffsetDateTime", "ZonedDateTime", "LocalDateTime",
    "LocalDate",  "LocalTime",      "Instant",       "Clock",
    "Duration",   "Period",         "Locale",        "DateTimeFormatter",
    "BigDecimal", "BigInteger",     "Pattern",
};

// Primitive types with their wrapper classes.
const char *const Primitives[][2] = {
    {"int", "Integer"},    {"long", "Long"},       {"float", "Float"}, {"double", "Double"},
    {"char", "Character"}, {"boolean", "Boolean"}, {"byte", "Byte"},
};

// Answers -2 both for a name not in TypeNames and for one the Java definition does not have, so
// rules can return the result without a check.
int Id(const char *AName)
{
    return FTypeIds.value(QLatin1String(AName), -2);
}

// Encodes dimensions in the hundreds: element type 4 with two dimensions becomes 204, and 204 %
// 100 gives 4 back. That way back holds only for element ids below 100. An unknown element type
// stays unknown.
int ArrayOf(int AType, int ADimensions)
{
    return AType < 0 ? -2 : AType + 100 * ADimensions;
}

// The result points into the definition's own list and is null for a name that is not native or
// when no definition is attached.
const TNativeDataType *FindNative(const QString &AName)
{
    if (!FLang)
        return nullptr;
    for (const TNativeDataType &type : FLang->NativeDataTypes) {
        if (type.Name == AName)
            return &type;
    }
    return nullptr;
}

// Type id of a type name: the native types first, then the project's type list.
int TypeIdOf(const QString &AName)
{
    if (FLang) {
        const std::vector<TNativeDataType> &types = FLang->NativeDataTypes;
        for (size_t i = 0; i < types.size(); ++i) {
            if (types[i].Name == AName)
                return static_cast<int>(i);
        }
    }
    TProject *project = TProject::Instance();
    TVarDeclareList *vars = project ? project->GlobalVars() : nullptr;
    if (!vars || AName.isEmpty())
        return -2;
    // The id of a project type is its index in the combo box, not shifted by the number of native
    // types. TypeNameOf reads the same combo box with the same index, so reordering its items
    // changes what an id means.
    for (int i = 0; i < vars->cbType->count(); ++i) {
        if (vars->cbType->itemText(i) == AName)
            return i;
    }
    return -2;
}

// The reverse of TypeIdOf, for ids without array dimensions: IsTypeUsed strips those with % 100
// before it asks. Unknown ids give an empty name.
QString TypeNameOf(int AType)
{
    if (AType < 0)
        return QString();
    if (FLang && AType < static_cast<int>(FLang->NativeDataTypes.size()))
        return FLang->NativeDataTypes[static_cast<size_t>(AType)].Name;
    TProject *project = TProject::Instance();
    TVarDeclareList *vars = project ? project->GlobalVars() : nullptr;
    if (vars && AType < vars->cbType->count())
        return vars->cbType->itemText(AType);
    return QString();
}

// Ids past the native types belong to the project's own types, which do not count as generic here.
bool IsGenericNative(int AType)
{
    return FLang && AType >= 0 && AType < static_cast<int>(FLang->NativeDataTypes.size()) &&
           FLang->NativeDataTypes[static_cast<size_t>(AType)].IsGeneric;
}

// An empty result means the name is not a primitive, which is what IsPrimitive tests.
QString WrapperOf(const QString &AName)
{
    for (const auto &pair : Primitives) {
        if (AName == QLatin1String(pair[0]))
            return QString::fromLatin1(pair[1]);
    }
    return QString();
}

bool IsPrimitive(const QString &AName)
{
    return !WrapperOf(AName).isEmpty();
}

// The library declaring a type name: its native type's, else its user data type's, else the
// default.
QString LibraryOf(const QString &AName, const QString &ADefault = QString())
{
    // A native type without a library does not end the search; a user data type of the same name
    // may still supply one.
    if (const TNativeDataType *native = FindNative(AName); native && !native->Lib.isEmpty())
        return native->Lib;
    TProject *project = TProject::Instance();
    if (project) {
        for (TUserDataType *dataType : project->GetUserDataTypes()) {
            if (dataType->GetName() == AName && !dataType->GetLibrary().isEmpty())
                return dataType->GetLibrary();
        }
    }
    return ADefault;
}

void AddImport(const QString &AQualifiedName)
{
    // Without a library section to write to, the import is dropped silently. This lets the typing
    // rules call here at any time, also when no program is being generated.
    if (!FImports || !FLang || AQualifiedName.isEmpty())
        return;
    const QString line = FormatText(FLang->LibEntry, {AQualifiedName});
    if (line.isEmpty())
        return;
    // Several rules can ask for the same class, so the finished line is compared with those
    // present, ignoring case, before it is added.
    for (const TOutputLine &existing : *FImports) {
        if (existing.Text.compare(line, Qt::CaseInsensitive) == 0)
            return;
    }
    FImports->append({line, GetLibObject()});
}

void AddImport(const QString &APackage, const QString &AClass)
{
    // An empty package means that no import is needed or none is known, so no line is written.
    if (!APackage.isEmpty())
        AddImport(APackage + QLatin1Char('.') + AClass);
}

// Imports the class of a type id (the wrapper of a primitive) and answers its name, for use as
// a generic type argument; empty for an unknown type.
QString AddTypeImport(int AType)
{
    if (AType == -2)
        return QString();
    QString name = TypeNameOf(AType);
    // Java takes no primitive as a type argument, so int is answered as "Integer", giving
    // "List<Integer>". The library is looked up for the wrapper, not for the primitive.
    if (IsPrimitive(name))
        name = WrapperOf(name);
    AddImport(LibraryOf(name), name);
    return name;
}

// The import of a class named by a typing rule, from its declared library or the default.
void AddNamedImport(const char *AClass, const char *ADefaultPackage)
{
    // The class need not be a type the definition knows: ChronoUnit, for example, can rely on the
    // default package given by the rule.
    const QString name = QString::fromLatin1(AClass);
    AddImport(LibraryOf(name, QString::fromLatin1(ADefaultPackage)), name);
}

bool StartsWithAny(const QString &AText, std::initializer_list<const char *> APrefixes)
{
    for (const char *prefix : APrefixes) {
        if (AText.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

bool EndsWithAny(const QString &AText, std::initializer_list<const char *> ASuffixes)
{
    for (const char *suffix : ASuffixes) {
        if (AText.endsWith(QLatin1String(suffix)))
            return true;
    }
    return false;
}

bool ContainsAny(const QString &AText, std::initializer_list<const char *> AParts)
{
    for (const char *part : AParts) {
        if (AText.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

// The text between the opening bracket of a call of APrefix (which ends with "(") and the
// final ")".
QString CallArguments(const QString &AText, qsizetype APrefixLength)
{
    // The last character is dropped unseen, so callers check for the ")" beforehand. For
    // "Map.of(1, 2)" and a prefix length of 7, 12 - 7 - 1 = 4 characters are taken: "1, 2".
    return AText.mid(APrefixLength, AText.size() - APrefixLength - 1);
}

QStringList SplitItems(const QString &AText)
{
    // Splitting an empty text would give one empty item; answering none lets callers test isEmpty
    // for a call without arguments.
    if (AText.trimmed().isEmpty())
        return {};
    QStringList items = AText.split(QLatin1Char(','));
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

QString WithoutSpaces(QString AText)
{
    return AText.remove(QLatin1Char(' '));
}

// Declared ahead because the collection and array rules type their items with it, while it calls
// those rules itself.
int ConstType(const QString &AValue, QString &AGeneric);

// ConstType clears the generic argument it is given, so an item gets a variable of its own and
// cannot wipe the one being built for the outer value. The item's own type argument is discarded.
int TypeOfItem(const QString &AItem)
{
    QString generic;
    return ConstType(AItem, generic);
}

// The type shared by all items, -2 when they differ, any is unknown or there is none.
int CommonItemType(const QStringList &AItems)
{
    // Types must be equal, without widening: "1, 2.5" mixes int and double and gives -2. Since
    // "null" is typed as String, it can stand among strings.
    if (AItems.isEmpty())
        return -2;
    const int type = TypeOfItem(AItems.first());
    for (const QString &item : AItems) {
        if (TypeOfItem(item) != type)
            return -2;
    }
    return type;
}

// The wrapper rule: a value converted to a text is a String, anything else the wrapper type.
int WrapperResult(const QString &AValue, const char *AWrapper)
{
    // "Integer.toHexString(255)" is a String, while "Integer.valueOf(5)" matches none of these and
    // gets the wrapper. Callers test for primitive results first.
    if (ContainsAny(AValue, {".toString(", ".toBinaryString(", ".toHexString(", ".toOctalString(",
                             ".toUnsignedString("}))
        return Id("String");
    return Id(AWrapper);
}

bool IsCharLiteral(const QString &AValue)
{
    const QString c = AValue.mid(1, AValue.size() - 2);
    if (!c.startsWith(QLatin1Char('\\')))
        return c.size() == 1;
    if (c.size() == 2)
        return QStringLiteral("0btnfr\"\\'").contains(c[1]);
    if (c.size() == 6 && (c[1] == QLatin1Char('u') || c[1] == QLatin1Char('U'))) {
        for (qsizetype i = 2; i < 6; ++i) {
            if (!QStringLiteral("0123456789abcdefABCDEF").contains(c[i]))
                return false;
        }
        return true;
    }
    return false;
}

int CollectionsType(const QString &AValue, QString &AGeneric)
{
    // The value names Collections whatever its type turns out to be, so the import is added first.
    // The rest of the value starts after the 12 characters of "Collections.".
    AddImport(QStringLiteral("java.util.Collections"));
    const QString r = AValue.mid(12);
    if (r == QLatin1String("EMPTY_LIST") || r == QLatin1String("emptyList()"))
        return Id("List");
    if (r == QLatin1String("EMPTY_SET") || r == QLatin1String("emptySet()"))
        return Id("Set");
    if (r == QLatin1String("EMPTY_MAP") || r == QLatin1String("emptyMap()"))
        return Id("Map");
    // The constants above have no brackets; from here on a call is required, because CallArguments
    // cuts off the final character.
    if (!AValue.endsWith(QLatin1Char(')')))
        return -2;
    const auto argumentsOf = [&r](const char *APrefix) {
        return CallArguments(r, qstrlen(APrefix));
    };
    // The wrapped list is not examined, so the type argument stays empty here and during
    // generation GetConstantType replaces it with "?".
    if (StartsWithAny(r, {"unmodifiableList(", "synchronizedList("}))
        return Id("List");
    if (r.startsWith(QLatin1String("singletonList("))) {
        // The argument is typed as a whole rather than split, since singletonList takes exactly
        // one. An unknown item still gives a List, only without a type argument.
        AGeneric = AddTypeImport(TypeOfItem(argumentsOf("singletonList(").trimmed()));
        return Id("List");
    }
    if (r.startsWith(QLatin1String("nCopies("))) {
        const QStringList items = SplitItems(argumentsOf("nCopies("));
        // The first argument is the count and must be an integer literal; the second decides the
        // type argument. "Collections.nCopies(3, "x")" becomes a List of String.
        if (items.size() != 2 || !IsIntegerLiteral(items[0]))
            return -2;
        AGeneric = AddTypeImport(TypeOfItem(items[1]));
        return Id("List");
    }
    if (StartsWithAny(r, {"unmodifiableSet(", "synchronizedSet("}))
        return Id("Set");
    if (r.startsWith(QLatin1String("singleton("))) {
        AGeneric = AddTypeImport(TypeOfItem(argumentsOf("singleton(").trimmed()));
        return Id("Set");
    }
    if (StartsWithAny(r, {"unmodifiableMap(", "synchronizedMap("}))
        return Id("Map");
    if (r.startsWith(QLatin1String("singletonMap("))) {
        const QStringList items = SplitItems(argumentsOf("singletonMap("));
        if (items.size() != 2)
            return -2;
        const QString key = AddTypeImport(TypeOfItem(items[0]));
        const QString value = AddTypeImport(TypeOfItem(items[1]));
        // A type argument needs both halves. With one of them unknown the value is still a Map,
        // but AGeneric stays empty.
        if (!key.isEmpty() && !value.isEmpty())
            AGeneric = key + QStringLiteral(", ") + value;
        return Id("Map");
    }
    return -2;
}

int MapOfType(const QString &AValue, QString &AGeneric)
{
    const QStringList items = SplitItems(CallArguments(AValue, 7));
    // Keys and values come in pairs, so an odd number of items is refused, and so is a call
    // without items, which tells nothing about the types.
    if (items.isEmpty() || items.size() % 2 != 0)
        return -2;
    const int keyType = TypeOfItem(items[0]);
    const int valueType = TypeOfItem(items[1]);
    // Even positions hold keys, odd ones values. In "Map.of("a", 1, "b", 2)" item 2 must match the
    // String of item 0 and item 3 the int of item 1, giving "String, Integer".
    for (qsizetype i = 2; i < items.size(); ++i) {
        if (TypeOfItem(items[i]) != (i % 2 == 0 ? keyType : valueType))
            return -2;
    }
    const QString key = AddTypeImport(keyType);
    const QString value = AddTypeImport(valueType);
    if (!key.isEmpty() && !value.isEmpty())
        AGeneric = key + QStringLiteral(", ") + value;
    return Id("Map");
}

// "{1, 2}" and "{{1, 2}, {3, 4}}": the element type with one dimension per leading brace.
int BraceArrayType(const QString &AValue)
{
    if (AValue.count(QLatin1Char('{')) != AValue.count(QLatin1Char('}')))
        return -2;
    // Spaces are removed for counting, so "{ {1}, {2} }" has two leading braces just like "{{1},
    // {2}}".
    const QString compact = WithoutSpaces(AValue);
    int dimensions = 0;
    while (dimensions < compact.size() && compact[dimensions] == QLatin1Char('{'))
        ++dimensions;
    // With the braces gone the items of all levels form one flat list: "{{1, 2}, {3, 4}}" is
    // checked as "1, 2, 3, 4", all int, and becomes int with two dimensions. "{}" has no items and
    // stays unknown.
    QString rest = AValue;
    rest.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const int type = CommonItemType(SplitItems(rest));
    if (type == -2)
        return -2;
    AddTypeImport(type);
    return ArrayOf(type, dimensions);
}

// "new T[]...{...}" without "new " and spaces: T's id and the number of "[]" pairs, or -2.
int ArrayCreationHead(const QString &ACompact, int &ADimensions)
{
    // For "int[][]{{1}}" the head is "int[][]"; two pairs are cut off and "int" is looked up. A
    // head without "[]", as in a class body after a constructor call, is refused.
    const qsizetype brace = ACompact.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return -2;
    QString head = ACompact.left(brace);
    ADimensions = 0;
    while (head.endsWith(QLatin1String("[]"))) {
        head.chop(2);
        ++ADimensions;
    }
    return ADimensions > 0 ? TypeIdOf(head) : -2;
}

int ListOfType(const QString &AValue, QString &AGeneric)
{
    const qsizetype open = AValue.indexOf(QLatin1Char('('));
    QString arguments = CallArguments(AValue, open + 1).trimmed();
    int given = -2;
    bool typeGiven = false;
    // An array passed as the only argument supplies the items: "List.of(new String[] {"a", "b"})"
    // is reduced to the text between the braces. It must have one dimension, since its elements
    // become the elements of the list.
    if (arguments.startsWith(QLatin1String("new ")) && arguments.endsWith(QLatin1Char('}'))) {
        int dimensions = 0;
        given = ArrayCreationHead(WithoutSpaces(arguments.mid(4)), dimensions);
        if (given == -2 || dimensions != 1)
            return -2;
        typeGiven = true;
        const qsizetype brace = arguments.indexOf(QLatin1Char('{'));
        arguments = arguments.mid(brace + 1, arguments.lastIndexOf(QLatin1Char('}')) - brace - 1);
    }
    const int type = CommonItemType(SplitItems(arguments));
    // A written element type has to be the very type inferred from the items, otherwise the value
    // stays unknown.
    if (type == -2 || (typeGiven && type != given))
        return -2;
    AGeneric = AddTypeImport(type);
    if (AValue.startsWith(QLatin1String("Arrays.asList("))) {
        AddImport(QStringLiteral("java.util.Arrays"));
        return Id("List");
    }
    // The three prefixes allowed by ConstType leave "List.of(" as the remaining case.
    return AValue.startsWith(QLatin1String("Set.of(")) ? Id("Set") : Id("List");
}

int NewType(const QString &AValue)
{
    // Two forms are understood after "new ": an array with its items in braces and a constructor
    // call. Anything else is unknown.
    if (AValue.endsWith(QLatin1Char('}'))) {
        int dimensions = 0;
        const int type = ArrayCreationHead(WithoutSpaces(AValue.mid(4)), dimensions);
        if (type == -2)
            return -2;
        const int arrayType = ArrayOf(type, dimensions);
        // The braces are typed on their own and must agree in element type and depth. "new
        // int[]{1, 2}" passes, while "new int[][]{1}" declares two dimensions but shows one.
        if (BraceArrayType(AValue.mid(AValue.indexOf(QLatin1Char('{')))) != arrayType)
            return -2;
        AddTypeImport(type);
        return arrayType;
    }
    if (AValue.endsWith(QLatin1Char(')'))) {
        const QString name = AValue.mid(4, AValue.indexOf(QLatin1Char('(')) - 4).trimmed();
        // Names not to be typed by their constructor. ConstType accepts "new String(" and "new
        // Locale(" earlier, with a quoted argument; others, such as Pattern and LocalDate, offer
        // no public constructor in Java.
        static const char *const excluded[] = {
            "String",        "Pattern",       "DateTimeFormatter", "Locale",    "Clock",
            "LocalDateTime", "ZonedDateTime", "OffsetDateTime",    "LocalTime", "LocalDate"};
        if (IsPrimitive(name))
            return -2;
        for (const char *other : excluded) {
            if (name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0)
                return -2;
        }
        // Any other class known as a native or project type is accepted without a look at its
        // arguments. For an unknown name the id is -2 and AddTypeImport does nothing.
        const int type = TypeIdOf(name);
        AddTypeImport(type);
        return type;
    }
    return -2;
}

// The rules run from top to bottom and the first that matches decides, so their order is part of
// the result: exact literals come first, and tests that look anywhere in the text come late.
// AGeneric receives the type argument where a rule finds one and is empty otherwise. Besides
// answering a type, several rules add imports, so a call during generation can change the library
// section.
int ConstType(const QString &AValue, QString &AGeneric)
{
    AGeneric.clear();
    const QString &v = AValue;
    const auto starts = [&v](const char *APrefix) { return v.startsWith(QLatin1String(APrefix)); };
    const auto ends = [&v](const char *ASuffix) { return v.endsWith(QLatin1String(ASuffix)); };
    const auto has = [&v](const char *APart) { return v.contains(QLatin1String(APart)); };
    const QChar separator = FLang ? FLang->DecimalSeparator : QLatin1Char('.');

    if (v.isEmpty() || starts("$"))
        return -2;
    if (IsIntegerLiteral(v))
        return Id("int");
    // A lone quote would pass both the start and the end test of the string rule below. Integer
    // literals have been tested by now, so single digits are not lost.
    if (v.size() == 1)
        return -2;
    if (IsFloatLiteral(v, separator))
        return Id("double");
    // The closing quote is part of each suffix, so "length()" inside the text does not count. Only
    // both ends are looked at, which makes a concatenation such as "a" + x + "b" a String too.
    if (starts("\"")) {
        if (ends("\".length()"))
            return Id("int");
        if (ends("\".toCharArray()"))
            return ArrayOf(Id("char"), 1);
        if (has("\".getBytes(") && ends(")"))
            return ArrayOf(Id("byte"), 1);
        if (ends("\""))
            return Id("String");
        return -2;
    }
    // The length keeps one quote from serving as both the opening and the closing one: an empty
    // text in quotes gives exactly 14 characters, a single quote 13.
    if (starts("new String(\"") && ends("\")") && v.size() >= 14)
        return Id("String");
    if ((starts("String.valueOf(") || starts("String.join(") || starts("String.format(")) &&
        ends(")"))
        return Id("String");
    if (starts("new Locale(\"") && ends("\")")) {
        // Without spaces, "newLocale("de")" has 15 characters, so the language needs at least two
        // letters.
        if (WithoutSpaces(v).size() < 15)
            return -2;
        AddNamedImport("Locale", "java.util");
        return Id("Locale");
    }
    // "Locale." has 7 characters, so the constant after it needs at least two, as in "Locale.UK".
    if (starts("Locale.") && v.size() >= 9) {
        AddNamedImport("Locale", "java.util");
        return Id("Locale");
    }
    if (v.size() >= 3 && starts("'") && ends("'"))
        return IsCharLiteral(v) ? Id("char") : -2;
    // Only the call without arguments is matched here; one with arguments is left to NewType.
    if (v == QLatin1String("new Date()"))
        return Id("Date");
    if (v == QLatin1String("Calendar.getInstance()"))
        return Id("Calendar");
    for (const char *dateClass :
         {"OffsetDateTime", "ZonedDateTime", "LocalDateTime", "LocalDate", "LocalTime"}) {
        // The method and its bracket are part of the comparison, so "LocalDate" does not match a
        // value that begins with "LocalDateTime.now(".
        const QString name = QLatin1String(dateClass);
        if ((v.startsWith(name + QStringLiteral(".now(")) ||
             v.startsWith(name + QStringLiteral(".of(")) ||
             v.startsWith(name + QStringLiteral(".parse("))) &&
            ends(")"))
            return Id(dateClass);
    }
    // "Clock." has 6 characters. What follows must be one of the factory methods listed, and the
    // text must end with a bracket.
    if (starts("Clock.")) {
        return ends(")") && StartsWithAny(v.mid(6),
                                          {"fixed(", "offset(", "system(", "systemDefaultZone(",
                                           "systemUTC(", "tick(", "tickMinutes(", "tickSeconds("})
                   ? Id("Clock")
                   : -2;
    }
    if (starts("Duration.")) {
        // The start of the text names the class, but the last call decides the type:
        // "Duration.ofHours(2).toMinutes()" is a long.
        int result = Id("Duration");
        if (EndsWithAny(v,
                        {".toDays()", ".toHours()", ".toMillis()", ".toMinutes()", ".toNanos()"}))
            result = Id("long");
        else if (ends(".toString()"))
            result = Id("String");
        // A constant declared as long or String does not mention Duration as its type, so
        // IsTypeUsed would not report the class. The value still needs it, hence the import here.
        // Period, Instant and the big number classes follow the same pattern.
        if (result != Id("Duration"))
            AddNamedImport("Duration", "java.time");
        // The unit appears only as an argument, as in "Duration.of(5, ChronoUnit.MINUTES)", and so
        // needs an import of its own.
        if (has("ChronoUnit."))
            AddNamedImport("ChronoUnit", "java.time.temporal");
        return result;
    }
    if (starts("Period.")) {
        int result = Id("Period");
        if (EndsWithAny(v, {".getDays()", ".getMonths()", ".getYears()"}))
            result = Id("int");
        else if (ends(".toString()"))
            result = Id("String");
        if (result != Id("Period"))
            AddNamedImport("Period", "java.time");
        return result;
    }
    if (starts("Instant.")) {
        int result = Id("Instant");
        if (ends(".getNano()"))
            result = Id("int");
        else if (ends(".toEpochMilli()"))
            result = Id("long");
        else if (ends(".toString()"))
            result = Id("String");
        if (result != Id("Instant"))
            AddNamedImport("Instant", "java.time");
        return result;
    }
    // Null fits every reference type and names none; String is the type chosen for it.
    if (v == QLatin1String("null"))
        return Id("String");
    if (v == QLatin1String("true") || v == QLatin1String("false"))
        return Id("boolean");
    if (starts("new Boolean(") || starts("Boolean.")) {
        if (has(".booleanValue()") || has(".parseBoolean("))
            return Id("boolean");
        return has(".toString(") ? Id("String") : Id("Boolean");
    }
    // Typing rule shared by BigDecimal and BigInteger: a conversion to a primitive decides the
    // type, and -2 means that the value contains none of the four.
    const auto numberValue = [&has]() -> int {
        if (has(".longValue()"))
            return Id("long");
        if (has(".intValue()"))
            return Id("int");
        if (has(".doubleValue()"))
            return Id("double");
        if (has(".floatValue()"))
            return Id("float");
        return -2;
    };
    for (const auto &[prefix, name, package] :
         {std::tuple{"BigDecimal", "BigDecimal", "java.math"},
          std::tuple{"BigInteger", "BigInteger", "java.math"}}) {
        const QString className = QLatin1String(prefix);
        // The bracket or dot after the name is required, so a longer class name with the same
        // beginning does not match.
        if (!v.startsWith(QStringLiteral("new ") + className + QLatin1Char('(')) &&
            !v.startsWith(className + QLatin1Char('.')))
            continue;
        int result = numberValue();
        if (result == -2) {
            // A BigDecimal becomes a text only when the value ends with the conversion. For
            // BigInteger the open bracket is enough, which admits a radix:
            // "BigInteger.TEN.toString(2)".
            const bool decimal = className == QLatin1String("BigDecimal");
            const bool text =
                decimal ? EndsWithAny(v, {".toString()", ".toPlainString()"}) : has(".toString(");
            result = text ? Id("String") : Id(name);
        }
        if (result != Id(name))
            AddNamedImport(name, package);
        return result;
    }
    // The wrapper rules from here on look for a member anywhere in the text. Members giving a
    // primitive are tested before WrapperResult, which answers String or the wrapper:
    // "Integer.valueOf(5).doubleValue()" is a double, "Integer.valueOf(5)" an Integer.
    if (starts("new Integer(") || starts("Integer.")) {
        if (ContainsAny(
                v, {".intValue()", ".parseInt(", ".SIZE", ".BYTES", ".MAX_VALUE", ".MIN_VALUE"}))
            return Id("int");
        if (has(".longValue()"))
            return Id("long");
        if (has(".doubleValue()"))
            return Id("double");
        if (has(".floatValue()"))
            return Id("float");
        return WrapperResult(v, "Integer");
    }
    if (starts("new Byte(") || starts("Byte.")) {
        if (has(".byteValue()") || has(".parseByte("))
            return Id("byte");
        if (has(".intValue()"))
            return Id("int");
        if (has(".longValue()"))
            return Id("long");
        if (has(".doubleValue()"))
            return Id("double");
        if (has(".floatValue()"))
            return Id("float");
        return has(".toString(") ? Id("String") : Id("Byte");
    }
    if (starts("new Long(") || starts("Long.")) {
        if (ContainsAny(v, {".longValue()", ".parseLong(", ".MAX_VALUE", ".MIN_VALUE"}))
            return Id("long");
        // SIZE and BYTES are int constants in Java even in the class Long, while MAX_VALUE and
        // MIN_VALUE have the type of the class.
        if (ContainsAny(v, {".intValue()", ".SIZE", ".BYTES"}))
            return Id("int");
        if (has(".doubleValue()"))
            return Id("double");
        if (has(".floatValue()"))
            return Id("float");
        return WrapperResult(v, "Long");
    }
    if (starts("new Double(") || starts("Double.")) {
        if (ContainsAny(v, {".doubleValue()", ".parseDouble(", ".MIN_VALUE", ".MAX_VALUE", ".NaN",
                            ".NEGATIVE_INFINITY", ".POSITIVE_INFINITY"}))
            return Id("double");
        // The exponent limits are int constants as well, unlike the value limits tested above.
        if (ContainsAny(v, {".intValue()", ".SIZE", ".BYTES", ".MIN_EXPONENT", ".MAX_EXPONENT"}))
            return Id("int");
        if (has(".longValue()"))
            return Id("long");
        if (has(".floatValue()"))
            return Id("float");
        return WrapperResult(v, "Double");
    }
    if (starts("new Float(") || starts("Float.")) {
        if (ContainsAny(v, {".floatValue()", ".parseFloat(", ".MIN_VALUE", ".MAX_VALUE", ".NaN",
                            ".NEGATIVE_INFINITY", ".POSITIVE_INFINITY"}))
            return Id("float");
        if (has(".doubleValue()"))
            return Id("double");
        if (ContainsAny(v, {".intValue()", ".SIZE", ".BYTES", ".MIN_EXPONENT", ".MAX_EXPONENT"}))
            return Id("int");
        if (has(".longValue()"))
            return Id("long");
        return WrapperResult(v, "Float");
    }
    if (starts("new Character(") || starts("Character.")) {
        if (ContainsAny(v, {".charValue()", ".toLowerCase(", ".toUpperCase(", ".reverseBytes(",
                            ".toTitleCase("}))
            return Id("char");
        // The missing bracket after ".codePoint" is deliberate in effect: it covers codePointAt,
        // codePointBefore and codePointCount, which all return an int.
        if (ContainsAny(v, {".digit(", ".getNumericValue(", ".getType(", ".codePoint"}))
            return Id("int");
        return has(".toString(") ? Id("String") : Id("Character");
    }
    if (starts("Collections."))
        return CollectionsType(v, AGeneric);
    if (starts("Map.of(") && ends(")"))
        return MapOfType(v, AGeneric);
    if (StartsWithAny(v, {"EnumSet.allOf(", "EnumSet.noneOf(", "EnumSet.of(",
                          "EnumSet.complementOf(", "EnumSet.range("}) &&
        ends(")")) {
        // The type argument is the name before the first dot inside the brackets: both
        // "EnumSet.allOf(Day.class)" and "EnumSet.of(Day.MON, Day.TUE)" give "Day". Without a dot
        // it stays empty.
        const qsizetype open = v.indexOf(QLatin1Char('('));
        const qsizetype dot = v.indexOf(QLatin1Char('.'), open + 1);
        if (dot > open) {
            AGeneric = v.mid(open + 1, dot - open - 1).trimmed();
            AddTypeImport(TypeIdOf(AGeneric));
        }
        return Id("EnumSet");
    }
    if (StartsWithAny(v, {"Arrays.asList(", "List.of(", "Set.of("}) && ends(")"))
        return ListOfType(v, AGeneric);
    // Has to follow the rules for String, Locale, the wrappers and the big numbers, which treat
    // their own constructors, some of them with method calls after the bracket.
    if (starts("new "))
        return NewType(v);
    if (starts("DateTimeFormatter.")) {
        const QString r = v.mid(18);
        bool valid = false;
        if (r.startsWith(QLatin1String("ofPattern(\"")) && r.endsWith(QLatin1String("\")")))
            valid = WithoutSpaces(r).size() >= 14;
        else
            valid = r.startsWith(QLatin1String("ISO_")) || r == QLatin1String("BASIC_ISO_DATE") ||
                    r == QLatin1String("RFC_1123_DATE_TIME");
        if (!valid)
            return -2;
        AddNamedImport("DateTimeFormatter", "java.time.format");
        return Id("DateTimeFormatter");
    }
    if (starts("Pattern.compile(") && ends(")")) {
        // The whole argument must be typed as a String, so a call with flags after the pattern is
        // answered with -2.
        if (TypeOfItem(CallArguments(v, 16).trimmed()) != Id("String"))
            return -2;
        AddNamedImport("Pattern", "java.util.regex");
        return Id("Pattern");
    }
    if (starts("{") && ends("}"))
        return BraceArrayType(v);
    // Found anywhere in the value, so "System.currentTimeMillis() + 1000" is a long. Text in
    // quotes that mentions these names has been answered as a String above.
    if (has("System.currentTimeMillis()"))
        return Id("long");
    if (has("Math.E") || has("Math.PI"))
        return Id("double");
    if (IsInt64Literal(v))
        return Id("long");
    const QChar last = v.back();
    // Digit separators are taken out and the value is typed again: "1_000L" becomes "1000L" and
    // then a long. The second call finds no underscore, so the recursion ends there.
    if (has("_") && v.front().isDigit() &&
        (last.isDigit() || QStringLiteral("DFLdfl").contains(last)))
        return ConstType(QString(v).remove(QLatin1Char('_')), AGeneric);
    // The type suffix is split off and the number before it checked alone.
    const QString body = v.chopped(1);
    if ((last == QLatin1Char('f') || last == QLatin1Char('F')) && IsFloatLiteral(body, separator))
        return Id("float");
    if ((last == QLatin1Char('l') || last == QLatin1Char('L')) && IsInt64Literal(body))
        return Id("long");
    if ((last == QLatin1Char('d') || last == QLatin1Char('D')) && IsFloatLiteral(body, separator))
        return Id("double");
    return -2;
}

// Whether a type name is written anywhere a declaration needs its import.
bool IsTypeUsed(const QString &AName)
{
    TProject *project = TProject::Instance();
    if (!project)
        return false;
    // Column 1 of a variable list holds the type. A missing list counts as one that does not use
    // it.
    const auto inVarList = [&AName](const TVarDeclareList *AList) {
        if (!AList)
            return false;
        for (int row = 0; row < AList->ItemCount(); ++row) {
            if (AList->Cell(1, row) == AName)
                return true;
        }
        return false;
    };
    if (inVarList(project->GlobalVars()))
        return true;
    if (const TConstDeclareList *consts = project->GlobalConsts()) {
        for (int row = 0; row < consts->ItemCount(); ++row) {
            QString generic;
            // Constants have no type column, so the type is inferred from the value.
            // LibSectionGenerator has set FImports by then, so this call also adds the imports the
            // value itself needs; repeats are filtered out by AddImport.
            const int type = ConstType(consts->Cell(1, row), generic);
            // Dimensions are dropped, so an array constant counts as a use of its element type: id
            // 105 is looked up as 5.
            if (type != -2 && TypeNameOf(type % 100) == AName)
                return true;
        }
    }
    for (const TUserDataType *dataType : project->GetUserDataTypes()) {
        // UserDataTypeGenerator writes nothing for a type without a name, so its fields need no
        // imports.
        if (dataType->GetName().isEmpty())
            continue;
        const QList<TElementRow> fields = dataType->Rows();
        for (int i = 0; i < fields.size(); ++i) {
            // A type entered in a row counts only where RowTypeEnabled accepts that row for this
            // kind of data type.
            if (TUserDataType::RowTypeEnabled(dataType->Kind(), i) && fields[i].Type == AName)
                return true;
        }
    }
    for (const TUserFunction *function : project->GetUserFunctions()) {
        const TUserFunctionHeader *header = function->Header();
        if (!header || header->GetName().isEmpty())
            continue;
        if (header->HasReturnType() && header->ReturnType() == AName)
            return true;
        if (inVarList(header->BuiltLocalVars()))
            return true;
        for (const TElementRow &parameter : header->Rows()) {
            if (parameter.Type == AName)
                return true;
        }
    }
    return false;
}

QString Indent()
{
    // Falls back to two spaces when there are no settings.
    return GSettings ? GSettings->IndentString(1) : QStringLiteral("  ");
}

QStringList DimensionsOf(const QString &ASize)
{
    // The splitting function is a hook that may be unset; every variable then counts as having no
    // dimensions.
    return TDeclareChecks::GetDimensions ? TDeclareChecks::GetDimensions(ASize) : QStringList();
}

QString CutEnd(const QString &AText, int ACount)
{
    // Cutting more than there is gives an empty text, and a count of zero or less leaves the text
    // alone.
    return ACount > 0 ? AText.left(qMax<qsizetype>(0, AText.size() - ACount)) : AText;
}

} // namespace

namespace JavaGenerator {

void Attach()
{
    // Everything is reset before the test, so without a Java definition no ids from an earlier
    // call remain and the rules answer -2.
    FLang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("Java")) : nullptr;
    FTypeIds.clear();
    FImports = nullptr;
    if (!FLang)
        return;
    for (const char *name : TypeNames) {
        const int type = TypeIdOf(QLatin1String(name));
        // TypeIdOf falls back to the project's type list, whose contents can differ between
        // projects. An index beyond the native types is therefore stored as -2.
        FTypeIds.insert(QLatin1String(name),
                        type < static_cast<int>(FLang->NativeDataTypes.size()) ? type : -2);
    }
    TLangHooks &hooks = FLang->Hooks;
    // FImports points at output lines owned by the caller. Clearing it before and after each
    // program keeps a later AddImport from writing through a pointer to lines that may be gone.
    hooks.BeforeProgramGenerator = [] { FImports = nullptr; };
    hooks.AfterProgramGenerator = [] { FImports = nullptr; };
    hooks.LibSectionGenerator = LibSectionGenerator;
    hooks.ProgramGenerator = ProgramGenerator;
    hooks.VarSectionGenerator = VarSectionGenerator;
    hooks.UserDataTypeGenerator = UserDataTypeGenerator;
    hooks.UserDataTypesSectionGenerator = UserDataTypesSectionGenerator;
    hooks.GetConstantType = GetConstantType;
    // Reads FLang when the colours are applied, not when the hook is set, and copes with it being
    // null by then.
    hooks.SetHLighterAttrs = [] {
        Highlighters::ApplyColours(FLang ? FLang->HighLighter : nullptr);
    };
}

void ProgramGenerator(TOutputLines &ALines)
{
    // Lines already in the output are left out of the search below; only what the template adds is
    // examined.
    const qsizetype first = ALines.size();
    TemplateGenerator::ProgramGenerator(ALines);
    // The class holds its scanner only when a statement reads with it.
    static const QRegularExpression scannerUse(QStringLiteral("\\bscanner\\b"));
    const QString declaration = QStringLiteral("java.util.Scanner scanner =");
    qsizetype declared = -1;
    bool used = false;
    // The declaration contains the word itself, so the row that declares is kept apart from the
    // rows tested for a use. The search ends at the first use. It looks at plain text, so a
    // mention in a comment also keeps the declaration.
    for (qsizetype row = first; row < ALines.size() && !used; ++row) {
        if (declared < 0 && ALines[row].Text.contains(declaration))
            declared = row;
        else
            used = ALines[row].Text.contains(scannerUse);
    }
    if (declared < 0 || used)
        return;
    // After the removal the next line has moved to the same index, which is why that index is
    // tested again for the blank line.
    ALines.removeAt(declared);
    // With the blank line that set it apart.
    if (declared < ALines.size() && ALines[declared].Text.trimmed().isEmpty())
        ALines.removeAt(declared);
}

void LibSectionGenerator(TOutputLines &ALines)
{
    // Must come before the first AddImport, which would otherwise drop its line. ALines has to
    // stay alive until the hook after the program clears the pointer.
    FImports = &ALines;
    if (!FLang)
        return;
    // A native type is imported only when the project uses it, so the section does not list the
    // whole definition.
    for (const TNativeDataType &type : FLang->NativeDataTypes) {
        if (!type.Lib.isEmpty() && IsTypeUsed(type.Name))
            AddImport(type.Lib, type.Name);
    }
    TProject *project = TProject::Instance();
    if (!project)
        return;
    for (const TLibraryEntry &library : project->GetLibraryList()) {
        // The tab supplies the class name for the import. An entry without a tab, as
        // CalledLibraries::Complete appends them, adds no line here.
        if (const auto *tab = dynamic_cast<const TTabComponent *>(library.Tab))
            AddImport(library.Name, tab->GetName());
    }
}

// Writes one declaration per row, with the columns name, type, size and initial value. Global and
// local lists share the code and differ only in the modifier.
void VarSectionGenerator(TOutputLines &ALines, TVarDeclareList *AVarList)
{
    if (!AVarList || !FLang)
        return;
    TProject *project = TProject::Instance();
    const bool global = project && project->GlobalVars() == AVarList;
    for (int row = 0; row < AVarList->ItemCount(); ++row) {
        const QString name = AVarList->Cell(0, row);
        const QString type = AVarList->Cell(1, row);
        const int typeId = TypeIdOf(type);
        // A row whose type is neither native nor in the project's list gives no line at all.
        if (typeId == -2)
            continue;
        QString value = AVarList->Cell(3, row);
        const bool initialised = !value.isEmpty();
        QString genericPart, arrayPart, modifier, valuePart;
        if (initialised) {
            // The first "<" and the last ">" enclose the outermost type argument, nested ones
            // included.
            const qsizetype open = value.indexOf(QLatin1Char('<'));
            const qsizetype close = value.lastIndexOf(QLatin1Char('>'));
            // A diamond ("new HashMap<>()") names no type argument the declaration could take.
            const bool generic = IsGenericNative(typeId) && open >= 0 && open + 1 < close;
            // The type argument moves to the declaration and leaves a diamond behind: a List
            // "names" with the value "new ArrayList<String>()" becomes "List<String> names = new
            // ArrayList<>();".
            if (generic) {
                genericPart = value.mid(open, close - open + 1);
                static const QRegularExpression separators(QStringLiteral("[, <>]"));
                // Splitting at brackets and commas reaches nested names too: "String,
                // List<Integer>" yields String, List and Integer, each imported if its native type
                // has a library.
                for (const QString &piece :
                     value.mid(open + 1, close - open - 1).split(separators, Qt::SkipEmptyParts)) {
                    const TNativeDataType *native = FindNative(piece);
                    if (native && !native->Lib.isEmpty())
                        AddImport(native->Lib, native->Name);
                }
            }
            for (const TImplTable &table : ImplTables()) {
                if (!type.endsWith(QLatin1String(table.Ending)))
                    continue;
                for (const TImplClass &implClass : table.Classes) {
                    // The value is still complete here, so a class named inside the type argument
                    // can match as well.
                    if (value.contains(QLatin1String(implClass.Name))) {
                        AddImport(QLatin1String(implClass.Package), QLatin1String(implClass.Name));
                        break;
                    }
                }
                // The first row whose ending fits settles the matter, even if none of its classes
                // occurs in the value.
                break;
            }
            // Done last, because open and close are positions in the unshortened value.
            if (generic)
                value.remove(open + 1, close - open - 1);
            valuePart = QStringLiteral(" = ") + value;
        }
        const QStringList dimensions = DimensionsOf(AVarList->Cell(2, row));
        if (!dimensions.isEmpty()) {
            QString sizeText;
            for (const QString &dimension : dimensions) {
                // The two texts serve different places: arrayPart follows the type in the form the
                // definition prescribes, while sizeText is the Java size for the creation.
                arrayPart += FormatText(FLang->VarEntryArraySize, {dimension});
                sizeText += QLatin1Char('[') + dimension + QLatin1Char(']');
            }
            // An array without a value is created in place: type int with the dimensions 3 and 4
            // gets " = new int[3][4]". A given initial value is taken as it stands.
            if (!initialised)
                valuePart = QStringLiteral(" = new ") + type + sizeText;
            // The strip count applies once to the joined dimensions, not to each of them.
            arrayPart = CutEnd(arrayPart, FLang->VarEntryArraySizeStripCount);
        }
        if (global)
            modifier = AVarList->GetExternalModifier(row);
        ALines.append({modifier + type + genericPart + arrayPart + QLatin1Char(' ') + name +
                           valuePart + QLatin1Char(';'),
                       AVarList});
    }
}

void UserDataTypesSectionGenerator(TOutputLines &ALines)
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    bool first = true;
    for (TUserDataType *dataType : project->GetUserDataTypes()) {
        // Collected apart from the output so that a type producing nothing adds no separating
        // blank line either.
        TOutputLines typeLines;
        UserDataTypeGenerator(typeLines, dataType);
        if (typeLines.isEmpty())
            continue;
        // The blank line precedes every written type but the first, so the section neither begins
        // nor ends with one.
        if (!first)
            ALines.append({QString(), dataType});
        first = false;
        ALines += typeLines;
    }
}

// A record becomes a class with private fields, getters and setters, an enumeration becomes an
// enum. Other kinds, and types without a name, write nothing, which the section generator relies
// on to skip them.
void UserDataTypeGenerator(TOutputLines &ALines, TUserDataType *ADataType)
{
    if (!ADataType || !FLang)
        return;
    const QString name = ADataType->GetName();
    if (name.isEmpty())
        return;
    const QString modifier = ADataType->GetExternModifier();
    const QString ind = Indent();
    const QList<TElementRow> fields = ADataType->Rows();
    TOutputLines lines;
    const auto add = [&lines, ADataType](const QString &AText) {
        lines.append({AText, ADataType});
    };
    switch (ADataType->Kind()) {
    case dtRecord: {
        add(modifier + QStringLiteral("class ") + name + QStringLiteral(" {"));
        if (!fields.isEmpty()) {
            // Filled in the same pass as the fields but appended after them, so the class shows
            // its fields first and then the methods.
            TOutputLines accessors;
            const auto addAccessor = [&accessors, ADataType](const QString &AText) {
                accessors.append({AText, ADataType});
            };
            add(QString());
            for (const TElementRow &field : fields) {
                // One blank line between two methods.
                if (!accessors.isEmpty())
                    addAccessor(QString());
                const QString n = field.Name.trimmed();
                const QString t = field.Type + FLang->GetArraySizes(DimensionsOf(field.Size));
                // Only the first letter is raised, so the field "firstName" gets "getFirstName"
                // and "setFirstName".
                const QString upper = n.isEmpty() ? n : n.left(1).toUpper() + n.mid(1);
                add(ind + QStringLiteral("private ") + t + QLatin1Char(' ') + n + QLatin1Char(';'));
                addAccessor(ind + QStringLiteral("public ") + t + QStringLiteral(" get") + upper +
                            QStringLiteral("() {"));
                addAccessor(ind + ind + QStringLiteral("return ") + n + QLatin1Char(';'));
                addAccessor(ind + QLatin1Char('}'));
                addAccessor(QString());
                addAccessor(ind + QStringLiteral("public void set") + upper + QLatin1Char('(') + t +
                            QLatin1Char(' ') + n + QStringLiteral(") {"));
                // The parameter has the same name as the field, so the assignment needs "this." to
                // reach the field.
                addAccessor(ind + ind + QStringLiteral("this.") + n + QStringLiteral(" = ") + n +
                            QLatin1Char(';'));
                addAccessor(ind + QLatin1Char('}'));
            }
            add(QString());
            lines += accessors;
        }
        add(QStringLiteral("}"));
        break;
    }
    case dtEnum: {
        // A nested enum is static without saying so.
        add(QString(modifier).remove(QStringLiteral("static ")) + QStringLiteral("enum ") + name +
            QStringLiteral(" {"));
        QStringList values;
        // Enum values are written in capitals on one line: "red" and "green" become "RED, GREEN".
        for (const TElementRow &field : fields)
            values.append(field.Name.trimmed().toUpper());
        if (!values.isEmpty())
            add(ind + values.join(QStringLiteral(", ")));
        add(QStringLiteral("}"));
        break;
    }
    default:
        break;
    }
    ALines += lines;
}

// The entry the hook uses, with ConstType doing the work. The wildcard below is added only while
// FImports is set, so outside the generation of a program an unknown type argument is reported as
// empty.
int GetConstantType(const QString &AValue, QString &AGenericType)
{
    const int type = ConstType(AValue, AGenericType);
    // In a declaration a generic type without its argument would be a raw type, which the
    // compiler warns about: "List<?> NONE = Collections.emptyList();".
    if (FImports && type != -2 && AGenericType.isEmpty() && IsGenericNative(type % 100))
        AGenericType = QStringLiteral("?");
    return type;
}

} // namespace JavaGenerator
