/*
 * Writes an RGB picture as PNG one row at a time, so that the whole picture need not be in memory.
 * Begin writes the headers and opens a single deflate block whose Huffman code does not depend on
 * the picture; WriteRow codes the difference to the row above; End closes the block and adds the
 * checksum and the last chunk. Bits gather in FBits, whole bytes in FOut, and FlushData sends
 * these on as IDAT chunks. The calls must be Begin, exactly as many rows as its height, then End;
 * a failed chunk write makes the later ones return false.
 */
#include "services/PngStream.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <array>
#include <cstring>

namespace {

constexpr int LiteralCount = 286; // literals, end of block and the 29 length symbols
constexpr int EndOfBlock = 256;
// Deflate's distance symbols 0 to 2 mean distances 1 to 3 without extra bits, so the symbol is the
// distance less one.
constexpr int DistanceCount = 3; // distances 1, 2 and 3; 2 is never used
constexpr int MaxMatch = 258;
constexpr quint32 AdlerBase = 65521;
constexpr qsizetype ChunkBytes = 256 * 1024;
// 96 pixels per inch in pixels per metre, as the pictures are drawn.
constexpr quint32 PixelsPerMetre = 3780;

// The shortest match of each length symbol from 257 on; the extra bits of the next table pick the
// exact length. Length 14 is symbol 266 (base 13) with one extra bit of value 1.
constexpr std::array<int, 29> LengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                            15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which the lengths of the code-length code are sent.
constexpr std::array<int, 19> CodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};

// Canonical codes of the given lengths, bit-reversed as deflate sends them.
template<size_t N>
std::array<quint16, N> CanonicalCodes(const std::array<uchar, N> &ALengths)
{
    // Codes of one length are consecutive numbers in symbol order: the lengths {1, 0, 1} give the
    // codes 0 and 1 and none for the middle symbol. Lengths must stay below 16, the size of the
    // tables.
    std::array<int, 16> count{};
    for (uchar length : ALengths)
        ++count[length];
    // Unused symbols have length 0 and must take no share of the codes.
    count[0] = 0;
    std::array<int, 16> next{};
    int code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::array<quint16, N> codes{};
    for (size_t symbol = 0; symbol < N; ++symbol) {
        const int length = ALengths[symbol];
        if (length == 0)
            continue;
        const int value = next[length]++;
        int reversed = 0;
        // PutBits sends the lowest bit first, while a deflate code starts with its highest: the
        // 2-bit code 01 is stored as 10.
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((value >> bit) & 1) << (length - 1 - bit);
        codes[symbol] = static_cast<quint16>(reversed);
    }
    return codes;
}

// The one code of the picture data. A run of 258 bytes takes 1 bit and its distance 1 bit;
// every other literal and length 9 or 10 bits. The code is complete, as decoders require.
struct TCode
{
    std::array<uchar, LiteralCount> LiteralLengths{};
    std::array<quint16, LiteralCount> Literals{};
    std::array<uchar, DistanceCount> DistanceLengths{1, 0, 1};
    std::array<quint16, DistanceCount> Distances{};
    std::array<uchar, 19> CodeLengthLengths{};
    std::array<quint16, 19> CodeLengths{};
    // For each match length: its symbol, extra bits and their value.
    std::array<quint16, MaxMatch + 1> LengthSymbol{};
    std::array<uchar, MaxMatch + 1> ExtraBits{};
    std::array<quint16, MaxMatch + 1> ExtraValue{};

    TCode()
    {
        // With symbol 285 set below, the shares of the code space add up to one: 227 codes of 9
        // bits, 58 of 10 and one of 1 take 227/512 + 29/512 + 256/512. A change to one length must
        // be balanced by others.
        for (int symbol = 0; symbol < LiteralCount; ++symbol)
            LiteralLengths[symbol] = symbol < 227 ? 9 : 10;
        LiteralLengths[285] = 1;
        Literals = CanonicalCodes(LiteralLengths);
        Distances = CanonicalCodes(DistanceLengths);
        // No other lengths occur in the two tables above, and four codes of 2 bits again fill the
        // code space.
        for (int length : {0, 1, 9, 10})
            CodeLengthLengths[length] = 2;
        CodeLengths = CanonicalCodes(CodeLengthLengths);
        // A symbol covers the lengths up to the next base: index 9 takes 13 and 14. The last one
        // covers 258 alone.
        for (int index = 0; index < 29; ++index) {
            const int last = index + 1 < 29 ? LengthBase[index + 1] - 1 : MaxMatch;
            for (int length = LengthBase[index]; length <= last; ++length) {
                LengthSymbol[length] = static_cast<quint16>(257 + index);
                ExtraBits[length] = static_cast<uchar>(LengthExtra[index]);
                ExtraValue[length] = static_cast<quint16>(length - LengthBase[index]);
            }
        }
    }
};

