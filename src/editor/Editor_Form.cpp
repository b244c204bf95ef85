/*
 * Builds the code editor window around a QScintilla text area and keeps its rows tied to the
 * flowchart objects they come from. Whole texts, generated or read from a project file, enter
 * through LoadLines, which sets the text, pairs rows with objects, then applies the highlighter
 * and scans for folds. Changes from single blocks go through UpdateEditorForBlock or
 * ReplaceCodeRange, which rewrite only the rows concerned. FBulkChange holds back fold scans while
 * such a rewrite runs, so text and row objects agree before the next scan. View options travel
 * from menu check marks into the settings, and SetFormAttributes brings them back to the window.
 */
#include "editor/Editor_Form.h"

#include "build/Build_Pane.h"
#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "editor/Bookmarks.h"
#include "editor/CodeFolding.h"
#include "editor/EditorKeys.h"
#include "editor/EditorText.h"
#include "editor/Find_Dialog.h"
#include "editor/GoTo_Form.h"
#include "lang/Highlighters.h"
#include "editor/MatchHighlighter.h"
#include "editor/RowObjects.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QCloseEvent>
#include <QDomDocument>
#include <QDomElement>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The editor that the hooks and GetCodeEditor reach. It is set near the end of the constructor and
// cleared by the destructor of that same instance, so the hooks test it before each use.
TEditorForm *EditorInstance = nullptr;

// Sizes below 1 are raised to 1, since QFont refuses a point size of zero or less. The Monospace
// hint lets Qt choose another fixed-width font where the named one is not installed.
QFont EditorFont(int ASize)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(qMax(ASize, 1));
    return font;
}

// Falls back to the built-in English text when there is no localization manager or it lacks the
// key, so callers can ask for texts before a language is loaded.
QString Localized(const QString &AKey, const QString &ADefault)
{
    if (i18Manager && i18Manager->Contains(AKey))
        return i18Manager->GetString(AKey);
    return ADefault;
}

// Only ever clears AOk and never sets it, so a series of calls can share one flag that is tested
// once at the end. An absent or non-numeric attribute yields 0 along with the cleared flag.
int RequiredInt(const QDomElement &ANode, const QString &AName, bool &AOk)
{
    bool ok = false;
    const int value = ANode.attribute(AName).toInt(&ok);
    if (!ok || !ANode.hasAttribute(AName))
        AOk = false;
    return value;
}

} // namespace

// Null until an editor has been constructed and again after it is destroyed, so callers must check
// the result.
TEditorForm *GetCodeEditor()
{
    return EditorInstance;
}

// The order matters here: the text area comes before the helpers and menus that act on it, the
// menus before the key setup and SetFormAttributes that look up their actions, and the global
// hooks last, when the window can answer calls.
TEditorForm::TEditorForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("EditorForm"));
    setWindowTitle(QStringLiteral("Code Editor"));
    resize(425, 558);
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FDiffersBar = new QLabel(central);
    FDiffersBar->setObjectName(QStringLiteral("lblDiffers"));
    FDiffersBar->setTextFormat(Qt::RichText);
    FDiffersBar->setWordWrap(true);
    FDiffersBar->setMargin(4);
    FDiffersBar->setAutoFillBackground(true);
    QPalette barPalette = FDiffersBar->palette();
    barPalette.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC2));
    barPalette.setColor(QPalette::WindowText, Qt::black);
    FDiffersBar->setPalette(barPalette);
    FDiffersBar->hide();
    // The bar holds a single link, so the link's target is not examined: activating it regenerates
    // the code, just like F5.
    connect(FDiffersBar, &QLabel::linkActivated, this, [this] { Regenerate(); });
    column->addWidget(FDiffersBar);
    memCodeEditor = new QsciScintilla(central);
    memCodeEditor->setObjectName(QStringLiteral("memCodeEditor"));
    column->addWidget(memCodeEditor);
    setCentralWidget(central);

    // The fixed configuration of the text area.
    memCodeEditor->setAutoIndent(true);
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    memCodeEditor->setUtf8(true);
    memCodeEditor->setEolMode(QsciScintilla::EolUnix);
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                                 QsciScintillaBase::SCVS_USERACCESSIBLE);
    memCodeEditor->setTabIndents(true);
    memCodeEditor->setFont(EditorFont(10));
    memCodeEditor->setMarginType(0, QsciScintilla::NumberMargin);
    memCodeEditor->setMarginsFont(EditorFont(8));
    memCodeEditor->setCaretLineVisible(true);
    memCodeEditor->setBraceMatching(QsciScintilla::StrictBraceMatch);
    memCodeEditor->setMatchedBraceForegroundColor(Qt::red);
    // An unmatched brace gets the ordinary text colour, so only matched pairs stand out, in red.
    memCodeEditor->setUnmatchedBraceForegroundColor(memCodeEditor->color());
    memCodeEditor->setMouseTracking(true);
    // The mouse must rest for 500 milliseconds before SCN_DWELLSTART is sent, which is what leads
    // to OnDwell.
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500);
    memCodeEditor->setContextMenuPolicy(Qt::NoContextMenu);
    // In a scroll area, mouse and drag events arrive at the viewport and not at the outer widget,
    // so the filter and the drop acceptance are set there as well.
    memCodeEditor->viewport()->installEventFilter(this);
    memCodeEditor->viewport()->setAcceptDrops(true);
    memCodeEditor->setAcceptDrops(true);

    FRows = new TRowObjects(memCodeEditor);
    FFolding = new TCodeFolding(memCodeEditor);
    FBookmarks = new TBookmarks(memCodeEditor);
    FMatches = new TMatchHighlighter(memCodeEditor);

    // The panels hold, in order, the caret position, the modified mark and the insert or overwrite
    // mode. UpdateStatusBar fills the first, RestoreModifiedPanel the other two.
    for (int i = 0; i < 3; ++i) {
        FStatusPanels[i] = new QLabel(this);
        FStatusPanels[i]->setFixedWidth(i < 2 ? 120 : 50);
        statusBar()->addWidget(FStatusPanels[i]);
    }
    CreateMenus();
    CreateContextMenu();
    // Must follow CreateMenus and CreateContextMenu, since findChildren hands over only the
    // actions that exist at this moment.
    EditorKeys::Apply(memCodeEditor, findChildren<QAction *>());

    connect(memCodeEditor, &QsciScintilla::cursorPositionChanged, this,
            &TEditorForm::UpdateStatusBar);
    connect(memCodeEditor, &QsciScintilla::modificationChanged, this, [this](bool AModified) {
        RestoreModifiedPanel();
        // Only the change to modified is reported to the project. Going back to unmodified, for
        // instance after a load, says nothing about whether the project itself is saved.
        if (AModified) {
            if (TProject *project = TProject::Instance())
                project->SetSavedStateChanged();
        }
    });
    connect(memCodeEditor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int APosition, int AType, const char *AText, int ALength, int ALinesAdded, int,
                   int, int, int,
                   int) { OnModified(APosition, AType, AText, ALength, ALinesAdded); });
    connect(memCodeEditor, &QsciScintillaBase::SCN_MARGINCLICK, this, &TEditorForm::OnMarginClick);
    connect(memCodeEditor, &QsciScintillaBase::SCN_DWELLSTART, this, &TEditorForm::OnDwell);

    // Window creation: the highlighters of all languages, the settings, the fold regions.
    if (GInfra) {
        // The highlighters have to be in place before SetFormAttributes runs, because it enables
        // the Highlight Code item only if the current language has one.
        GInfra->SetHLighters(
            [this](const QString &AName) { return Highlighters::Find(this, AName); });
    }
    SetFormAttributes();
    ReloadFoldRegions();
    UpdateStatusBar();
    RestoreModifiedPanel();

    EditorInstance = this;
    // These hooks let blocks and other panes reach the editor through plain function objects. They
    // read EditorInstance at call time and capture no pointer, and selection requests are ignored
    // while the window is hidden.
    TBlock::Hooks.CodeEditor = [] { return static_cast<ICodeEditor *>(EditorInstance); };
    TBlock::Hooks.SelectCode = [](TBlock *ABlock, bool ASelect) {
        if (!EditorInstance || !EditorInstance->isVisible())
            return;
        if (ASelect)
            EditorInstance->SelectCodeRange(ABlock, true);
        else
            EditorInstance->UnSelectCodeRange(ABlock);
    };
    TDeclareChecks::UpdateCodeEditor = [](QObject *AObject) { TInfra::UpdateCodeEditor(AObject); };
    TDeclareChecks::SelectCodeOf = [](QObject *AObject) {
        if (EditorInstance && EditorInstance->isVisible())
            EditorInstance->SelectCodeRange(AObject, true);
    };
    // A compiler message's row (1-based) is selected in the shown code.
    TBuildPane::SelectCodeRow = [](int ARow) {
        // Compiler rows count from 1 and editor rows from 0, so a message for row 12 selects row
        // 11.
        if (EditorInstance && EditorInstance->isVisible())
            EditorInstance->SelectRow(ARow - 1);
    };
}

