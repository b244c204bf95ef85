/*
 * Runs the open program under the tracer and lets the user walk through the recorded steps.
 * TraceProgram empties the views and starts FRunner; while the run lasts, Followed shows its
 * progress, and RunnerChanged fills the pane once the trace is ready. From then on the buttons,
 * the slider, the call stack and the play timer lead to GoToStep, which sets FStep, and ShowStep
 * rebuilds the views and moves the marker from it. Steps count from 1, FStep 0 means that none is
 * shown, and StepCount is 0 unless a trace is ready, which is what blocks walking at other times.
 */
#include "ui/TracePane.h"

#include "build/Build_Pane.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include "ui/TraceMarker.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// The output view shows at most this much of the output before a step: its end.
constexpr qint64 maxShownOutput = 64 * 1024;
// An index into Speeds(), not a speed: 2 picks 5 steps a second, a timer interval of 200 ms.
constexpr int defaultSpeedIndex = 2;
const QString TraceSection = QStringLiteral("Trace");
const QString LimitKey = QStringLiteral("TraceLimit");
const QColor ChangedBackground(0xff, 0xf0, 0xa0);

QString Translated(const QString &AKey, const QVariantList &AArgs = {})
{
    // Without a localization manager the key itself serves as the text.
    return i18Manager ? i18Manager->GetFormattedString(AKey, AArgs) : AKey;
}

QJsonValue ParsedValue(const QByteArray &AText)
{
    // The brackets turn a bare value into a document, since the parser takes a lone value such as
    // 5 only inside an array or object. Text that does not parse is kept as a string, and empty
    // text gives an undefined value.
    const QJsonDocument document = QJsonDocument::fromJson("[" + AText + "]");
    return document.isArray() ? document.array().at(0) : QJsonValue(QString::fromUtf8(AText));
}

// An array longer than the trace keeps comes as {"items": [...], "length": N}.
bool IsLongArray(const QJsonValue &AValue)
{
    const QJsonObject object = AValue.toObject();
    return AValue.isObject() && object.size() == 2 &&
           object.value(QLatin1String("items")).isArray() &&
           object.value(QLatin1String("length")).isDouble();
}

QString ValueText(const QJsonValue &AValue)
{
    // Long arrays are tested first because they are objects too, and they show their full length,
    // not the number of items kept: a length of 500 reads [500]. A plain array of three reads [3],
    // a record with x and y reads {x, y}.
    if (IsLongArray(AValue))
        return QStringLiteral("[%1]").arg(
            static_cast<qint64>(AValue.toObject().value(QLatin1String("length")).toDouble()));
    if (AValue.isArray())
        return QStringLiteral("[%1]").arg(AValue.toArray().size());
    if (AValue.isObject())
        return QStringLiteral("{%1}").arg(AValue.toObject().keys().join(QStringLiteral(", ")));
    // A simple value is written inside a one-element array, whose brackets are then cut off, so
    // strings keep their quotes and escapes.
    const QByteArray text = QJsonDocument(QJsonArray{AValue}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// The elements of an array or the fields of a record, by name ("[0]", "x").
QList<std::pair<QString, QJsonValue>> Parts(const QJsonValue &AValue)
{
    // A simple value has no parts, which ends the recursion in AddParts. A long array yields only
    // the items it carries.
    QList<std::pair<QString, QJsonValue>> parts;
    const QJsonValue array =
        IsLongArray(AValue) ? AValue.toObject().value(QLatin1String("items")) : AValue;
    if (array.isArray()) {
        const QJsonArray items = array.toArray();
        for (qsizetype i = 0; i < items.size(); ++i)
            parts.append({QStringLiteral("[%1]").arg(i), items.at(i)});
    } else if (AValue.isObject()) {
        const QJsonObject fields = AValue.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            parts.append({it.key(), it.value()});
    }
    return parts;
}

void MarkChanged(QTreeWidgetItem *AItem, bool AChanged)
{
    // Both the font and the background are set either way, so the call also takes a mark off.
    QFont font = AItem->font(0);
    font.setBold(AChanged);
    for (int column = 0; column < 2; ++column) {
        AItem->setFont(column, font);
        AItem->setBackground(column, AChanged ? QBrush(ChangedBackground) : QBrush());
    }
}

// Rows for the parts of AValue under AParent; a part differing from its counterpart in ABefore
// (when the value changed) is marked.
void AddParts(QTreeWidgetItem *AParent, const QString &APath, const QJsonValue &AValue,
              const QJsonValue *ABefore, const QSet<QString> &AOpened)
{
    const QList<std::pair<QString, QJsonValue>> before =
        ABefore ? Parts(*ABefore) : QList<std::pair<QString, QJsonValue>>();
    const QList<std::pair<QString, QJsonValue>> parts = Parts(AValue);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto &[name, value] = parts[i];
        auto *item = new QTreeWidgetItem(AParent, {name, ValueText(value)});
        // The path names a row across rebuilds, for example "p/[0]/x"; FOpened holds such paths.
        const QString path = APath + QLatin1Char('/') + name;
        item->setData(0, Qt::UserRole, path);
        const QJsonValue *old = nullptr;
        if (ABefore) {
            // Counterparts are matched by name, not by position. When an array grows from two to
            // three elements, [2] has none and is marked as changed.
            for (const auto &[oldName, oldValue] : before) {
                if (oldName == name) {
                    old = &oldValue;
                    break;
                }
            }
            MarkChanged(item, !old || *old != value);
        }
        // The old value is handed down only for a part that differs, so marks lead to the changed
        // leaf and the rows under an equal part stay plain. A part without a counterpart is marked
        // itself, but its own parts are not.
        AddParts(item, path, value, ABefore && old && *old != value ? old : nullptr, AOpened);
        if (AOpened.contains(path))
            item->setExpanded(true);
    }
}

} // namespace