const TCode &Code()
{
    static const TCode code;
    return code;
}

void AppendBE32(QByteArray &AOut, quint32 AValue)
{
    char bytes[4];
    qToBigEndian(AValue, bytes);
    AOut.append(bytes, 4);
}

quint64 Load64(const quint32 *APixels)
{
    // Holds two neighbouring pixels; memcpy is used because the address need not be aligned for 64
    // bits.
    quint64 value;
    std::memcpy(&value, APixels, sizeof(value));
    return value;
}

} // namespace

TPngStream::TPngStream(QIODevice *ADevice)
    : FDevice(ADevice)
{
}

TPngStream::~TPngStream() = default;

// Sets the size and the previous row but not the checksum, history or bit buffer, so one object
// serves one picture.
bool TPngStream::Begin(int AWidth, int AHeight)
{
    if (AWidth <= 0 || AHeight <= 0)
        return false;
    FWidth = AWidth;
    FRowsLeft = AHeight;
    // The "up" filter takes the row above the first one as zeros.
    FAbove = QByteArray(static_cast<qsizetype>(AWidth) * 4, '\0');
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (FDevice->write(signature, 8) != 8)
        return false;
    QByteArray header;
    AppendBE32(header, static_cast<quint32>(AWidth));
    AppendBE32(header, static_cast<quint32>(AHeight));
    // 8 bits per channel, RGB, deflate, adaptive filters, no interlace.
    header.append("\x08\x02\x00\x00\x00", 5);
    QByteArray density;
    AppendBE32(density, PixelsPerMetre);
    AppendBE32(density, PixelsPerMetre);
    density.append('\x01');
    if (!WriteChunk("IHDR", header) || !WriteChunk("pHYs", density))
        return false;
    // The zlib header (deflate, 32 KB window), then one final block with its own code.
    FOut.append("\x78\x01", 2);
    const TCode &code = Code();
    // Final block, dynamic codes, then the three counts less 257, 1 and 4 as deflate stores them:
    // 29, 2 and 15.
    PutBits(1, 1);
    PutBits(2, 2);
    PutBits(LiteralCount - 257, 5);
    PutBits(DistanceCount - 1, 5);
    PutBits(19 - 4, 4);
    for (int symbol : CodeLengthOrder)
        PutBits(code.CodeLengthLengths[symbol], 3);
    for (uchar length : code.LiteralLengths)
        PutBits(code.CodeLengths[length], code.CodeLengthLengths[length]);
    for (uchar length : code.DistanceLengths)
        PutBits(code.CodeLengths[length], code.CodeLengthLengths[length]);
    return true;
}

bool TPngStream::WriteRow(const quint32 *APixels)
{
    return WriteRow(APixels, {TSpan(0, FWidth)});
}

// ASpans are column ranges, end excluded and sorted by start, that may differ from the row above.
// Columns outside them count as unchanged without a look at APixels, so the spans must cover each
// column that changed.
bool TPngStream::WriteRow(const quint32 *APixels, const QList<TSpan> &ASpans)
{
    if (FFailed || FRowsLeft <= 0)
        return false;
    // Each row is filtered by the row above ("up"): unchanged pixels become zeros.
    const uchar up = 2;
    CodeBytes(&up, 1);
    auto *above = reinterpret_cast<quint32 *>(FAbove.data());
    // Zeros not coded yet: a run of unchanged pixels goes on across the columns between spans,
    // and is coded whole, as one run, when a changed pixel or the end of the row ends it.
    qint64 same = 0;
    int last = 0;
    for (qsizetype i = 0; i < ASpans.size(); ++i) {
        const int from = qBound(last, ASpans[i].first, FWidth);
        int to = qBound(from, ASpans[i].second, FWidth);
        // Touching spans are one: a run of changed pixels is coded whole.
        while (i + 1 < ASpans.size() && ASpans[i + 1].first <= to)
            to = qBound(to, ASpans[++i].second, FWidth);
        same += from - last;
        CodeSameAndChanged(same, APixels, above, from, to);
        // Copied after the coding, which still needs the old row for its comparison.
        std::memcpy(above + from, APixels + from, static_cast<size_t>(to - from) * 4);
        last = to;
    }
    same += FWidth - last;
    CodeZeros(3 * same);
    --FRowsLeft;
    return FlushData(false);
}