// Undoes the constructor's global registrations before the window goes, so that nothing calls into
// a destroyed editor.
TEditorForm::~TEditorForm()
{
    // The hooks are shared by the whole program, so they are cleared only if this instance is
    // still the registered one. A newer editor would have replaced them with its own.
    if (EditorInstance == this) {
        EditorInstance = nullptr;
        TBlock::Hooks.SelectCode = nullptr;
        TBlock::Hooks.CodeEditor = nullptr;
        TDeclareChecks::UpdateCodeEditor = nullptr;
        TDeclareChecks::SelectCodeOf = nullptr;
        TBuildPane::SelectCodeRow = nullptr;
    }
    if (GInfra) {
        // Highlighters parented to this form are deleted with it as child objects. The language
        // definitions outlive the form here, so their pointers are reset to avoid dangling.
        for (TLangDefinition *lang : GInfra->LangArray()) {
            if (lang->HighLighter && lang->HighLighter->parent() == this)
                lang->HighLighter = nullptr;
        }
    }
    delete FDialog;
}

// The action belongs to the form and not to the menu, and its object name is the key by which
// Action finds it later. An empty AKey means no shortcut.
QAction *TEditorForm::NewAction(QMenu *AMenu, const QString &AName, const QString &ACaption,
                                const QKeySequence &AKey, bool ACheckable)
{
    auto *action = new QAction(ACaption, this);
    action->setObjectName(AName);
    action->setShortcut(AKey);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(ACheckable);
    AMenu->addAction(action);
    return action;
}

// Returns null for an unknown name, and the callers here use the result without a check. Renaming
// an action therefore means changing every lookup of that name too.
QAction *TEditorForm::Action(const QString &AName) const
{
    return findChild<QAction *>(AName);
}