TTracePane::TTracePane(TBuildPane *ABuildPane, QWidget *AParent)
    : TBaseForm(AParent)
    , FBuildPane(ABuildPane)
    , FRunner(std::make_unique<TTraceRunner>(ABuildPane))
    , FMarker(std::make_unique<TTraceMarker>())
{
    // A main window is a top-level window by default; this flag lets the pane sit inside its
    // parent.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("TracePane"));

    FToolBar = addToolBar(QString());
    FToolBar->setObjectName(QStringLiteral("tbTrace"));
    FToolBar->setMovable(false);
    // Makes a toolbar button with its shortcut, which works from anywhere in the window and not
    // just when the pane has the focus. The captions are left empty for ApplyTexts to fill.
    const auto action = [this](const char *AName, const QKeySequence &AKey, auto AHandler) {
        QAction *item = FToolBar->addAction(QString(), this, AHandler);
        item->setObjectName(QLatin1String(AName));
        item->setShortcut(AKey);
        item->setShortcutContext(Qt::WindowShortcut);
        return item;
    };
    FTraceAction = action("actTrace", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9),
                          [this] { TraceProgram(); });
    FToolBar->addSeparator();
    FFirstAction =
        action("actFirstStep", QKeySequence(Qt::ALT | Qt::Key_Home), [this] { GoToStep(1); });
    FBackAction =
        action("actStepBack", QKeySequence(Qt::ALT | Qt::Key_Left), [this] { StepBack(); });
    FForwardAction =
        action("actStepForward", QKeySequence(Qt::ALT | Qt::Key_Right), [this] { StepForward(); });
    FLastAction = action("actLastStep", QKeySequence(Qt::ALT | Qt::Key_End),
                         [this] { GoToStep(StepCount()); });
    FPrevBreakAction = action("actPrevBreakpoint", QKeySequence(Qt::ALT | Qt::Key_PageUp),
                              [this] { RunToBreakpoint(true); });
    FNextBreakAction = action("actNextBreakpoint", QKeySequence(Qt::ALT | Qt::Key_PageDown),
                              [this] { RunToBreakpoint(false); });
    FCursorAction =
        action("actRunToCursor", QKeySequence(Qt::ALT | Qt::Key_Down), [this] { RunToBlock(); });
    // Qt toggles a checkable action before it reports the trigger, so isChecked already gives the
    // state the user wants.
    FPlayAction = action("actPlayTrace", QKeySequence(Qt::ALT | Qt::Key_Up),
                         [this] { SetPlaying(FPlayAction->isChecked()); });
    FPlayAction->setCheckable(true);
    FSpeedLabel = new QLabel(this);
    FSpeed = new QComboBox(this);
    FSpeed->setObjectName(QStringLiteral("cbTraceSpeed"));
    for (const int speed : Speeds())
        FSpeed->addItem(QString::number(speed), speed);
    FSpeed->setCurrentIndex(defaultSpeedIndex);
    FLimitLabel = new QLabel(this);
    FLimit = new QSpinBox(this);
    FLimit->setObjectName(QStringLiteral("edtTraceLimit"));
    FLimit->setRange(1, 100000000);
    FLimit->setSingleStep(100000);
    FLimit->setGroupSeparatorShown(true);
    // The stored limit is set before the signal is connected, so that opening the pane does not
    // write it back to the settings.
    FLimit->setValue(static_cast<int>(TraceLimit()));
    connect(FLimit, &QSpinBox::valueChanged, this, [](int AValue) { SetTraceLimit(AValue); });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *stepRow = new QHBoxLayout;
    FSlider = new QSlider(Qt::Horizontal, central);
    FSlider->setObjectName(QStringLiteral("sldStep"));
    FSlider->setRange(0, 0);
    FStepLabel = new QLabel(central);
    FStepLabel->setObjectName(QStringLiteral("lblStep"));
    stepRow->addWidget(FSlider, 1);
    stepRow->addWidget(FStepLabel);
    layout->addLayout(stepRow);
    FStatus = new QLabel(central);
    FStatus->setObjectName(QStringLiteral("lblTraceStatus"));
    FStatus->setWordWrap(true);
    FStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The status, then how fast Play walks and how many steps a trace keeps.
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(FStatus, 1);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{FSpeedLabel, FSpeed, FLimitLabel, FLimit})
        statusRow->addWidget(widget);
    layout->addLayout(statusRow);

    auto *splitter = new QSplitter(Qt::Horizontal, central);
    // Adds a column to the splitter, a caption above a view. The caption is returned through
    // ALabel for ApplyTexts, and the view, made without a parent, becomes owned by the column's
    // box.
    const auto column = [splitter](QLabel *&ALabel, QWidget *AView) {
        auto *box = new QWidget(splitter);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        ALabel = new QLabel(box);
        boxLayout->addWidget(ALabel);
        AView->setParent(box);
        boxLayout->addWidget(AView, 1);
    };
    FStack = new QListWidget;
    FStack->setObjectName(QStringLiteral("lstCallStack"));
    column(FStackLabel, FStack);
    FVariables = new QTreeWidget;
    FVariables->setObjectName(QStringLiteral("tvVariables"));
    FVariables->setColumnCount(2);
    FVariables->setUniformRowHeights(true);
    FVariables->header()->setStretchLastSection(true);
    column(FVariablesLabel, FVariables);
    FOutput = new QPlainTextEdit;
    FOutput->setObjectName(QStringLiteral("memTraceOutput"));
    FOutput->setReadOnly(true);
    FOutput->setUndoRedoEnabled(false);
    FOutput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    column(FOutputLabel, FOutput);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 2);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    FPlayTimer = new QTimer(this);
    connect(FPlayTimer, &QTimer::timeout, this, &TTracePane::PlayTick);
    // The interval follows the speed at once, even during play: 5 steps a second give 200 ms, 500
    // give 2 ms. qMax keeps the division from meeting a zero.
    connect(FSpeed, &QComboBox::currentIndexChanged, this,
            [this] { FPlayTimer->setInterval(1000 / qMax(1, FSpeed->currentData().toInt())); });
    // The index was chosen before the connection above existed, so the first interval has to be
    // set by hand.
    FPlayTimer->setInterval(1000 / Speeds()[defaultSpeedIndex]);
    // Equal values are ignored, so putting the slider at the step already held in FStep starts no
    // second move.
    connect(FSlider, &QSlider::valueChanged, this, [this](int AValue) {
        if (AValue != FStep)
            GoToStep(AValue);
    });
    // The step number is read from the item before GoToStep runs, because ShowStep clears the list
    // and deletes AItem with it.
    connect(FStack, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *AItem) { GoToStep(AItem->data(Qt::UserRole).toInt()); });
    // ShowVariables rebuilds the tree for each step; the opened paths are kept here so that the
    // same rows open again.
    connect(FVariables, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *AItem) {
        FOpened.insert(AItem->data(0, Qt::UserRole).toString());
    });
    connect(FVariables, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *AItem) {
        FOpened.remove(AItem->data(0, Qt::UserRole).toString());
    });
    connect(FRunner.get(), &TTraceRunner::StateChanged, this, &TTracePane::RunnerChanged);
    connect(FRunner.get(), &TTraceRunner::Followed, this, &TTracePane::Followed);
    // The build session is watched as well, since a trace can start only while it is idle.
    connect(&ABuildPane->Session(), &TBuildSession::StateChanged, this, &TTracePane::UpdateActions);
    ApplyTexts();
    UpdateActions();
}

