/*
 * Rewrites one Pascal statement as Python, C or Java text. The parser first builds a typed tree in
 * FTree; Statement then walks the statement nodes, while Expr and Designator write values and
 * places and return each text with its binding strength, from which Wrap decides on parentheses. A
 * construct the target cannot express is refused by an exception, which the public methods turn
 * into false and a reason. Scope supplies the names around the statement and collects what the
 * translated text needs, such as libraries, assigned globals and the use of a result variable.
 */
#include "validation/StatementTranslator.h"
#include "validation/StatementTranslator_Shared.h"

#include <functional>

#include "validation/ParserHelper.h"
#include "validation/PascalParser.h"

using namespace TranslatorDetail;

TStatementTranslator::TStatementTranslator(TTargetLang ATarget)
    : FTarget(ATarget)
    , FParser(std::make_unique<TPascalParser>())
{
}

// Destroying FParser needs the complete TPascalParser type, which is included here.
TStatementTranslator::~TStatementTranslator() = default;

// Reads a Pascal literal made of quoted parts and character codes in any order: 'It''s'#33 gives
// It's! as one string. An open quote or any other character between the parts makes it fail; an
// empty text gives an empty string.
bool TStatementTranslator::DecodeString(const QString &AText, QString &AResult)
{
    AResult.clear();
    qsizetype i = 0;
    while (i < AText.size()) {
        if (AText[i] == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i >= AText.size())
                    return false;
                if (AText[i] == QLatin1Char('\'')) {
                    // Two quotes in a row inside a quoted part stand for one quote and do not
                    // close it.
                    if (i + 1 < AText.size() && AText[i + 1] == QLatin1Char('\'')) {
                        AResult += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                AResult += AText[i++];
            }
        } else if (AText[i] == QLatin1Char('#')) {
            ++i;
            const bool hex = i < AText.size() && AText[i] == QLatin1Char('$');
            if (hex)
                ++i;
            const qsizetype start = i;
            // After "#$" any letter is taken, so "#$4G" fails as a whole in toInt instead of being
            // split after the 4. A "#" without digits fails there too.
            while (i < AText.size() && (hex ? AText[i].isLetterOrNumber() : AText[i].isDigit()))
                ++i;
            bool ok = false;
            const int code = AText.mid(start, i - start).toInt(&ok, hex ? 16 : 10);
            // The code must fit the single UTF-16 unit of a QChar.
            if (!ok || code > 0xFFFF)
                return false;
            AResult += QChar(code);
        } else {
            return false;
        }
    }
    return true;
}

bool TStatementTranslator::IsInt(int ANode) const
{
    const int type = N(ANode).Type;
    // An array's id carries its dimension count in the hundreds: 203 is a two-dimensional array of
    // type 3, so an array of integers is not an integer.
    return TParserHelper::DecodeArrayDimension(type) == 0 && TParserHelper::IsIntegerType(type);
}

bool TStatementTranslator::IsReal(int ANode) const
{
    return TParserHelper::IsRealType(N(ANode).Type);
}

bool TStatementTranslator::IsBool(int ANode) const
{
    return TParserHelper::IsBoolType(N(ANode).Type);
}

bool TStatementTranslator::IsString(int ANode) const
{
    return TParserHelper::IsStringType(N(ANode).Type);
}

bool TStatementTranslator::IsChar(int ANode) const
{
    const int type = N(ANode).Type;
    // Negative ids are unknown types and ids from 100 on are arrays; both are ruled out before the
    // name is looked up.
    return type >= 0 && type < 100 &&
           TParserHelper::GetTypeAsString(type).compare(QLatin1String("char"),
                                                        Qt::CaseInsensitive) == 0;
}

bool TStatementTranslator::IsArray(int ANode) const
{
    // A negative id such as -3 divides to 0, so an unknown type is no array.
    return TParserHelper::DecodeArrayDimension(N(ANode).Type) > 0;
}

