#pragma once

#include "services/Base_Form.h"

#include <array>

class QButtonGroup;
class QToolButton;

// The toolbox: one button per block kind in one exclusive group; the button down decides the
// insertion cursor and the kind a click on an insertion arrow creates.
class TToolboxForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TToolboxForm(QWidget *AParent = nullptr);
    ~TToolboxForm() override;

    void ResetForm() override;

    // The button of cursor number ANumber (0 normal, 1..14 the kinds).
    QToolButton *Button(int ANumber) const { return FButtons.at(ANumber); }

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void sbNormalClick(int ANumber);
    void SetNormal();

    QButtonGroup *FGroup;
    std::array<QToolButton *, 15> FButtons{};
};
