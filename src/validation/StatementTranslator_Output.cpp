// The operators, routine calls, input and output of the statement translator.
#include "validation/StatementTranslator.h"
#include "validation/StatementTranslator_Shared.h"

#include "validation/ParserHelper.h"

#include <QStringList>

using namespace TranslatorDetail;

// Sends comparisons and "in" to their own methods and writes the remaining operators itself, each
// with the binding strength the caller needs to decide on brackets. The operands reach the text
// through Wrap, so the brackets follow the target's precedence and not the Pascal source.
TStatementTranslator::TCode TStatementTranslator::Binary(const TStmtNode &ANode)
{
    const QString &op = ANode.Text;
    const int left = ANode.Kids[0];
    const int right = ANode.Kids[1];
    const bool python = FTarget == TTargetLang::Python;
    // The operand on the side where the operator does not group is wrapped one step tighter. With
    // the usual left grouping, "(a - b) - c" can go out as "a - b - c", while "a - (b - c)" keeps
    // its brackets; ARightAssoc swaps the two sides.
    auto joined = [&](const QString &AOp, int APrec, bool ARightAssoc = false) {
        return Code(Wrap(left, ARightAssoc ? APrec + 1 : APrec) + QLatin1Char(' ') + AOp +
                        QLatin1Char(' ') + Wrap(right, ARightAssoc ? APrec : APrec + 1),
                    APrec);
    };
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
        op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">="))
        return Compare(ANode);
    if (op == QLatin1String("in"))
        return InSet(ANode);
    if (op == QLatin1String("+")) {
        // Two characters count as text here too, since Pascal joins them into a string.
        if (IsString(left) || IsString(right) || (IsChar(left) && IsChar(right))) {
            if (FTarget == TTargetLang::C)
                Refuse(QStringLiteral("strings joined inside an expression"));
            // Java adds two char values as numbers: 'a' + 'b' would give 195. Writing the left one
            // as a string makes the "+" a concatenation.
            if (FTarget == TTargetLang::Java && IsChar(left) && !IsString(right))
                return Code(StringOf(left).Text + QStringLiteral(" + ") + Wrap(right, pAdd + 1),
                            pAdd);
        }
        return joined(QStringLiteral("+"), pAdd);
    }
    if (op == QLatin1String("-") || op == QLatin1String("*"))
        return joined(op, op == QLatin1String("-") ? pAdd : pMul);
    if (op == QLatin1String("/")) {
        // C and Java divide two integers without a fraction, so 7 / 2 would give 3 where Pascal's
        // "/" gives 3.5. The cast binds to the left operand before the division, which makes the
        // whole division a real one.
        if (!python && IsInt(left) && IsInt(right))
            return Code(QStringLiteral("(double) ") + Wrap(left, pUnary) + QStringLiteral(" / ") +
                            Wrap(right, pMul + 1),
                        pMul);
        return joined(QStringLiteral("/"), pMul);
    }
    // C and Java drop the fraction toward zero as Pascal does, so -7 div 2 is -3 with a plain "/".
    // Python rounds down and needs the longer forms of DivMod.
    if (op == QLatin1String("div") || op == QLatin1String("mod"))
        return python
                   ? DivMod(ANode)
                   : joined(op == QLatin1String("div") ? QStringLiteral("/") : QStringLiteral("%"),
                            pMul);
    if (op == QLatin1String("shl") || op == QLatin1String("shr"))
        return joined(op == QLatin1String("shl") ? QStringLiteral("<<") : QStringLiteral(">>"),
                      pShift);
    if (op == QLatin1String("**")) {
        // Python's "**" groups from the right: "(a ** b) ** c" keeps its brackets and "a ** (b **
        // c)" loses them.
        if (python)
            return joined(QStringLiteral("**"), pPower, true);
        if (FTarget == TTargetLang::C)
            Scope.Libraries.insert(QStringLiteral("math"));
        // The operands stand between the commas of a call, so they need no brackets whatever they
        // contain.
        return Code(
            (FTarget == TTargetLang::C ? QStringLiteral("pow(") : QStringLiteral("Math.pow(")) +
            Expr(left).Text + QStringLiteral(", ") + Expr(right).Text + QLatin1Char(')'));
    }
    // Pascal uses the same words for logical and bitwise operators. The type of the left operand
    // alone picks the form: "a and b" becomes "&&" (Python "and") for booleans and "&" for
    // integers.
    const bool logical = IsBool(left);
    if (op == QLatin1String("and"))
        return logical ? joined(python ? QStringLiteral("and") : QStringLiteral("&&"), pAnd)
                       : joined(QStringLiteral("&"), pBitAnd);
    if (op == QLatin1String("or"))
        return logical ? joined(python ? QStringLiteral("or") : QStringLiteral("||"), pOr)
                       : joined(QStringLiteral("|"), pBitOr);
    // Two booleans differ exactly when one of them is true, so "!=" does the work of a logical
    // xor.
    if (op == QLatin1String("xor"))
        return logical ? joined(QStringLiteral("!="), python ? pCompare : pEquals)
                       : joined(QStringLiteral("^"), pBitXor);
    // Refuse must not return: no value follows it here, nor at the ends of Call and HolderType. A
    // version that came back would run off the end of these methods.
    Refuse(QStringLiteral("the operator %1").arg(op));
}

