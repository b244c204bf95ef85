#pragma once

#include <QList>
#include <QString>

#include <vector>

// What one node of a parsed statement is.
enum TStmtKind
{
    skInt,    // Text: the literal as written
    skReal,   // Text: the literal as written
    skBool,   // Text: "true" or "false" as written
    skString, // Text: the quoted literal as written
    skNil,
    skName,     // Text: the identifier
    skIndex,    // Kids: the array, then each index
    skField,    // Kids: the record; Text: the field
    skDeref,    // Kids: the pointer
    skAddress,  // Kids: the place
    skCall,     // Text: the routine; Kids: the arguments
    skBinary,   // Text: the Pascal operator in lower case; Kids: left, right
    skUnary,    // Text: "-", "+" or "not"; Kids: the operand
    skParen,    // Kids: the bracketed expression
    skSet,      // Kids: elements (skRange for a range)
    skRange,    // Kids: low, high
    skWidth,    // an output item with a width, and decimals: Kids: value, width[, decimals]
    skAssign,   // Kids: place, value
    skOpAssign, // Text: "+", "-", "*" or "/"; Kids: place, value
    skExprItem, // Kids: the expression standing alone (a call)
    skEmpty,
    skBreak,
    skContinue,
    skExit,
    skNew,    // Text: "New" or "Dispose"; Kids: the pointer
    skItems,  // Kids: the statements separated by ";"
    skInput,  // Text: "readln" or "read"; Kids: the places
    skOutput, // Text: "writeln" or "write"; Kids: the items
    skValues, // case values: Kids: values and skRange
    skArgs,   // an argument or index list while it is built
};

// One node; Type is the type id the checks worked out for an expression (-3 when none).
struct TStmtNode
{
    TStmtKind Kind = skEmpty;
    QString Text;
    int Type = -3;
    QList<int> Kids;
};

// The tree of one statement as the grammar reduced it. Node 0 stands for "no node"; the
// parser fills a tree only when one is handed to it.
class TStmtTree final
{
public:
    TStmtTree() { Clear(); }
    void Clear()
    {
        FNodes.assign(1, TStmtNode{});
        Root = 0;
    }
    int Add(TStmtKind AKind, const QString &AText = QString(), int AType = -3,
            const QList<int> &AKids = {})
    {
        FNodes.push_back(TStmtNode{AKind, AText, AType, AKids});
        return static_cast<int>(FNodes.size()) - 1;
    }
    // A list node with one more kid; a list is made from its first kid when AList is 0.
    int Append(TStmtKind AKind, int AList, int AKid)
    {
        if (AList == 0)
            return Add(AKind, QString(), -3, {AKid});
        FNodes[static_cast<size_t>(AList)].Kids.append(AKid);
        return AList;
    }
    const TStmtNode &At(int AIndex) const { return FNodes[static_cast<size_t>(AIndex)]; }
    TStmtNode &At(int AIndex) { return FNodes[static_cast<size_t>(AIndex)]; }
    int Root = 0;

private:
    std::vector<TStmtNode> FNodes;
};
