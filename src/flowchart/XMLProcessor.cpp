/*
 * Writes a project document to an XML file and builds flowchart blocks from XML elements. Export
 * settles the path, lets the caller fill the root in memory and touches the disk only once that
 * has succeeded. Import settles the path and hands over to ImportXMLFile. ImportFlowchartFromXML
 * works on a run of sibling elements as a unit: it keeps a list of what it has created, so that a
 * failure or an exception can undo the whole run.
 */
#include "flowchart/XMLProcessor.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockFactory.h"
#include "flowchart/BlockTabSheet.h"
#include "lang/XMLValues.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/SafeSave.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <exception>

TError TXMLProcessor::ExportToXMLFile(const TExportProc &AExportProc, const QString &AFilePath)
{
    if (!AExportProc)
        return errNone;
    QString path = AFilePath;
    // True for a bare name such as "a.xml" and also for an empty path; both bring up the dialog. A
    // path with a folder is used as it is.
    if (QFileInfo(path).fileName() == path) {
        TFileDialogRequest request;
        request.FileName = path;
        request.Filter = i18Manager->GetString(QStringLiteral("XMLFilesFilter"));
        request.DefaultExt = QStringLiteral("xml");
        const TFileDialogResult answer = TInfra::Dialogs().SaveFile(request);
        path = answer.Accepted ? answer.FileName : QString();
    }
    // A cancelled dialog ends here with errNone, so that result does not prove that a file was
    // written.
    if (path.isEmpty())
        return errNone;
    const QFileInfo info(path);
    // A file marked read-only is kept, whoever runs the program.
    if (info.exists() && (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable())) {
        TInfra::ShowErrorBox(QStringLiteral("SaveReadOnlyFile"), {path}, errIO);
        return errIO;
    }
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(QStringLiteral("project"));
    document.appendChild(root);
    QString failure;
    // The document exists only in memory at this point, so an exception from the caller's
    // procedure leaves an existing file untouched.
    try {
        AExportProc(root);
    } catch (const std::exception &AError) {
        failure = QString::fromLocal8Bit(AError.what());
    }
    if (failure.isEmpty()) {
        // The old file stays whole until the new one is completely written.
        failure = SafeSaveFile(path, XMLValues::DocumentBytes(document));
    }
    // Failures from filling the document and from saving it meet here and are shown in the same
    // way.
    if (!failure.isEmpty()) {
        TInfra::ShowErrorBox(QStringLiteral("SaveError"), {path, QStringLiteral("\n"), failure},
                             errIO);
        return errIO;
    }
    return errNone;
}

QString TXMLProcessor::ImportFromXMLFile(const TXMLImportProc &AImportProc, TImportMode AImportMode,
                                         const QString &AFileName, bool APreserveSpace)
{
    if (!AImportProc)
        return QString();
    QString path = AFileName;
    // Only an empty name opens the dialog; cancelling it returns an empty path without an error
    // box.
    if (path.isEmpty()) {
        TFileDialogRequest request;
        request.Filter = i18Manager->GetString(QStringLiteral("XMLFilesFilter"));
        request.DefaultExt = QStringLiteral("xml");
        const TFileDialogResult answer = TInfra::Dialogs().OpenFile(request);
        if (!answer.Accepted || answer.FileName.isEmpty())
            return QString();
        path = answer.FileName;
    }
    return ImportXMLFile(AImportProc, AImportMode, path, APreserveSpace);
}

TBlock *TXMLProcessor::ImportFlowchartFromXML(const TXMLNode &ANode, QWidget *AParent,
                                              TBlock *APrevBlock, int ABranchIdx, TError &AError)
{
    AError = errNone;
    // The text is shared, so an old message must go first; otherwise the test for an empty text
    // below would keep it.
    ImportErrorText.clear();
    auto *page = qobject_cast<TBlockTabSheet *>(AParent);
    auto *group = qobject_cast<TGroupBlock *>(AParent);
    TBranch *branch = nullptr;
    // With a previous block, its own branch decides and ABranchIdx is ignored. On a page, branch
    // stays null.
    if (group)
        branch = APrevBlock ? APrevBlock->ParentBranch() : group->GetBranch(ABranchIdx);
    QList<TBlock *> created;
    TBlock *previous = APrevBlock;
    TBlock *result = nullptr;
    bool pageTaken = false;
    try {
        TXMLNode next;
        for (TXMLNode node = ANode; !node.isNull() && AError == errNone; node = next) {
            // Fetched before the node is used, because an element taken out of its document below
            // no longer has a next sibling.
            next = node.nextSiblingElement();
            if (node.tagName() != QLatin1String("block"))
                continue;
            TBlock *block = nullptr;
            // A page takes one block per run. A second block element there finds no branch, stays
            // uncreated and ends the run with errValidate.
            if (page && !pageTaken) {
                block = TBlockFactory::Create(node, page);
                pageTaken = true;
            } else if (branch) {
                block = TBlockFactory::Create(node, branch);
                if (block) {
                    branch->InsertAfter(block, previous);
                    // Each new block goes after the one before it, so the branch keeps the order
                    // of the document.
                    previous = block;
                }
            }
            if (!block) {
                AError = errValidate;
                // A block below may have said why already; otherwise this one names itself.
                if (ImportErrorText.isEmpty())
                    ImportErrorText = i18Manager->GetFormattedString(
                        QStringLiteral("BlockNotRead"),
                        {CutShort(node.attribute(QStringLiteral("type"))),
                         CutShort(node.parentName())});
                break;
            }
            // Recorded once it is in place, so that both clean-up loops below can find it.
            created.append(block);
            result = block;
            // A placeholder is read once, straight from its events: taken out of the document
            // it is freed, so that a big file is never held as a document and as blocks at
            // once. (A caller's handle, such as the one on the first element of the run, keeps
            // its element alive.)
            if (node.IsPlaceholder()) {
                QDomElement element = node.Element();
                element.parentNode().removeChild(element);
            }
        }
    } catch (...) {
        // Each block leaves its branch before it is deleted, so that the branch does not keep a
        // pointer to a freed block. The exception then goes on to the caller.
        for (TBlock *block : created) {
            if (TBranch *parentBranch = block->ParentBranch())
                parentBranch->Detach(block);
            delete block;
        }
        throw;
    }
    if (AError != errNone) {
        // If the third of three blocks fails, the first two are removed here as well. Placeholder
        // elements already taken out of the document are not put back, so the same nodes cannot
        // simply be read again.
        for (TBlock *block : created) {
            if (TBranch *parentBranch = block->ParentBranch())
                parentBranch->Detach(block);
            delete block;
        }
        return nullptr;
    }
    // This is the last block created, not the first. It is null with errNone when the run held no
    // block elements, so callers have to look at AError to recognise a failure.
    return result;
}
