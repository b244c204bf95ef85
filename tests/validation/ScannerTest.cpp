/*
 * Feeds short texts to the static TPascalParser::Scan() and compares the tokens it returns, which
 * the helper Tokens() writes out as one line of names. The values of integers do not appear in
 * that line, so one test reads them from the tokens directly. No parser object or project is
 * needed, and nothing carries over between the cases. The last test leaves the scanner and checks
 * the conversion to single bytes.
 */
#include "support/TestSupport.h"

#include "validation/PascalParser.h"

#include <gtest/gtest.h>

namespace {

// The scanned tokens as "NAME" or "NAME(text)" joined by blanks.
QString Tokens(const QString &AText)
{
    QStringList parts;
    const QList<TPascalParser::TToken> tokens = TPascalParser::Scan(AText);
    // Tokens such as T_INT and T_ILLEGAL come without text and show as a bare name, so a row does
    // not check the number itself.
    for (const TPascalParser::TToken &token : tokens)
        parts.append(token.Text.isEmpty() ? token.Name : token.Name + u'(' + token.Text + u')');
    return parts.join(u' ');
}

TEST(Scanner, TokensOfStatements)
{
    // The longest match decides where a token ends: "1." is one real, but "1..5" is two integers
    // around T_DOTDOT, and "1e" without digits falls back to an integer and the name e. An
    // unclosed quote is illegal by itself, and scanning goes on behind it.
    const struct
    {
        const char *Text;
        const char *Tokens;
    } cases[] = {
        {"x:=1", "T_IDENT(x) T_ASSIGN T_INT"},
        {"x := 1", "T_IDENT(x) T_ASSIGN T_INT"},
        {"x :=  1", "T_IDENT(x) T_ASSIGN T_INT"},
        {"x:=\t1", "T_IDENT(x) T_ASSIGN T_INT"},
        {"x := 1 { note } (* more *) // rest", "T_IDENT(x) T_ASSIGN T_INT"},
        {"FALSE False false true", "T_BOOL T_BOOL T_BOOL T_BOOL"},
        {"falsey", "T_IDENT(falsey)"},
        {"1e5 1.5E-3 2.0", "T_REAL T_REAL T_REAL"},
        {"1.", "T_REAL"},
        {"3. + 1", "T_REAL '+' T_INT"},
        {".5", "'.' T_INT"},
        {"1..5", "T_INT T_DOTDOT T_INT"},
        {"1e", "T_INT T_IDENT(e)"},
        {"$1F $ff", "T_HEX T_HEX"},
        {"$G", "T_ILLEGAL T_IDENT(G)"},
        {"'a'", "T_STRING('a')"},
        {"''", "T_STRING('')"},
        {"'it''s'", "T_STRING('it''s')"},
        {"#65 #$41'a'#10", "T_STRING(#65) T_STRING(#$41'a'#10)"},
        {"'abc", "T_ILLEGAL T_IDENT(abc)"},
        {"'a b\tc'", "T_STRING('a b\tc')"},
        {"a<>b", "T_IDENT(a) T_NE T_IDENT(b)"},
        {"a<b", "T_IDENT(a) T_LTGT T_IDENT(b)"},
        {"a>b", "T_IDENT(a) T_LTGT T_IDENT(b)"},
        {">= <= := : .. .", "T_GE T_LE T_ASSIGN ':' T_DOTDOT '.'"},
        {"()*+,-./;=[]^:@", "'(' ')' '*' '+' ',' '-' '.' '/' ';' '=' '[' ']' '^' ':' '@'"},
        {"Writeln SIN Sin sin", "T_WRITELN T_IDENT(SIN) T_IDENT(Sin) T_IDENT(sin)"},
        {"sinus readlnx newvalue _x1", "T_IDENT(sinus) T_IDENT(readlnx) T_IDENT(newvalue) "
                                       "T_IDENT(_x1)"},
        {"Pi", "T_IDENT(Pi)"},
        {"a xor b", "T_IDENT(a) T_XOR T_IDENT(b)"},
        {"a\nb", "T_IDENT(a) T_ILLEGAL T_IDENT(b)"},
        {"#", "T_ILLEGAL"},
        {"", ""},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(Tokens(QString::fromUtf8(testCase.Text)), QString::fromLatin1(testCase.Tokens))
            << testCase.Text;
}

TEST(Scanner, EveryKeywordInAnyCase)
{
    const struct
    {
        const char *Word;
        const char *Token;
    } keywords[] = {
        {"not", "T_NOT"},           {"or", "T_OR"},           {"and", "T_AND"},
        {"div", "T_DIV"},           {"mod", "T_MOD"},         {"readln", "T_READLN"},
        {"writeln", "T_WRITELN"},   {"read", "T_READ"},       {"write", "T_WRITE"},
        {"new", "T_NEW"},           {"dispose", "T_DISPOSE"}, {"break", "T_BREAK"},
        {"continue", "T_CONTINUE"}, {"exit", "T_EXIT"},       {"nil", "T_NIL"},
        {"xor", "T_XOR"},           {"true", "T_BOOL"},       {"false", "T_BOOL"},
    };
    for (const auto &keyword : keywords) {
        const QString word = QString::fromLatin1(keyword.Word);
        const QString token = QString::fromLatin1(keyword.Token);
        EXPECT_EQ(Tokens(word), token) << keyword.Word;
        EXPECT_EQ(Tokens(word.toUpper()), token) << keyword.Word;
        // One letter more makes the keyword a plain name: "not" gives T_NOT, "notx" gives
        // T_IDENT(notx).
        EXPECT_EQ(Tokens(word + u'x'), QStringLiteral("T_IDENT(") + word + QStringLiteral("x)"))
            << keyword.Word;
    }
}

TEST(Scanner, IntegerValuesSaturateAtThe32BitLimit)
{
    // The last row is above 2147483647 and is held at that limit instead of wrapping round.
    const struct
    {
        const char *Text;
        int Value;
    } cases[] = {{"0", 0}, {"42", 42}, {"2147483647", 2147483647}, {"99999999999", 2147483647}};
    for (const auto &testCase : cases) {
        const QList<TPascalParser::TToken> tokens =
            TPascalParser::Scan(QString::fromLatin1(testCase.Text));
        ASSERT_EQ(tokens.size(), 1) << testCase.Text;
        EXPECT_EQ(tokens.first().Value, testCase.Value) << testCase.Text;
    }
}

TEST(Scanner, LettersOutsideAsciiAreIllegalOutsideQuotes)
{
    EXPECT_EQ(Tokens(QStringLiteral("\u00e9")), QStringLiteral("T_ILLEGAL"));
    EXPECT_EQ(Tokens(QStringLiteral("x\u00e9")), QStringLiteral("T_IDENT(x) T_ILLEGAL"));
    // Between quotes the same letter is part of the string; it lies within Latin-1, unlike the
    // characters of the next test.
    EXPECT_EQ(Tokens(QStringLiteral("'\u00e9t\u00e9'")),
              QStringLiteral("T_STRING('\u00e9t\u00e9')"));
}

TEST(Scanner, CharactersOutsideLatin1AreIllegalEvenInsideQuotes)
{
    EXPECT_EQ(Tokens(QStringLiteral("\u20ac")), QStringLiteral("T_ILLEGAL"));
    // A character beyond the basic plane is one illegal character, not two.
    EXPECT_EQ(Tokens(QString::fromUtf8("\xF0\x9F\x98\x80")), QStringLiteral("T_ILLEGAL"));
    // The euro sign breaks the string, so the quotes are illegal too and the letters between them
    // become names.
    EXPECT_EQ(Tokens(QStringLiteral("'a\u20acb'")),
              QStringLiteral("T_ILLEGAL T_IDENT(a) T_ILLEGAL T_IDENT(b) T_ILLEGAL"));
}

TEST(Scanner, EmbeddedNulIsIllegal)
{
    // Scanning goes on behind the zero character and still finds b, so the length of the string
    // counts and not a terminator.
    const QString text = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    EXPECT_EQ(Tokens(text), QStringLiteral("T_IDENT(a) T_ILLEGAL T_IDENT(b)"));
    EXPECT_EQ(Tokens(QStringLiteral("'x") + QChar(u'\0') + QStringLiteral("'")),
              QStringLiteral("T_ILLEGAL T_IDENT(x) T_ILLEGAL T_ILLEGAL"));
}

TEST(Scanner, TokensAboveTheLengthLimitAreIllegal)
{
    // 1024 characters are still a token and 1025 are not. The quotes count: 1 + 1023 + 1 makes
    // 1025. An overlong token gives one T_ILLEGAL for the whole run.
    const QString longest(1024, u'x');
    EXPECT_EQ(Tokens(longest), QStringLiteral("T_IDENT(") + longest + u')');
    EXPECT_EQ(Tokens(longest + u'x'), QStringLiteral("T_ILLEGAL"));
    const QString literal = u'\'' + QString(1023, u'a') + u'\'';
    EXPECT_EQ(Tokens(literal), QStringLiteral("T_ILLEGAL"));
    EXPECT_EQ(Tokens(QString(1025, u'7')), QStringLiteral("T_ILLEGAL"));
}

TEST(Scanner, SingleByteFormKeepsLatin1AndMarksTheRest)
{
    EXPECT_EQ(TPascalParser::ToSingleByte(QStringLiteral("a\u00ff")), QByteArray("a\xff"));
    // U+0100 has no single byte and becomes 0. The explicit length 2 is needed, as a QByteArray
    // built from the bare literal would stop at that zero and be empty.
    EXPECT_EQ(TPascalParser::ToSingleByte(QStringLiteral("\u0100x")), QByteArray("\0x", 2));
}

} // namespace
