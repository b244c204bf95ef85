#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

class QIODevice;

// Writes an RGB PNG row by row, from top to bottom, holding no more than two rows. Each row
// is filtered against the one above, so a flowchart picture - large areas of one colour with
// thin lines - becomes long runs of zeros; the runs are coded by one deflate block whose code
// gives a run of 258 bytes 2 bits, and which is scanned a pixel pair at a time. Far faster
// than a general compressor on such pictures, at a size close to its size.
class TPngStream
{
public:
    explicit TPngStream(QIODevice *ADevice);
    ~TPngStream();
    TPngStream(const TPngStream &) = delete;
    TPngStream &operator=(const TPngStream &) = delete;

    // Writes the signature and header of an AWidth x AHeight picture at 96 pixels per inch.
    bool Begin(int AWidth, int AHeight);
    // A run of columns [first, last + 1).
    using TSpan = std::pair<int, int>;
    // Writes the next row: AWidth pixels of 0xAARRGGBB (the alpha is not kept).
    bool WriteRow(const quint32 *APixels);
    // The same for a row that equals the row above outside ASpans (in order), whose
    // pixels are read only inside them: a row of empty page costs a run, not its pixels. The
    // bytes written are those WriteRow writes for the same pixels.
    bool WriteRow(const quint32 *APixels, const QList<TSpan> &ASpans);
    // Ends the picture once every row is written.
    bool End();

private:
    void PutBits(quint32 ABits, int ACount);
    void PutSymbol(int ASymbol);
    void PutMatch(int ALength, int ADistance);
    void PutLiteral(uchar AByte);
    // Codes AData (stream bytes that follow those already coded).
    void CodeBytes(const uchar *AData, int ACount);
    // Codes ACount zero bytes.
    void CodeZeros(qint64 ACount);
    // Codes a run of pixels equal to those above, and a run that differs from them.
    void CodeSameAndChanged(qint64 &ASame, const quint32 *APixels, const quint32 *AAbove, int AFrom,
                            int ATo);
    void CodeChangedPixels(const quint32 *APixels, const quint32 *AAbove, int ACount);
    void Remember(uchar AByte);
    bool FlushData(bool AAll);
    bool WriteChunk(const char *AType, const QByteArray &AData);

    QIODevice *FDevice;
    int FWidth = 0;
    int FRowsLeft = 0;
    QByteArray FAbove;
    QByteArray FScratch;
    QByteArray FOut;
    quint64 FBits = 0;
    int FBitCount = 0;
    quint32 FAdlerA = 1;
    quint32 FAdlerB = 0;
    // The last three bytes of the stream (FHistory[2] the latest) and how many there are.
    uchar FHistory[3] = {0, 0, 0};
    int FHistoryCount = 0;
    bool FFailed = false;
};
