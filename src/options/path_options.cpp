/*
 * Checks and proposes the folders of the Options dialog's folder boxes. TestPaths normalises the
 * value in a PathCheck and lets the folder table's check class decide whether and how it is
 * tested. On a failure it tells the user, corrects the box and sets the shared error flag.
 * ProposedFolders walks the folder table and, for each wanted row, offers either the folder beside
 * the MAME executable or MAME's own setting, which it reads from -showconfig at most once. Kinds
 * missing from the table count as single-folder and Required.
 */
#include "options/path_options.h"

#include "core/error_message.h"
#include "core/mame_config.h"
#include "core/program.h"
#include "core/shared_procedures.h"

#include <QDir>
#include <QLineEdit>
#include <exception>
#include <optional>

using core::CreateMultiplePathArray;
using core::FileExists;
using core::Folder;
using core::PathList;
using core::Program;

namespace options {

namespace {

const QString kOptionsTitle = QStringLiteral("Options");

// Only one slash goes: "/a//" becomes "/a/".
QString withoutTrailingSlash(QString s)
{
    if (s.endsWith('/')) s.chop(1);
    return s;
}

// Removes every element equal to `folder` from a ";"-separated box text.
// Whole elements only: removing "/x" must not touch "/x2".
QString removeElement(const QString& text, const QString& folder)
{
    // An element with a trailing slash also matches: removing "/x" from "/x;/x/;/x2" leaves "/x2".
    QStringList kept;
    for (const QString& e : text.split(';'))
        if (e != folder && withoutTrailingSlash(e) != folder) kept << e;
    return kept.join(';');
}

}  // namespace

bool IsMultiPathKind(const QString& kind)
{
    const core::FolderRow* row = core::FolderOfKey(kind);
    return row && row->paths;
}

PathClass PathClassOf(const QString& kind)
{
    const core::FolderRow* row = core::FolderOfKey(kind);
    return row ? row->check : PathClass::Required;
}

bool IsRootFolder(const QString& folder) { return folder.isEmpty() || folder == QLatin1String("/"); }

void TestPaths(Program& prog, PathCheck& st, QLineEdit* box, PathList* paths)
{
    const QString& kind = st.strPathKind;
    QString& value = st.strPathValue;
    // At start-up the value under test is left as it is.
    auto restoreOld = [&] {
        if (!prog.g.blnStartUp) value = st.strPathOld;
    };
    // Does not leave TestPaths; each caller returns right after it.
    auto fail = [&](const QString& message) {
        prog.MsgBox(message, platform::Icon::Information, platform::Buttons::Ok, 1, kOptionsTitle);
        box->setFocus();
        st.blnPathError = true;
    };

    try {
        // Only the last element loses its slash: "/a/;/b/" becomes "/a/;/b".
        value = withoutTrailingSlash(value);
        const bool multi = IsMultiPathKind(kind);
        // Each pass replaces pairs without overlap, so ";;;" needs two passes: first ";;", then
        // ";".
        if (multi) {
            while (value.contains(QLatin1String(";;"))) value.replace(QLatin1String(";;"), QLatin1String(";"));
            // A leading or trailing ";" names no folder.
            while (value.startsWith(';')) value.remove(0, 1);
            while (value.endsWith(';')) value.chop(1);
        }

        switch (PathClassOf(kind)) {
        case PathClass::Required:
        case PathClass::Given:
            // The root alone is no folder for MAME's files.
            if (IsRootFolder(value)) {
                box->clear();
                restoreOld();
                fail(QStringLiteral("You must select a %1 folder.").arg(kind));
                return;
            }
            break;
        case PathClass::Optional:
            // An empty Optional box passes; a non-empty one is tested below.
            if (value.isEmpty()) return;
            break;
        case PathClass::Untested:
            return;
        }

        // Only kinds that are really checked get here, so an Untested box or an empty Optional box
        // never sees this message; the box and the value are left as they are.
        if (!multi && value.contains(';')) {
            fail(QStringLiteral("The %1 folder can only have one path.  Please remove one.").arg(value));
            return;
        }

        QString missing;
        if (value.contains(';')) {
            PathList local;
            // A caller's list receives the parsed folders; otherwise a local list serves only for
            // the test.
            PathList& list = paths ? *paths : local;
            CreateMultiplePathArray(prog, value, list);
            // Only the first missing folder is reported and taken out of the box: "/a;/gone;/b"
            // leaves "/a;/b".
            for (const QString& folder : list)
                if (!FileExists(folder)) {
                    missing = folder;
                    break;
                }
            if (missing.isNull()) return;
            box->setText(removeElement(box->text(), missing));
        } else {
            // A Given folder need not exist; it only has to be named and not be the root.
            if (FileExists(value) || PathClassOf(kind) == PathClass::Given) return;
            missing = value;
            box->clear();
        }
        restoreOld();
        fail(QStringLiteral("The %1 folder does not exist.  Please select an existing folder.").arg(missing));
    } catch (const std::exception& e) {
        // Any exception clears the box and fails it, as a missing folder would.
        prog.MsgBox(core::ErrorMessage(u"TestPaths", QString::fromUtf8(e.what()), core::ErrorIn::Small),
                    platform::Icon::Information);
        box->clear();
        box->setFocus();
        restoreOld();
        st.blnPathError = true;
    }
}

std::vector<ProposedFolder> ProposedFolders(const QString& mame, const FolderProbe& probe)
{
    const auto& exists = probe.exists;
    // The extra folder is joined on with ";" only when it exists.
    auto withIfExists = [&](QString value, const QString& extra) {
        if (exists(extra)) value += ';' + extra;
        return value;
    };
    using core::FolderFill;
    using core::FolderRow;
    // The value for a self-contained MAME folder, which keeps its folders beside the executable.
    auto besideMame = [&](const FolderRow& row) {
        const QString own = mame + '/' + QLatin1String(row.besideMame);
        if (row.folder == Folder::ArcadeROM || row.folder == Folder::MESSROM) {
            // The ROM rows also take bios and device folders from the same parent: for an own
            // folder "/m/x", base is "/m/" and the value may become "/m/x;/m/bios;/m/device".
            const QString base = own.left(own.lastIndexOf('/') + 1);
            return withIfExists(withIfExists(own, base + "bios"), base + "device");
        }
        if (row.folder == Folder::Artwork) return withIfExists(own, own + "/cabinet");
        return own;
    };

    std::optional<QHash<QString, QString>> config;
    auto fromMame = [&](const FolderRow& row) -> QString {
        // MAME is asked only the first time a row needs its setting; without a showConfig the hash
        // stays empty.
        if (!config) config = probe.showConfig ? core::ParseShowConfig(probe.showConfig()) : QHash<QString, QString>();
        const QStringList folders =
            core::MameOptionFolders(config->value(QLatin1String(row.mameOption)), mame, probe.home);
        if (folders.isEmpty()) return QString();
        // Output folders take MAME's first folder whether it exists or not.
        if (row.fill == FolderFill::Output) return folders.first();
        for (const QString& folder : folders)
            if (exists(folder)) return folder;
        // Always rows fall back to the first folder when none of them exists; other rows get
        // nothing.
        return row.fill == FolderFill::Always ? folders.first() : QString();
    };

    std::vector<ProposedFolder> out;
    for (const FolderRow& row : core::kFolderRows) {
        if (row.fill == FolderFill::None) continue;
        const QString kind = QString::fromLatin1(row.key);
        if (probe.wanted && !probe.wanted(kind)) continue;
        const QString own = mame + '/' + QLatin1String(row.besideMame);
        QString value;
        // The folder beside MAME wins when it exists. A row with no MAME option uses that folder
        // too, except an IfExists row, which needs the folder on disk.
        if (exists(own) || !row.mameOption) {
            if (row.fill != FolderFill::IfExists || exists(own)) value = besideMame(row);
        } else {
            value = fromMame(row);
            // MAME could not be asked or has no such setting.
            if (value.isEmpty() && row.fill != FolderFill::IfExists) value = besideMame(row);
        }
        // Rows left empty are not proposed.
        if (!value.isEmpty()) out.push_back({kind, value});
    }
    return out;
}

}  // namespace options