bool TStatementTranslator::Translate(const QString &AText, TYYMode AMode, QString &AResult,
                                     QString &AReason)
{
    AResult.clear();
    AReason.clear();
    if (AText.trimmed().isEmpty()) {
        // A blank text is handed back as it stands and counts as a success, without a parse.
        AResult = AText;
        return true;
    }
    FMode = AMode;
    // A root of 0 means that there is no tree to walk, even if the parse succeeded.
    if (!FParser->Parse(AText, AMode, FTree) || FTree.Root == 0) {
        AReason = FParser->GetErrMsg();
        if (AReason.isEmpty())
            AReason = QStringLiteral("the statement does not parse");
        return false;
    }
    try {
        // Python compares the selector of a case block with "==": it binds looser than "&".
        int root = FTree.Root;
        // Lists of one item are peeled off until the expression itself is reached, because Wrap
        // needs the binding strength of that expression. A list of several items stops the loop.
        while (AMode == yymCase &&
               (N(root).Kind == skExprItem || N(root).Kind == skValues || N(root).Kind == skItems ||
                N(root).Kind == skArgs) &&
               N(root).Kids.size() == 1)
            root = N(root).Kids[0];
        AResult = AMode == yymCase && FTarget == TTargetLang::Python ? Wrap(root, pCompare + 1)
                                                                     : Statement(FTree.Root);
    } catch (const TRefused &refused) {
        AReason = refused.Reason;
        AResult.clear();
        return false;
    }
    return true;
}

// Pascal's end value is still part of the loop, while Python's range stops before its end, so the
// bound moves one step on: "to 10" gives "11" and "downto 1" gives "0, -1". The other targets get
// the bound as written.
bool TStatementTranslator::TranslateForEnd(const QString &AText, bool ADescending, QString &AResult,
                                           QString &AReason)
{
    QString end;
    if (!Translate(AText, yymFor, end, AReason))
        return false;
    if (FTarget != TTargetLang::Python) {
        AResult = end;
        return true;
    }
    // The bound as a whole number moves by one; any other expression gets the step written.
    bool isNumber = false;
    const int value = end.toInt(&isNumber);
    if (isNumber)
        AResult = QString::number(ADescending ? value - 1 : value + 1);
    else
        AResult = end + (ADescending ? QStringLiteral(" - 1") : QStringLiteral(" + 1"));
    // The step becomes a further argument of the same range call, after the bound.
    if (ADescending)
        AResult += QStringLiteral(", -1");
    return true;
}

bool TStatementTranslator::TranslateValue(const QString &AText, bool AAsString, QString &AResult,
                                          QString &AReason)
{
    AResult.clear();
    AReason.clear();
    // A blank value is a success with an empty result.
    if (AText.trimmed().isEmpty())
        return true;
    // The value is read as the one item of an output statement.
    if (!FParser->Parse(QStringLiteral("write(") + AText + QLatin1Char(')'), yymOutput, FTree) ||
        FTree.Root == 0 || N(FTree.Root).Kids.isEmpty()) {
        AReason = QStringLiteral("the value does not parse");
        return false;
    }
    const TStmtNode &items = N(N(FTree.Root).Kids[0]);
    // Text such as "1, 2" parses as two items of the output statement and is no single value.
    if (items.Kids.size() != 1) {
        AReason = QStringLiteral("the value does not parse");
        return false;
    }
    try {
        const int value = items.Kids[0];
        // With AAsString the literal 'a' becomes "a" in Java and C, where Expr would write the
        // character 'a'.
        AResult = AAsString ? StringOf(value).Text : Expr(value).Text;
    } catch (const TRefused &refused) {
        AReason = refused.Reason;
        AResult.clear();
        return false;
    }
    return true;
}

// Writes a node for a spot that needs at least the strength APrec and adds parentheses if it binds
// looser. A text of strength pAdd stays bare for pAdd and gets parentheses for pAdd + 1, which is
// how callers protect operands of equal strength.
QString TStatementTranslator::Wrap(int ANode, int APrec)
{
    const TCode code = Expr(ANode);
    return code.Prec < APrec ? QLatin1Char('(') + code.Text + QLatin1Char(')') : code.Text;
}