TTracePane::~TTracePane() = default;

const QList<int> &TTracePane::Speeds()
{
    static const QList<int> speeds{1, 2, 5, 10, 20, 50, 100, 500};
    return speeds;
}

long long TTracePane::TraceLimit()
{
    // A stored value that is no number reads as 0 and so, like a negative one, falls back to the
    // default of a million steps.
    const long long limit =
        GSettings ? GSettings->ReadValue(LimitKey, 1000000, TraceSection).toLongLong() : 1000000;
    return limit > 0 ? limit : 1000000;
}

void TTracePane::SetTraceLimit(long long ALimit)
{
    if (GSettings && ALimit > 0)
        GSettings->WriteValue(LimitKey, ALimit, TraceSection);
}

void TTracePane::Localize(const TIniLines &AList)
{
    // The status and the step label are written last, after the component texts, because they are
    // made from a key and current numbers.
    ApplyTexts();
    Ti18Manager::ApplyComponentTexts(this, AList);
    if (!FStatusKey.isEmpty())
        FStatus->setText(Translated(FStatusKey, FStatusArgs));
    if (FStep > 0)
        FStepLabel->setText(Translated(QStringLiteral("TraceStepOf"), {FStep, StepCount()}));
}

void TTracePane::ApplyTexts()
{
    setWindowTitle(Translated(QStringLiteral("TracePaneCaption")));
    if (auto *dock = qobject_cast<QDockWidget *>(parentWidget()))
        dock->setWindowTitle(windowTitle());
    FToolBar->setWindowTitle(Translated(QStringLiteral("TraceToolBar")));
    const std::pair<QAction *, const char *> texts[] = {{FTraceAction, "TraceProgram"},
                                                        {FFirstAction, "FirstStep"},
                                                        {FBackAction, "StepBack"},
                                                        {FForwardAction, "StepForward"},
                                                        {FLastAction, "LastStep"},
                                                        {FPrevBreakAction, "PrevBreakpoint"},
                                                        {FNextBreakAction, "NextBreakpoint"},
                                                        {FCursorAction, "RunToCursor"},
                                                        {FPlayAction, "PlayTrace"}};
    for (const auto &[item, key] : texts) {
        item->setText(Translated(QLatin1String(key)));
        // The tooltip's key is the caption's key with "Hint" added, so "StepBack" needs
        // "StepBackHint" as well.
        item->setToolTip(Translated(QLatin1String(key) + QStringLiteral("Hint")));
    }
    FSpeedLabel->setText(Translated(QStringLiteral("TraceSpeed")));
    FSpeed->setToolTip(Translated(QStringLiteral("TraceSpeedHint")));
    FLimitLabel->setText(Translated(QStringLiteral("TraceLimit")));
    FLimit->setToolTip(Translated(QStringLiteral("TraceLimitHint")));
    FSlider->setToolTip(Translated(QStringLiteral("TraceSliderHint")));
    FStackLabel->setText(Translated(QStringLiteral("TraceCallStack")));
    FVariablesLabel->setText(Translated(QStringLiteral("TraceVariables")));
    FVariables->setHeaderLabels(
        {Translated(QStringLiteral("TraceName")), Translated(QStringLiteral("TraceValue"))});
    FOutputLabel->setText(Translated(QStringLiteral("TraceOutput")));
    if (FStep == 0)
        FStepLabel->setText(Translated(QStringLiteral("TraceNoSteps")));
    // The frames of the call stack are translated texts too, so the present step is shown again;
    // without a step this returns at once.
    ShowStep();
}