// Turns the operator into the target's spelling, then takes one of two ways: strings in C and Java
// go through library calls, everything else is written as operand, operator, operand.
TStatementTranslator::TCode TStatementTranslator::Compare(const TStmtNode &ANode)
{
    QString op = ANode.Text;
    if (op == QLatin1String("="))
        op = QStringLiteral("==");
    else if (op == QLatin1String("<>"))
        op = QStringLiteral("!=");
    const int left = ANode.Kids[0];
    const int right = ANode.Kids[1];
    const bool equality = op == QLatin1String("==") || op == QLatin1String("!=");
    // Python puts its comparisons on one level, while in C and Java "==" and "!=" bind looser than
    // "<" and its kin. The level has to match the target or Wrap would leave out brackets that are
    // needed.
    const int prec = FTarget == TTargetLang::Python ? pCompare : equality ? pEquals : pCompare;
    const bool strings = IsString(left) || IsString(right);
    // "==" on strings compares addresses in C and references in Java, not the characters. One
    // string side is enough to take this way; StringOf then writes the other side, perhaps a
    // single character, as a string as well.
    if (strings && FTarget != TTargetLang::Python) {
        const QString a = StringOf(left).Text;
        const QString b = StringOf(right).Text;
        if (FTarget == TTargetLang::C) {
            // strcmp gives a number below, equal to or above 0, so the Pascal operator is kept and
            // applied to that number: a < b becomes "strcmp(a, b) < 0". Java's compareTo below
            // works the same way.
            Scope.Libraries.insert(QStringLiteral("string"));
            return Code(QStringLiteral("strcmp(%1, %2) %3 0").arg(a, b, op), prec);
        }
        if (equality)
            return Code((op == QLatin1String("!=") ? QStringLiteral("!") : QString()) + a +
                            QStringLiteral(".equals(") + b + QLatin1Char(')'),
                        op == QLatin1String("!=") ? pUnary : pPrimary);
        return Code(QStringLiteral("%1.compareTo(%2) %3 0").arg(a, b, op), prec);
    }
    // "x mod 2 = 0" holds exactly when Python's "x % 2 == 0" does.
    auto isModOfZero = [&](int AMod, int AZero) {
        return equality && N(AMod).Kind == skBinary && N(AMod).Text == QLatin1String("mod") &&
               N(AZero).Kind == skInt && N(AZero).Text.toLongLong() == 0;
    };
    // The zero may stand on either side, so "0 = x mod 2" is found as well as "x mod 2 = 0". The
    // test covers equality only: for "x mod 2 < 0" the sign of the remainder matters and the exact
    // form is needed.
    const bool modTest = isModOfZero(left, right) || isModOfZero(right, left);
    // FModZeroTest is raised just while the one operand that is the mod is written. For "x mod 2 =
    // 0" the left side is the skBinary node and gets the flag; the right side, a number, does not.
    // Lowering it afterwards keeps it from reaching a later mod.
    auto side = [&](int ASide) {
        FModZeroTest = modTest && N(ASide).Kind == skBinary;
        const QString text = Wrap(ASide, prec + 1);
        FModZeroTest = false;
        return text;
    };
    // Python would chain "a < b < c"; a comparison inside a comparison keeps its brackets.
    return Code(side(left) + QLatin1Char(' ') + op + QLatin1Char(' ') + side(right), prec);
}

// "x in [a, b..c]": each element compared.
TStatementTranslator::TCode TStatementTranslator::InSet(const TStmtNode &ANode)
{
    // The set has to be written out in the statement, because its elements become the tests. For x
    // in [1, 3..5] Python gets "(x == 1 or 3 <= x <= 5)" and C gets "(x == 1 || (x >= 3 && x <=
    // 5))".
    const TStmtNode &set = N(ANode.Kids[1]);
    if (set.Kind != skSet)
        Refuse(QStringLiteral("a set variable"));
    const bool python = FTarget == TTargetLang::Python;
    // The tested value is the operand of a comparison in each test, so it is wrapped one step
    // tighter than a comparison, like the elements and bounds below.
    const QString value = Wrap(ANode.Kids[0], pCompare + 1);
    QStringList tests;
    for (int element : set.Kids) {
        const TStmtNode &item = N(element);
        if (item.Kind == skRange) {
            const QString low = Wrap(item.Kids[0], pCompare + 1);
            const QString high = Wrap(item.Kids[1], pCompare + 1);
            // Python chains the two comparisons by itself; C and Java need both spelled out, with
            // brackets of their own. A range whose low bound lies above its high one, such as
            // 5..3, holds for no value in either form, as in Pascal.
            tests << (python ? QStringLiteral("%1 <= %2 <= %3").arg(low, value, high)
                             : QStringLiteral("(%1 >= %2 && %1 <= %3)").arg(value, low, high));
        } else {
            tests << QStringLiteral("%1 == %2").arg(value, Wrap(element, pCompare + 1));
        }
    }
    if (tests.isEmpty())
        return Code(python ? QStringLiteral("False") : QStringLiteral("0"));
    // A single test is handed back with a comparison's strength, so that the caller can bracket
    // it. The joined form below brings its own brackets.
    if (tests.size() == 1)
        return Code(tests[0], python ? pCompare : pEquals);
    return Code(QLatin1Char('(') +
                tests.join(python ? QStringLiteral(" or ") : QStringLiteral(" || ")) +
                QLatin1Char(')'));
}

