#pragma once

#include "lang/XMLFileReader.h"
#include "services/Types.h"

#include <QString>

#include <functional>

class QDomElement;
class QWidget;
class TBlock;

// The file procedures shared by every XML file the program writes and reads.
class TXMLProcessor final
{
public:
    using TExportProc = std::function<void(QDomElement &ARoot)>;

    // Writes one file: the envelope, then AExportProc fills the root. A path without folder
    // asks for one with the save dialog first.
    static TError ExportToXMLFile(const TExportProc &AExportProc, const QString &AFilePath);
    // Reads one file into AImportProc; answers the path read, empty on failure (the failure
    // has been shown).
    static QString ImportFromXMLFile(const TXMLImportProc &AImportProc, TImportMode AImportMode,
                                     const QString &AFileName, bool APreserveSpace = false);
    // Creates the run of sibling block elements starting at ANode on a page (AParent is a
    // page) or in a branch of a group block (after APrevBlock, or at the top of branch
    // ABranchIdx). On failure everything created is freed and the answer is none. A block
    // element left as a placeholder by ReadXMLDocument is built, read, and taken out of its
    // document.
    static TBlock *ImportFlowchartFromXML(const TXMLNode &ANode, QWidget *AParent,
                                          TBlock *APrevBlock, int ABranchIdx, TError &AError);
};
