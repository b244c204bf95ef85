#pragma once

#include "flowchart/FlowchartOwner.h"
#include "services/GraphicExport.h"
#include "services/Interfaces.h"
#include "services/Types.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <bitset>
#include <functional>
#include <type_traits>
#include <utility>

class QSplitter;
class TBlock;
class TBlockTabSheet;
class TComment;
class TConstDeclareList;
class IDeclarationsHost;
class ITabHost;
class QTreeWidgetItem;
class TMainBlock;
class TMainForm;
class QTabWidget;
class TUserDataType;
class TUserFunction;
class TVarDeclareList;
class QDomElement;
class QWidget;

// A set of type ids 0..255.
using TTypesSet = std::bitset<256>;

// A library named by a function or data type tab, with the tab that names it.
struct TLibraryEntry
{
    QString Name;
    QObject *Tab = nullptr;
};

// The one open project: its components, the id registry, the type sets and the changed state.
class TProject final : public QObject,
                       public IGraphicPainter,
                       public IExportable,
                       public IFlowchartOwner
{
    Q_OBJECT

public:
    // The project, created first when there is none.
    static TProject *GetInstance();
    // The project when one is open, else null; never creates one.
    static TProject *Instance();
    // Destroys the open project, if any, and clears the access point.
    static void Close();

    ~TProject() override;

    // Components: user functions, user data types and comments, in creation order.
    void AddComponent(QObject *AComponent) override;
    QList<QObject *> Components() const;
    // Whether any comment exists; blocks ask before looking for the comments lying on them.
    bool HasComments() const override { return !FComments.isEmpty(); }
    QList<TComment *> CommentList() const override;
    // The components of type T (or offering interface T), optionally sorted by compare type.
    template<typename T>
    QList<T *> GetComponents(int ACompareType = -1) const;

    QList<TUserFunction *> GetUserFunctions() const;
    // By tab index.
    QList<TUserDataType *> GetUserDataTypes() const;
    // The first function or data type of that (trimmed) name by the language's case rule; none
    // for an empty name. Inactive and invalid ones have no name, so they are never found.
    TUserFunction *GetUserFunction(const QString &AName) const;
    TUserDataType *GetUserDataType(const QString &AName) const;
    TMainBlock *GetMainBlock() const;
    // The first selected block of the function bodies, in GetUserFunctions order.
    TBlock *FindSelectedBlock() const;
    // No file is attached: the main window's caption names none.
    bool IsNew() const;
    // The pages, every function body and every comment take the desktop colour.
    void ChangeDesktopColor(TColor AColor);

    // Id registry.
    int Register(QObject *AObject, int AId = -1) override;
    void UnRegister(QObject *AObject) override;
    QObject *FindObject(int AId) const override;

    // Pages of the main window's page control.
    TBlockTabSheet *GetPage(const QString &ACaption, bool ACreate = true);
    TBlockTabSheet *MainPage() override;
    void DeleteFunctionsOnPage(const TBlockTabSheet *APage) override;
    TBlockTabSheet *ActivePage() const;
    // After APage was renamed, the headers of the bodies on it show its new caption.
    void UpdateHeadersBody(TBlockTabSheet *APage);

    // Type sets.
    void PopulateDataTypeSets();
    const TTypesSet &IntegerTypesSet() const { return FIntegerTypesSet; }
    const TTypesSet &RealTypesSet() const { return FRealTypesSet; }
    const TTypesSet &BoolTypesSet() const { return FBoolTypesSet; }
    const TTypesSet &OtherTypesSet() const { return FOtherTypesSet; }
    const TTypesSet &PointerTypesSet() const { return FPointerTypesSet; }
    const TTypesSet &RecordTypesSet() const { return FRecordTypesSet; }
    const TTypesSet &EnumTypesSet() const { return FEnumTypesSet; }
    const TTypesSet &ArrayTypesSet() const { return FArrayTypesSet; }
    const TTypesSet &StringTypesSet() const { return FStringTypesSet; }

    // The flowchart whose area holds AControl's top-left corner, on the same canvas.
    TMainBlock *FindMainBlockForControl(const QWidget *AControl) const override;
    // Every function body refills its data-type selectors.
    void PopulateDataTypeCombos();
    // Within a tab batch the statements are refreshed once, at its end.
    void RefreshStatements();
    void FinishBatch();
    // Size fields that do not read "1" are checked again.
    void RefreshSizeEdits();
    // The variable lists mark the types they no longer know.
    void RefreshVarTypes();
    void RepaintFlowcharts() override;
    void UpdateCodeEditor() override;
    // Errors and warnings of the active functions and data types: red and olive tabs, and the
    // marks in the bodies.
    TErrWarnCount CountErrWarn() const;
    // Variables of the global and local lists whose type the file named but the project does not
    // know: the code leaves them out. "name (function)" for a local one.
    QStringList VariablesOfUnknownType() const;
    // The libraries of the tabs in tab order; a name comes once unless the language allows
    // duplicated libraries.
    QList<TLibraryEntry> GetLibraryList() const;
    QString GetProgramHeader() const;
    // The explorer nodes of every element below ANode: data types, declarations, functions,
    // and the main program last.
    void GenerateTree(QTreeWidgetItem *ANode);

    // Destroys the global lists and builds what the current language enables inside the
    // declarations window.
    void SetGlobalDeclarations(IDeclarationsHost *AParent);
    // IExportable: the project's name ("untitled" while it was never saved), the picture of
    // the active page (as large as its used area, without grip marks), the generated program
    // and the project file.
    QString GetExportFileName() const override { return NameOrDefault(); }
    void ExportToGraphic(QImage &AGraphic) override;
    void ExportCode(TOutputLines &ALines) override;
    QSize GraphicSize() override;
    void PaintGraphic(QPainter &APainter) override;
    // The page's colour: the page draws nothing else where no block or comment lies.
    QColor GraphicBackground() override;

    // Change tracking.
    void SetChanged() override;
    // A state the project file keeps beside the project itself changed (the code pane's own
    // text): the project is changed, and no undo step is made of it.
    void SetSavedStateChanged();
    void SetNotChanged();
    bool IsChanged() const { return FChanged; }

    TVarDeclareList *GlobalVars() const override;
    TConstDeclareList *GlobalConsts() const;

    QString Name;
    // The name a project is shown and generated under: its Name, or "untitled" for a project
    // never saved.
    QString NameOrDefault() const;
    static inline const QString DefaultName = QStringLiteral("untitled");
    bool ChangingOn = false;
    // The project is being closed: its objects leaving need not tidy up what goes with them.
    bool IsClosing() const { return FClosing; }
    TComment *HeaderComment = nullptr;
    TComment *GetHeaderComment() const override { return HeaderComment; }
    void SetHeaderComment(TComment *AComment) override { HeaderComment = AComment; }
    int LibSectionOffset = -1;

    // Called when the changed state turns on (the main window marks its caption).
    static inline std::function<void()> OnChanged;
    // Run at every edit (every SetChanged while changes count), for work that follows the
    // content, such as the compiler's check in the background.
    static inline std::function<void()> OnEdited;
    // Run at every edit as well, for the undo history, which takes its steps from them.
    static inline std::function<void()> OnEditedForUndo;
    // Called before the project is written to a file, with the file's path (the program
    // takes the file's name first, so that the code written with it names the program so).
    static inline std::function<void(const QString &AFile)> OnSaving;
    // Called when writing the file failed after OnSaving.
    static inline std::function<void()> OnSaveFailed;
    // The whole program of the project in the current language, its code export; filled by
    // code generation.
    static inline std::function<TOutputLines()> ProgramCode;
    // Called after the project was saved to a file (the main window takes it as current).
    static inline std::function<void(const QString &AFile)> OnSaved;

    // The project file: the whole project written to and read from its root element.
    TError ExportToXMLFile(const QString &AFile) override;
    // Without AWithWindows the windows' places and states are neither written nor read: the
    // undo history keeps and restores the project alone.
    void ExportToXML(QDomElement &ANode, bool AWithWindows = true);
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode,
                         bool AWithWindows = true);
    void ImportPagesFromXML(const QDomElement &ANode);
    // Also the selective import of another file's functions or data types (the user chooses
    // unless AImportMode is impAll).
    TError ImportUserFunctionsFromXML(const QDomElement &ANode, TImportMode AImportMode);
    TError ImportUserDataTypesFromXML(const QDomElement &ANode, TImportMode AImportMode);
    // Lays out the flowcharts read without geometry, as the export's relayout does.
    void LayOutUnplacedFlowcharts();
    void ImportCommentsFromXML(const QDomElement &ANode);
    // The names the user keeps among the items ATag under ANode (of their AChildTag child when
    // given; items without it are not offered). One name is kept without asking; with more the
    // selection window asks, and cancelling it empties the list.
    static QStringList GetSelectList(const QDomElement &ANode, const QString &ACaptionKey,
                                     const QString &ATag, const QString &AChildTag = QString());
    // Where the flowchart page's context menu was opened, in screen coordinates; an invalid
    // point when none was recorded. The main window supplies it.
    static inline std::function<QPoint()> PagePopupPoint;
    // The main window, null when there is none: the owner of new pages, its page control,
    // whether its caption names no file, and the desktop colour of its page tabs. Filled when
    // the windows are made.
    static inline std::function<TMainForm *()> MainWindow;
    static inline std::function<QTabWidget *()> MainPages;
    static inline std::function<bool()> CaptionNamesNoFile;
    static inline std::function<void(TColor AColor)> UpdateTabsColor;
    // The data types, declarations and functions windows, which hold the tabs and the global
    // lists and head their parts of the project tree; null when there are none. Filled when
    // the windows are made.
    static inline std::function<ITabHost *()> DataTypesWindow;
    static inline std::function<IDeclarationsHost *()> DeclarationsWindow;
    static inline std::function<ITabHost *()> FunctionsWindow;
    static ITabHost *DataTypesHost() { return DataTypesWindow ? DataTypesWindow() : nullptr; }
    static IDeclarationsHost *DeclarationsHost()
    {
        return DeclarationsWindow ? DeclarationsWindow() : nullptr;
    }
    static ITabHost *FunctionsHost() { return FunctionsWindow ? FunctionsWindow() : nullptr; }
    // The import selection window: the user keeps some of AList, or cancels (false). Without it
    // the whole list is kept. Filled when the windows are made.
    static inline std::function<bool(const QString &ACaptionKey, QStringList &AList)> ChooseImport;
    // The main window's page control, or null.
    static QTabWidget *PageControl();
    // Numbers the function bodies and comments on a canvas by their stacking order.
    void UpdateZOrder(QWidget *AParent);
    // Stacks bodies and comments by their stored order, the highest on top.
    void RestoreZOrder();