void TTracePane::ResetForm()
{
    // Play stops first, so that no timer tick walks a trace that is being cleared.
    SetPlaying(false);
    FRunner->Clear();
    FMarker->Clear();
    FStep = 0;
    // An offset of 0 is a real one, for a step before any output; -1 differs from it, so the next
    // ShowOutput fills the view again.
    FShownOut = -1;
    FOpened.clear();
    FStack->clear();
    FVariables->clear();
    FOutput->clear();
    FSlider->setRange(0, 0);
    FStepLabel->setText(Translated(QStringLiteral("TraceNoSteps")));
    FStatusKey.clear();
    FStatus->clear();
    UpdateActions();
}

int TTracePane::StepCount() const
{
    // Outside the Ready state the model is not asked at all, and callers take the 0 as "nothing to
    // walk".
    return FRunner->State() == TTraceRunner::TState::Ready ? FRunner->Model().StepCount() : 0;
}

QList<QAction *> TTracePane::WalkActions() const
{
    return {FFirstAction,     FBackAction,      FForwardAction, FLastAction,
            FPrevBreakAction, FNextBreakAction, FCursorAction,  FPlayAction};
}

QString TTracePane::StatusText() const
{
    return FStatus->text();
}

void TTracePane::SetStatus(const QString &AKey, const QVariantList &AArgs)
{
    // The key and its arguments are kept, not just the text, so that Localize can build the
    // message again in another language.
    FStatusKey = AKey;
    FStatusArgs = AArgs;
    FStatus->setText(Translated(AKey, AArgs));
}