QString TStatementTranslator::Statement(int ANode)
{
    const TStmtNode &node = N(ANode);
    switch (node.Kind) {
    case skItems: {
        QStringList parts;
        for (int kid : node.Kids) {
            // Empty statements are left out, so they produce no stray separators.
            if (N(kid).Kind != skEmpty)
                parts << Statement(kid);
        }
        return parts.join(FTarget == TTargetLang::Python ? QStringLiteral("\n")
                                                         : QStringLiteral("; "));
    }
    case skValues:
    case skRange: {
        // Each value of a branch, or each of a short range of numbers (Python compares a
        // range as one condition).
        const QList<int> items = node.Kind == skRange ? QList<int>{ANode} : node.Kids;
        QStringList parts;
        // A range that stands alone was put in a list of one above, so both node kinds share this
        // loop.
        for (int item : items) {
            if (N(item).Kind != skRange) {
                parts << Expr(item).Text;
                continue;
            }
            const int lowNode = N(item).Kids[0];
            const int highNode = N(item).Kids[1];
            if (FTarget == TTargetLang::Python) {
                // 2..5 with the selector x gives "2 <= x <= 5". The bounds get parentheses if they
                // are comparisons or bind looser, or they would merge into the chain. All three
                // texts go into one arg call, so a percent sign in one is not read as a
                // placeholder for the next.
                parts << QStringLiteral("%1 <= %2 <= %3")
                             .arg(Wrap(lowNode, pCompare + 1), Scope.CaseSelector,
                                  Wrap(highNode, pCompare + 1));
                continue;
            }
            // A range of characters: each character of it.
            QString lowChar;
            QString highChar;
            // Both ends must be literals of exactly one character; other ends go on to the number
            // path below.
            if (N(lowNode).Kind == skString && N(highNode).Kind == skString &&
                DecodeString(N(lowNode).Text, lowChar) &&
                DecodeString(N(highNode).Text, highChar) && lowChar.size() == 1 &&
                highChar.size() == 1) {
                const char16_t first = lowChar[0].unicode();
                const char16_t last = highChar[0].unicode();
                // A difference of up to 64 is allowed, which makes at most 65 labels; an empty
                // range is refused.
                if (last < first || last - first > 64)
                    Refuse(QStringLiteral("a range of case values other than a short range"));
                // 'a'..'c' runs from 97 to 99. Each code goes back through Literal as "#97" and so
                // on, so the labels get the same quoting and escapes as written literals.
                for (char16_t code = first; code <= last; ++code)
                    parts << Literal(QLatin1Char('#') + QString::number(code), false).Text;
                continue;
            }
            bool lowOk = false;
            bool highOk = false;
            // The ends count as numbers only if their translated text is a plain integer: -1..2
            // gives -1, 0, 1 and 2, while a range between named constants is refused.
            const int low = Expr(lowNode).Text.toInt(&lowOk);
            const int high = Expr(highNode).Text.toInt(&highOk);
            if (!lowOk || !highOk || high < low || high - low > 64)
                Refuse(
                    QStringLiteral("a range of case values other than a short range of numbers"));
            for (int value = low; value <= high; ++value)
                parts << QString::number(value);
        }
        return CaseValues(parts);
    }
    case skEmpty:
        return QString();
    case skAssign:
        return Assign(node.Kids[0], node.Kids[1]);
    case skOpAssign: {
        // Strings in C are written through the string functions of StringAssign, and "+=" has no
        // such form.
        if (IsString(node.Kids[0]) && FTarget == TTargetLang::C)
            Refuse(QStringLiteral("a string changed in place"));
        return Designator(node.Kids[0], true).Text + QLatin1Char(' ') + node.Text +
               QStringLiteral("= ") + Expr(node.Kids[1]).Text;
    }
    case skExprItem: {
        const TStmtNode &expr = N(node.Kids[0]);
        // A call that stands as a statement is marked with true; Expr passes false for a call
        // whose value is used.
        if (expr.Kind == skCall)
            return Call(expr, true).Text;
        return Expr(node.Kids[0]).Text;
    }
    case skBreak:
        return QStringLiteral("break");
    case skContinue:
        return QStringLiteral("continue");
    case skExit:
        // Name sets UsesResult when it writes the result variable, and only then is there a value
        // to return.
        return Scope.UsesResult ? QStringLiteral("return ") + ResultName()
                                : QStringLiteral("return");
    case skInput:
        return Input(node);
    case skOutput:
        return Output(node);
    default:
        return Expr(ANode).Text;
    }
}