// Looks the name up in a fixed order: the program's own functions first, then the built-in
// routines one by one, and whatever is left is refused. A user function that bears the name of a
// built-in routine therefore wins. AStatement tells whether the call stands alone, which inc, dec
// and holders for "var" arguments depend on.
TStatementTranslator::TCode TStatementTranslator::Call(const TStmtNode &ANode, bool AStatement)
{
    const QString name = Lower(ANode.Text);
    const QList<int> &args = ANode.Kids;
    const bool python = FTarget == TTargetLang::Python;
    const bool c = FTarget == TTargetLang::C;
    // A missing argument gives node 0, the index that stands for no node, instead of reading past
    // the list.
    auto arg = [&](int AIndex) { return Expr(args.value(AIndex)).Text; };
    auto wrapped = [&](int AIndex, int APrec) { return Wrap(args.value(AIndex), APrec); };
    // The branches below that read args[0] directly call this first, since the list's own indexing
    // needs an element to be there.
    auto count = [&](qsizetype ACount) {
        if (args.size() != ACount)
            Refuse(QStringLiteral("%1 with %2 arguments").arg(ANode.Text).arg(args.size()));
    };
    // Writes a call that differs between the targets only in the function's name, with the
    // arguments in their order, and notes the library that name comes from. The number of
    // arguments is not checked here. An empty name marks a target for which the caller does not
    // use this way.
    auto math = [&](const char *APython, const char *AC, const char *AJava) {
        QStringList texts;
        for (int i = 0; i < args.size(); ++i)
            texts << arg(i);
        const char *function = python ? APython : c ? AC : AJava;
        // Python's built-in functions such as abs, round or ord need no import, so the prefix of
        // the name decides. For C it works by exclusion: a name other than abs and toupper is
        // taken to come from the math library.
        if (python && qstrncmp(function, "math.", 5) == 0)
            Scope.Libraries.insert(QStringLiteral("math"));
        if (c && qstrcmp(function, "abs") != 0 && qstrcmp(function, "toupper") != 0)
            Scope.Libraries.insert(QStringLiteral("math"));
        if (c && qstrcmp(function, "toupper") == 0)
            Scope.Libraries.insert(QStringLiteral("ctype"));
        return Code(QString::fromLatin1(function) + QLatin1Char('(') +
                    texts.join(QStringLiteral(", ")) + QLatin1Char(')'));
    };
    // Each user function has an entry here, even one without "var" parameters, so finding the name
    // is what marks a call as the program's own.
    const auto refs = Scope.RefParams.constFind(name);
    if (refs != Scope.RefParams.constEnd())
        return UserCall(ANode, *refs, AStatement);
    if (name == QLatin1String("random")) {
        count(1);
        // Only the whole number form is written. random(6) gives 0 to 5 in each target.
        if (!IsInt(args[0]))
            Refuse(QStringLiteral("random of a real"));
        if (python) {
            Scope.Libraries.insert(QStringLiteral("random"));
            return Code(QStringLiteral("random.randrange(") + arg(0) + QLatin1Char(')'));
        }
        if (c)
            return Code(QStringLiteral("rand() % ") + wrapped(0, pMul + 1), pMul);
        // Math.random() stays below 1, so for 6 the product stays below 6 and the cast cuts 5.94
        // to 5. The brackets around the product matter: a cast binds tighter than "*" and would
        // turn the random number itself into 0.
        return Code(QStringLiteral("(int) (Math.random() * ") + wrapped(0, pMul + 1) +
                        QLatin1Char(')'),
                    pUnary);
    }
    if (name == QLatin1String("randomize")) {
        count(0);
        return Code(Randomize());
    }
    if (name == QLatin1String("inc") || name == QLatin1String("dec")) {
        // The targets get an assignment ("x += 1"), which has no place inside a Python expression;
        // it is refused for the three targets alike.
        if (!AStatement)
            Refuse(QStringLiteral("%1 inside an expression").arg(ANode.Text));
        // The step is the whole right side of the assignment and needs no brackets: dec(x, a - b)
        // becomes "x -= a - b", which takes away the whole difference. Without a second argument
        // the step is 1.
        const QString step = args.size() > 1 ? arg(1) : QStringLiteral("1");
        return Code(
            Designator(args.value(0), true).Text +
            (name == QLatin1String("inc") ? QStringLiteral(" += ") : QStringLiteral(" -= ")) +
            step);
    }
    if (name == QLatin1String("length")) {
        count(1);
        // A Java array has a field "length", a string a method "length()", hence the two branches.
        // In C the comma after Refuse merely gives this arm of the conditional the TCode type that
        // the others have.
        if (IsArray(args[0]))
            return python ? Code(QStringLiteral("len(") + arg(0) + QLatin1Char(')'))
                   : c    ? (Refuse(QStringLiteral("the length of an array")), Code(QString()))
                          : Code(wrapped(0, pPrimary) + QStringLiteral(".length"));
        // strlen gives an unsigned number. Without the cast to int, "length(s) - 1" for an empty
        // text would become a huge positive value instead of -1.
        return python ? Code(QStringLiteral("len(") + arg(0) + QLatin1Char(')'))
               : c    ? (Scope.Libraries.insert(QStringLiteral("string")),
                      Code(QStringLiteral("(int) strlen(") + arg(0) + QLatin1Char(')'), pUnary))
                      : Code(wrapped(0, pPrimary) + QStringLiteral(".length()"));
    }
    if (name == QLatin1String("copy")) {
        count(3);
        if (c)
            Refuse(QStringLiteral("copy inside an expression"));
        // Pascal counts characters from 1, the targets from 0. copy(s, 2, 3) starts at 2 - 1 = 1
        // and stops before 2 - 1 + 3 = 4, which takes the characters at 1, 2 and 3. A Python slice
        // may run past the end of the text without an error.
        const QString start = wrapped(1, pAdd) + QStringLiteral(" - 1");
        const QString stop = start + QStringLiteral(" + ") + wrapped(2, pAdd + 1);
        if (python)
            return Code(wrapped(0, pPrimary) + QLatin1Char('[') + start + QLatin1Char(':') + stop +
                        QLatin1Char(']'));
        // Pascal's copy stops at the end of the text, and gives nothing from past it.
        const QString length = wrapped(0, pPrimary) + QStringLiteral(".length()");
        // Java's substring throws when a bound lies past the end, so both are held to the length.
        // With s = 'abc', copy(s, 3, 5) becomes substring(2, 3) and gives "c"; copy(s, 9, 2)
        // becomes substring(3, 3) and gives an empty text.
        return Code(wrapped(0, pPrimary) +
                    QStringLiteral(".substring(Math.min(%1, %3), Math.min(%2, %3))")
                        .arg(start, stop, length));
    }
    if (name == QLatin1String("pos")) {
        count(2);
        if (c) {
            // The C form writes the search twice and the text once more, so a routine called among
            // the arguments would run several times.
            RefuseCalls(ANode, QStringLiteral("pos"));
            Scope.Libraries.insert(QStringLiteral("string"));
            const QString text = wrapped(1, pAdd + 1);
            const QString found =
                QStringLiteral("strstr(%1, %2)").arg(arg(1), StringOf(args[0]).Text);
            // strstr gives a pointer to the match or null. For pos('c', 'abc') the pointer lies 2
            // past the start of the text, and adding 1 gives Pascal's position 3; null gives 0,
            // Pascal's answer for not found.
            return Code(QStringLiteral("(%1 ? (int) (%1 - %2) + 1 : 0)").arg(found, text));
        }
        // find and indexOf count from 0 and give -1 when nothing is found. Adding 1 corrects both
        // cases at once: 2 becomes 3, and -1 becomes 0.
        return Code(wrapped(1, pPrimary) +
                        (python ? QStringLiteral(".find(") : QStringLiteral(".indexOf(")) +
                        StringOf(args[0]).Text + QStringLiteral(") + 1"),
                    pAdd);
    }
    if (name == QLatin1String("ord")) {
        count(1);
        if (IsChar(args[0]))
            return python ? math("ord", "", "")
                          : Code(QStringLiteral("(int) ") + wrapped(0, pUnary), pUnary);
        // Java casts neither a boolean nor an enum value to int, so a boolean goes through a
        // conditional and an enumeration through ordinal().
        if (IsBool(args[0]) || TParserHelper::IsEnumType(N(args[0]).Type))
            return python ? math("int", "", "")
                   : c    ? Code(QStringLiteral("(int) ") + wrapped(0, pUnary), pUnary)
                          : Code(IsBool(args[0])
                                     ? QStringLiteral("(") + arg(0) + QStringLiteral(" ? 1 : 0)")
                                     : wrapped(0, pPrimary) + QStringLiteral(".ordinal()"));
        // The ord of a whole number is the number itself, so the argument is written unchanged and
        // keeps its own strength.
        return Expr(args[0]);
    }
    if (name == QLatin1String("chr")) {
        count(1);
        // The operand is wrapped for a cast, so chr(65 + i) becomes "(char) (65 + i)". Without the
        // brackets the cast would take 65 alone and the sum would be an int again.
        return python ? math("chr", "", "")
                      : Code(QStringLiteral("(char) ") + wrapped(0, pUnary), pUnary);
    }
    if (name == QLatin1String("abs")) {
        count(1);
        // C's abs takes an int and would cut -2.5 to 2, so a real goes to fabs. Python's abs and
        // Java's Math.abs take both kinds.
        return python ? math("abs", "", "")
                      : math("", IsReal(args[0]) ? "fabs" : "abs", "Math.abs");
    }
    if (name == QLatin1String("sqr")) {
        count(1);
        // The operand is bracketed as a factor: sqr(a + b) becomes "(a + b) * (a + b)".
        const QString operand = wrapped(0, pMul + 1);
        return Code(operand + QStringLiteral(" * ") + operand, pMul);
    }
    if (name == QLatin1String("trunc") || name == QLatin1String("round")) {
        count(1);
        const bool round = name == QLatin1String("round");
        // Python's round with one argument sends a half to the even neighbour as Pascal does (2.5
        // gives 2, 3.5 gives 4), and its int() cuts toward zero like trunc.
        if (python)
            return round ? math("round", "", "") : math("int", "", "");
        // Pascal rounds a half to the even neighbour, as Math.rint does; C89 has no rint, a
        // half rounds up there.
        if (c && round) {
            // Pascal rounds a half to the even neighbour; C89 has no rint.
            RefuseCalls(ANode, QStringLiteral("round"));
            Scope.Libraries.insert(QStringLiteral("math"));
            const QString x = wrapped(0, pAdd + 1);
            // Adds 1 to the floor when the fraction is above a half, or is exactly a half and the
            // floor is odd. For 2.5 the floor 2 is even and stays 2; for 3.5 the floor 3 is odd
            // and gives 4; for -2.5 the floor -3 is odd and gives -2. The operand appears six
            // times, which is why calls are refused first.
            return Code(QStringLiteral("(int) (floor(%1) + (%1 - floor(%1) > 0.5 || (%1 - "
                                       "floor(%1) == 0.5 && fmod(floor(%1), 2.0) != 0.0)))")
                            .arg(x),
                        pUnary);
        }
        // Both C and Java come here for trunc, but only Java for round. The cast drops the
        // fraction toward zero; for trunc(a / b) the quotient is bracketed so that the cast takes
        // all of it.
        return Code(QStringLiteral("(int) ") +
                        (round ? QStringLiteral("Math.rint(") + arg(0) + QLatin1Char(')')
                               : wrapped(0, pUnary)),
                    pUnary);
    }
    if (name == QLatin1String("odd")) {
        count(1);
        // The remainder is compared with 0 and not with 1, because -3 % 2 is -1 in C and Java but
        // 1 in Python.
        return Code(wrapped(0, pMul) + QStringLiteral(" % 2 != 0"), pEquals);
    }
    if (name == QLatin1String("upcase")) {
        count(1);
        return python ? Code(wrapped(0, pPrimary) + QStringLiteral(".upper()"))
                      : math("", "toupper", "Character.toUpperCase");
    }
    if (name == QLatin1String("sqrt"))
        return math("math.sqrt", "sqrt", "Math.sqrt");
    if (name == QLatin1String("sin"))
        return math("math.sin", "sin", "Math.sin");
    if (name == QLatin1String("cos"))
        return math("math.cos", "cos", "Math.cos");
    if (name == QLatin1String("tan"))
        return math("math.tan", "tan", "Math.tan");
    if (name == QLatin1String("arctan"))
        return math("math.atan", "atan", "Math.atan");
    if (name == QLatin1String("exp"))
        return math("math.exp", "exp", "Math.exp");
    if (name == QLatin1String("ln"))
        return math("math.log", "log", "Math.log");
    if (name == QLatin1String("log10"))
        return math("math.log10", "log10", "Math.log10");
    if (name == QLatin1String("power"))
        return math("math.pow", "pow", "Math.pow");
    if (name == QLatin1String("hypot"))
        return math("math.hypot", "hypot", "Math.hypot");
    if (name == QLatin1String("pi")) {
        Scope.Libraries.insert(QStringLiteral("math"));
        // Standard C has no name for pi, so its digits are written out.
        return Code(python ? QStringLiteral("math.pi")
                    : c    ? QStringLiteral("3.14159265358979323846")
                           : QStringLiteral("Math.PI"));
    }
    if (name == QLatin1String("floor") || name == QLatin1String("ceil")) {
        const bool floor = name == QLatin1String("floor");
        if (python)
            return floor ? math("math.floor", "", "") : math("math.ceil", "", "");
        if (c)
            Scope.Libraries.insert(QStringLiteral("math"));
        // floor and ceil give a double in C and Java, while the Pascal routines give a whole
        // number, hence the cast. Python's own versions already give an int.
        return Code(
            QStringLiteral("(int) ") +
                (floor ? math("", "floor", "Math.floor") : math("", "ceil", "Math.ceil")).Text,
            pUnary);
    }
    if (name == QLatin1String("max") || name == QLatin1String("min")) {
        count(2);
        if (!c)
            return name == QLatin1String("max") ? math("max", "", "Math.max")
                                                : math("min", "", "Math.min");
        // C has no standard max or min for whole numbers, so max(a, b) becomes "(a > b ? a : b)".
        // The outer brackets let it stand inside a larger expression.
        return Code(
            QStringLiteral("(%1 %2 %3 ? %1 : %3)")
                .arg(wrapped(0, pCompare + 1),
                     name == QLatin1String("max") ? QStringLiteral(">") : QStringLiteral("<"),
                     wrapped(1, pCompare + 1)));
    }
    Refuse(QStringLiteral("the routine %1").arg(ANode.Text));
}

