#pragma once

#include "build/TraceRunner.h"
#include "services/Base_Form.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSlider;
class QSpinBox;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TBlock;
class TBuildPane;
class TTraceMarker;

// The trace pane: Trace builds the program with its trace points and runs it in the build pane
// (input typed there, Stop ends it) while the flowchart follows the run; afterwards the steps
// can be walked with the slider, step by step, from breakpoint to breakpoint, to the block under
// the mouse pointer or played at a chosen speed. The pane shows the call stack, the variables in
// scope (those the step before changed in bold, arrays and records as rows to open) and the
// program's output up to the step; the flowchart shows the step's block.
class TTracePane final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TTracePane(TBuildPane *ABuildPane, QWidget *AParent = nullptr);
    ~TTracePane() override;

    void Localize(const TIniLines &AList) override;
    // A closed project takes the trace with it.
    void ResetForm() override;

    // Trace (Ctrl+Shift+F9).
    bool TraceProgram();
    // The walk; each answers whether the step changed.
    bool GoToStep(int AStep);
    bool StepForward();
    bool StepBack();
    bool RunToBreakpoint(bool ABackwards);
    // On to the next step of ABlock (the block under the mouse pointer when none); wraps to
    // its first step when none follows.
    bool RunToBlock(TBlock *ABlock = nullptr);
    void SetPlaying(bool APlaying);

    int CurrentStep() const { return FStep; }
    int StepCount() const;
    TTraceRunner &Runner() { return *FRunner; }
    TTraceMarker &Marker() { return *FMarker; }
    QString StatusText() const;
    QTreeWidget *VariablesView() const { return FVariables; }
    QListWidget *StackView() const { return FStack; }
    QPlainTextEdit *OutputView() const { return FOutput; }
    QSlider *Slider() const { return FSlider; }
    QComboBox *SpeedBox() const { return FSpeed; }
    QSpinBox *LimitBox() const { return FLimit; }
    // The pane's commands, for the main window's menu: Trace, then the walk.
    QAction *TraceAction() const { return FTraceAction; }
    QList<QAction *> WalkActions() const;
    // The block a key acts on: the one selected under the mouse pointer, else the innermost one
    // the pointer is on; null when none.
    static TBlock *BlockUnderPointer();
    // The ids of the project's blocks that have a breakpoint.
    static QSet<int> BreakpointBlocks();

    // The block a command "under the cursor" acts on when the mouse is on none: the page
    // menu's target, say. Empty: none.
    static inline std::function<TBlock *()> FallbackBlock;
    // Steps a second of Play, as the speed list offers them.
    static const QList<int> &Speeds();
    // How many steps a trace keeps at most (the settings' value, 1,000,000 unless set).
    static long long TraceLimit();
    static void SetTraceLimit(long long ALimit);

private:
    void ApplyTexts();
    void RunnerChanged();
    void Followed();
    void ShowStep();
    void ShowVariables(const TTraceModel::TStepState &AState);
    void ShowOutput(qint64 AOut);
    // The step's values as the flowchart shows them beside its block.
    static QString ValuesNote(const TTraceModel::TStepState &AState);
    void UpdateActions();
    void PlayTick();
    void SetStatus(const QString &AKey, const QVariantList &AArgs = {});
    QString FailureAt(int AStep) const;

    TBuildPane *FBuildPane;
    std::unique_ptr<TTraceRunner> FRunner;
    std::unique_ptr<TTraceMarker> FMarker;
    int FStep = 0;
    qint64 FShownOut = -1;
    QString FStatusKey;
    QVariantList FStatusArgs;
    // Paths of the rows of arrays and records the user opened ("a", "r/x"), kept from step to
    // step.
    QSet<QString> FOpened;

    QToolBar *FToolBar;
    QAction *FTraceAction;
    QAction *FFirstAction;
    QAction *FBackAction;
    QAction *FForwardAction;
    QAction *FLastAction;
    QAction *FPrevBreakAction;
    QAction *FNextBreakAction;
    QAction *FCursorAction;
    QAction *FPlayAction;
    QLabel *FSpeedLabel;
    QComboBox *FSpeed;
    QLabel *FLimitLabel;
    QSpinBox *FLimit;
    QSlider *FSlider;
    QLabel *FStepLabel;
    QLabel *FStatus;
    QLabel *FStackLabel;
    QListWidget *FStack;
    QLabel *FVariablesLabel;
    QTreeWidget *FVariables;
    QLabel *FOutputLabel;
    QPlainTextEdit *FOutput;
    QTimer *FPlayTimer;
};

class TMainForm;

// The trace pane of the main window, beside ABuildPane: Trace (Ctrl+Shift+F9) in the Build menu
// after Run with the walk's commands after it, a dock at the bottom, hidden until a trace
// starts, and the page menu's Breakpoint (F2) and Run Trace to Here. The main window owns it.
TTracePane *AddTracePane(TMainForm *AMainForm, TBuildPane *ABuildPane);
