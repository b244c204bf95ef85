#pragma once

#include "ui/Base_Form.h"

class QTabWidget;

// The main window: the flowchart pages, menus and the project commands.
class TMainForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *AParent = nullptr);

    // The main window keeps its own caption ("Tessaline", or the project's file).
    void Localize(const TIniLines &AList) override;
    void ResetForm() override;

    // The flowchart pages.
    QTabWidget *PageControl() const { return pgcPages; }

    static inline const QString AppName = QStringLiteral("Tessaline");

private:
    QTabWidget *pgcPages;
};
