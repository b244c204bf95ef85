// The validation entry points of TInfra: statement checks for the block edits, identifier and
// size checks for the declaration editors.
#include "services/Infrastructure.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "project/DeclareChecks.h"
#include "project/UserFunction.h"
#include "services/Base_Form.h"
#include "validation/ParserHelper.h"
#include "validation/PascalParser.h"
#include "project/ProjectIdentSource.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// The edit whose text is being checked. A guarded pointer: a checked edit that is destroyed
// (with its block, or with the project) is no longer reported.
QPointer<QObject> GParsedEdit;

bool IsEditControl(const QObject *AWidget)
{
    return qobject_cast<const TStatement *>(AWidget) || qobject_cast<const QLineEdit *>(AWidget) ||
           qobject_cast<const QPlainTextEdit *>(AWidget) ||
           qobject_cast<const QTextEdit *>(AWidget);
}

QString EditText(const QObject *AEdit)
{
    if (const auto *statement = qobject_cast<const TStatement *>(AEdit))
        return statement->text();
    if (const auto *line = qobject_cast<const QLineEdit *>(AEdit))
        return line->text();
    // A memo's text may still be kept out of its document.
    if (const auto *memo = qobject_cast<const TMemoEx *>(AEdit))
        return memo->Text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(AEdit))
        return memo->toPlainText();
    if (const auto *text = qobject_cast<const QTextEdit *>(AEdit))
        return text->toPlainText();
    return QString();
}

// Checks AText with AEdit as the parsed edit; the parsed edit is cleared afterwards.
bool ParseIn(QObject *AEdit, const QString &AText, TYYMode AParserMode)
{
    GParsedEdit = AEdit;
    const bool result = TInfra::Parse(AText, AParserMode);
    GParsedEdit = nullptr;
    return result;
}

} // namespace

bool TInfra::Parse(QObject *AEdit, TYYMode AParserMode)
{
    return ParseIn(AEdit, EditText(AEdit).trimmed(), AParserMode);
}

bool TInfra::Parse(const QString &AText, TYYMode AParserMode)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (!lang || !lang->Hooks.Parse)
        return true;
    return lang->Hooks.Parse(AText, AParserMode);
}

QString TInfra::GetParserErrMsg()
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    const auto *parser = lang ? dynamic_cast<const TPascalParser *>(lang->Parser.get()) : nullptr;
    return parser ? parser->GetErrMsg() : QString();
}

QObject *TInfra::GetParsedEdit()
{
    if (!GParsedEdit)
        GParsedEdit = GetActiveEdit();
    return GParsedEdit;
}

QObject *TInfra::GetActiveEdit()
{
    QWidget *mainForm = TBaseForm::MainWindow ? TBaseForm::MainWindow() : nullptr;
    QWidget *focused = mainForm ? mainForm->focusWidget() : nullptr;
    // The shared line edit stands for the statement it edits.
    if (auto *editor = qobject_cast<TStatementEditor *>(focused))
        return editor->Statement();
    if (!focused || !IsEditControl(focused) || !focused->parentWidget() ||
        focused->parentWidget() == focused->window())
        return nullptr;
    return focused;
}

namespace {

TBlock *GLookupBlock = nullptr;

} // namespace

void TInfra::SetLookupBlock(TBlock *ABlock)
{
    GLookupBlock = ABlock;
}

TBlock *TInfra::GetParsedBlock()
{
    if (GLookupBlock)
        return GLookupBlock;
    // A statement's parent is its block, as is an edit's.
    const QObject *edit = GetParsedEdit();
    return edit ? qobject_cast<TBlock *>(edit->parent()) : nullptr;
}

TUserFunctionHeader *TInfra::GetFunctionHeader(const TBlock *ABlock)
{
    if (!ABlock)
        return nullptr;
    const TBlock *top = ABlock->TopParentBlock();
    const auto *body = qobject_cast<const TMainBlock *>(top ? top : ABlock);
    return body && body->UserFunction ? body->UserFunction->Header() : nullptr;
}

int TInfra::ValidateId(const QString &AId)
{
    return TDeclareChecks::DefaultValidateId(AId);
}

int TInfra::ValidateConstId(const QString &AId)
{
    return TDeclareChecks::DefaultValidateConstId(AId);
}

bool TInfra::ParseVarSize(const QString &ASize)
{
    if (ASize.isEmpty())
        return true;
    if (ASize.startsWith(QLatin1Char('0')) || ASize.startsWith(QLatin1Char('-')))
        return false;
    const TLangDefinition *pascal =
        GInfra ? GInfra->GetLangDefinition(QStringLiteral("Pascal")) : nullptr;
    if (pascal && pascal->Hooks.Parse)
        return pascal->Hooks.Parse(ASize, yymVarSize);
    // Without the Pascal checker a size is still held to integer literals and integer
    // constants, so that no undeclared name reaches the generated declarations.
    return TDeclareChecks::DefaultParseVarSize(ASize);
}

int TInfra::GetDimensionCount(const QString &AText)
{
    return TDeclareChecks::DefaultGetDimensionCount(AText);
}

QStringList TInfra::GetDimensions(const QString &AText)
{
    return TDeclareChecks::DefaultGetDimensions(AText);
}

void TInfra::InstallValidation()
{
    TProjectIdentSource &source = TProjectIdentSource::Instance();
    source.ClearCaches();
    SetIdentSource(&source);
    TStatement::Validator = [](QObject *AEdit, const QString &AText, TYYMode AMode,
                               QString &AMessage) {
        if (ParseIn(AEdit, AText, AMode))
            return true;
        AMessage = GetParserErrMsg();
        return false;
    };
    TDeclareChecks::ValidateId = &TInfra::ValidateId;
    TDeclareChecks::ValidateConstId = &TInfra::ValidateConstId;
    TDeclareChecks::ParseVarSize = &TInfra::ParseVarSize;
    TDeclareChecks::GetDimensionCount = &TInfra::GetDimensionCount;
    TDeclareChecks::GetDimensions = &TInfra::GetDimensions;
    TDeclareChecks::GetType = [](const QString &ATypeName) {
        return TParserHelper::GetType(ATypeName);
    };
    TDeclareChecks::AreTypesCompatible = &TParserHelper::AreTypesCompatible;
}