// Several values of one case branch, as the target's case template takes them. Python's
// template compares the selector with the value ("if x == %s1"): further values and ranges are
// joined to it as conditions of their own ("1 or x == 2 or 4 <= x <= 5").
QString TStatementTranslator::CaseValues(const QStringList &AValues) const
{
    // The joined values fill one label of the template: 1 and 2 become "1: case 2" in C, which the
    // template's own "case" and ":" complete, and "1, 2" otherwise.
    if (FTarget != TTargetLang::Python)
        return AValues.join(FTarget == TTargetLang::C ? QStringLiteral(": case ")
                                                      : QStringLiteral(", "));
    // A single plain value needs no selector of its own. For an empty list value(0) is an empty
    // text, which falls through to an empty result.
    if (AValues.size() > 1 || AValues.value(0).contains(QLatin1String(" <= "))) {
        if (Scope.CaseSelector.isEmpty())
            Refuse(QStringLiteral("several values in one case branch without its selector"));
        QStringList parts;
        for (const QString &value : AValues)
            parts << (value.contains(QLatin1String(" <= "))
                          ? value
                          : Scope.CaseSelector + QStringLiteral(" == ") + value);
        // The template writes the selector and "==" before the first part.
        const QString first = AValues.first();
        // A leading range gives its low end to the template's "==": 4..5 becomes "4 or 4 <= x <=
        // 5", so the condition reads "x == 4 or 4 <= x <= 5". The added test changes nothing,
        // since 4 lies in the range. A leading plain value just loses its own "x == ".
        if (first.contains(QLatin1String(" <= ")))
            parts.prepend(first.section(QLatin1String(" <= "), 0, 0));
        else
            parts.first() = first;
        return parts.join(QStringLiteral(" or "));
    }
    return AValues.join(QString());
}

// Translates a bare name. The order of the tests matters: var parameters come first, then the
// function result, then user functions, randomize and enumeration values. Locals and globals hide
// the later meanings, so each of those tests excludes them. Lookups use the lower-case name, while
// the text keeps the spelling given, apart from Java's enumeration values.
QString TStatementTranslator::Name(const QString &AName, bool AAssigned)
{
    const QString lower = Lower(AName);
    // A var parameter arrives in a holder, a pointer in C and a one-element array or list
    // elsewhere, so n is reached as "*n" or "n[0]".
    if (Scope.CurrentRefParams.contains(lower))
        return FTarget == TTargetLang::C ? QLatin1Char('*') + AName : AName + QStringLiteral("[0]");
    // The function's own name means its result only where it is assigned; when read, it goes on to
    // the tests below and can become a call.
    const bool ownName = !Scope.Function.isEmpty() && lower == Lower(Scope.Function);
    const bool result = !Scope.Function.isEmpty() && lower == QLatin1String("result") &&
                        !Scope.Locals.contains(lower) && !Scope.Globals.contains(lower);
    if ((ownName && AAssigned) || result) {
        // The result lives in a variable of its own, returned at the end.
        if (Scope.Locals.contains(ResultName()))
            Refuse(QStringLiteral("a function result assigned by the function's name while a "
                                  "variable is named %1")
                       .arg(ResultName()));
        Scope.UsesResult = true;
        return ResultName();
    }
    // A user function named without brackets is called without arguments.
    if (Scope.RefParams.contains(lower) && !Scope.Locals.contains(lower) &&
        !Scope.Globals.contains(lower)) {
        // RefParams holds one flag for each parameter of a user function, so an empty list means
        // that it takes none and "()" completes the call.
        if (!Scope.RefParams.value(lower).isEmpty())
            Refuse(QStringLiteral("%1 called without its arguments").arg(AName));
        return AName + QStringLiteral("()");
    }
    if (lower == QLatin1String("randomize") && !Scope.Locals.contains(lower) &&
        !Scope.Globals.contains(lower))
        return Randomize();
    const auto enumType = Scope.EnumOfValue.constFind(lower);
    // For a value Red of the type Color, Python gets "Color.Red" and Java "Color.RED", or "RED" in
    // a case label. C has no such prefix and falls through to the bare name.
    if (enumType != Scope.EnumOfValue.constEnd() && !Scope.Locals.contains(lower) &&
        !Scope.Globals.contains(lower) && FTarget != TTargetLang::C) {
        // Java's enumerations name their values in capitals; a case label names them alone.
        if (FTarget == TTargetLang::Java)
            return FMode == yymCaseValue ? AName.toUpper()
                                         : *enumType + QLatin1Char('.') + AName.toUpper();
        return *enumType + QLatin1Char('.') + AName;
    }
    return AName;
}

