#pragma once

#include <QByteArray>

// The difference between two texts as one replaced stretch: the bytes they share at the start
// and at the end are left out, so that a step that changes one attribute of a big project
// keeps only that attribute. Long stretches are kept compressed.
class TByteDelta final
{
public:
    TByteDelta() = default;
    // The delta that turns AFrom into ATo.
    static TByteDelta Between(const QByteArray &AFrom, const QByteArray &ATo);

    // AFrom with the stretch replaced; AFrom must be the text the delta was made from.
    QByteArray ApplyTo(const QByteArray &AFrom) const;
    bool IsEmpty() const { return FRemoved == 0 && FInsertedLength == 0; }
    // The bytes the delta holds.
    qsizetype Cost() const { return FInserted.size() + qsizetype(sizeof(*this)); }

private:
    qsizetype FOffset = 0;
    qsizetype FRemoved = 0;
    qsizetype FInsertedLength = 0;
    bool FCompressed = false;
    QByteArray FInserted;
};
