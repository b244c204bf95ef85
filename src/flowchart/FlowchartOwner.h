#pragma once

#include <QList>
#include <QString>

class QObject;
class QWidget;
class TBlockTabSheet;
class TComment;
class TMainBlock;
class TVarDeclareList;

// What blocks, comments and pages ask of the project that holds them: change tracking, the id
// registry, the comments, the main page. The project implements it and is the current owner
// while it is open.
class IFlowchartOwner
{
public:
    // The open owner, or null.
    static IFlowchartOwner *Current() { return FCurrent; }
    static void SetCurrent(IFlowchartOwner *AOwner) { FCurrent = AOwner; }

    // The name a file gives the main page, whatever its caption.
    static inline const QString MainPageMarker = QStringLiteral("mainPage#!");

    virtual void SetChanged() = 0;
    // Id registry.
    virtual int Register(QObject *AObject, int AId = -1) = 0;
    virtual void UnRegister(QObject *AObject) = 0;
    virtual QObject *FindObject(int AId) const = 0;
    // Components: the comments join them as they are made.
    virtual void AddComponent(QObject *AComponent) = 0;
    // Whether any comment exists; blocks ask before looking for the comments lying on them.
    virtual bool HasComments() const = 0;
    // Every comment, in creation order.
    virtual QList<TComment *> CommentList() const = 0;
    // The comment written at the head of the program, if any.
    virtual TComment *GetHeaderComment() const = 0;
    virtual void SetHeaderComment(TComment *AComment) = 0;
    // The flowchart whose area holds AControl's top-left corner, on the same canvas.
    virtual TMainBlock *FindMainBlockForControl(const QWidget *AControl) const = 0;
    virtual TBlockTabSheet *MainPage() = 0;
    // The functions whose bodies lie on APage go with it.
    virtual void DeleteFunctionsOnPage(const TBlockTabSheet *APage) = 0;
    virtual TVarDeclareList *GlobalVars() const = 0;
    virtual void RepaintFlowcharts() = 0;
    // The code editor shows the whole program again (the header comment changed).
    virtual void UpdateCodeEditor() = 0;

protected:
    ~IFlowchartOwner() = default;

private:
    static inline IFlowchartOwner *FCurrent = nullptr;
};