private:
    bool FClosing = false;
    bool FStatementsRefreshPending = false;
    TProject();

    void ForgetComponent(QObject *AComponent);

    QPointer<TVarDeclareList> FGlobalVars;
    QPointer<TConstDeclareList> FGlobalConsts;
    // Holds the two global lists side by side when both exist.
    QPointer<QSplitter> FDeclSplitter;
    TTypesSet FIntegerTypesSet;
    TTypesSet FRealTypesSet;
    TTypesSet FBoolTypesSet;
    TTypesSet FOtherTypesSet;
    TTypesSet FPointerTypesSet;
    TTypesSet FRecordTypesSet;
    TTypesSet FEnumTypesSet;
    TTypesSet FArrayTypesSet;
    TTypesSet FStringTypesSet;
    QList<QObject *> FComponentList;
    // For the questions asked once per block or per added component: is it listed, which of
    // them are comments (in the order they came).
    QSet<QObject *> FComponentSet;
    QList<QObject *> FComments;
    QHash<int, QObject *> FObjectIds;
    QHash<QObject *, int> FIdsOfObjects;
    qint32 FNextObjectId = 0;
    QPointer<TBlockTabSheet> FMainPage;
    bool FChanged = false;
};

// Compare value of a component for a compare type; -1 when it has none.
int ComponentCompareValue(QObject *AComponent, int ACompareType);

template<typename T>
QList<T *> TProject::GetComponents(int ACompareType) const
{
    QList<T *> result;
    // With the compare value of each, found once: finding one (a tab index) can take a search.
    QList<std::pair<int, T *>> sources;
    for (QObject *component : std::is_same_v<T, TComment> ? FComments : FComponentList) {
        if (auto *item = dynamic_cast<T *>(component))
            sources.append(
                {ACompareType >= 0 ? ComponentCompareValue(component, ACompareType) : 0, item});
    }
    if (ACompareType >= 0) {
        // Components without a compare value sort before the others.
        std::stable_sort(sources.begin(), sources.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    result.reserve(sources.size());
    for (const auto &source : sources)
        result.append(source.second);
    return result;
}