// Returns whether the run has started, not how it ended; the outcome arrives later through
// RunnerChanged.
bool TTracePane::TraceProgram()
{
    SetPlaying(false);
    if (auto *dock = qobject_cast<QDockWidget *>(parentWidget())) {
        dock->show();
        dock->raise();
    }
    FMarker->Clear();
    // This must come before the slider's range is reset: the slider then reports 0, which equals
    // FStep and is ignored. With an old step still in FStep, the handler would call GoToStep on
    // the previous trace.
    FStep = 0;
    FShownOut = -1;
    FStack->clear();
    FVariables->clear();
    FOutput->clear();
    FSlider->setRange(0, 0);
    FStepLabel->setText(Translated(QStringLiteral("TraceNoSteps")));
    QString refusal;
    QString argument;
    // A refusal is a text key with one argument. When Start fails without one, the status stays as
    // it is.
    if (!FRunner->Start(TraceLimit(), refusal, argument)) {
        if (!refusal.isEmpty())
            SetStatus(refusal, {argument});
        UpdateActions();
        return false;
    }
    SetStatus(QStringLiteral("TraceRunning"), {0});
    return true;
}

void TTracePane::Followed()
{
    // A live block of 0 leaves the marker where it is, so the outline does not flicker away
    // between blocks.
    SetStatus(QStringLiteral("TraceRunning"), {FRunner->LiveSteps()});
    // The flowchart follows the run as often as records are looked at, however fast it goes.
    if (FRunner->LiveBlock())
        FMarker->Show(FRunner->LiveBlock());
}

