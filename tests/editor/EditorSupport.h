/*
 * Provides the fixture that opens the code editor on a project in one of the shipped languages.
 * The base set-up creates the project, and SetUp then fetches the editor into FEditor, which the
 * helpers read, so they work only after SetUp. Derived fixtures choose the language by overriding
 * Language().
 */
#pragma once

#include "support/FlowchartFixture.h"

#include "lang/LangDefinition.h"
#include "editor/Editor_Form.h"
#include "editor/RowObjects.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <Qsci/qsciscintilla.h>

#include <QStringList>

// A project in a shipped language with the code editor window: folding, colours and automatic
// updates on unless a test says otherwise.
class EditorFixture : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    virtual QString Language() const { return QStringLiteral("Pascal"); }
    // The language fills %1, and extra lines go last through %2.
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=%1\nAutoUpdateCode=1\nEditorCodeFolding=1\n"
                              "EditorShowRichtext=1\nIndentLength=2\n%2")
            .arg(Language(), ExtraSettings());
    }
    virtual QString ExtraSettings() const { return QString(); }
    void SetUp() override
    {
        // Has to run first: the project and the editor used below depend on it.
        FlowchartFixture::SetUp();
        FProject->Name = QStringLiteral("demo");
        FEditor = GetCodeEditor();
        ASSERT_NE(FEditor, nullptr);
    }

    QsciScintilla *Text() const { return FEditor->Editor(); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < FEditor->RowCount(); ++i)
            rows << FEditor->RowText(i);
        return rows;
    }
    // The program as a fresh generation gives it, row by row.
    static QStringList GeneratedRows()
    {
        QStringList rows;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            rows << line.Text;
        return rows;
    }
    // Returns the first row that contains the text, or -1. This is a substring match, so x = 1
    // also finds x = 10.
    int RowOf(const QString &AText) const
    {
        const QStringList rows = Rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].contains(AText))
                return i;
        }
        return -1;
    }

    TEditorForm *FEditor = nullptr;
};