// The items connect to triggered, which Qt emits on user activation but not on setChecked. That
// lets SetFormAttributes set the check marks without calling ViewMenuChanged again in a loop.
void TEditorForm::CreateMenus()
{
    QMenu *program = menuBar()->addMenu(QStringLiteral("Program"));
    program->menuAction()->setObjectName(QStringLiteral("miProgram"));
    connect(NewAction(program, QStringLiteral("miSave"), QStringLiteral("Save..."),
                      QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &TEditorForm::SaveCommand);
    connect(NewAction(program, QStringLiteral("miCompile"), QStringLiteral("Compile...")),
            &QAction::triggered, this, &TEditorForm::CompileCommand);
    connect(NewAction(program, QStringLiteral("miPrint"), QStringLiteral("Print..."),
                      QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &TEditorForm::PrintCommand);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->menuAction()->setObjectName(QStringLiteral("miEdit"));
    connect(NewAction(edit, QStringLiteral("miFind"), QStringLiteral("Find..."),
                      QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] { OpenFindDialog(false); });
    connect(NewAction(edit, QStringLiteral("miReplace"), QStringLiteral("Replace..."),
                      QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, [this] { OpenFindDialog(true); });
    connect(NewAction(edit, QStringLiteral("miGoto"), QStringLiteral("Go to..."),
                      QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, &TEditorForm::OpenGoTo);

    QMenu *view = menuBar()->addMenu(QStringLiteral("View"));
    view->menuAction()->setObjectName(QStringLiteral("miView"));
    for (const auto &[name, caption] : {std::pair{"miStatusBar", "Status Bar"},
                                        {"miScrollbars", "Scrollbars"},
                                        {"miGutter", "Gutter"}}) {
        connect(NewAction(view, QString::fromLatin1(name), QString::fromLatin1(caption),
                          QKeySequence(), true),
                &QAction::triggered, this, &TEditorForm::ViewMenuChanged);
    }
    connect(NewAction(view, QStringLiteral("miRichText"), QStringLiteral("Highlight Code"),
                      QKeySequence(Qt::CTRL | Qt::Key_H), true),
            &QAction::triggered, this, &TEditorForm::ViewMenuChanged);
    QMenu *folding = view->addMenu(QStringLiteral("Code Folding"));
    folding->menuAction()->setObjectName(QStringLiteral("miCodeFolding"));
    connect(NewAction(folding, QStringLiteral("miCodeFoldingEnable"), QStringLiteral("Enable"),
                      QKeySequence(Qt::CTRL | Qt::Key_D), true),
            &QAction::triggered, this, &TEditorForm::FoldingToggled);
    connect(NewAction(folding, QStringLiteral("miIndentGuides"), QStringLiteral("Indent Guides"),
                      QKeySequence(Qt::CTRL | Qt::Key_I), true),
            &QAction::triggered, this, &TEditorForm::ViewMenuChanged);
    connect(NewAction(folding, QStringLiteral("miExpandAll"), QStringLiteral("Expand All"),
                      QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, [this] { FFolding->ExpandAll(); });
    connect(NewAction(folding, QStringLiteral("miCollapseAll"), QStringLiteral("Collapse All"),
                      QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this, [this] { FFolding->CollapseAll(); });
    connect(NewAction(view, QStringLiteral("miRegenerate"), QStringLiteral("Regenerate"),
                      QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, &TEditorForm::Regenerate);

    auto *help = new QAction(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("miHelp"));
    menuBar()->addAction(help);
    connect(help, &QAction::triggered, this, &TEditorForm::ToggleHelp);
}

// Undo, redo, cut, paste and remove go straight to the text area. Copying and pasting as a comment
// go through the form's own methods, which take extra arguments.
void TEditorForm::CreateContextMenu()
{
    pmPopMenu = new QMenu(this);
    pmPopMenu->setObjectName(QStringLiteral("pmPopMenu"));
    connect(NewAction(pmPopMenu, QStringLiteral("miUndo"), QStringLiteral("Undo")),
            &QAction::triggered, memCodeEditor, &QsciScintilla::undo);
    connect(NewAction(pmPopMenu, QStringLiteral("miRedo"), QStringLiteral("Redo")),
            &QAction::triggered, memCodeEditor, &QsciScintilla::redo);
    pmPopMenu->addSeparator();
    connect(NewAction(pmPopMenu, QStringLiteral("miCut"), QStringLiteral("Cut")),
            &QAction::triggered, memCodeEditor, &QsciScintilla::cut);
    connect(NewAction(pmPopMenu, QStringLiteral("miCopy"), QStringLiteral("Copy")),
            &QAction::triggered, this, [this] { ExecuteCopyToClipboard(false); });
    connect(NewAction(pmPopMenu, QStringLiteral("miCopyRichText"), QStringLiteral("Copy Special")),
            &QAction::triggered, this, [this] { ExecuteCopyToClipboard(true); });
    connect(NewAction(pmPopMenu, QStringLiteral("miPaste"), QStringLiteral("Paste")),
            &QAction::triggered, memCodeEditor, &QsciScintilla::paste);
    connect(
        NewAction(pmPopMenu, QStringLiteral("miPasteComment"), QStringLiteral("Paste as Comment")),
        &QAction::triggered, this, [this] { PasteAsComment(QString()); });
    connect(NewAction(pmPopMenu, QStringLiteral("miRemove"), QStringLiteral("Remove")),
            &QAction::triggered, memCodeEditor, &QsciScintilla::removeSelectedText);
    // The lambda is needed because triggered carries the checked state. Connected directly,
    // selectAll would receive false for this uncheckable item and clear the selection.
    connect(NewAction(pmPopMenu, QStringLiteral("miSelectAll"), QStringLiteral("Select All")),
            &QAction::triggered, this, [this] { memCodeEditor->selectAll(true); });
    pmPopMenu->addSeparator();
    QAction *findInProject =
        NewAction(pmPopMenu, QStringLiteral("miFindProj"), QStringLiteral("Find in Project"));
    findInProject->setToolTip(
        QStringLiteral("Find in Project works with text selection and cursor position"));
    connect(findInProject, &QAction::triggered, this, &TEditorForm::FindInProject);
    // The context menu's items work without shortcuts of their own in the window.
    for (QAction *action : pmPopMenu->actions())
        action->setShortcut(QKeySequence());
}

// The status texts are composed in code and not stored as captions, so they are rebuilt once the
// base class has taken over the new language. A title left empty by that step gets its default
// back.
void TEditorForm::Localize(const TIniLines &AList)
{
    TBaseForm::Localize(AList);
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Code Editor"));
    UpdateStatusBar();
    RestoreModifiedPanel();
}

// Refreshes both the modified panel and the insert or overwrite panel, reading the state from the
// text area each time, so it can be called at any point after construction.
void TEditorForm::RestoreModifiedPanel()
{
    FStatusPanels[1]->setText(memCodeEditor->isModified() ? Localized(QStringLiteral("Modified"),
                                                                      QStringLiteral("Modified"))
                                                          : QString());
    const bool overwrite = memCodeEditor->overwriteMode();
    FStatusPanels[2]->setText(
        overwrite ? Localized(QStringLiteral("OverwriteMode"), QStringLiteral("Overwrite"))
                  : Localized(QStringLiteral("InsertMode"), QStringLiteral("Insert")));
}

void TEditorForm::UpdateStatusBar()
{
    int line = 0;
    int col = 0;
    memCodeEditor->getCursorPosition(&line, &col);
    const QString pattern =
        Localized(QStringLiteral("StatusBarInfo"), QStringLiteral("Line %d, Col %d"));
    FStatusPanels[0]->setText(FormatText(pattern, {line + 1, col + 1}));
}

// ---------------------------------------------------------------------------------------------
// Settings

void TEditorForm::SetFormAttributes()
{
    // Without settings the window keeps the fixed values given by the constructor. Otherwise the
    // whole look is set again from scratch, so calling this repeatedly is fine after any change of
    // settings or language.
    if (!GSettings)
        return;
    const TSettings &settings = *GSettings;
    const QColor fontColor = ToQColor(settings.EditorFontColor());
    const QColor background = ToQColor(settings.EditorBkgColor());
    memCodeEditor->setColor(fontColor);
    memCodeEditor->setPaper(background);
    memCodeEditor->setCaretLineBackgroundColor(ToQColor(settings.EditorALineColor()));
    memCodeEditor->setSelectionBackgroundColor(ToQColor(settings.EditorSelectColor()));
    memCodeEditor->setFont(EditorFont(settings.EditorFontSize()));
    memCodeEditor->setEdgeMode(QsciScintilla::EdgeLine);
    memCodeEditor->setEdgeColumn(settings.EditorRightEdgeColumn());
    memCodeEditor->setEdgeColor(ToQColor(settings.EditorRightEdgeColor()));
    memCodeEditor->setMarginsBackgroundColor(ToQColor(settings.EditorGutterColor()));
    memCodeEditor->setMarginsForegroundColor(fontColor);
    // Margin text is two points smaller than the code but never below 8: size 12 gives 10, while
    // size 9 gives 8 and not 7.
    memCodeEditor->setMarginsFont(EditorFont(qMax(settings.EditorFontSize() - 2, 8)));
    memCodeEditor->setFoldMarginColors(ToQColor(settings.EditorGutterColor()),
                                       ToQColor(settings.EditorGutterColor()));
    // The fold marker numbers are consecutive, so one loop covers them all. The symbols take the
    // gutter colour as foreground and the text colour as background, which makes them stand out
    // against the gutter.
    for (int marker = int(QsciScintillaBase::SC_MARKNUM_FOLDEREND);
         marker <= int(QsciScintillaBase::SC_MARKNUM_FOLDEROPEN); ++marker) {
        memCodeEditor->setMarkerForegroundColor(ToQColor(settings.EditorGutterColor()), marker);
        memCodeEditor->setMarkerBackgroundColor(fontColor, marker);
    }
    // Character code 9 is the tab. Tabs are shown three columns wide; otherwise the width follows
    // the indent length, held to at least 1.
    const bool tabs = settings.IndentChar() == 9;
    memCodeEditor->setIndentationsUseTabs(tabs);
    memCodeEditor->setTabWidth(tabs ? 3 : qMax(settings.IndentLength(), 1));
    statusBar()->setVisible(settings.EditorShowStatusBar());
    // Both layers are told: Qt's policy governs the scroll bar widgets, while the two messages
    // below switch the bars in Scintilla itself.
    const Qt::ScrollBarPolicy bars =
        settings.EditorShowScrollbars() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    memCodeEditor->setHorizontalScrollBarPolicy(bars);
    memCodeEditor->setVerticalScrollBarPolicy(bars);
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR,
                                 settings.EditorShowScrollbars() ? 1 : 0);
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETVSCROLLBAR,
                                 settings.EditorShowScrollbars() ? 1 : 0);
    Action(QStringLiteral("miStatusBar"))->setChecked(settings.EditorShowStatusBar());
    Action(QStringLiteral("miGutter"))->setChecked(settings.EditorShowGutter());
    Action(QStringLiteral("miScrollbars"))->setChecked(settings.EditorShowScrollbars());
    // The number margin is made as wide as five digits in its font, and a hidden gutter gets width
    // 0. The bookmark margin follows the same switch.
    memCodeEditor->setMarginWidth(0, settings.EditorShowGutter() ? QStringLiteral("00000") : 0);
    memCodeEditor->setMarginWidth(TBookmarks::Margin, settings.EditorShowGutter() ? 16 : 0);

    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    QAction *richText = Action(QStringLiteral("miRichText"));
    // The check mark is settled before ApplyHighlighter is called, because that method reads the
    // mark and not the setting.
    richText->setEnabled(lang && lang->HighLighter);
    richText->setChecked(richText->isEnabled() && settings.EditorShowRichText());
    ApplyHighlighter();

    // Each item depends on the one before it: no fold regions means folding is disabled and
    // unchecked, and that in turn disables guides, Collapse All and Expand All. The stored
    // settings are not altered, so the user's choice returns with a language that can fold.
    QAction *enable = Action(QStringLiteral("miCodeFoldingEnable"));
    enable->setEnabled(lang && !lang->FoldRegions.empty());
    enable->setChecked(enable->isEnabled() && settings.EditorCodeFolding());
    QAction *guides = Action(QStringLiteral("miIndentGuides"));
    guides->setEnabled(enable->isChecked());
    guides->setChecked(guides->isEnabled() && settings.EditorIndentGuides());
    Action(QStringLiteral("miCollapseAll"))->setEnabled(enable->isChecked());
    Action(QStringLiteral("miExpandAll"))->setEnabled(enable->isChecked());
    FFolding->SetEnabled(enable->isChecked());
    memCodeEditor->setIndentationGuides(guides->isChecked());
    if (GInfra)
        GInfra->SetLangHiglighterAttributes();
}

// Attaches or detaches the language's lexer according to the Highlight Code mark. It also repairs
// what that switch resets, so it must run after the text, language or settings change.
void TEditorForm::ApplyHighlighter()
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    auto *lexer = lang ? qobject_cast<QsciLexer *>(lang->HighLighter) : nullptr;
    const bool show = lexer && Action(QStringLiteral("miRichText"))->isChecked();
    if (show) {
        Highlighters::ApplyColours(lexer);
        // The same lexer is not attached a second time; its colours were refreshed just above, and
        // attaching would only restyle the document again.
        if (memCodeEditor->lexer() != lexer)
            memCodeEditor->setLexer(lexer);
    } else if (memCodeEditor->lexer()) {
        memCodeEditor->setLexer(nullptr);
    }
    // With no lexer the component uses its own font and colours, so these are set again here, with
    // plain defaults if there are no settings.
    if (!memCodeEditor->lexer()) {
        memCodeEditor->setFont(EditorFont(GSettings ? GSettings->EditorFontSize() : 10));
        memCodeEditor->setColor(ToQColor(GSettings ? GSettings->EditorFontColor() : clBlack));
        memCodeEditor->setPaper(ToQColor(GSettings ? GSettings->EditorBkgColor() : clWhite));
    }
    // Attaching a lexer resets the fold property and the margins' fonts.
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "0");
    if (GSettings)
        memCodeEditor->setMarginsFont(EditorFont(qMax(GSettings->EditorFontSize() - 2, 8)));
}

// Handles all the checkable View items at once. It copies every mark into the settings, whichever
// item was clicked, and then lets SetFormAttributes update the window from them.
void TEditorForm::ViewMenuChanged()
{
    if (!GSettings)
        return;
    TSettings &settings = *GSettings;
    // The check marks go into the settings, which the window then follows.
    settings.SetEditorShowStatusBar(Action(QStringLiteral("miStatusBar"))->isChecked());
    settings.SetEditorShowScrollbars(Action(QStringLiteral("miScrollbars"))->isChecked());
    settings.SetEditorShowGutter(Action(QStringLiteral("miGutter"))->isChecked());
    // A disabled item is unchecked because the language lacks the feature, not because the user
    // turned it off. Storing that mark would lose the preference, so only enabled items are
    // written.
    if (Action(QStringLiteral("miRichText"))->isEnabled())
        settings.SetEditorShowRichText(Action(QStringLiteral("miRichText"))->isChecked());
    if (Action(QStringLiteral("miCodeFoldingEnable"))->isEnabled())
        settings.SetEditorCodeFolding(Action(QStringLiteral("miCodeFoldingEnable"))->isChecked());
    if (Action(QStringLiteral("miIndentGuides"))->isEnabled())
        settings.SetEditorIndentGuides(Action(QStringLiteral("miIndentGuides"))->isChecked());
    SetFormAttributes();
}

void TEditorForm::FoldingToggled()
{
    ViewMenuChanged();
}

// With no current language the folding gets an empty region list. SetFormAttributes switches
// folding on or off but does not load regions, so this has to be called too when the language
// changes.
void TEditorForm::ReloadFoldRegions()
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    FFolding->SetRegions(lang ? lang->FoldRegions : std::vector<TFoldRegionRecord>(),
                         lang && lang->CaseSensitiveSyntax);
}

// Brings the fold ranges up to date after the text has changed. It does nothing while folding is
// disabled.
void TEditorForm::OnChangeEditor()
{
    if (FFolding->Enabled())
        FFolding->Rescan();
}

// ---------------------------------------------------------------------------------------------
// Text and rows

int TEditorForm::RowCount() const
{
    return memCodeEditor->lines();
}

// The component returns a row together with its line end, which is cut off here so that lengths
// and comparisons cover only the text. A row out of range gives the same empty string as a blank
// row.
QString TEditorForm::RowText(int ARow) const
{
    if (ARow < 0 || ARow >= memCodeEditor->lines())
        return QString();
    QString text = memCodeEditor->text(ARow);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// Splitting at line feeds gives one entry per editor row, including an empty last one: "a"
// followed by a line feed gives two lines. The index can therefore be used directly to fetch each
// row's object.
TOutputLines TEditorForm::FullText() const
{
    const QStringList texts = memCodeEditor->text().split(QLatin1Char('\n'));
    TOutputLines result;
    result.reserve(texts.size());
    for (int i = 0; i < texts.size(); ++i)
        result.append({texts[i], FRows->Object(i)});
    return result;
}

int TEditorForm::PositionOf(int ARow, int ACol) const
{
    return memCodeEditor->positionFromLineIndex(ARow, ACol);
}

void TEditorForm::OnModified(int APosition, int AType, const char *AText, int ALength,
                             int ALinesAdded)
{
    // The same notification also reports changes that do not touch the text, such as styling and
    // markers. Those, and everything while folding is off, are dropped here.
    if (!(AType & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) ||
        !FFolding->Enabled())
        return;
    // During a bulk change the row objects do not match the text yet. The scan is only noted as
    // due, and the method that set the flag carries it out.
    if (FBulkChange) {
        FRescanPending = true;
        return;
    }
    // Only a change that can open or close a range needs a new scan.
    const int row =
        int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, APosition));
    // The text pointer comes with a length in bytes and need not end in a zero, so the length is
    // always used.
    const QString changed = AText ? QString::fromUtf8(AText, ALength) : QString();
    // The whole row is examined besides the changed part, since a single typed letter may complete
    // a fold word: the "n" that ends "begin" means nothing alone, but the row does.
    if (ALinesAdded != 0 || FFolding->HasFoldText(changed) || FFolding->HasFoldText(RowText(row)))
        FFolding->Rescan();
}

// Replaces the whole text. A full load also drops the bookmarks and leaves the text unmodified,
// while a refresh keeps the bookmarks. An empty list changes nothing at all, so the old text
// stays. The lines are taken by value because the indentation may be converted in place.
void TEditorForm::LoadLines(TOutputLines ALines, bool AFull)
{
    if (ALines.isEmpty())
        return;
    FFolding->Clear();
    if (AFull)
        FBookmarks->Clear();
    if (GSettings && GSettings->IndentChar() == 9)
        IndentSpacesToTabs(ALines);
    QString text;
    // The extra 1 per line stands for its line feed, so the string is allocated once even for a
    // long program.
    qsizetype length = 0;
    for (const TOutputLine &line : ALines)
        length += line.Text.size() + 1;
    text.reserve(length);
    for (qsizetype i = 0; i < ALines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += ALines[i].Text;
    }
    // Keeps OnModified from scanning while setText runs. A scan noted meanwhile can be forgotten,
    // because OnChangeEditor below does a full one.
    FBulkChange = true;
    memCodeEditor->setText(text);
    FBulkChange = false;
    FRescanPending = false;
    // A text loaded afresh is the flowchart's, unless it was read from the file.
    FTextFromFile = false;
    FStoredText = false;
    FDiffersBar->hide();
    // Objects are paired with rows by position, so the lines assigned must be exactly those just
    // put into the text.
    FRows->Assign(ALines);
    ApplyHighlighter();
    OnChangeEditor();
    // FFocusEditor set to false holds back the focus for one load only; it is switched on again
    // here.
    if (FFocusEditor) {
        if (CanFocusText())
            memCodeEditor->setFocus();
    } else {
        FFocusEditor = true;
    }
    // Undo must not bring back an earlier text, since the row objects now belong to the new one.
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    memCodeEditor->setModified(!AFull);
    RestoreModifiedPanel();
}

// Generates the program afresh and compares it with the shown text by line count and then line by
// line. Row objects are ignored, and with no project or nothing generated the answer is false.
bool TEditorForm::DiffersFromFlowchart() const
{
    TProject *project = TProject::Instance();
    if (!project)
        return false;
    // The library section's place stays that of the text shown.
    const int libraryOffset = project->LibSectionOffset;
    TOutputLines generated = TInfra::GenerateProgram();
    project->LibSectionOffset = libraryOffset;
    if (generated.isEmpty())
        return false;
    // The same conversion that LoadLines applies. Without it, every tab-indented text would count
    // as different.
    if (GSettings && GSettings->IndentChar() == 9)
        IndentSpacesToTabs(generated);
    const TOutputLines shown = FullText();
    if (shown.size() != generated.size())
        return true;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].Text != generated[i].Text)
            return true;
    }
    return false;
}

