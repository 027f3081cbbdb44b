#include "options/path_options.h"

#include "core/error_message.h"
#include "core/mame_config.h"
#include "core/program.h"
#include "core/shared_procedures.h"

#include <QDir>
#include <QLineEdit>
#include <exception>
#include <optional>

namespace options {

namespace {

const QString kOptionsTitle = QStringLiteral("Options");

QString withoutTrailingSlash(QString s)
{
    if (s.endsWith('/')) s.chop(1);
    return s;
}

// Removes every element equal to `folder` from a ";"-separated box text.
// Whole elements only: removing "/x" must not touch "/x2".
QString removeElement(const QString& text, const QString& folder)
{
    QStringList kept;
    for (const QString& e : text.split(';'))
        if (e != folder && withoutTrailingSlash(e) != folder) kept << e;
    return kept.join(';');
}

}  // namespace

bool IsMultiPathKind(const QString& kind)
{
    return kind == QLatin1String("Arcade ROMs") || kind == QLatin1String("Other ROMs") ||
           kind == QLatin1String("Software") || kind == QLatin1String("Artwork");
}

PathClass PathClassOf(const QString& kind)
{
    static const QStringList optional{"Other ROMs", "Hash", "Software"};
    static const QStringList untested{"Cfg", "Nvram", "Input", "State", "Snapshot", "Diff"};
    if (optional.contains(kind)) return PathClass::Optional;
    if (untested.contains(kind)) return PathClass::Untested;
    return PathClass::Required;
}

bool IsRootFolder(const QString& folder) { return folder.isEmpty() || folder == QLatin1String("/"); }

void TestPaths(Program& prog, PathCheck& st, QLineEdit* box, PathList* paths)
{
    const QString& kind = st.strPathKind;
    QString& value = st.strPathValue;
    auto restoreOld = [&] {
        if (!prog.g.blnStartUp) value = st.strPathOld;
    };
    auto fail = [&](const QString& message) {
        prog.MsgBox(message, platform::Icon::Information, platform::Buttons::Ok, 1, kOptionsTitle);
        box->setFocus();
        st.blnPathError = true;
    };

    try {
        value = withoutTrailingSlash(value);
        const bool multi = IsMultiPathKind(kind);
        if (multi) {
            while (value.contains(QLatin1String(";;"))) value.replace(QLatin1String(";;"), QLatin1String(";"));
            // A leading or trailing ";" names no folder.
            while (value.startsWith(';')) value.remove(0, 1);
            while (value.endsWith(';')) value.chop(1);
        }

        switch (PathClassOf(kind)) {
        case PathClass::Required:
            // The root alone is no folder for MAME's files.
            if (IsRootFolder(value)) {
                box->clear();
                restoreOld();
                fail(QStringLiteral("You must select a %1 folder.").arg(kind));
                return;
            }
            break;
        case PathClass::Optional:
            if (value.isEmpty()) return;
            break;
        case PathClass::Untested:
            return;
        }

        if (!multi && value.contains(';')) {
            fail(QStringLiteral("The %1 folder can only have one path.  Please remove one.").arg(value));
            return;
        }

        QString missing;
        if (value.contains(';')) {
            PathList local;
            PathList& list = paths ? *paths : local;
            CreateMultiplePathArray(prog, value, list);
            for (const QString& folder : list)
                if (!FileExists(folder)) {
                    missing = folder;
                    break;
                }
            if (missing.isNull()) return;
            box->setText(removeElement(box->text(), missing));
        } else {
            if (FileExists(value) || kind == QLatin1String("Cheat")) return;
            missing = value;
            box->clear();
        }
        restoreOld();
        fail(QStringLiteral("The %1 folder does not exist.  Please select an existing folder.").arg(missing));
    } catch (const std::exception& e) {
        prog.MsgBox(core::ErrorMessage(u"TestPaths", QString::fromUtf8(e.what()), core::ErrorIn::Small),
                    platform::Icon::Information);
        box->clear();
        box->setFocus();
        restoreOld();
        st.blnPathError = true;
    }
}

namespace {

enum class Fill {
    Always,    // filled whether or not the folder exists; OK reports a missing one
    IfExists,  // filled only with a folder that exists
    Output,    // MAME's output folder: MAME creates it when it first writes there
};

struct FolderRow {
    const char* kind;
    const char* sub;     // the folder beside the MAME executable
    const char* option;  // MAME's own setting for it; null: none
    Fill fill;
};

constexpr FolderRow kFolderRows[] = {
    {"Arcade ROMs", "roms/arcade/main", "rompath", Fill::Always},
    {"Samples", "samples", "samplepath", Fill::Always},
    {"Other ROMs", "roms/other/main", nullptr, Fill::IfExists},
    {"Hash", "hash", "hashpath", Fill::IfExists},
    {"Software", "roms/other/software", "swpath", Fill::IfExists},
    {"Artwork", "artwork", "artpath", Fill::Always},
    {"Controller", "ctrlr", "ctrlrpath", Fill::Always},
    {"Cheat", "cheat", "cheatpath", Fill::Always},
    {"Plugins", "plugins", "pluginspath", Fill::Always},
    {"Language", "language", "languagepath", Fill::Always},
    {"Cfg", "cfg", "cfg_directory", Fill::Output},
    {"Nvram", "nvram", "nvram_directory", Fill::Output},
    {"Input", "inp", "input_directory", Fill::Output},
    {"State", "sta", "state_directory", Fill::Output},
    {"Snapshot", "snap", "snapshot_directory", Fill::Output},
    {"Diff", "diff", "diff_directory", Fill::Output},
};

}  // namespace

std::vector<ProposedFolder> ProposedFolders(const QString& mame, const FolderProbe& probe)
{
    const auto& exists = probe.exists;
    auto withIfExists = [&](QString value, const QString& extra) {
        if (exists(extra)) value += ';' + extra;
        return value;
    };
    // The value for a self-contained MAME folder, which keeps its folders beside the executable.
    auto besideMame = [&](const FolderRow& row) {
        const QString own = mame + '/' + QLatin1String(row.sub);
        const QString kind = QLatin1String(row.kind);
        if (kind == QLatin1String("Arcade ROMs") || kind == QLatin1String("Other ROMs")) {
            const QString base = own.left(own.lastIndexOf('/') + 1);
            return withIfExists(withIfExists(own, base + "bios"), base + "device");
        }
        if (kind == QLatin1String("Artwork")) return withIfExists(own, own + "/cabinet");
        return own;
    };

    std::optional<QHash<QString, QString>> config;
    auto fromMame = [&](const FolderRow& row) -> QString {
        if (!config) config = probe.showConfig ? core::ParseShowConfig(probe.showConfig()) : QHash<QString, QString>();
        const QStringList folders =
            core::MameOptionFolders(config->value(QLatin1String(row.option)), mame, probe.home);
        if (folders.isEmpty()) return QString();
        if (row.fill == Fill::Output) return folders.first();
        for (const QString& folder : folders)
            if (exists(folder)) return folder;
        return row.fill == Fill::Always ? folders.first() : QString();
    };

    std::vector<ProposedFolder> out;
    for (const FolderRow& row : kFolderRows) {
        const QString kind = QString::fromLatin1(row.kind);
        if (probe.wanted && !probe.wanted(kind)) continue;
        const QString own = mame + '/' + QLatin1String(row.sub);
        QString value;
        if (exists(own) || !row.option) {
            if (row.fill != Fill::IfExists || exists(own)) value = besideMame(row);
        } else {
            value = fromMame(row);
            // MAME could not be asked or has no such setting.
            if (value.isEmpty() && row.fill != Fill::IfExists) value = besideMame(row);
        }
        if (!value.isEmpty()) out.push_back({kind, value});
    }
    return out;
}

}  // namespace options
