#pragma once

#include "project/DeclarationsHost.h"
#include "services/Base_Form.h"

class QHBoxLayout;
class TDeclareList;

// The declarations window: the global variable and constant lists of the project.
class TDeclarationsForm final : public TBaseForm, public IDeclarationsHost
{
    Q_OBJECT

public:
    explicit TDeclarationsForm(QWidget *AParent = nullptr);

    void ResetForm() override;
    // The window's state in the project file: the "var_win_" attributes.
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;
    void ExportToXML(QDomElement &ANode) override;
    bool IsEnabled() const;
    // The area the project builds its global lists in.
    QWidget *HostWindow() override { return this; }
    QWidget *ListHost() const override { return FHost; }
    QHBoxLayout *ListLayout() const override { return FHostLayout; }
    // The lists it holds, left to right.
    QList<TDeclareList *> Lists() const;
    // Narrowing stops at the last list's table minimum width.
    void UpdateMinimumWidth() override;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QWidget *FHost;
    QHBoxLayout *FHostLayout;
};