void TEditorForm::NoteStoredText()
{
    // The flag is cleared by reading it, so the comparison happens at most once per loaded file.
    // The costly generation comes last in the condition and is skipped for a hidden window.
    if (!std::exchange(FTextFromFile, false) || !isVisible() || !DiffersFromFlowchart())
        return;
    // The label shows rich text, so the link caption is escaped before it goes into the anchor.
    // The finished anchor then takes the place of %s in the message.
    FDiffersBar->setText(FormatText(
        Localized(QStringLiteral("CodeDiffersFromFlowchart"),
                  QStringLiteral("This code was edited and differs from the flowchart "
                                 "\u2014 %s")),
        {QStringLiteral("<a href=\"regenerate\">%1</a>")
             .arg(Localized(QStringLiteral("RegenerateLink"), QStringLiteral("Regenerate (F5)"))
                      .toHtmlEscaped())}));
    FDiffersBar->show();
}

// Any edits made by hand are replaced by the generated program. If nothing is generated, LoadLines
// leaves the old text, and the window is still shown.
void TEditorForm::ShowAndGenerate()
{
    LoadLines(TInfra::GenerateProgram(), true);
    if (TProject *project = TProject::Instance())
        project->SetSavedStateChanged();
    show();
}

void TEditorForm::Regenerate()
{
    ShowAndGenerate();
}

