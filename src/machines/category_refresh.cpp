// Giving the info files and favourites new categories from support/catver.ini
// without a rebuild: every record keeps its other fields and its place.
#include "machines/database_builder.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/text_lines.h"
#include "machines/database_files.h"
#include "machines/listinfo_xml.h"
#include "core/machine_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using core::Program;

namespace machines {

namespace {

enum class CategoryTarget { Arcade, Other };

// One target's file names, status caption and procedure name, with the field count each record
// must have and where its category sits.
struct TargetFiles {
    QString info, favs, status, procedure;
    int fields;
    int categoryField;  // counted from 0
};

// Arcade gets the arcade names and layout; any other target gets the other set.
TargetFiles filesOf(CategoryTarget target)
{
    if (target == CategoryTarget::Arcade)
        return {QStringLiteral("arcadeinfo.txt"), QStringLiteral("arcadefavs.txt"),
                QStringLiteral("Adding catver info to arcadeinfo.txt..."),
                QStringLiteral("AddCatverToArcadeInfo"), core::kArcadeInfoFields,
                core::FieldIndex(core::kArcadeInfoLayout, core::RecordField::Category)};
    return {QStringLiteral("otherinfo.txt"), QStringLiteral("otherfavs.txt"),
            QStringLiteral("Adding catver info to otherinfo.txt..."), QStringLiteral("AddCatverToOtherInfo"),
            core::kOtherInfoFields, core::FieldIndex(core::kOtherInfoLayout, core::RecordField::Category)};
}

// Writes `source` again with each record's category looked up anew, through
// the atomic writer (its temporary file stands in for the work file).
void rewrite(const QString& source, const TargetFiles& t, const CatverCategories& catver,
             DatabaseBuilder& builder)
{
    QByteArray out;
    {
        // The input is read inside this block, so it goes out of scope before the output is
        // written.
        const core::LargeFileBytes in = ReadInputFile(source);
        const QByteArrayView bytes = in.bytes;
        // An eighth more than the input is reserved, e.g. 800,000 bytes reserve 900,000, as new
        // categories may be longer than the old.
        out.reserve(bytes.size() + bytes.size() / 8);
        int record = 0;
        core::ForEachLine(bytes, [&](QByteArrayView line) {
            // Blank lines are dropped and not counted, so record numbers in errors count only
            // non-blank lines.
            if (line.trimmed().isEmpty()) return;
            ++record;
            builder.pump();
            const std::vector<QByteArrayView> fields = core::SplitQuotedRecordLine(line);
            // A record with the wrong field count aborts this file before anything is written,
            // e.g. "Record 12 of arcadeinfo.txt does not have N fields".
            if (int(fields.size()) != t.fields)
                throw DatabaseFileError(QStringLiteral("Record %1 of %2 does not have %3 fields")
                                            .arg(record)
                                            .arg(QFileInfo(source).fileName())
                                            .arg(t.fields));
            // The category is looked up by the record's first field; a name not in catver, or an
            // empty catver, gets "Unknown".
            const std::string* category = catver.find(fields[0]);
            // Every field is quoted again and joined by commas, and each record ends in CRLF
            // whatever the input used.
            for (int i = 0; i < t.fields; ++i) {
                if (i) out += ',';
                out += '"';
                if (i == t.categoryField) out += category ? QByteArrayView(*category) : QByteArrayView("Unknown");
                else out += fields[size_t(i)];
                out += '"';
            }
            out += "\r\n";
        });
    }
    // Written only once every record has been rebuilt.
    WriteFilesAtomically({{source, out}});
}

// Rewrites output/arcadeinfo.txt and, when it exists, output/arcadefavs.txt
// (Other: otherinfo.txt, otherfavs.txt) through work files in <data>/temp.
// An error is shown to the user; a file not yet replaced keeps its content.
void RefreshCategories(Program& prog, DatabaseBuilder& builder, CategoryTarget target)
{
    const TargetFiles t = filesOf(target);
    BuildProgress* progress = builder.progress();
    const QString output = prog.g.strDataPath + QStringLiteral("/output/");
    int step = 10;
    try {
        // Without a progress sink the captions are skipped and the refresh still runs.
        if (progress) {
            progress->setCaption(SplashLabel::Message, t.status);
            if (target == CategoryTarget::Arcade)
                progress->setCaption(SplashLabel::MessageOptions,
                                     QStringLiteral("Options will open next so you can verify your selections."));
        }
        step = 20;
        CatverCategories catver;
        const QString catverIni = prog.g.strDataPath + QStringLiteral("/support/catver.ini");
        // A missing catver.ini leaves the table empty, so every record is rewritten with
        // "Unknown".
        if (QFileInfo(catverIni).isFile()) catver = CatverCategories::fromBytes(ReadInputFile(catverIni).bytes);
        step = 30;
        rewrite(output + t.info, t, catver, builder);
        step = 40;
        // The favourites file is optional; the info file is always rewritten first.
        if (QFileInfo(output + t.favs).isFile()) rewrite(output + t.favs, t, catver, builder);
        step = 50;
        // The record is cleared and the wait cursor turned off on both success and failure.
        builder.ClearMachineRecord();
        if (progress) progress->setCaption(SplashLabel::Message, QString());
        builder.setWaitCursor(false);
    } catch (const std::exception& e) {
        builder.ClearMachineRecord();
        builder.setWaitCursor(false);
        // A DatabaseFileError's own description is preferred over the generic what() text.
        const auto* fe = dynamic_cast<const DatabaseFileError*>(&e);
        const QString description = fe ? fe->description : QString::fromStdString(e.what());
        prog.MsgBox(core::ErrorMessage(t.procedure, description, step),
                    platform::Icon::Critical, platform::Buttons::Ok, 1, QStringLiteral("Gallivex"));
    }
}

}  // namespace

// The two public entry points differ only in the target they pass.
void DatabaseBuilder::AddCatverToArcadeInfo() { RefreshCategories(prog_, *this, CategoryTarget::Arcade); }

void DatabaseBuilder::AddCatverToOtherInfo() { RefreshCategories(prog_, *this, CategoryTarget::Other); }

}  // namespace machines
