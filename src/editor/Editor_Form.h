#pragma once

#include "services/Types.h"
#include "flowchart/CodeEditorLink.h"
#include "services/Base_Form.h"

#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QsciScintilla;
class TBlock;
class TBookmarks;
class TCodeFolding;
class TFindDialog;
class TMatchHighlighter;
class TRowObjects;
class IWithFocus;

// The code editor window: the program generated for the current language, every row linked to
// the model object it came from, with folding, bookmarks, find and replace, save, export,
// compile and print.
class TEditorForm final : public TBaseForm, public ICodeEditor
{
    Q_OBJECT

public:
    explicit TEditorForm(QWidget *AParent = nullptr);
    ~TEditorForm() override;

    QsciScintilla *Editor() const { return memCodeEditor; }
    TRowObjects *RowObjects() const { return FRows; }
    TCodeFolding *Folding() const { return FFolding; }
    TBookmarks *Bookmarks() const { return FBookmarks; }
    TMatchHighlighter *Matches() const { return FMatches; }

    // Generates the program, loads it (full) and marks the project changed; the show step and
    // "Regenerate".
    void ShowAndGenerate();
    void Regenerate();
    // Replaces the text by ALines with their objects; a full load also drops the bookmarks.
    void LoadLines(TOutputLines ALines, bool AFull);
    // The text of every row (hidden ones included) with its object.
    TOutputLines FullText() const;
    // Whether the text differs from the program the flowchart generates now.
    bool DiffersFromFlowchart() const;
    // Once a project is open: a text read from its file that differs from the flowchart's
    // program is said so in a bar above the text, which offers to regenerate it.
    void NoteStoredText();
    // The text shown is the one the project file brought (until the next project).
    bool ShowsStoredText() const { return FStoredText; }
    QLabel *DiffersBar() const { return FDiffersBar; }
    // Shown and following the flowchart: not while updates are held.
    bool IsShown() const override { return isVisible() && !FHeld; }
    // While held (a project being read), the pane does not follow each block the project
    // makes: it shows the whole program once the project is open.
    void HoldUpdates(bool AHold) { FHeld = AHold; }
    QString RowText(int ARow) const override;
    int RowCount() const;

    // For other windows (the compiler messages): the model object a row (0-based) came from,
    // null outside the text; and selecting one row, unfolding what hides it. False when the row
    // is outside the text.
    QObject *ObjectOfRow(int ARow) const;
    bool SelectRow(int ARow);

    TCodeRange SelectCodeRange(QObject *AObject, bool ADoSelect);
    void UnSelectCodeRange(QObject *AObject);
    void RefreshEditorForObject(QObject *AObject);
    void UpdateEditorForBlock(TBlock *ABlock, const TChangeLine &AChangeLine) override;
    // Replaces the rows of ARange by ALines (a multi-line block's regenerated code).
    void ReplaceCodeRange(const TCodeRange &ARange, const TOutputLines &ALines) override;
    void SetCaretPos(const TChangeLine &ALine) override;
    int GetIndentLevel(int idx) const override;
    TChangeLine GetChangeLine(QObject *AObject, QObject *AEdit,
                              const QString &ATemplate = QString()) override;
    void InsertLibraryEntry(const QString &ALibrary);
    void ReloadFoldRegions();
    // A block or function was removed or brought back: the shown code follows as soon as the
    // command has finished, whatever the auto-update setting.
    void FlowchartRemovalChanged();
    // Whether a row shows code of what was removed (the object waiting in the undo store).
    bool ShowsRemovedCode() const;
    void OnChangeEditor();
    void SetFormAttributes();

    void ExportToXML(QDomElement &ANode) override;
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;
    void ResetForm() override;
    void Localize(const TIniLines &AList) override;

    // Commands of the text (Editor_Commands.cpp).
    void PasteAsComment(const QString &AText);
    void OpenFindDialog(bool AReplace);
    TFindDialog *FindDialog() const;
    // One search from the selection; true when found (and selected).
    bool FindNext(const QString &ASearch, bool ADown, bool AMatchCase);
    void ReplaceSelection(const QString &AReplace);
    int ReplaceAll(const QString &ASearch, const QString &AReplace, bool AMatchCase);
    // Find in Project from the row under APos (viewport coordinates) with the current selection.
    bool PrepareFindInProject(const QPoint &APos);
    void FindInProject();
    // Inserts the code of an exportable object at (ARow, ACol).
    void InsertCodeAt(const TOutputLines &ALines, int ARow, int ACol);
    // Writes the text as a source file; false (the failure shown) when it could not be saved.
    bool SaveToFile(const QString &APath) const;
    void SaveCommand();
    void CompileCommand();
    void PrintCommand();
    void ToggleHelp();
    void OpenGoTo();
    void ToggleBookmarkAt(int ARow);
    // The folded-code hint for the character at APosition; empty when none.
    QString FoldedCodeHint(int APosition) const;
    QString IdentifierHint(int APosition) const;
    void ExecuteCopyToClipboard(bool AIfRichText);
    // The context menu as it would open at APos (viewport coordinates), its items enabled.
    QMenu *PrepareContextMenu(const QPoint &APos);

    // How compile commands start: program, arguments, working folder; true when started.
    using TProcessStarter = std::function<bool(const QString &AProgram,
                                               const QStringList &AArguments, const QString &ADir)>;
    static void SetProcessStarter(TProcessStarter AStarter);

    // The window's actions, named as in the translation file.
    QAction *Action(const QString &AName) const;

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CreateMenus();
    void CreateContextMenu();
    QAction *NewAction(QMenu *AMenu, const QString &AName, const QString &ACaption,
                       const QKeySequence &AKey = QKeySequence(), bool ACheckable = false);
    void ApplyHighlighter();
    void ViewMenuChanged();
    void FoldingToggled();
    void UpdateStatusBar();
    void OnModified(int APosition, int AType, const char *AText, int ALength, int ALinesAdded);
    void OnMarginClick(int APosition, int AModifiers, int AMargin);
    void OnDwell(int APosition, int AX, int AY);
    bool CanFocusText() const;
    void ReplaceRowText(int ARow, const QString &AText);
    int PositionOf(int ARow, int ACol) const;
    void RestoreModifiedPanel();

    QsciScintilla *memCodeEditor = nullptr;
    TRowObjects *FRows = nullptr;
    TCodeFolding *FFolding = nullptr;
    TBookmarks *FBookmarks = nullptr;
    TMatchHighlighter *FMatches = nullptr;
    QMenu *pmPopMenu = nullptr;
    QLabel *FStatusPanels[3] = {};
    QLabel *FDiffersBar = nullptr;
    // The text was read from the project file and not compared with the flowchart yet.
    bool FTextFromFile = false;
    bool FStoredText = false;
    bool FHeld = false;
    QPointer<TFindDialog> FDialog;
    IWithFocus *FWithFocus = nullptr;
    QPointer<QObject> FWithFocusObject;
    int FWithFocusRow = -1;
    bool FFocusEditor = true;
    QPoint FCloseBracketPos;
    QPoint *FCloseBracketPosP = nullptr;
    // While set, changes of the text do not rescan the fold ranges (one rescan at the end).
    bool FBulkChange = false;
    bool FRescanPending = false;
    void CancelRemovalRefresh();
    bool FRemovalRefreshPending = false;
    int FRemovalTicket = 0;
};

// The code editor window of the process; none before the windows are created.
TEditorForm *GetCodeEditor();