// Regenerates the text after a flowchart change while keeping the user's view. The caret and
// scroll position return to where they were, unless the changed object lies outside the visible
// rows, in which case the view moves to it.
void TEditorForm::RefreshEditorForObject(QObject *AObject)
{
    // The user is working in the flowchart, so the reload must not pull the keyboard focus into
    // the editor.
    FFocusEditor = false;
    const int top = memCodeEditor->firstVisibleLine();
    int caretLine = 0;
    int caretIndex = 0;
    memCodeEditor->getCursorPosition(&caretLine, &caretIndex);
    // Painting is suspended so that the reload and the scrolling appear as one step.
    memCodeEditor->setUpdatesEnabled(false);
    LoadLines(TInfra::GenerateProgram(), false);
    // LoadLines returns early on an empty program without resetting the flag, so it is switched on
    // here in any case.
    FFocusEditor = true;
    bool restored = false;
    if (AObject) {
        const TCodeRange range = SelectCodeRange(AObject, false);
        const int visible = int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        // With the top at row 10 and 20 rows on screen, rows 10 to 29 count as visible. An object
        // at row 50 is then brought to the middle by scrolling to row 40.
        if (range.FirstRow >= 0 && !range.IsFolded &&
            (range.FirstRow < top || range.FirstRow > top + visible - 1)) {
            memCodeEditor->setFirstVisibleLine(qMax(0, range.FirstRow - visible / 2));
            memCodeEditor->setCursorPosition(range.FirstRow, 0);
            restored = true;
        }
    }
    if (!restored) {
        // Placing the caret can scroll the text, so the old top line is restored after it.
        memCodeEditor->setCursorPosition(caretLine, caretIndex);
        memCodeEditor->setFirstVisibleLine(top);
    }
    memCodeEditor->setUpdatesEnabled(true);
}

