#pragma once

#include "services/Interfaces.h"

#include <QObject>
#include <QPointer>

class TMainBlock;
class QWidget;

// A function of the program being designed: an optional header and a flowchart body. A function
// without header is a stand-alone flowchart; the first active one is the main program.
class TUserFunction final : public QObject, public IGenericComparable, public IWithId
{
    Q_OBJECT

public:
    // Takes ownership of ABody; registers with the project's components.
    TUserFunction(QObject *AHeader, TMainBlock *ABody);
    ~TUserFunction() override;

    QObject *Header() const { return FHeader; }
    TMainBlock *Body() const { return FBody; }
    bool Active() const { return FActive; }
    void SetActive(bool AValue);
    bool IsMain() const { return FHeader == nullptr; }

    int GetCompareValue(int ACompareType) const override;
    int GetId() const override;

private:
    QPointer<QObject> FHeader;
    QPointer<TMainBlock> FBody;
    bool FActive = true;
};