void TTracePane::RunnerChanged()
{
    switch (FRunner->State()) {
    case TTraceRunner::TState::Idle:
        // Without an error only the passing messages of running and reading are removed; any other
        // status, such as the reason for a refusal, stays readable.
        if (!FRunner->LoadError().isEmpty())
            SetStatus(QStringLiteral("TraceFailed"), {FRunner->LoadError()});
        else if (FStatusKey == QLatin1String("TraceRunning") ||
                 FStatusKey == QLatin1String("TraceReading"))
            FStatus->clear();
        break;
    case TTraceRunner::TState::Running:
        break;
    case TTraceRunner::TState::Reading:
        SetStatus(QStringLiteral("TraceReading"));
        break;
    case TTraceRunner::TState::Ready: {
        const TTraceModel &model = FRunner->Model();
        const int steps = model.StepCount();
        switch (FRunner->End()) {
        case TTraceRunner::TEnd::Ended:
            SetStatus(QStringLiteral("TraceEnded"), {steps, FRunner->ExitStatus()});
            break;
        case TTraceRunner::TEnd::Stopped:
            SetStatus(QStringLiteral("TraceStopped"), {steps});
            break;
        case TTraceRunner::TEnd::Crashed:
            SetStatus(QStringLiteral("TraceCrashed"), {steps, FailureAt(steps)});
            break;
        case TTraceRunner::TEnd::Truncated:
            SetStatus(QStringLiteral("TraceTruncated"), {steps, FRunner->ExitStatus()});
            break;
        }
        FSlider->setRange(steps > 0 ? 1 : 0, steps);
        // The new range lifts the slider from 0 to 1, which already goes to step 1 through
        // valueChanged. FStep is put back to 0 because GoToStep does nothing for a step that is
        // already current.
        FStep = 0;
        // A walk starts at the beginning; a run that failed or was stopped shows where.
        const bool atEnd = FRunner->End() == TTraceRunner::TEnd::Crashed ||
                           FRunner->End() == TTraceRunner::TEnd::Stopped;
        // With no steps there is nothing to go to, so the outline left from following the run is
        // taken away.
        if (steps > 0)
            GoToStep(atEnd ? steps : 1);
        else
            FMarker->Clear();
        break;
    }
    }
    UpdateActions();
}

QString TTracePane::FailureAt(int AStep) const
{
    // Only the last step of a crashed run carries the failure: of 42 steps, step 42 gives the text
    // and step 41 an empty one. If the crash left no message, the exit status is named instead.
    if (FRunner->End() != TTraceRunner::TEnd::Crashed || AStep != StepCount())
        return {};
    const QString message = FRunner->CrashMessage();
    return message.isEmpty() ? Translated(QStringLiteral("TraceExitCode"), {FRunner->ExitStatus()})
                             : message;
}

bool TTracePane::GoToStep(int AStep)
{
    const int steps = StepCount();
    // This test also guards the clamp, whose upper bound must not be below its lower bound of 1.
    if (steps == 0)
        return false;
    AStep = std::clamp(AStep, 1, steps);
    // False means that nothing moved. At step 42 of 42, a request for 43 is clamped to 42 and ends
    // here, which is how PlayTick learns that the walk is over.
    if (AStep == FStep)
        return false;
    // FStep is set before ShowStep, which takes the step to show from it.
    FStep = AStep;
    ShowStep();
    return true;
}

void TTracePane::ShowStep()
{
    if (FStep <= 0 || FStep > StepCount())
        return;
    const TTraceModel &model = FRunner->Model();
    // One state supplies the variables, the output position and the block, so the views agree with
    // each other.
    const TTraceModel::TStepState state = model.StateAt(FStep);
    {
        // Without the blocker, setting the slider would send valueChanged back into the handler
        // that calls GoToStep.
        const QSignalBlocker blocker(FSlider);
        FSlider->setValue(FStep);
    }
    FStepLabel->setText(Translated(QStringLiteral("TraceStepOf"), {FStep, model.StepCount()}));
    FStack->clear();
    for (const TTraceModel::TFrame &frame : model.CallStackAt(FStep)) {
        auto *item = new QListWidgetItem(
            Translated(QStringLiteral("TraceFrame"), {frame.Routine, frame.Depth}), FStack);
        // Holds the step to jump to when the frame is activated.
        item->setData(Qt::UserRole, frame.Step);
    }
    ShowVariables(state);
    ShowOutput(state.Out);
    // A failure text makes the marker leave out the values, so the last step of a crash shows just
    // the failure beside its block.
    FMarker->Show(state.Block, FailureAt(FStep), ValuesNote(state));
    UpdateActions();
}