bool TEditorForm::CanFocusText() const
{
    return memCodeEditor->isVisible() && memCodeEditor->isEnabled();
}

QObject *TEditorForm::ObjectOfRow(int ARow) const
{
    return ARow >= 0 && ARow < RowCount() ? FRows->Object(ARow) : nullptr;
}

// Reveals the row before selecting it. Fold ranges can be nested, so the loop expands one hiding
// range after another until none covers the row. Returns false for a row out of range.
bool TEditorForm::SelectRow(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        return false;
    for (int hiding = FFolding->CollapsedRangeHiding(ARow); hiding >= 0;
         hiding = FFolding->CollapsedRangeHiding(ARow))
        FFolding->Expand(hiding);
    // The selection runs from the row's end back to its start, which leaves the caret at the start
    // and avoids scrolling sideways on long rows.
    memCodeEditor->setSelection(ARow, int(RowText(ARow).size()), ARow, 0);
    memCodeEditor->ensureLineVisible(ARow);
    if (CanFocusText())
        memCodeEditor->setFocus();
    return true;
}

// Finds the rows of an object and, if asked, selects them. Callers take a FirstRow below 0 as an
// object without code. Rows hidden in a collapsed range are reported through IsFolded and
// FoldRange and are not selected.
TCodeRange TEditorForm::SelectCodeRange(QObject *AObject, bool ADoSelect)
{
    TCodeRange result;
    const int first = FRows->FirstRowOf(AObject);
    if (first < 0)
        return result;
    result.FirstRow = first;
    // A block works out its own last row, as it may contain nested blocks; other objects use the
    // general function. The qualifier picks the free function.
    if (auto *block = qobject_cast<TBlock *>(AObject))
        result.LastRow = block->FindLastRow(first, FRows->Rows());
    else
        result.LastRow = ::FindLastRow(AObject, first, FRows->Rows());
    // The last row is kept between the first row and the end of the text, so the range is never
    // reversed and can be used for row access.
    result.LastRow = qMin(qMax(result.LastRow, first), RowCount() - 1);
    const int hiding = FFolding->CollapsedRangeHiding(first);
    if (hiding >= 0) {
        result.IsFolded = true;
        result.FoldRange = hiding;
        return result;
    }
    if (ADoSelect) {
        if (CanFocusText()) {
            memCodeEditor->setSelection(result.LastRow, int(RowText(result.LastRow).size()),
                                        result.FirstRow, 0);
            memCodeEditor->ensureLineVisible(result.FirstRow);
        }
        return result;
    }
    // When only measuring, a collapsed row that belongs to the object itself is reported in
    // FoldRange. IsFolded stays untouched, as the object's first row is still visible.
    for (int row = result.FirstRow; row <= result.LastRow; ++row) {
        if (FRows->Object(row) == AObject && FFolding->IsCollapsed(row))
            result.FoldRange = row;
    }
    return result;
}

void TEditorForm::UnSelectCodeRange(QObject *AObject)
{
    if (!memCodeEditor->hasSelectedText() || !CanFocusText())
        return;
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    memCodeEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // The object's rows are only measured here. The selection is dropped just when it covers
    // exactly those rows, so one the user made elsewhere survives.
    const TCodeRange range = SelectCodeRange(AObject, false);
    if (range.FirstRow >= 0 && lineFrom == range.FirstRow && lineTo == range.LastRow)
        memCodeEditor->setCursorPosition(lineTo, indexTo);
}

void TEditorForm::ReplaceRowText(int ARow, const QString &AText)
{
    // Only the changed middle of the row is replaced: a keystroke becomes one small insert or
    // delete, which the component handles in time independent of the row's place.
    const QString old = RowText(ARow);
    const qsizetype shorter = qMin(old.size(), AText.size());
    qsizetype prefix = 0;
    while (prefix < shorter && old[prefix] == AText[prefix])
        ++prefix;
    // A character outside the basic plane takes two QChar units. If the prefix ends between them,
    // it gives one back so that the pair is replaced as a whole; half a pair has no valid UTF-8
    // form.
    if (prefix > 0 && old[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix. From "aa" to "aaa" the prefix already uses both
    // old characters, so the suffix stays 0 and one "a" is inserted.
    while (suffix < shorter - prefix &&
           old[old.size() - 1 - suffix] == AText[AText.size() - 1 - suffix])
        ++suffix;
    // The same care at the other end: a suffix that starts with the second half of a pair hands it
    // back to the changed part.
    if (suffix > 0 && old[old.size() - suffix].isLowSurrogate())
        --suffix;
    if (prefix == old.size() && prefix == AText.size())
        return;
    const long lineStart =
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, ARow);
    // Scintilla positions count UTF-8 bytes, while the indexes above count QChar units. The parts
    // are therefore encoded to measure them: an "é" before the change moves the start by 2, not 1.
    const long start = lineStart + long(QStringView(old).left(prefix).toUtf8().size());
    const long end =
        start + long(QStringView(old).mid(prefix, old.size() - prefix - suffix).toUtf8().size());
    const QByteArray bytes =
        QStringView(AText).mid(prefix, AText.size() - prefix - suffix).toUtf8();
    // Working on the target range leaves the user's selection alone, and the explicit byte count
    // allows an empty replacement, which is a plain deletion.
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, start);
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, end);
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(bytes.size()),
                                 bytes.constData());
}

// The row is rewritten only if the block wants the editor updated, the row exists and its text
// really differs. The caret follows in every case, so moving within a block's text moves it here
// too.
void TEditorForm::UpdateEditorForBlock(TBlock *ABlock, const TChangeLine &AChangeLine)
{
    if (ABlock && ABlock->ShouldUpdateEditor() && AChangeLine.Row >= 0 &&
        AChangeLine.Row < RowCount() && RowText(AChangeLine.Row) != AChangeLine.Text) {
        ReplaceRowText(AChangeLine.Row, AChangeLine.Text);
        memCodeEditor->setModified(true);
    }
    SetCaretPos(AChangeLine);
}