// A call of a user function. Its "var" arguments are passed by their address in C; in Java
// and Python each goes in a one-element holder before the call and is taken back after it.
TStatementTranslator::TCode TStatementTranslator::UserCall(const TStmtNode &ANode,
                                                           const QList<bool> &ARefs,
                                                           bool AStatement, int AResultPlace,
                                                           int AResultValue)
{
    // Collects the arguments in "texts" and, where holders are needed, statements for "before" and
    // "after" the call. In Python, swap(a, b) with two "var" parameters gives the lines "_ref1 =
    // [a]", "_ref2 = [b]", "swap(_ref1, _ref2)", "a = _ref1[0]" and "b = _ref2[0]". AResultPlace
    // is 0 when the result goes nowhere.
    const QList<int> &args = ANode.Kids;
    const bool c = FTarget == TTargetLang::C;
    const bool python = FTarget == TTargetLang::Python;
    QStringList texts;
    QStringList before;
    QStringList after;
    for (int i = 0; i < args.size(); ++i) {
        // A position past the end of ARefs counts as passed by value.
        if (!ARefs.value(i, false)) {
            texts << Expr(args[i]).Text;
            continue;
        }
        const TStmtNode &place = N(args[i]);
        if (c) {
            const QString text = Designator(args[i]).Text;
            // A "var" parameter of the calling function is written as "*p" and is a pointer
            // already, so the star is dropped and "p" handed on. Another place gets its address
            // taken: "x" becomes "&x".
            texts << (text.startsWith(QLatin1Char('*')) ? text.mid(1) : QLatin1Char('&') + text);
            continue;
        }
        // A var parameter of the calling function is a holder already.
        if (place.Kind == skName && Scope.CurrentRefParams.contains(Lower(place.Text))) {
            texts << place.Text;
            continue;
        }
        // Filling a holder and taking it back are statements of their own, for which an expression
        // has no room.
        if (!AStatement)
            Refuse(QStringLiteral("%1, whose var parameters are passed in holders, called inside "
                                  "an expression")
                       .arg(ANode.Text));
        // The number is the argument's position counted from 1, which keeps the holders of one
        // call apart.
        const QString holder = QStringLiteral("_ref%1").arg(i + 1);
        const QString value = Expr(args[i]).Text;
        before << (python
                       ? QStringLiteral("%1 = [%2]").arg(holder, value)
                       : QStringLiteral("%1[] %2 = {%3};").arg(HolderType(args[i]), holder, value));
        after << AssignText(args[i], holder + QStringLiteral("[0]")) +
                     (python ? QString() : QStringLiteral(";"));
        texts << holder;
    }
    QString call =
        ANode.Text + QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (AResultPlace) {
        // The value goes to its place after the holders are taken back, as Pascal assigns it
        // after the call.
        if (before.isEmpty())
            return Code(AssignText(AResultPlace, call));
        // Put last in "after" on purpose: when the result and a "var" argument go to the same
        // variable, the result has to win. The call's value waits in "_value" until then, and Java
        // needs its type, taken from AResultValue.
        after << AssignText(AResultPlace, QStringLiteral("_value")) +
                     (python ? QString() : QStringLiteral(";"));
        call = python ? QStringLiteral("_value = ") + call
                      : HolderType(AResultValue) + QStringLiteral(" _value = ") + call;
    }
    if (before.isEmpty())
        return Code(call);
    // Python has no block to put around the statements, so they go out as separate lines.
    if (python)
        return Code((before + QStringList{call} + after).join(QLatin1Char('\n')));
    // Java: the holders live in a block of their own, so that two calls never clash.
    return Code(QStringLiteral("{ ") + before.join(QLatin1Char(' ')) + QLatin1Char(' ') + call +
                QStringLiteral("; ") + after.join(QLatin1Char(' ')) + QStringLiteral(" }"));
}