QString TTracePane::ValuesNote(const TTraceModel::TStepState &AState)
{
    // A few values, short, beside the block: the pane has them all.
    constexpr qsizetype maxShown = 8;
    constexpr qsizetype maxValue = 24;
    QStringList parts;
    for (const TTraceModel::TVariable &variable : AState.Variables) {
        // With more than eight variables, the first eight are listed and "..." stands for the
        // rest.
        if (parts.size() == maxShown) {
            parts << QStringLiteral("...");
            break;
        }
        QString value = ValueText(ParsedValue(variable.Value));
        // The cut leaves 21 characters and three dots, 24 in all.
        if (value.size() > maxValue)
            value = value.left(maxValue - 3) + QStringLiteral("...");
        // Escaping comes after the cut, so that no entity such as &lt; is split, and before the
        // bold tags are added, so that these still work as markup.
        const QString part = (variable.Name + QStringLiteral(" = ") + value).toHtmlEscaped();
        parts << (variable.Changed ? QStringLiteral("<b>%1</b>").arg(part) : part);
    }
    return parts.join(QStringLiteral("<br>"));
}

void TTracePane::ShowVariables(const TTraceModel::TStepState &AState)
{
    // The values before the step, for the parts of a changed array or record.
    QHash<QString, QJsonValue> before;
    bool anyChanged = false;
    for (const TTraceModel::TVariable &variable : AState.Variables)
        anyChanged = anyChanged || variable.Changed;
    // The previous state is worked out only when a variable changed and there is a previous step;
    // its values serve only to mark parts.
    if (anyChanged && FStep > 1) {
        for (const TTraceModel::TVariable &variable : FRunner->Model().StateAt(FStep - 1).Variables)
            before.insert(variable.Name, ParsedValue(variable.Value));
    }
    // Clearing the tree loses the scroll position, so it is saved here and restored after the
    // rebuild; painting is off in between to avoid flicker.
    const int scroll =
        FVariables->verticalScrollBar() ? FVariables->verticalScrollBar()->value() : 0;
    FVariables->setUpdatesEnabled(false);
    FVariables->clear();
    for (const TTraceModel::TVariable &variable : AState.Variables) {
        const QJsonValue value = ParsedValue(variable.Value);
        auto *item = new QTreeWidgetItem(FVariables, {variable.Name, ValueText(value)});
        item->setData(0, Qt::UserRole, variable.Name);
        MarkChanged(item, variable.Changed);
        const auto old = before.constFind(variable.Name);
        // The pointer goes into before, which is not altered after this point. An unchanged
        // variable, or one that did not exist a step earlier, passes null and its parts stay
        // unmarked.
        AddParts(item, variable.Name, value,
                 variable.Changed && old != before.cend() ? &old.value() : nullptr, FOpened);
        if (FOpened.contains(variable.Name))
            item->setExpanded(true);
    }
    FVariables->setUpdatesEnabled(true);
    if (FVariables->verticalScrollBar())
        FVariables->verticalScrollBar()->setValue(scroll);
}

void TTracePane::ShowOutput(qint64 AOut)
{
    // Steps that print nothing share an offset, and the text need not be set again for them.
    if (AOut == FShownOut)
        return;
    FShownOut = AOut;
    const QByteArray &output = FRunner->Output();
    // The offset is held to the bytes at hand, then the last 64 KB before it are taken: an offset
    // of 100000 shows the bytes from 34464 on.
    const qint64 end = std::min<qint64>(AOut, output.size());
    const qint64 start = std::max<qint64>(0, end - maxShownOutput);
    FOutput->setPlainText(QString::fromLocal8Bit(output.mid(start, end - start)));
    // Moving the cursor to the end scrolls to what was printed last before the step.
    FOutput->moveCursor(QTextCursor::End);
    FOutput->ensureCursorVisible();
}

bool TTracePane::StepForward()
{
    return GoToStep(FStep + 1);
}

bool TTracePane::StepBack()
{
    return GoToStep(FStep - 1);
}

TBlock *TTracePane::BlockUnderPointer()
{
    TProject *project = TProject::Instance();
    if (!project)
        return nullptr;
    // A selected block wins over the pointer. Otherwise the climb from the widget under the
    // pointer through its parents stops at the innermost block, also when the pointer is over a
    // control inside it.
    if (TBlock *selected = project->FindSelectedBlock())
        return selected;
    for (QWidget *widget = QApplication::widgetAt(QCursor::pos()); widget;
         widget = widget->parentWidget()) {
        if (auto *block = qobject_cast<TBlock *>(widget))
            return block;
    }
    return nullptr;
}