QString TStatementTranslator::Randomize()
{
    // In other modes, such as a for bound or a case value, the seeding call would end up inside a
    // larger expression.
    if (FMode != yymAssign && FMode != yymFuncCall && FMode != yymUndefined)
        Refuse(QStringLiteral("randomize inside an expression"));
    switch (FTarget) {
    case TTargetLang::Python:
        Scope.Libraries.insert(QStringLiteral("random"));
        return QStringLiteral("random.seed()");
    case TTargetLang::C:
        Scope.Libraries.insert(QStringLiteral("time"));
        return QStringLiteral("srand((unsigned) time(NULL))");
    default:
        // Java's generator seeds itself when first used.
        return QStringLiteral("Math.random()");
    }
}

QString TStatementTranslator::Index(int AIndex, bool AFromZero)
{
    // Pascal counts from 1, the targets from 0.
    const TStmtNode &index = N(AIndex);
    // Some arrays already count from 0 in the source, so their index stays as it is.
    if (AFromZero)
        return Expr(AIndex).Text;
    // A literal index is folded: 1 becomes 0 instead of "1 - 1".
    if (index.Kind == skInt)
        return QString::number(index.Text.toInt() - 1);
    // The step cancels out for "i + 1", which becomes plain "i".
    if (index.Kind == skBinary && index.Text == QLatin1String("+") &&
        N(index.Kids[1]).Kind == skInt && N(index.Kids[1]).Text == QLatin1String("1"))
        return Expr(index.Kids[0]).Text;
    // The index is the left operand of a minus, so "i + 2" needs no parentheses and only looser
    // expressions get them.
    return Wrap(AIndex, pAdd) + QStringLiteral(" - 1");
}

// Writes a place that can be read or assigned. AAssigned says that the place is being changed,
// which some targets cannot do for a string's character or a field; those cases are refused.
TStatementTranslator::TCode TStatementTranslator::Designator(int ANode, bool AAssigned)
{
    const TStmtNode &node = N(ANode);
    switch (node.Kind) {
    case skName:
        // The text is "*n" here, so it gets unary strength and a following index or field puts it
        // in parentheses: "(*n)[0]".
        if (Scope.CurrentRefParams.contains(Lower(node.Text)) && FTarget == TTargetLang::C)
            return Code(Name(node.Text, AAssigned), pUnary);
        return Code(Name(node.Text, AAssigned));
    case skIndex: {
        const int base = node.Kids[0];
        QString text = Wrap(base, pPrimary);
        if (IsString(base)) {
            // The first kid is the string itself, so two kids mean one index.
            if (node.Kids.size() != 2)
                Refuse(QStringLiteral("a string with more than one index"));
            if (FTarget == TTargetLang::Java) {
                if (AAssigned)
                    Refuse(QStringLiteral("a character of a string changed in place"));
                // Java reads a character by a method: s[2] becomes "s.charAt(1)".
                return Code(text + QStringLiteral(".charAt(") + Index(node.Kids[1]) +
                            QLatin1Char(')'));
            }
            if (FTarget == TTargetLang::Python && AAssigned)
                Refuse(QStringLiteral("a character of a string changed in place"));
            return Code(text + QLatin1Char('[') + Index(node.Kids[1]) + QLatin1Char(']'));
        }
        // Only a plain name can be looked up among the open arrays; any other base counts from 1.
        const bool fromZero =
            N(base).Kind == skName && Scope.OpenArrays.contains(Lower(N(base).Text));
        // Each index gets brackets of its own: a[i, 3] becomes "a[i - 1][2]".
        for (qsizetype i = 1; i < node.Kids.size(); ++i)
            text += QLatin1Char('[') + Index(node.Kids[i], fromZero) + QLatin1Char(']');
        return Code(text);
    }
    case skField: {
        const QString base = Wrap(node.Kids[0], pPrimary);
        if (FTarget == TTargetLang::Java) {
            // A getter call cannot stand left of "=". Plain assignments to a field do not come
            // here, since AssignText writes a setter for them first.
            if (AAssigned)
                Refuse(QStringLiteral("a field assigned other than by a whole assignment"));
            return Code(base + QStringLiteral(".get") + node.Text.left(1).toUpper() +
                        node.Text.mid(1) + QStringLiteral("()"));
        }
        return Code(base + QLatin1Char('.') + node.Text);
    }
    case skDeref:
        // Refuse leaves by its exception, so the other targets do not run on into the default
        // case.
        if (FTarget == TTargetLang::C)
            return Code(QLatin1Char('*') + Wrap(node.Kids[0], pUnary), pUnary);
        Refuse(QStringLiteral("a pointer"));
    default:
        return Expr(ANode);
    }
}