// The element type of a Java holder of a value.
QString TStatementTranslator::HolderType(int ANode) const
{
    // Also gives the type of the "_value" variable that UserCall declares in Java. A value whose
    // type matches none of the cases is refused, since a declaration cannot be written without
    // one.
    if (IsInt(ANode))
        return QStringLiteral("int");
    if (IsReal(ANode))
        return QStringLiteral("double");
    if (IsBool(ANode))
        return QStringLiteral("boolean");
    if (IsChar(ANode))
        return QStringLiteral("char");
    if (IsString(ANode))
        return QStringLiteral("String");
    const int type = N(ANode).Type;
    if (type >= 0 && type < 100 && TParserHelper::IsEnumType(type))
        return TParserHelper::GetTypeAsString(type);
    Refuse(QStringLiteral("a var argument of this type"));
}

// Python's "//" and "%" round toward minus infinity, Pascal's div and mod toward zero. Each is
// written exactly for all whole numbers: the floor forms where the signs agree, the other way
// round where they differ. A mod only compared with 0 keeps "%": both are 0 together.
TStatementTranslator::TCode TStatementTranslator::DivMod(const TStmtNode &ANode)
{
    const bool div = ANode.Text == QLatin1String("div");
    // The flag belongs to this mod alone and is cleared before the operands are written. In "(x
    // mod 3) mod 2 = 0" with x = -7 the inner mod must give Pascal's -1; the short form would give
    // 2, and 2 % 2 would then wrongly be 0.
    const bool zeroTest = FModZeroTest;
    FModZeroTest = false;
    const int left = ANode.Kids[0];
    const int right = ANode.Kids[1];
    const QString a = Wrap(left, pMul + 1);
    const QString b = Wrap(right, pMul + 1);
    // True for a whole number written in the source, not for a variable or an expression. The left
    // operand may be 0, but a divisor must be above 0.
    auto isNumber = [this](int AOperand, bool APositive) {
        bool ok = false;
        const qlonglong value = N(AOperand).Kind == skInt ? N(AOperand).Text.toLongLong(&ok) : -1;
        return ok && (APositive ? value > 0 : value >= 0);
    };
    // With two such numbers no sign can differ, so 7 div 2 is plainly "7 // 2".
    if ((isNumber(left, false) && isNumber(right, true)) || (!div && zeroTest))
        return Code(a + (div ? QStringLiteral(" // ") : QStringLiteral(" % ")) + b, pMul);
    // The operands are written more than once: a call among them would run more than once.
    RefuseCalls(ANode, ANode.Text);
    // With a positive divisor the sign of the left operand decides alone. For -7 div 2, "-7 // 2"
    // would be -4; the other branch gives -(7 // 2) = -3. For mod it gives -(7 % 2) = -1.
    if (isNumber(right, true)) {
        return div ? Code(QStringLiteral("(%1 // %2 if %1 >= 0 else -(-%1 // %2))").arg(a, b))
                   : Code(QStringLiteral("(%1 % %2 if %1 >= 0 else -(-%1 % %2))").arg(a, b));
    }
    // With an unknown divisor the sign of the product tells whether the operands' signs agree.
    const QString product = Wrap(left, pMul) + QStringLiteral(" * ") + b;
    // For 7 and -2 the product is -14: div gives -(-7 // -2) = -3, and mod gives 7 % 2 = 1, the
    // remainder with the sign of the left operand as Pascal has it. For -7 and -2 the signs agree
    // and the plain forms give 3 and -1.
    return div ? Code(QStringLiteral("(%1 // %2 if %3 >= 0 else -(-%1 // %2))")
                          .arg(Wrap(left, pUnary), b, product))
               : Code(QStringLiteral("(%1 % %2 if %3 >= 0 else %1 % -%2)").arg(a, b, product));
}

// A form that writes its operands more than once cannot take a user function call among them:
// the call would run more than once.
void TStatementTranslator::RefuseCalls(const TStmtNode &ANode, const QString &AWhat) const
{
    // Walks the whole tree below the node with a list of nodes still to visit. The node itself is
    // left out, because it is the built-in routine or operator being written.
    QList<int> pending = ANode.Kids;
    while (!pending.isEmpty()) {
        const TStmtNode &node = N(pending.takeLast());
        // A bare name is tested as well as a call, since Pascal calls a function without arguments
        // by its name alone. random is refused too: two runs would give two different numbers
        // within one value.
        if ((node.Kind == skCall || node.Kind == skName) &&
            (Scope.RefParams.contains(Lower(node.Text)) ||
             Lower(node.Text) == QLatin1String("random")))
            Refuse(QStringLiteral("%1 of a value that calls a routine (written more than once "
                                  "here; put the value into a variable first)")
                       .arg(AWhat));
        pending += node.Kids;
    }
}