QSet<int> TTracePane::BreakpointBlocks()
{
    QSet<int> blocks;
    TProject *project = TProject::Instance();
    if (!project)
        return blocks;
    for (TUserFunction *function : project->GetUserFunctions()) {
        TMainBlock *body = function->Body();
        if (!body)
            continue;
        // findChildren does not include the body itself, so its own breakpoint is looked at
        // separately; the search below reaches nested blocks at any depth.
        if (body->Breakpoint())
            blocks.insert(body->GetId());
        for (const TBlock *block : body->findChildren<TBlock *>()) {
            if (block->Breakpoint())
                blocks.insert(block->GetId());
        }
    }
    return blocks;
}

bool TTracePane::RunToBreakpoint(bool ABackwards)
{
    if (StepCount() == 0)
        return false;
    const QSet<int> blocks = BreakpointBlocks();
    // A result of 0 means not found, which cannot be mistaken for a step because steps start at 1.
    // The pane then stays where it is and only the status changes.
    const int found = blocks.isEmpty() ? 0 : FRunner->Model().FindBlock(FStep, blocks, ABackwards);
    if (found == 0) {
        SetStatus(blocks.isEmpty() ? QStringLiteral("TraceNoBreakpoints")
                                   : QStringLiteral("TraceNoBreakpointHit"));
        return false;
    }
    return GoToStep(found);
}

bool TTracePane::RunToBlock(TBlock *ABlock)
{
    if (StepCount() == 0)
        return false;
    // The block comes from the caller, else from the selection or the pointer, else from
    // FallbackBlock when one is set.
    TBlock *block = ABlock ? ABlock : BlockUnderPointer();
    if (!block && FallbackBlock)
        block = FallbackBlock();
    if (!block) {
        SetStatus(QStringLiteral("TraceNoBlock"));
        return false;
    }
    const QSet<int> blocks{block->GetId()};
    int found = FRunner->Model().FindBlock(FStep, blocks, false);
    // With no later pass through the block the search starts over from the beginning, so this may
    // move backwards. If it finds the present step, GoToStep returns false and nothing moves.
    if (found == 0)
        found = FRunner->Model().FindBlock(0, blocks, false);
    if (found == 0) {
        SetStatus(QStringLiteral("TraceBlockNotReached"));
        return false;
    }
    return GoToStep(found);
}

void TTracePane::SetPlaying(bool APlaying)
{
    APlaying = APlaying && StepCount() > 0;
    // A click has already pressed the button, so a refused play must release it. setChecked does
    // not fire the action's trigger, so this does not call itself again.
    FPlayAction->setChecked(APlaying);
    if (!APlaying) {
        FPlayTimer->stop();
        return;
    }
    // Played from the end, the walk starts again.
    if (FStep >= StepCount())
        GoToStep(1);
    FPlayTimer->start();
}

// Moves first and then tests, so a play started on a breakpoint gets away from it. The breakpoints
// are collected anew at each tick, so one set during play takes effect.
void TTracePane::PlayTick()
{
    if (!StepForward()) {
        SetPlaying(false);
        return;
    }
    // Play halts at a breakpoint and at the end.
    if (FStep >= StepCount() || BreakpointBlocks().contains(FRunner->Model().BlockAt(FStep)))
        SetPlaying(false);
}

void TTracePane::UpdateActions()
{
    // A new trace has to wait for a running build or program and for the reading of the last
    // trace.
    const bool idle = FBuildPane->Session().State() == TBuildSession::TState::Idle &&
                      FRunner->State() != TTraceRunner::TState::Reading;
    FTraceAction->setEnabled(idle);
    const int steps = StepCount();
    FFirstAction->setEnabled(FStep > 1);
    FBackAction->setEnabled(FStep > 1);
    FForwardAction->setEnabled(steps > 0 && FStep < steps);
    FLastAction->setEnabled(steps > 0 && FStep < steps);
    // These stay enabled at the last step, unlike the forward buttons: play starts again from step
    // 1 there, and running to a block searches from the beginning.
    for (QAction *item : {FPrevBreakAction, FNextBreakAction, FCursorAction, FPlayAction})
        item->setEnabled(steps > 0);
    FSlider->setEnabled(steps > 0);
}