QString TStatementTranslator::Assign(int APlace, int AValue)
{
    // A C string cannot be assigned with "=", so it is built by string functions.
    if (FTarget == TTargetLang::C && IsString(APlace))
        return StringAssign(APlace, AValue);
    // A function with var parameters passed in holders, its value assigned.
    if (FTarget != TTargetLang::C && N(AValue).Kind == skCall) {
        // Outside C the holders must be set up before the call and read back after it. UserCall
        // therefore gets the place and the value and writes the whole assignment. Functions
        // without a var parameter take the ordinary way below.
        const auto refs = Scope.RefParams.constFind(Lower(N(AValue).Text));
        if (refs != Scope.RefParams.constEnd() && refs->contains(true))
            return UserCall(N(AValue), *refs, true, APlace, AValue).Text;
    }
    // A character stored in a string needs a string's form, so c becomes "String.valueOf(c)" in
    // Java.
    QString value =
        (IsString(APlace) && IsChar(AValue)) ? StringOf(AValue).Text : Expr(AValue).Text;
    // A whole literal for a real place shows its type: "x := 5" becomes "x = 5.0". Only a bare
    // literal is changed, not a variable or a signed number.
    if (FTarget != TTargetLang::Python && IsReal(APlace) && IsInt(AValue) &&
        N(AValue).Kind == skInt)
        value += QStringLiteral(".0");
    return AssignText(APlace, value);
}

// The place given a value already written in the target.
QString TStatementTranslator::AssignText(int APlace, const QString &AValue)
{
    const TStmtNode &place = N(APlace);
    // The setter's name is formed like the getter's in Designator: p.name given v becomes
    // "p.setName(v)".
    if (FTarget == TTargetLang::Java && place.Kind == skField)
        return Wrap(place.Kids[0], pPrimary) + QStringLiteral(".set") +
               place.Text.left(1).toUpper() + place.Text.mid(1) + QLatin1Char('(') + AValue +
               QLatin1Char(')');
    // A Python function that assigns a global variable says so at its start.
    if (FTarget == TTargetLang::Python && place.Kind == skName && !Scope.Function.isEmpty()) {
        const QString lower = Lower(place.Text);
        // Without the declaration Python would create a local variable instead. A local of the
        // same name hides the global, so it needs none.
        if (Scope.Globals.contains(lower) && !Scope.Locals.contains(lower))
            Scope.AssignedGlobals.insert(place.Text);
    }
    return Designator(APlace, true).Text + QStringLiteral(" = ") + AValue;
}

