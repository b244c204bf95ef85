/*
 * Draws an ellipse with the exit caption above a small edit for the returned value, and generates
 * the code that leaves the routine or program. The caption's size sets the ellipse, and with it
 * the block's width and the place of the edit. Code generation takes one of three ways: TBlock
 * handles a value in languages other than Pascal, a missing value there gets a trimmed template,
 * and Pascal gets an assignment to the function's name, an exit, or both.
 */
#include "flowchart/Return_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"

#include "flowchart/Geometry.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Each line of the template without the blanks before its instruction end and at its end.
QString TrimBeforeEnd(const QString &ATemplate, const QString &AInstrEnd)
{
    // With ";" as the end, "return ;" is cut to "return ", then to "return", and gets its ";"
    // back. A line without that end only loses its trailing blanks.
    QStringList lines = ATemplate.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const bool ends = !AInstrEnd.isEmpty() && line.endsWith(AInstrEnd);
        if (ends)
            line.chop(AInstrEnd.size());
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (ends)
            line += AInstrEnd;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TReturnBlock::TReturnBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TBlock(ABranch, AParms, shpEllipse, yymReturn, Qt::AlignHCenter)
    , FReturnLabel(i18Manager->GetString(QStringLiteral("CaptionExit")))
{
    const QSize axes = EllipseHalfAxes();
    // A long caption widens the block: a half axis of 60 needs 2 * 60 + 48 = 168 pixels, more than
    // the default 140. The hooks below use the new width so that they stay centred.
    const int blockWidth = qMax(width(), 2 * axes.width() + 48);
    resize(blockWidth, height());
    BottomHook = blockWidth / 2;
    TopHook.setX(blockWidth / 2);
    BottomPoint = QPoint(blockWidth / 2, 19);
    const int ellipseHeight = 2 * axes.height();
    // The edit is 52 wide, so starting 26 to the left of the hook centres it under the ellipse.
    FStatement->setGeometry(BottomHook - 26, ellipseHeight + 1, 52, FStatement->height());
    FStatement->SetBackColor(GSettings->DesktopColor());
    IPoint = QPoint(BottomHook + 30, ellipseHeight + 1);
}

TReturnBlock::TReturnBlock(TBranch *ABranch)
    : TReturnBlock(ABranch, TBlockParms(blReturn, 0, 0, 140, 63, -1))
{
}

TBlock *TReturnBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TReturnBlock(ABranch, AParms);
}

QSize TReturnBlock::EllipseHalfAxes() const
{
    return CaptionHalfAxes(Page(), font(), FReturnLabel);
}

void TReturnBlock::ChangeColor(TColor AColor)
{
    // The comments lying on it take the colour as on any block; the edit always does.
    TBlock::ChangeColor(AColor);
    FStatement->SetBackColor(AColor);
}

QString TReturnBlock::GetDescTemplate(const QString &ALangId) const
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    return lang ? lang->ReturnDescTemplate : QString();
}

// Returns the number of lines inserted, which is 0 for a struck out block and also for a Pascal
// return without a value at the very end of the body.
int TReturnBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                               int AFromLine)
{
    if (IsStruckOut())
        return 0;
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    const QString value = FStatement->text().trimmed();
    if (ALangId != QLatin1String("Pascal") && !value.isEmpty())
        return TBlock::GenerateCode(ALines, ALangId, ADeep, AFromLine);
    const auto *body = qobject_cast<const TMainBlock *>(FTopParentBlock);
    const bool inProgram = body && !body->IsFunctionBody();
    // Only a return lying directly in the outermost branch counts. One that is last inside a
    // nested branch still needs its exit, since code may follow the enclosing block.
    const bool endsBody = FTopParentBlock && FParentBranch == FTopParentBlock->Branch &&
                          FParentBranch->Last() == this;
    TOutputLines lines;
    if (ALangId != QLatin1String("Pascal")) {
        // Without a value the main program ends as the program ends at its stop ("return 0;"),
        // and a function returns nothing ("return;", not "return ;").
        QString code;
        if (inProgram && lang && !lang->ProgramReturnTemplate.isEmpty()) {
            code = lang->ProgramReturnTemplate;
        } else {
            code = GetBlockTemplate(ALangId);
            // The placeholder goes first, because removing it is what leaves the blank that
            // TrimBeforeEnd() then takes out.
            code.replace(QLatin1String("%s1"), QString());
            const QString instrEnd = lang ? lang->InstrEnd : QString();
            code = TrimBeforeEnd(code, instrEnd);
        }
        GenerateTemplateSection(lines, code, ALangId, ADeep);
    } else {
        // In Pascal a value is returned by assigning it to the function's name: value "x + 1" in
        // function F, with ":=" as the operator, gives "F := x + 1;", followed by "exit;" unless
        // the block ends the body. Without a name no assignment is written.
        const QString functionName = value.isEmpty() ? QString() : ReturningFunctionName();
        const QString indent = GSettings->IndentString(ADeep);
        if (!functionName.isEmpty())
            lines.append(
                {QStringLiteral("%1%2 %3 %4;")
                     .arg(indent, functionName, lang ? lang->AssignOperator : QString(), value),
                 this});
        // The last statement of a routine or of the program leaves it anyway.
        if (!endsBody)
            lines.append({indent + QStringLiteral("exit;"), this});
    }
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

QString TReturnBlock::ReturningFunctionName() const
{
    // ReturningFunction may be unset; the empty name then means that no function was found.
    return ReturningFunction ? ReturningFunction(this) : QString();
}

void TReturnBlock::Paint(QPainter &APainter)
{
    TBlock::Paint(APainter);
    const QSize axes = EllipseHalfAxes();
    DrawEllipsedText(APainter, BottomHook, 2 * axes.height(), FReturnLabel, axes);
}

void TReturnBlock::MouseMoveAt(const QPoint &APos)
{
    SelectAtGrip(IsAtSelectPos(APos));
}

void TReturnBlock::RetranslateLabels()
{
    FReturnLabel = i18Manager->GetString(QStringLiteral("CaptionExit"));
}