void TPngStream::CodeSameAndChanged(qint64 &ASame, const quint32 *APixels, const quint32 *AAbove,
                                    int AFrom, int ATo)
{
    // ASame comes in with the unchanged pixels still pending from earlier columns. Those at the
    // end of the span stay in it, for the caller to carry on.
    int x = AFrom;
    while (x < ATo) {
        const int start = x;
        while (x + 1 < ATo && Load64(APixels + x) == Load64(AAbove + x))
            x += 2;
        while (x < ATo && APixels[x] == AAbove[x])
            ++x;
        ASame += x - start;
        const int changed = x;
        // The comparison includes the top byte, which is not written: a pixel that differs there
        // alone is coded here as three zeros.
        while (x < ATo && APixels[x] != AAbove[x])
            ++x;
        if (x > changed) {
            CodeZeros(3 * ASame);
            ASame = 0;
            CodeChangedPixels(APixels + changed, AAbove + changed, x - changed);
        }
    }
}

bool TPngStream::End()
{
    if (FFailed || FRowsLeft != 0)
        return false;
    PutSymbol(EndOfBlock);
    // At most 31 bits are waiting. They go out low byte first, with zeros filling up the last
    // byte, so 11 bits make two bytes; the checksum has to start on a byte boundary.
    while (FBitCount > 0) {
        FOut.append(static_cast<char>(FBits & 0xFF));
        FBits >>= 8;
        FBitCount = qMax(0, FBitCount - 8);
    }
    AppendBE32(FOut, (FAdlerB << 16) | FAdlerA);
    return FlushData(true) && WriteChunk("IEND", QByteArray());
}

void TPngStream::PutBits(quint32 ABits, int ACount)
{
    // Fewer than 32 bits wait between calls, so up to 32 more fit into the 64-bit buffer. ABits
    // must have no bits set beyond ACount, or they would mix with the next ones.
    FBits |= static_cast<quint64>(ABits) << FBitCount;
    FBitCount += ACount;
    if (FBitCount >= 32) {
        char bytes[4];
        qToLittleEndian(static_cast<quint32>(FBits), bytes);
        FOut.append(bytes, 4);
        FBits >>= 32;
        FBitCount -= 32;
    }
}

void TPngStream::PutSymbol(int ASymbol)
{
    const TCode &code = Code();
    PutBits(code.Literals[ASymbol], code.LiteralLengths[ASymbol]);
}

void TPngStream::PutLiteral(uchar AByte)
{
    PutSymbol(AByte);
}

void TPngStream::PutMatch(int ALength, int ADistance)
{
    // ALength must be 3 to 258 and ADistance 1 or 3; distance 2 has a code length of 0 and would
    // send nothing.
    const TCode &code = Code();
    PutSymbol(code.LengthSymbol[ALength]);
    if (code.ExtraBits[ALength] > 0)
        PutBits(code.ExtraValue[ALength], code.ExtraBits[ALength]);
    PutBits(code.Distances[ADistance - 1], code.DistanceLengths[ADistance - 1]);
}

void TPngStream::CodeBytes(const uchar *AData, int ACount)
{
    const uLong adler = adler32_z((FAdlerB << 16) | FAdlerA, AData, static_cast<z_size_t>(ACount));
    FAdlerA = static_cast<quint32>(adler & 0xFFFF);
    FAdlerB = static_cast<quint32>((adler >> 16) & 0xFFFF);
    // Byte k of the stream relative to AData; negative k reach back into the history.
    const uchar history[3] = {FHistory[0], FHistory[1], FHistory[2]};
    const auto at = [&](int k) { return k >= 0 ? AData[k] : history[3 + k]; };
    // At each position the longer of two matches is taken: distance 1 finds a repeated byte,
    // distance 3 a repeated pixel difference. A match may overlap its own output: 5 5 5 5 5 after
    // a different byte can become a literal 5 and a match of length 4 at distance 1.
    int i = 0;
    while (i < ACount) {
        int bestLength = 0;
        int bestDistance = 0;
        for (int distance : {1, 3}) {
            if (i - distance < -FHistoryCount)
                continue;
            int length = 0;
            while (i + length < ACount && length < MaxMatch &&
                   AData[i + length] == at(i + length - distance))
                ++length;
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
            }
        }
        if (bestLength >= 3) {
            PutMatch(bestLength, bestDistance);
            i += bestLength;
        } else {
            PutLiteral(AData[i]);
            ++i;
        }
    }
    // Matches reach back three bytes at most, so the last three are all that later calls need.
    for (int k = qMax(0, ACount - 3); k < ACount; ++k)
        Remember(AData[k]);
}

