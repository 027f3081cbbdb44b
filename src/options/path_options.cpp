#include "options/path_options.h"

#include "app/services/program.h"
#include "app/services/shared_procedures.h"

#include <QLineEdit>
#include <exception>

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

        if (IsMultiPathKind(kind)) {
            while (value.contains(QLatin1String(";;"))) value.replace(QLatin1String(";;"), QLatin1String(";"));
            // A leading or trailing ";" names no folder.
            while (value.startsWith(';')) value.remove(0, 1);
            while (value.endsWith(';')) value.chop(1);
        } else if (value.contains(';')) {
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
        prog.MsgBox(QStringLiteral("Error in TestPaths: ") + QString::fromUtf8(e.what()),
                    platform::Icon::Information);
        box->clear();
        box->setFocus();
        restoreOld();
        st.blnPathError = true;
    }
}

std::vector<ProposedFolder> ProposedFolders(const QString& mame,
                                            const std::function<bool(const QString&)>& exists)
{
    auto withIfExists = [&](QString value, const QString& extra) {
        if (exists(extra)) value += ';' + extra;
        return value;
    };
    std::vector<ProposedFolder> out;
    const QString arcade = mame + "/roms/arcade/";
    out.push_back({QStringLiteral("Arcade ROMs"),
                   withIfExists(withIfExists(arcade + "main", arcade + "bios"), arcade + "device")});
    out.push_back({QStringLiteral("Samples"), mame + "/samples"});
    const QString other = mame + "/roms/other/";
    if (exists(other + "main"))
        out.push_back({QStringLiteral("Other ROMs"),
                       withIfExists(withIfExists(other + "main", other + "bios"), other + "device")});
    if (exists(mame + "/hash")) out.push_back({QStringLiteral("Hash"), mame + "/hash"});
    if (exists(other + "software")) out.push_back({QStringLiteral("Software"), other + "software"});
    out.push_back({QStringLiteral("Artwork"), withIfExists(mame + "/artwork", mame + "/artwork/cabinet")});
    static const std::pair<const char*, const char*> plain[] = {
        {"Controller", "ctrlr"}, {"Cheat", "cheat"}, {"Plugins", "plugins"}, {"Language", "language"},
        {"Cfg", "cfg"},          {"Nvram", "nvram"}, {"Input", "inp"},       {"State", "sta"},
        {"Snapshot", "snap"},    {"Diff", "diff"},
    };
    for (const auto& [kind, sub] : plain)
        out.push_back({QString::fromLatin1(kind), mame + '/' + QLatin1String(sub)});
    return out;
}

}  // namespace options
