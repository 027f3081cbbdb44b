// The folder boxes of the Options dialog: which kinds hold several folders,
// which must be given (both from the folder table), the folder check that OK
// runs on every box, and the folders MAME usually has, proposed for the empty
// boxes when the MAME executable is picked.
#pragma once

#include "core/folder_table.h"
#include "core/globals.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace core { class Program; }
class QLineEdit;

namespace options {

using PathClass = core::FolderCheck;

// Whether the folder box of that kind may hold several folders.
bool IsMultiPathKind(const QString& kind);
PathClass PathClassOf(const QString& kind);

// The state the folder pickers, OK and TestPaths share.
struct PathCheck {
    QString strPathKind;   // kind name of the box being picked or tested
    QString strPathValue;  // value under test; what is left of it is stored
    QString strPathOld;    // the option's value when the dialog opened
    bool blnPathError = false;
};

// Checks one folder box. Normalises st.strPathValue (one trailing "/" removed,
// ";;" collapsed, empty elements of a folder list dropped), rebuilds `paths`
// when the value holds several folders, and on a failure tells the user,
// corrects the box, focuses it, puts the old value back (not at start-up) and
// sets st.blnPathError.
void TestPaths(core::Program& prog, PathCheck& st, QLineEdit* box, core::PathList* paths = nullptr);

// One row of the folders proposed from the MAME folder.
struct ProposedFolder {
    QString kind;   // the row's kind name ("Arcade ROMs", ...)
    QString value;  // what an empty box gets
};

// What the MAME picker may consult besides the MAME folder itself.
struct FolderProbe {
    std::function<bool(const QString&)> exists;
    // MAME's `-showconfig` output, asked at most once and only when a wanted
    // row's folder beside MAME is missing; empty when MAME could not be asked.
    std::function<QString()> showConfig;
    QString home;
    // Whether a row is still to be filled (its box is empty); unset: all are.
    std::function<bool(const QString& kind)> wanted;
};

// The folders proposed for the MAME folder `mame`, in the order the boxes are
// filled. A row whose folder beside MAME exists (a self-contained MAME folder)
// gets it as before. Otherwise MAME's own setting for it is used: the first of
// its folders that exists, or for the output folders (and the rows that are
// filled whatever exists) its first folder. Rows whose condition fails (Other
// ROMs, Hash, Software need a folder on disk) are left out.
std::vector<ProposedFolder> ProposedFolders(const QString& mame, const FolderProbe& probe);

// True when the path names the root of the file system ("" or "/").
bool IsRootFolder(const QString& folder);

}  // namespace options