// 300 zeros after a nonzero byte become a literal 0, a match of 258 and a match of 41.
void TPngStream::CodeZeros(qint64 ACount)
{
    if (ACount <= 0)
        return;
    // The sum of a run of zeros grows by the running sum for each byte.
    FAdlerB = static_cast<quint32>((FAdlerB + static_cast<quint64>(ACount % AdlerBase) * FAdlerA) %
                                   AdlerBase);
    qint64 left = ACount;
    // A match at distance 1 repeats the byte before it, so a zero must already stand there; if
    // not, one goes out as a literal.
    if (FHistoryCount == 0 || FHistory[2] != 0) {
        PutLiteral(0);
        --left;
    }
    // Runs of the longest match, two bits each, go sixteen at a time.
    const TCode &code = Code();
    const quint32 longest = code.Literals[code.LengthSymbol[MaxMatch]] |
                            (quint32(code.Distances[0]) << code.LiteralLengths[285]);
    static_assert(MaxMatch == 258, "the longest match has no extra bits");
    const int longestBits = code.LiteralLengths[285] + code.DistanceLengths[0];
    if (longestBits == 2) {
        quint32 sixteen = 0;
        for (int k = 0; k < 16; ++k)
            sixteen |= longest << (2 * k);
        // One step stands for 16 * 258 = 4128 zero bytes.
        for (; left >= 16 * MaxMatch; left -= 16 * MaxMatch)
            PutBits(sixteen, 32);
    }
    while (left >= 3) {
        const int length = static_cast<int>(qMin<qint64>(left, MaxMatch));
        PutMatch(length, 1);
        left -= length;
    }
    for (; left > 0; --left)
        PutLiteral(0);
    for (qint64 k = 0; k < qMin<qint64>(ACount, 3); ++k)
        Remember(0);
}

void TPngStream::CodeChangedPixels(const quint32 *APixels, const quint32 *AAbove, int ACount)
{
    FScratch.resize(static_cast<qsizetype>(ACount) * 3);
    auto *out = reinterpret_cast<uchar *>(FScratch.data());
    // The cast keeps each difference modulo 256, as the filter requires, and cuts off the higher
    // channels left by the shift: red 0x10 below 0x20 gives 0xF0.
    for (int x = 0; x < ACount; ++x) {
        const quint32 pixel = APixels[x];
        const quint32 above = AAbove[x];
        *out++ = static_cast<uchar>((pixel >> 16) - (above >> 16));
        *out++ = static_cast<uchar>((pixel >> 8) - (above >> 8));
        *out++ = static_cast<uchar>(pixel - above);
    }
    CodeBytes(reinterpret_cast<const uchar *>(FScratch.constData()), ACount * 3);
}

void TPngStream::Remember(uchar AByte)
{
    // The newest byte sits at index 2; the count tells how many entries are real at the start of
    // the stream.
    FHistory[0] = FHistory[1];
    FHistory[1] = FHistory[2];
    FHistory[2] = AByte;
    FHistoryCount = qMin(3, FHistoryCount + 1);
}

// Decoders join the IDAT chunks, so the data may be cut at any byte. Bits still in FBits are not
// sent; End moves them to FOut first.
bool TPngStream::FlushData(bool AAll)
{
    if (FFailed)
        return false;
    if (FOut.isEmpty() || (!AAll && FOut.size() < ChunkBytes))
        return true;
    const bool written = WriteChunk("IDAT", FOut);
    FOut.truncate(0);
    return written;
}

bool TPngStream::WriteChunk(const char *AType, const QByteArray &AData)
{
    // The length field counts the data alone, while the CRC covers type and data. It therefore
    // skips the first 4 bytes and is computed before it is appended itself.
    QByteArray chunk;
    chunk.reserve(AData.size() + 12);
    AppendBE32(chunk, static_cast<quint32>(AData.size()));
    chunk.append(AType, 4);
    chunk.append(AData);
    const uLong crc = crc32_z(0, reinterpret_cast<const Bytef *>(chunk.constData()) + 4,
                              static_cast<z_size_t>(chunk.size() - 4));
    AppendBE32(chunk, static_cast<quint32>(crc));
    if (FDevice->write(chunk) != chunk.size())
        FFailed = true;
    return !FFailed;
}
