/*
 * Decides whether one Pascal statement text is valid in a given mode. Both Parse overloads guard
 * against re-entry and share ParseHere, which resets the context, loads the text as bytes and runs
 * the grammar over them. The context keeps the mode and the message of the latest parse, which
 * Mode and GetErrMsg read. Scan runs a scanner alone, on a context of its own.
 */
#include "validation/PascalParser.h"

#include "validation/ParseContext.h"

#include <climits>

TPascalParser::TPascalParser()
    : FContext(std::make_unique<TParseContext>(FRandomUsed))
    , FScanner(PascalScannerCreate(FContext.get()))
{
}

TPascalParser::~TPascalParser()
{
    // Members are destroyed after this body, so the context the scanner was given is still there.
    PascalScannerDestroy(FScanner);
}

QByteArray TPascalParser::ToSingleByte(const QString &AText)
{
    QByteArray bytes;
    bytes.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char16_t unit = AText[i].unicode();
        // A surrogate pair is one character: it gives a single NUL byte, so "a" and an emoji make
        // two bytes, not three.
        if (QChar::isHighSurrogate(unit) && i + 1 < AText.size() &&
            QChar::isLowSurrogate(AText[i + 1].unicode()))
            ++i;
        bytes.append(unit <= 0xFF ? static_cast<char>(unit) : '\0');
    }
    return bytes;
}

bool TPascalParser::Parse(const QString &AText, TYYMode AMode)
{
    if (FParsing) {
        if (!FNested)
            FNested = std::make_unique<TPascalParser>();
        const bool result = FNested->Parse(AText, AMode);
        // The nested flag moves up and is then cleared, or a later nested check would report an
        // old "random" again.
        FRandomUsed = FRandomUsed || FNested->IsRandomUsed();
        FNested->ClearRandomUsed();
        return result;
    }
    FParsing = true;
    const bool result = ParseHere(AText, AMode);
    FParsing = false;
    return result;
}

bool TPascalParser::Parse(const QString &AText, TYYMode AMode, TStmtTree &ATree)
{
    ATree.Clear();
    if (FParsing) {
        if (!FNested)
            FNested = std::make_unique<TPascalParser>();
        return FNested->Parse(AText, AMode, ATree);
    }
    FParsing = true;
    FContext->Tree = &ATree;
    const bool result = ParseHere(AText, AMode);
    // ATree belongs to the caller; a later parse without a tree must not write into it.
    FContext->Tree = nullptr;
    FParsing = false;
    return result;
}

bool TPascalParser::ParseHere(const QString &AText, TYYMode AMode)
{
    FContext->Reset(AMode);
    if (!FScanner)
        return false;
    const QByteArray bytes = ToSingleByte(AText);
    // The scanner counts in int; a text that long is no statement.
    if (bytes.size() > INT_MAX / 2)
        return false;
    if (FContext->RefuseControlStatement(bytes))
        return false;
    PascalScannerLoad(FScanner, bytes.constData(), static_cast<int>(bytes.size()));
    // A return of 0 is not enough: a counted syntax error rejects the statement too.
    if (PascalParse(*FContext, FScanner) != 0 || FContext->SyntaxErrors > 0) {
        FContext->SyntaxError();
        return false;
    }
    FContext->Finish();
    return !FContext->Failed();
}

QString TPascalParser::GetErrMsg() const
{
    if (!FContext->yyerrmsg.isEmpty())
        return FContext->yyerrmsg;
    return TParseContext::GenericMessage(FContext->yymode);
}

TYYMode TPascalParser::Mode() const
{
    return FContext->yymode;
}

QList<TPascalParser::TToken> TPascalParser::Scan(const QString &AText)
{
    bool randomUsed = false;
    TParseContext context(randomUsed);
    context.Reset(yymUndefined);
    void *scanner = PascalScannerCreate(&context);
    QList<TToken> tokens;
    if (!scanner)
        return tokens;
    const QByteArray bytes = ToSingleByte(AText);
    PascalScannerLoad(scanner, bytes.constData(), static_cast<int>(bytes.size()));
    for (;;) {
        // Zeroed for each token, so that no number carries over from the one before.
        TYYValue value{};
        const int code = PascalScannerNext(scanner, &value);
        if (code == 0)
            break;
        tokens.append(TToken{PascalTokenName(code), context.Text(value.yyString), value.yyInteger});
    }
    PascalScannerDestroy(scanner);
    return tokens;
}