// "s := a + b + 'c'": the C string functions, one step for each part.
QString TStatementTranslator::StringAssign(int APlace, int AValue, bool ABuffered)
{
    Scope.Libraries.insert(QStringLiteral("string"));
    const QString target = Designator(APlace, true).Text;
    // In the buffered pass the steps write to _text. The real target then no longer matches
    // isPlace, so it is copied into the buffer like any other part.
    const QString place = ABuffered ? QStringLiteral("_text") : target;
    QList<int> parts;
    // A std::function is used because the lambda calls itself. The left side is visited before the
    // right, which keeps the parts in the order they are joined.
    std::function<void(int)> flatten = [&](int ANode) {
        const TStmtNode &node = N(ANode);
        if (node.Kind == skBinary && node.Text == QLatin1String("+") && IsString(ANode)) {
            flatten(node.Kids[0]);
            flatten(node.Kids[1]);
        } else {
            parts << ANode;
        }
    };
    flatten(AValue);
    // Whether a part is the place itself.
    auto isPlace = [&](int APart) {
        // Only nodes that name a place can match; a literal or a call is never the target itself.
        // Two places count as the same when they translate to the same text.
        const TStmtKind kind = N(APart).Kind;
        return (kind == skName || kind == skIndex || kind == skField || kind == skDeref) &&
               Expr(APart).Text == place;
    };
    QStringList steps;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const int part = parts[i];
        // In "s := s + t" the first part is already where it belongs, so only "strcat(s, t)" is
        // written. For "s := s" no step is left and the result is empty.
        if (i == 0 && isPlace(part))
            continue;
        // A place that the value reads after it changes: the parts are joined in a buffer of
        // their own first, in a block of its own.
        const bool copiesPlace = N(part).Kind == skCall &&
                                 Lower(N(part).Text) == QLatin1String("copy") &&
                                 !N(part).Kids.isEmpty() && isPlace(N(part).Kids[0]);
        // In "s := t + s" the first step would overwrite s before it is read. The second pass
        // gives "strcpy(_text, t); strcat(_text, s)", and the block then copies _text to s.
        // ABuffered stops that pass from starting another one.
        if (((i > 0 && isPlace(part)) || copiesPlace) && !ABuffered) {
            const QString joined = StringAssign(APlace, AValue, true);
            return QStringLiteral("{ char _text[256]; ") + joined +
                   QStringLiteral("; strcpy(%1, _text); }").arg(place);
        }
        // copy(s, i, n): at most n characters from the i-th on, none past the end.
        if (N(part).Kind == skCall && Lower(N(part).Text) == QLatin1String("copy") &&
            N(part).Kids.size() == 3) {
            // The text and the start are each written twice in the step below, so a call inside
            // them would run twice.
            RefuseCalls(N(part), QStringLiteral("copy"));
            const QList<int> args = N(part).Kids;
            const QString text = Wrap(args[0], pAdd + 1);
            const QString start = Wrap(args[1], pAdd + 1) + QStringLiteral(" - 1");
            const QString length = QStringLiteral("(int) strlen(%1)").arg(Expr(args[0]).Text);
            // strncat appends to a terminated string, so a first part must empty the place
            // beforehand.
            if (steps.isEmpty() && i == 0)
                steps << QStringLiteral("%1[0] = '\\0'").arg(place);
            // copy(t, 2, 3) starts at t + 1 and takes at most 3 characters. A start beyond the
            // text is cut to its length, so nothing is appended.
            steps << QStringLiteral("strncat(%1, %2 + (%3 < %4 ? %3 : %4), %5)")
                         .arg(place, text, start, length, Expr(args[2]).Text);
            continue;
        }
        if (IsChar(part) && N(part).Kind != skString) {
            const QString text = Expr(part).Text;
            // A char variable has no terminator: as the first part it is stored with one, later
            // ones are appended by address with a length of 1. Literals are left to the string
            // form below.
            steps << (steps.isEmpty() && i == 0
                          ? QStringLiteral("%1[0] = %2; %1[1] = '\\0'").arg(place, text)
                          : QStringLiteral("strncat(%1, &%2, 1)").arg(place, text));
            continue;
        }
        const QString text = StringOf(part).Text;
        // Only part 0 may overwrite the place. If part 0 was the place itself and was skipped,
        // steps is still empty but i is 1, so the part is appended.
        steps << (steps.isEmpty() && i == 0 ? QStringLiteral("strcpy(%1, %2)")
                                            : QStringLiteral("strcat(%1, %2)"))
                     .arg(place, text);
    }
    return steps.join(QStringLiteral("; "));
}

// Decodes a Pascal literal and writes it again with the target's quotes and escapes.
TStatementTranslator::TCode TStatementTranslator::Literal(const QString &AText, bool AAsString)
{
    QString value;
    if (!DecodeString(AText, value))
        Refuse(QStringLiteral("a string literal"));
    // A single character is a char in C and Java, in single quotes, unless the caller needs a
    // string. Python has no char type and uses single quotes throughout.
    const bool asChar = value.size() == 1 && !AAsString && FTarget != TTargetLang::Python;
    const QChar quote =
        asChar || FTarget == TTargetLang::Python ? QLatin1Char('\'') : QLatin1Char('"');
    QString text(quote);
    // Only the quote in use is escaped. Other control characters become three octal digits, so
    // code 7 is written "\007"; the fixed width keeps a digit that follows out of the escape.
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            text += QStringLiteral("\\\\");
        else if (c == quote)
            text += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            text += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            text += QStringLiteral("\\t");
        else if (c.unicode() < 32 || c.unicode() == 127)
            text += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
            text += c;
    }
    return Code(text + quote);
}

