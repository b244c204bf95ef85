#pragma once

#include "services/Base_Form.h"

class QLabel;

// The About window: the product, its version, the licence notice and the libraries it uses.
class TAboutForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *AParent = nullptr);

    QLabel *lblInfo;
    QLabel *lblLicense;
    QLabel *lblLibraries;
};
