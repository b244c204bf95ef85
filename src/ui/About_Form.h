#pragma once

#include "services/Base_Form.h"

class QLabel;

// The About window: the product, its version, the licence notice and the libraries it uses.
class TAboutForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *AParent = nullptr);

    // The tagline, the version line and the libraries line are built from the keys "Tagline",
    // "Version" and "BuiltWith" of the window's section; the caption and the licence notice
    // are plain window texts.
    void Localize(const TIniLines &AList) override;

    QLabel *lblInfo;
    QLabel *lblLicense;
    QLabel *lblLibraries;

private:
    void ShowTexts(const QString &ATagline, const QString &AVersion, const QString &ABuiltWith);
};