// Replaces the rows from FirstRow to LastRow, both included, with new lines and their objects. The
// number of rows may change. A range outside the text is ignored.
void TEditorForm::ReplaceCodeRange(const TCodeRange &ARange, const TOutputLines &ALines)
{
    if (ARange.FirstRow < 0 || ARange.LastRow >= RowCount())
        return;
    // Remembered before the text changes, since the rewrite and the scan after it may open the
    // range; it is collapsed again at the end.
    const bool collapsed = FFolding->IsCollapsed(ARange.FirstRow);
    QString text;
    for (qsizetype i = 0; i < ALines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += ALines[i].Text;
    }
    const long start =
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, ARange.FirstRow);
    // This position lies before the last row's line end, which therefore remains and separates the
    // new lines from the row below.
    const long end =
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, ARange.LastRow);
    const QByteArray bytes = text.toUtf8();
    FBulkChange = true;
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, start);
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, end);
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(bytes.size()),
                                 bytes.constData());
    FBulkChange = false;
    // The rows of the range now hold the new lines: their objects come with them.
    const int rows = int(qMax<qsizetype>(ALines.size(), 1));
    for (int i = 0; i < rows; ++i)
        FRows->SetObject(ARange.FirstRow + i, i < ALines.size() ? ALines[i].Obj : nullptr);
    // The scan held back by FBulkChange runs only now, when the new rows have their objects.
    if (FRescanPending) {
        FRescanPending = false;
        OnChangeEditor();
    }
    if (collapsed)
        FFolding->Collapse(ARange.FirstRow);
    memCodeEditor->setModified(true);
}

void TEditorForm::SetCaretPos(const TChangeLine &ALine)
{
    if (ALine.CodeRange.FirstRow < 0 || ALine.CodeRange.IsFolded)
        return;
    const int line = ALine.Row + ALine.EditCaretXY.Line + 1;
    const int column = ALine.Col + ALine.EditCaretXY.Char;
    if (ALine.CodeRange.FirstRow < line && line <= ALine.CodeRange.LastRow + 1 &&
        line <= RowCount()) {
        // Never past the row's end: the component would put the caret into a later row.
        const int length = int(RowText(line - 1).size());
        memCodeEditor->setCursorPosition(line - 1, qBound(0, column - 1, length));
        memCodeEditor->ensureCursorVisible();
    }
}

// Returns 0 for a row out of range or when there are no settings to tell the indent character and
// length.
int TEditorForm::GetIndentLevel(int idx) const
{
    if (idx < 0 || idx >= RowCount() || !GSettings)
        return 0;
    return EditorText::IndentLevel(RowText(idx), QChar(GSettings->IndentChar()),
                                   GSettings->IndentLength());
}

void TEditorForm::InsertLibraryEntry(const QString &ALibrary)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (!lang || ALibrary.isEmpty())
        return;
    QString entry;
    // The entry is made from the language's pattern if there is one. A language that has only a
    // list pattern gets no single entry, and one with neither gets the bare library name.
    if (!lang->LibEntry.isEmpty())
        entry = FormatText(lang->LibEntry, {ALibrary});
    else if (!lang->LibEntryList.isEmpty())
        return;
    else
        entry = ALibrary;
    const Qt::CaseSensitivity sensitivity =
        lang->CaseSensitiveSyntax ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int count = RowCount();
    // Nothing is inserted if some row already begins with the entry. Surrounding whitespace is
    // ignored, and letter case counts only for case-sensitive languages.
    for (int row = 0; row < count; ++row) {
        if (RowText(row).trimmed().startsWith(entry.trimmed(), sensitivity))
            return;
    }
    TOutputLines toInsert;
    int at = FRows->FirstRowOf(TInfra::GetLibObject());
    // With library rows already in the text, the entry goes to the first of them and copies its
    // indentation. Otherwise the section is created at the project's remembered offset, held
    // within the text, and a negative offset means there is no place for it.
    if (at >= 0) {
        toInsert.append(
            {EditorText::LeadingWhitespace(RowText(at)) + entry, TInfra::GetLibObject()});
    } else {
        const TProject *project = TProject::Instance();
        if (!project || project->LibSectionOffset < 0)
            return;
        at = qMin(project->LibSectionOffset, count);
        if (!lang->LibTemplate().isEmpty()) {
            toInsert = TextToLines(lang->LibTemplate(), TInfra::GetLibObject());
            InsertTemplateLines(toInsert, QStringLiteral("%s1"), entry, TInfra::GetLibObject());
        } else {
            toInsert.append({entry, TInfra::GetLibObject()});
        }
    }
    InsertCodeAt(toInsert, at, -1);
}

// ---------------------------------------------------------------------------------------------
// Window state in the project file

void TEditorForm::ExportToXML(QDomElement &ANode)
{
    // A hidden editor writes nothing, and ImportFromXML takes the absence of src_win_show as a
    // sign to leave the window alone.
    if (!isVisible())
        return;
    QDomDocument doc = ANode.ownerDocument();
    ANode.setAttribute(QStringLiteral("src_win_show"), QStringLiteral("1"));
    const QRect frame = WindowBounds();
    ANode.setAttribute(QStringLiteral("src_win_x"), frame.x());
    ANode.setAttribute(QStringLiteral("src_win_y"), frame.y());
    ANode.setAttribute(QStringLiteral("src_win_w"), frame.width());
    ANode.setAttribute(QStringLiteral("src_win_h"), frame.height());
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    int selStart = 0;
    int selLength = 0;
    if (memCodeEditor->hasSelectedText()) {
        memCodeEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        // Byte positions are stored as character counts, which do not depend on the encoding. With
        // the caret just after a leading "é", the position is 2 but the stored value is 1.
        const long from = memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long to = memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        selStart =
            int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0L, from));
        selLength =
            int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, from, to));
    } else {
        const long caret = memCodeEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        selStart =
            int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0L, caret));
    }
    ANode.setAttribute(QStringLiteral("src_win_sel_start"), selStart);
    if (selLength > 0)
        ANode.setAttribute(QStringLiteral("src_win_sel_length"), selLength);
    for (const TBookmarks::TMark &mark : FBookmarks->Marks()) {
        QDomElement node = doc.createElement(QStringLiteral("src_win_mark"));
        node.setAttribute(QStringLiteral("line"), mark.Line);
        node.setAttribute(QStringLiteral("index"), mark.Index);
        ANode.appendChild(node);
    }
    // Stored counting from 1 and left out when the text is at its top, so files carry the
    // attribute only when it matters.
    const int top = memCodeEditor->firstVisibleLine() + 1;
    if (top > 1)
        ANode.setAttribute(QStringLiteral("src_top_line"), top);
    if (isMinimized())
        ANode.setAttribute(QStringLiteral("src_win_min"), QStringLiteral("1"));
    if (FFolding->Enabled()) {
        const QList<int> collapsed = FFolding->CollapsedRows();
        if (!collapsed.isEmpty()) {
            QDomElement ranges = doc.createElement(QStringLiteral("fold_ranges"));
            // Fold rows are also stored counting from 1, and the import subtracts it again.
            for (int row : collapsed) {
                QDomElement range = doc.createElement(QStringLiteral("fold_range"));
                range.appendChild(doc.createTextNode(QString::number(row + 1)));
                ranges.appendChild(range);
            }
            ANode.appendChild(ranges);
        }
    }
    for (const TOutputLine &line : FullText()) {
        QDomElement node = doc.createElement(QStringLiteral("text_line"));
        node.appendChild(doc.createCDATASection(line.Text));
        // The row's object is checked before the cast looks into it. Only its id is stored, which
        // lets the import find the object again; rows without one are written as text alone.
        if (TInfra::IsValidControl(line.Obj)) {
            if (auto *withId = dynamic_cast<IWithId *>(line.Obj))
                node.setAttribute(QStringLiteral("hash"), withId->GetId());
        }
        ANode.appendChild(node);
    }
}

