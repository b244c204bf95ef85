#pragma once

#include "services/Types.h"
#include "validation/StatementTree.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>

#include <memory>

class TPascalParser;

// The languages a Pascal statement translates into.
enum class TTargetLang
{
    Python,
    C,
    Java
};

// Where the statements being translated stand: the function whose body holds them and what
// the translation needs to know of the program's routines and variables. Names in lower case.
struct TTranslateScope
{
    // The user function whose body holds the statement; empty for the main program.
    QString Function;
    // For each user function: which of its parameters are "var" parameters passed by reference
    // (C: a pointer; Java and Python: a one-element holder array or list).
    QHash<QString, QList<bool>> RefParams;
    // The current function's "var" parameters passed so.
    QSet<QString> CurrentRefParams;
    // The current function keeps its result in a variable ("Result :=" or an assignment to the
    // function's name): those assignments and reads name ResultName, and "exit" returns it.
    bool UsesResult = false;
    // The translated selector of the case block whose values are being translated (Python
    // compares each branch in a condition of its own).
    QString CaseSelector;
    // Input reads words from a buffer of the current line (Python, where "read" is used).
    bool BufferedInput = false;
    // Global variables, and the current function's parameters and local variables.
    QSet<QString> Globals;
    QSet<QString> Locals;
    // The global variables the current function assigns (Python declares them "global" at the
    // start of the function).
    QSet<QString> AssignedGlobals;
    // The current function's open array parameters ("array of integer"): Pascal counts their
    // elements from 0, as the targets do.
    QSet<QString> OpenArrays;
    // The libraries the translated statements call into ("math", "string"); the caller names
    // them where the target's program takes them from.
    QSet<QString> Libraries;
    // Record types, and enumerations by each of their values.
    QSet<QString> Records;
    QHash<QString, QString> EnumOfValue;
};

// Translates one Pascal statement into another language through the statement grammar: the
// checker parses the text against the installed identifier source and hands back its tree
// with the types it worked out; a walker writes the tree as the target's blocks expect it.
// A statement the walker cannot write keeps no half translation: it is refused with a reason.
class TStatementTranslator final
{
public:
    explicit TStatementTranslator(TTargetLang ATarget);
    ~TStatementTranslator();
    TStatementTranslator(const TStatementTranslator &) = delete;
    TStatementTranslator &operator=(const TStatementTranslator &) = delete;

    TTranslateScope Scope;

    // The statement in the target language; false with the reason when it is not translated.
    bool Translate(const QString &AText, TYYMode AMode, QString &AResult, QString &AReason);
    // The end bound of a for loop as the target's for block expects it: Python's range()
    // stops before its end, so the bound moves one step on and a descending loop gets its step.
    bool TranslateForEnd(const QString &AText, bool ADescending, QString &AResult,
                         QString &AReason);

    // A value of a declaration (an initial value, a constant, a size): an expression written
    // alone; AAsString writes a one-character literal as a string.
    bool TranslateValue(const QString &AText, bool AAsString, QString &AResult, QString &AReason);

    // The variable that holds a function's result in the targets.
    static QString ResultName() { return QStringLiteral("result"); }
    // The buffer of the words of the current input line (Python).
    static QString WordsName() { return QStringLiteral("_words"); }

    // A Pascal literal ('it''s', #65) decoded to its characters; false when it is not one.
    static bool DecodeString(const QString &AText, QString &AResult);

    // A written expression and how tightly it binds (higher binds tighter).
    struct TCode
    {
        QString Text;
        int Prec = 0;
    };

private:
    TTargetLang FTarget;
    std::unique_ptr<TPascalParser> FParser;
    TStmtTree FTree;
    TYYMode FMode = yymUndefined;
    // The mod being written is only compared with 0.
    bool FModZeroTest = false;

    const TStmtNode &N(int AIndex) const { return FTree.At(AIndex); }
    TCode Expr(int ANode);
    QString Wrap(int ANode, int APrec);
    QString Statement(int ANode);
    QString Assign(int APlace, int AValue);
    QString AssignText(int APlace, const QString &AValue);
    TCode UserCall(const TStmtNode &ANode, const QList<bool> &ARefs, bool AStatement,
                   int AResultPlace = 0, int AResultValue = 0);
    TCode DivMod(const TStmtNode &ANode);
    QString HolderType(int ANode) const;
    void RefuseCalls(const TStmtNode &ANode, const QString &AWhat) const;
    QString StringAssign(int APlace, int AValue, bool ABuffered = false);
    QString Input(const TStmtNode &ANode);
    QString Output(const TStmtNode &ANode);
    QString OutputPython(const TStmtNode &ANode);
    QString OutputC(const TStmtNode &ANode);
    QString OutputJava(const TStmtNode &ANode);
    TCode Binary(const TStmtNode &ANode);
    TCode Compare(const TStmtNode &ANode);
    TCode InSet(const TStmtNode &ANode);
    TCode Call(const TStmtNode &ANode, bool AStatement);
    TCode Designator(int ANode, bool AAssigned = false);
    TCode Literal(const QString &AText, bool AAsString);
    TCode StringOf(int ANode);
    QString Index(int AIndex, bool AFromZero = false);
    QString CaseValues(const QStringList &AValues) const;
    QString Name(const QString &AName, bool AAssigned);
    // The target's seeding of its random numbers, for randomize.
    QString Randomize();

    // Types of a node as the checks worked them out.
    bool IsInt(int ANode) const;
    bool IsReal(int ANode) const;
    bool IsBool(int ANode) const;
    bool IsString(int ANode) const;
    bool IsChar(int ANode) const;
    bool IsArray(int ANode) const;
    // An integer literal (a width or a number of decimals written as a number).
    bool IsLiteral(int ANode) const;
};