// A value written as a string: a char becomes a one-character string.
TStatementTranslator::TCode TStatementTranslator::StringOf(int ANode)
{
    const TStmtNode &node = N(ANode);
    if (node.Kind == skString)
        return Literal(node.Text, true);
    if (IsChar(ANode)) {
        if (FTarget == TTargetLang::Java)
            return Code(QStringLiteral("String.valueOf(") + Expr(ANode).Text + QLatin1Char(')'));
        // C has no expression that turns a char into a string; StringAssign handles char variables
        // before it comes here.
        if (FTarget == TTargetLang::C)
            Refuse(QStringLiteral("a character used as a string"));
    }
    // Python's characters are strings already, so they pass unchanged, as do real strings.
    return Expr(ANode);
}

// Writes a node as an expression and returns its binding strength with it. Names and places go on
// to Designator, calls to Call and operators to Binary; node kinds without a case of their own are
// refused.
TStatementTranslator::TCode TStatementTranslator::Expr(int ANode)
{
    const TStmtNode &node = N(ANode);
    switch (node.Kind) {
    case skInt:
        return Code(node.Text);
    case skReal: {
        QString text = node.Text;
        // A real that ends in its point gets a digit: "5." becomes "5.0".
        if (text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('0');
        return Code(text);
    }
    case skBool: {
        const bool value = node.Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        if (FTarget == TTargetLang::Python)
            return Code(value ? QStringLiteral("True") : QStringLiteral("False"));
        // Plain numbers serve as truth values in C and need no header.
        if (FTarget == TTargetLang::C)
            return Code(value ? QStringLiteral("1") : QStringLiteral("0"));
        return Code(value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    case skString:
        return Literal(node.Text, false);
    case skNil:
        if (FTarget == TTargetLang::C)
            return Code(QStringLiteral("NULL"));
        return Code(FTarget == TTargetLang::Python ? QStringLiteral("None")
                                                   : QStringLiteral("null"));
    case skName:
        if (Lower(node.Text) == QLatin1String("pi")) {
            // Only Python's constant needs an import; C gets the digits and Java's Math is there
            // without one.
            if (FTarget == TTargetLang::Python)
                Scope.Libraries.insert(QStringLiteral("math"));
            return Code(FTarget == TTargetLang::Python ? QStringLiteral("math.pi")
                        : FTarget == TTargetLang::C    ? QStringLiteral("3.14159265358979323846")
                                                       : QStringLiteral("Math.PI"));
        }
        if (Lower(node.Text) == QLatin1String("maxint"))
            Refuse(QStringLiteral("maxint, whose value depends on the compiler's mode"));
        return Designator(ANode);
    case skIndex:
    case skField:
    case skDeref:
        return Designator(ANode);
    case skAddress:
        if (FTarget == TTargetLang::C)
            return Code(QLatin1Char('&') + Wrap(node.Kids[0], pUnary), pUnary);
        Refuse(QStringLiteral("an address"));
    case skCall:
        return Call(node, false);
    case skParen:
        // The parentheses of the source are kept and make the whole a closed unit, so Wrap adds no
        // second pair.
        return Code(QLatin1Char('(') + Expr(node.Kids[0]).Text + QLatin1Char(')'));
    case skUnary:
        if (node.Text == QLatin1String("not")) {
            // On a boolean "not" is logical, on an integer it flips the bits and becomes "~".
            // Python's "not" binds looser than comparisons, so it carries pNot and gets
            // parentheses where the "!" of C and Java would not.
            if (IsBool(node.Kids[0]))
                return FTarget == TTargetLang::Python
                           ? Code(QStringLiteral("not ") + Wrap(node.Kids[0], pNot), pNot)
                           : Code(QLatin1Char('!') + Wrap(node.Kids[0], pUnary), pUnary);
            return Code(QLatin1Char('~') + Wrap(node.Kids[0], pUnary), pUnary);
        }
        return Code(node.Text + Wrap(node.Kids[0], pUnary), pUnary);
    case skBinary:
        return Binary(node);
    case skSet:
        Refuse(QStringLiteral("a set"));
    default:
        Refuse(QStringLiteral("this kind of statement"));
    }
}
