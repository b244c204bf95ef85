/*
 * Declares small abstract interfaces, each for one ability of an object, such as having an id,
 * taking the focus or being exported. They hold no data, and apart from the XML interface, which
 * extends the activity one, they share no base, so a class can combine several of them.
 */
#pragma once

#include "services/Types.h"

#include <QString>

// Used only through pointers and references here, so declarations are enough and the Qt headers
// stay out of the files that include this one.
class QDomElement;
class QImage;
class QTreeWidgetItem;
class QWidget;
class TMemoEx;

// Capabilities that project objects offer; the project enumerates its components by them.

class IWithId
{
public:
    virtual ~IWithId() = default;
    virtual int GetId() const = 0;
};

class IWithName
{
public:
    virtual ~IWithName() = default;
    virtual QString GetName() const = 0;
};

class IGenericComparable
{
public:
    virtual ~IGenericComparable() = default;
    // -1 when the object has no value for this compare type.
    virtual int GetCompareValue(int ACompareType) const = 0;
};

class IActivable
{
public:
    virtual ~IActivable() = default;
    virtual bool GetActive() const = 0;
    virtual void SetActive(bool AValue) = 0;
};

// A class that derives from this already has IActivable; naming that as a second direct base would
// make conversions to it ambiguous.
class IXMLable : public IActivable
{
public:
    virtual void ExportToXML(QDomElement &ANode) = 0;
    // Import reports its outcome as a TError, whereas ExportToXML has no result to report a
    // failure with.
    virtual TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) = 0;
};

class IWithTab
{
public:
    virtual ~IWithTab() = default;
    virtual QWidget *GetTab() const = 0;
    // Library name of the tab; empty for inactive or invalid tabs.
    virtual QString GetLibrary() const = 0;
};

class IWithSizeEdits
{
public:
    virtual ~IWithSizeEdits() = default;
    virtual void RefreshSizeEdits() = 0;
};

class IWinControl
{
public:
    virtual ~IWinControl() = default;
    virtual QWidget *GetHandle() const = 0;
    virtual void BringAllToFront() = 0;
    virtual void SetZOrder(int AValue) = 0;
    virtual int GetZOrder() const = 0;
};

class IWithFocus
{
public:
    virtual ~IWithFocus() = default;
    virtual bool RetrieveFocus(TFocusInfo &AInfo) = 0;
    virtual bool CanBeFocused() const = 0;
    virtual TColor GetFocusColor() const = 0;
    virtual bool Remove(QTreeWidgetItem *ANode) = 0;
    virtual bool CanRemove() const = 0;
    virtual bool IsBoldDesc() const = 0;
    virtual QString GetTreeNodeText(int ANodeOffset) const = 0;
};

class IExportable
{
public:
    virtual ~IExportable() = default;
    virtual QString GetExportFileName() const = 0;
    virtual TError ExportToXMLFile(const QString &AFile) = 0;
    // Paints the object into AGraphic, which it sizes itself.
    virtual void ExportToGraphic(QImage &AGraphic) = 0;
    // The code goes into the caller's lines, with no error result, unlike the XML export.
    virtual void ExportCode(TOutputLines &ALines) = 0;
};

class IMemoEx
{
public:
    virtual ~IMemoEx() = default;
    virtual TMemoEx *GetMemoEx() const = 0;
};