bool TStatementTranslator::IsLiteral(int ANode) const
{
    // Node 0 means that there is no width or number of decimals, so it is ruled out before the
    // tree is read.
    return ANode != 0 && N(ANode).Kind == skInt;
}

QString TStatementTranslator::Input(const TStmtNode &ANode)
{
    // The read node has a single child, the argument list, and the places to fill are that node's
    // children. A bare readln has no child at all.
    const QList<int> places = ANode.Kids.isEmpty() ? QList<int>() : N(ANode.Kids[0]).Kids;
    if (places.isEmpty())
        Refuse(QStringLiteral("a read without variables"));
    QStringList steps;
    if (FTarget == TTargetLang::Python) {
        if (Scope.BufferedInput) {
            // The words of a line are read one by one from a buffer refilled line by line;
            // readln drops what is left of its line.
            const QString words = WordsName();
            for (int place : places) {
                if (!IsInt(place) && !IsReal(place))
                    Refuse(QStringLiteral("a text read in a program that reads word by word"));
                // A loop and not a single test, so that blank lines are skipped until a word
                // arrives. With the line "3 4", the first read fills the buffer with both words
                // and takes "3"; the next finds "4" waiting and reads no new line.
                steps << QStringLiteral("while not %1: %1.extend(input().split())").arg(words);
                steps << AssignText(
                    place, (IsInt(place) ? QStringLiteral("int(") : QStringLiteral("float(")) +
                               words + QStringLiteral(".pop(0))"));
            }
            // Emptying the buffer makes the next read start on a new line.
            if (ANode.Text == QLatin1String("readln"))
                steps << words + QStringLiteral(".clear()");
            return steps.join(QLatin1Char('\n'));
        }
        if (ANode.Text == QLatin1String("read"))
            Refuse(QStringLiteral("read (values of one line read one by one; use readln)"));
        // Several values on one line: one split, each converted by its type.
        auto convert = [&](int APlace, const QString &AText) {
            if (IsInt(APlace))
                return QStringLiteral("int(") + AText + QLatin1Char(')');
            if (IsReal(APlace))
                return QStringLiteral("float(") + AText + QLatin1Char(')');
            if (IsString(APlace) || IsChar(APlace))
                return AText;
            Refuse(QStringLiteral("a value of this type read"));
        };
        // One variable takes the whole line, so a text may contain blanks. For a character the
        // slice "[:1]" gives an empty text on an empty line, where an index would fail.
        if (places.size() == 1) {
            const int place = places[0];
            const QString text = convert(place, IsChar(place) ? QStringLiteral("input()[:1]")
                                                              : QStringLiteral("input()"));
            return Designator(place, true).Text + QStringLiteral(" = ") + text;
        }
        // For two integers, readln(a, b) becomes "_line = input().split()" and then "a, b =
        // int(_line[0]), int(_line[1])". Words beyond the last variable are dropped with the line.
        QStringList names;
        QStringList values;
        for (qsizetype i = 0; i < places.size(); ++i) {
            names << Designator(places[i], true).Text;
            values << convert(places[i], QStringLiteral("_line[%1]").arg(i));
        }
        return QStringLiteral("_line = input().split()\n") + names.join(QStringLiteral(", ")) +
               QStringLiteral(" = ") + values.join(QStringLiteral(", "));
    }
    // Builds one scanf for the whole list, with formats and targets in the same order. The blank
    // in " %c" skips spaces and line ends, which "%c" alone would read as the character.
    if (FTarget == TTargetLang::C) {
        QStringList formats;
        QStringList targets;
        for (int place : places) {
            const QString text = Designator(place, true).Text;
            if (IsInt(place))
                formats << QStringLiteral("%d");
            else if (IsReal(place))
                formats << QStringLiteral("%lf");
            else if (IsChar(place))
                formats << QStringLiteral(" %c");
            else if (IsString(place))
                formats << QStringLiteral("%s");
            else
                Refuse(QStringLiteral("a value of this type read"));
            // scanf needs addresses. A string is a character array and already passes as one, a
            // "*p" is passed as its pointer "p", and other places get "&".
            targets << (IsString(place)                     ? text
                        : text.startsWith(QLatin1Char('*')) ? text.mid(1)
                                                            : QLatin1Char('&') + text);
        }
        return QStringLiteral("scanf(\"") + formats.join(QLatin1Char(' ')) +
               QStringLiteral("\", ") + targets.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // One assignment per variable, each taking the next word from the scanner across line ends. A
    // character is the first letter of that word.
    for (int place : places) {
        QString read;
        if (IsInt(place))
            read = QStringLiteral("scanner.nextInt()");
        else if (IsReal(place))
            read = QStringLiteral("scanner.nextDouble()");
        else if (IsChar(place))
            read = QStringLiteral("scanner.next().charAt(0)");
        else if (IsString(place))
            read = QStringLiteral("scanner.next()");
        else
            Refuse(QStringLiteral("a value of this type read"));
        if (N(place).Kind == skField)
            Refuse(QStringLiteral("a field read"));
        steps << Designator(place, true).Text + QStringLiteral(" = ") + read;
    }
    // The last statement goes out without its semicolon, as in the other forms of this translator.
    return steps.join(QStringLiteral("; "));
}

QString TStatementTranslator::Output(const TStmtNode &ANode)
{
    if (FTarget == TTargetLang::Python)
        return OutputPython(ANode);
    if (FTarget == TTargetLang::C)
        return OutputC(ANode);
    return OutputJava(ANode);
}

namespace {

// The parts of one output item: its value, width and decimals (0 when none).
struct TOutItem
{
    // These are indices of nodes in the tree, not the numbers themselves: a width written as 0
    // still has a node, and the output methods have to look at its text.
    int Value = 0;
    int Width = 0;
    int Decimals = 0;
};

// Splits a write's argument list into its items, in order. "x:8:2" gives the nodes of x, 8 and 2,
// "x:8" leaves Decimals at 0, and a plain "x" has only a value. A bare writeln gives an empty
// list.
QList<TOutItem> OutItems(const TStmtTree &ATree, const TStmtNode &ANode)
{
    QList<TOutItem> items;
    if (ANode.Kids.isEmpty())
        return items;
    for (int kid : ATree.At(ANode.Kids[0]).Kids) {
        const TStmtNode &item = ATree.At(kid);
        if (item.Kind == skWidth)
            items << TOutItem{item.Kids[0], item.Kids[1], item.Kids.value(2, 0)};
        else
            items << TOutItem{kid, 0, 0};
    }
    return items;
}

} // namespace

QString TStatementTranslator::OutputPython(const TStmtNode &ANode)
{
    // Each item becomes an argument of a single print call, already turned into its final text
    // where Pascal's form differs from Python's.
    QStringList parts;
    for (const TOutItem &item : OutItems(FTree, ANode)) {
        QString text = Expr(item.Value).Text;
        if (IsReal(item.Value) && !item.Decimals && item.Width)
            Refuse(QStringLiteral("a real written with a width and without decimal places"));
        // For 1234.5 the format gives " 1.2345000000000000E+03". The text is split at the E, the
        // sign is kept and "03" is filled up to "003".
        if (IsReal(item.Value) && !item.Decimals) {
            // Pascal's own form: a sign or a blank, 17 digits and an exponent of three.
            parts << QStringLiteral("(lambda t: t[0] + 'E' + t[1][0] + t[1][1:].zfill(3))(('% "
                                    ".16E' % %1).split('E'))")
                         .arg(text);
            continue;
        }
        // Python writes True where Pascal writes TRUE. This has to come before the padding below,
        // which works on the finished text.
        if (IsBool(item.Value))
            text = QStringLiteral("str(") + text + QStringLiteral(").upper()");
        const QString width = item.Width ? Expr(item.Width).Text : QString();
        // A width written as 0 asks for no padding and is treated like a missing one.
        const bool noWidth = width.isEmpty() || width == QLatin1String("0");
        if (item.Decimals) {
            const QString decimals = Expr(item.Decimals).Text;
            // Numbers known now go straight into the format: x:8:2 becomes "format(x, '8.2f')". A
            // width or number of decimals worked out as the program runs is passed through the
            // stars of "'%*.*f'" instead.
            if (IsLiteral(item.Decimals) && (noWidth || IsLiteral(item.Width)))
                text = QStringLiteral("format(%1, '%2.%3f')")
                           .arg(text, noWidth ? QString() : width, decimals);
            else
                text = QStringLiteral("'%*.*f' % (") + (noWidth ? QStringLiteral("0") : width) +
                       QStringLiteral(", ") + decimals + QStringLiteral(", ") + text +
                       QLatin1Char(')');
        } else if (!noWidth) {
            text = QStringLiteral("str(") + text + QStringLiteral(").rjust(") + width +
                   QLatin1Char(')');
        }
        parts << text;
    }
    const bool newline = ANode.Text == QLatin1String("writeln");
    // print puts a blank between its arguments, which Pascal does not. The test comes before
    // anything else is added, so it counts items alone.
    if (parts.size() > 1)
        parts << QStringLiteral("sep=''");
    // write(a, b) ends up as "print(a, b, sep='', end='')", and a bare writeln as "print()".
    if (!newline)
        parts << QStringLiteral("end=''");
    return QStringLiteral("print(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString TStatementTranslator::OutputC(const TStmtNode &ANode)
{
    // C evaluates the arguments of one call in no set order, Pascal from the left: items that
    // call user functions are written one call each.
    const QList<TOutItem> allItems = OutItems(FTree, ANode);
    // Counts the items that call user functions, and the reals without width and decimals. These
    // two numbers choose between the special block for a single real, one call for each item, and
    // a single printf.
    int calling = 0;
    int plainReals = 0;
    for (const TOutItem &item : allItems) {
        // A call may hide in the width or the decimals as well as in the value, so all three are
        // searched. An index of 0 is a part that was not written.
        QList<int> pending{item.Value, item.Width, item.Decimals};
        bool calls = false;
        while (!pending.isEmpty()) {
            const int at = pending.takeLast();
            if (at == 0)
                continue;
            const TStmtNode &node = N(at);
            calls = calls || ((node.Kind == skCall || node.Kind == skName) &&
                              Scope.RefParams.contains(Lower(node.Text)));
            pending += node.Kids;
        }
        calling += calls ? 1 : 0;
        plainReals += IsReal(item.Value) && !item.Width && !item.Decimals ? 1 : 0;
    }
    if (plainReals > 0 && allItems.size() == 1) {
        // Pascal's own form: a sign or a blank, 17 digits and an exponent of three, which
        // printf writes with two digits.
        Scope.Libraries.insert(QStringLiteral("string"));
        // "_e" points past the E and the sign, at the exponent's digits. When there are two,
        // memmove shifts them and the closing zero by one and a '0' goes in front: "03" becomes
        // "003". The longest text takes 25 characters of the 40. The braces keep the two names
        // local, so several such blocks can follow each other.
        return QStringLiteral("{ char _real[40]; char *_e; sprintf(_real, \"% .16E\", %1); _e = "
                              "strchr(_real, 'E') + 2; if (strlen(_e) < 3) { memmove(_e + 1, _e, "
                              "strlen(_e) + 1); *_e = '0'; } printf(\"%s%2\", _real); }")
            .arg(Expr(allItems[0].Value).Text,
                 ANode.Text == QLatin1String("writeln") ? QStringLiteral("\\n") : QString());
    }
    // A plain real needs a block of its own, so it splits the line too. The calls below end after
    // one step: a lone item either takes the block above or goes on to the single printf.
    if (calling > 1 || plainReals > 0) {
        // A copy: the tree grows by a node for each item, which may move its nodes.
        const TStmtNode whole = ANode;
        QStringList calls;
        // The list is copied for the same reason as the node: Add may move what a reference would
        // point to.
        const QList<int> kids = N(whole.Kids[0]).Kids;
        for (qsizetype i = 0; i < kids.size(); ++i) {
            // Each item alone, the line's end with the last.
            TStmtNode single = whole;
            // The line end belongs to the last item only: writeln(f(1), g(2)) with integers gives
            // one printf with "%d" and then one with "%d\n".
            if (i + 1 < kids.size())
                single.Text = QStringLiteral("write");
            // Wraps the item in an argument list of its own, the shape OutItems expects. The item
            // keeps its width and decimals, as they hang below its node.
            single.Kids = {FTree.Add(skArgs, QString(), -3, {kids[i]})};
            calls << OutputC(single);
        }
        return calls.join(QStringLiteral("; "));
    }
    QString format;
    QStringList values;
    for (const TOutItem &item : allItems) {
        const TStmtNode &value = N(item.Value);
        QString literal;
        // With a width the literal goes the ordinary way as an argument for "%s", because the
        // format has to do the padding.
        if (value.Kind == skString && !item.Width && DecodeString(value.Text, literal)) {
            // A literal goes into the format itself.
            const QString quoted = Literal(value.Text, true).Text;
            // The outer quotes are cut off, since the format has its own, and a percent sign is
            // doubled so that printf does not take it for a conversion: writeln('50%') gives
            // "50%%\n".
            format +=
                quoted.mid(1, quoted.size() - 2).replace(QLatin1Char('%'), QStringLiteral("%%"));
            continue;
        }
        QString conversion = QStringLiteral("%");
        if (item.Width) {
            // A width of 0 is left out, because printf would read the 0 as its flag for filling
            // with zeros.
            if (IsLiteral(item.Width)) {
                if (Expr(item.Width).Text != QLatin1String("0"))
                    conversion += Expr(item.Width).Text;
            } else {
                // The star makes printf take the width from its arguments, before the value it
                // belongs to. So width, decimals and value have to be added to the list in this
                // order.
                conversion += QLatin1Char('*');
                values << Expr(item.Width).Text;
            }
        }
        if (item.Decimals) {
            if (IsLiteral(item.Decimals)) {
                conversion += QLatin1Char('.') + Expr(item.Decimals).Text;
            } else {
                conversion += QStringLiteral(".*");
                values << Expr(item.Decimals).Text;
            }
        }
        if (IsInt(item.Value)) {
            conversion += QLatin1Char('d');
        } else if (IsReal(item.Value)) {
            // Plain reals were dealt with above, so what arrives here is a real with a width
            // alone.
            if (!item.Decimals)
                Refuse(QStringLiteral("a real written without decimal places"));
            conversion += QLatin1Char('f');
        } else if (IsChar(item.Value)) {
            conversion += QLatin1Char('c');
        } else if (IsString(item.Value)) {
            conversion += QLatin1Char('s');
        } else if (IsBool(item.Value)) {
            conversion += QLatin1Char('s');
            // The conditional already is the finished argument, so the loop moves on before the
            // value would be added a second time. As text it also obeys a width: "ok:6" is written
            // with "%6s".
            values << Wrap(item.Value, pOr + 1) + QStringLiteral(" ? \"TRUE\" : \"FALSE\"");
            format += conversion;
            continue;
        } else {
            Refuse(QStringLiteral("a value of this type written"));
        }
        format += conversion;
        values << Expr(item.Value).Text;
    }
    // A backslash and an n go into the C source, not a line break. A bare writeln gives just
    // printf("\n").
    if (ANode.Text == QLatin1String("writeln"))
        format += QStringLiteral("\\n");
    QString text = QStringLiteral("printf(\"") + format + QLatin1Char('"');
    for (const QString &value : values)
        text += QStringLiteral(", ") + value;
    return text + QLatin1Char(')');
}

QString TStatementTranslator::OutputJava(const TStmtNode &ANode)
{
    QStringList parts;
    // Java joins the items with "+" from the left, and two numbers at the start would be added:
    // writeln(1, 2) would print 3. This records whether the first item is a string, from which
    // point the rest is joined as text.
    bool startsAsString = false;
    const QList<TOutItem> items = OutItems(FTree, ANode);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TOutItem &item = items[i];
        QString text;
        // Such a real would need Pascal's exponent form fitted to the width, which none of the
        // branches below writes.
        if (item.Width && !item.Decimals && IsReal(item.Value))
            Refuse(QStringLiteral("a real written with a width and without decimal places"));
        if (item.Width || item.Decimals) {
            // The format as a literal where its numbers are, else built as the program runs.
            const char kind = item.Decimals ? 'f' : IsInt(item.Value) ? 'd' : 's';
            QString format = QStringLiteral("\"%");
            // Adds a literal number to the format, or closes the string, adds the expression and
            // opens it again: x:w:2 becomes "%" + w + ".2f". A width of 0 is dropped, while 0
            // decimals stay as ".0", since without them Java would write six.
            auto number = [&](int ANumber, const QString &APrefix) {
                const QString value = Expr(ANumber).Text;
                if (!IsLiteral(ANumber))
                    format += APrefix + QStringLiteral("\" + ") + Wrap(ANumber, pAdd + 1) +
                              QStringLiteral(" + \"");
                else if (value != QLatin1String("0") || !APrefix.isEmpty())
                    format += APrefix + value;
            };
            if (item.Width)
                number(item.Width, QString());
            if (item.Decimals)
                number(item.Decimals, QStringLiteral("."));
            format += QLatin1Char(kind);
            format += QLatin1Char('"');
            // The fixed locale keeps the decimal point a point; the user's own might write a
            // comma.
            const QString formatText = QStringLiteral("String.format(java.util.Locale.ROOT, ") +
                                       format + QStringLiteral(", ") + Expr(item.Value).Text +
                                       QLatin1Char(')');
            text = formatText;
            if (i == 0)
                startsAsString = true;
        } else if (IsBool(item.Value)) {
            // The brackets are needed because "?" binds looser than the "+" that joins the items.
            text = QLatin1Char('(') + Expr(item.Value).Text +
                   QStringLiteral(" ? \"TRUE\" : \"FALSE\")");
            if (i == 0)
                startsAsString = true;
        } else if (IsReal(item.Value)) {
            // Pascal's own form: a sign or a blank, 17 digits and an exponent of three.
            text = QStringLiteral("String.format(java.util.Locale.ROOT, \"% .16E\", %1)"
                                  ".replaceAll(\"E([+-])(\\\\d\\\\d)$\", \"E$10$2\")")
                       .arg(Expr(item.Value).Text);
            // In the replacement above, "$10" is read as group 1 followed by a 0, because the
            // pattern has two groups only: "E+03" becomes "E+003". An exponent of three digits
            // does not match and stays as it is.
            if (i == 0)
                startsAsString = true;
        } else {
            // A literal counts as a string even when it is one character long, because it is
            // written in double quotes below. A character variable does not.
            const bool isString = IsString(item.Value) || N(item.Value).Kind == skString;
            // An item that is itself a sum keeps its brackets: writeln('n=', a + b) becomes "n=" +
            // (a + b), which adds before it joins.
            text = N(item.Value).Kind == skString ? Literal(N(item.Value).Text, true).Text
                                                  : Wrap(item.Value, pAdd + 1);
            if (i == 0)
                startsAsString = isString;
        }
        parts << text;
    }
    const QString call = ANode.Text == QLatin1String("writeln")
                             ? QStringLiteral("System.out.println(")
                             : QStringLiteral("System.out.print(");
    // Java's print has no form without an argument, unlike println, so a bare write prints an
    // empty text.
    if (parts.isEmpty())
        return ANode.Text == QLatin1String("writeln") ? call + QLatin1Char(')')
                                                      : QStringLiteral("System.out.print(\"\")");
    // The empty string in front turns the first "+" into a join, so writeln(1, 2) prints 12. A
    // single item has nothing to be added to and goes without it.
    if (!startsAsString && parts.size() > 1)
        parts.prepend(QStringLiteral("\"\""));
    return call + parts.join(QStringLiteral(" + ")) + QLatin1Char(')');
}