// Restores the window written by ExportToXML. A window that was not shown, or a language without
// an enabled code generator, is no error and leaves the editor untouched. The text comes first,
// then selection, folds, scrolling and bookmarks, each relying on the steps before it.
TError TEditorForm::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    const QString shown = ANode.attribute(QStringLiteral("src_win_show"));
    if (shown != QLatin1String("1") &&
        shown.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
        return errNone;
    if (!GInfra || !GInfra->CurrentLang()->EnabledCodeGenerator)
        return errNone;
    bool ok = true;
    const int x = RequiredInt(ANode, QStringLiteral("src_win_x"), ok);
    const int y = RequiredInt(ANode, QStringLiteral("src_win_y"), ok);
    const int w = RequiredInt(ANode, QStringLiteral("src_win_w"), ok);
    const int h = RequiredInt(ANode, QStringLiteral("src_win_h"), ok);
    const int selStart = RequiredInt(ANode, QStringLiteral("src_win_sel_start"), ok);
    // All required numbers are checked before the window is moved or shown, so a faulty node
    // changes nothing.
    if (!ok)
        return errValidate;
    if (!Dock())
        SetWindowBounds(x, y, w, h);
    if (ANode.attribute(QStringLiteral("src_win_min")) == QLatin1String("1"))
        showMinimized();
    else
        show();
    // A pane takes the stored size once its dock shows.
    if (Dock())
        SetWindowBounds(x, y, w, h);
    TOutputLines lines;
    const TProject *project = TProject::Instance();
    for (QDomElement node = ANode.firstChildElement(QStringLiteral("text_line")); !node.isNull();
         node = node.nextSiblingElement(QStringLiteral("text_line"))) {
        QObject *object = nullptr;
        bool hasId = false;
        // A line without a numeric id keeps a null object and is loaded as plain text.
        const int id = node.attribute(QStringLiteral("hash")).toInt(&hasId);
        if (hasId && project)
            object = project->FindObject(id);
        lines.append({node.text(), object});
    }
    FFocusEditor = true;
    CancelRemovalRefresh();
    LoadLines(lines, true);
    // Set after LoadLines, which clears both. FTextFromFile is what later lets NoteStoredText make
    // its comparison.
    FTextFromFile = true;
    FStoredText = true;
    memCodeEditor->setModified(false);
    const int selLength =
        ANode.attribute(QStringLiteral("src_win_sel_length"), QStringLiteral("0")).toInt();
    // Turns the stored character counts back into byte positions, the reverse of the counting in
    // ExportToXML. The end is measured from the start found here.
    const long start =
        memCodeEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0L, long(selStart));
    const long end = memCodeEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start,
                                                  long(selLength));
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
    if (FFolding->Enabled()) {
        QList<int> rows;
        const QDomElement ranges = ANode.firstChildElement(QStringLiteral("fold_ranges"));
        for (QDomElement node = ranges.firstChildElement(QStringLiteral("fold_range"));
             !node.isNull(); node = node.nextSiblingElement(QStringLiteral("fold_range"))) {
            const int row = node.text().trimmed().toInt();
            // Text that is not a number converts to 0 and is skipped along with negative rows.
            if (row > 0)
                rows << row;
        }
        std::sort(rows.begin(), rows.end());
        // Collapses from the bottom up, so an inner range at row 5 is folded before an outer one
        // at row 3 hides it.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            if (!FFolding->IsCollapsed(*it - 1))
                FFolding->Collapse(*it - 1);
        }
    }
    const int top = ANode.attribute(QStringLiteral("src_top_line"), QStringLiteral("0")).toInt();
    // The top line counts displayed lines, so it fits only once the folds are restored. Setting
    // the selection can also scroll, which is another reason to do this late.
    if (top > 0)
        memCodeEditor->setFirstVisibleLine(top - 1);
    // Bookmarks are added at this stage because the full load above has cleared them.
    for (QDomElement node = ANode.firstChildElement(QStringLiteral("src_win_mark")); !node.isNull();
         node = node.nextSiblingElement(QStringLiteral("src_win_mark"))) {
        FBookmarks->Add(node.attribute(QStringLiteral("line"), QStringLiteral("0")).toInt(),
                        node.attribute(QStringLiteral("index"), QStringLiteral("0")).toInt());
    }
    return errNone;
}

// Returns the window to an empty state for another project: text, row objects, folds, bookmarks,
// undo history and lexer all go, and so do the pointers to focused objects, which could otherwise
// outlive them.
void TEditorForm::ResetForm()
{
    CancelRemovalRefresh();
    FFolding->Clear();
    FBulkChange = true;
    memCodeEditor->clear();
    FBulkChange = false;
    // The row objects are dropped together with the text, so no row keeps pointing to an object of
    // the old project.
    FRows->Assign({});
    FBookmarks->Clear();
    FTextFromFile = false;
    FDiffersBar->hide();
    memCodeEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    memCodeEditor->setModified(false);
    memCodeEditor->setLexer(nullptr);
    FFocusEditor = true;
    FCloseBracketPosP = nullptr;
    FWithFocus = nullptr;
    FWithFocusObject = nullptr;
    resize(425, 558);
    if (FDialog)
        FDialog->close();
    FDialog = nullptr;
    FMatches->Clear();
    TBaseForm::ResetForm();
}

// ResetForm detaches the lexer, so highlighting is put back whenever the window is shown.
void TEditorForm::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    ApplyHighlighter();
}

void TEditorForm::closeEvent(QCloseEvent *AEvent)
{
    // The Go to window acts on this editor and is closed with it. Scrolling and caret return to
    // the start, so reopening the window begins at the top.
    if (TGoToForm *goTo = GetGoToForm())
        goTo->close();
    memCodeEditor->setFirstVisibleLine(0);
    memCodeEditor->setCursorPosition(0, 0);
    TBaseForm::closeEvent(AEvent);
}

void TEditorForm::OnMarginClick(int APosition, int, int AMargin)
{
    // Clicks on the line numbers, margin 0, set bookmarks just as clicks on the bookmark margin
    // do. Other margins are ignored here.
    if (AMargin != TBookmarks::Margin && AMargin != 0)
        return;
    const int row =
        int(memCodeEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, APosition));
    ToggleBookmarkAt(row);
}

void TEditorForm::ToggleBookmarkAt(int ARow)
{
    FBookmarks->Toggle(ARow);
}
