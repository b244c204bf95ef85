/*
 * Stores the change between two byte arrays as one offset, a removed length and the inserted
 * bytes, found by trimming the common start and end; applying it splices those bytes back in.
 */
#include "services/ByteDelta.h"

#include <algorithm>
#include <cstring>

namespace {

// Below this a stretch is kept as it is: compressing it would save little.
constexpr qsizetype CompressFrom = 2048;

} // namespace

TByteDelta TByteDelta::Between(const QByteArray &AFrom, const QByteArray &ATo)
{
    const qsizetype shortest = std::min(AFrom.size(), ATo.size());
    const char *from = AFrom.constData();
    const char *to = ATo.constData();
    qsizetype prefix = 0;
    while (prefix < shortest && from[prefix] == to[prefix])
        ++prefix;
    // The suffix may not reach into the prefix: from "aa" to "aaa" the prefix is 2, so the suffix
    // stays 0 and one byte is inserted, where an overlap would make the removed length negative.
    qsizetype suffix = 0;
    while (suffix < shortest - prefix &&
           from[AFrom.size() - 1 - suffix] == to[ATo.size() - 1 - suffix])
        ++suffix;
    TByteDelta delta;
    delta.FOffset = prefix;
    delta.FRemoved = AFrom.size() - prefix - suffix;
    delta.FInsertedLength = ATo.size() - prefix - suffix;
    const QByteArray inserted = ATo.mid(prefix, delta.FInsertedLength);
    if (inserted.size() >= CompressFrom) {
        delta.FInserted = qCompress(inserted);
        delta.FCompressed = true;
    } else {
        delta.FInserted = inserted;
    }
    return delta;
}

QByteArray TByteDelta::ApplyTo(const QByteArray &AFrom) const
{
    QByteArray result = AFrom;
    const QByteArray inserted = FCompressed ? qUncompress(FInserted) : FInserted;
    result.replace(FOffset, FRemoved, inserted);
    return result;
}
