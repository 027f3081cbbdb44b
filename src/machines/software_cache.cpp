// The software rows and the software cache: titles read from the hash files
// (written to the cache once every list has been read) or back from the cache.
#include "machines/software_lists.h"

#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/input_pump.h"
#include "core/machine_record.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "core/whole_file.h"
#include "machines/list_columns.h"
#include "shell/frm_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include <array>
#include <charconv>
#include <stdexcept>

using core::Folder;
using core::Globals;
using core::IsPathLikeName;
using core::SoftwareSetExists;
using core::WriteFileAtomically;

namespace machines {

namespace {

constexpr int kCacheFields = 10;
constexpr qint64 kLongHashFile = 3000000;
const QByteArray kAvailable = QByteArrayLiteral("A");
const QByteArray kUnavailable = QByteArrayLiteral("U");

// Ends the reading of the hash files after a title could not be handled; the
// message has been shown.
struct TitleFailed {};

// Rows added inside reach the view when the scope ends, also after an error.
class Bulk {
public:
    explicit Bulk(platform::ListView& lv) : lv_(lv) { lv_.beginBulk(); }
    ~Bulk() { lv_.endBulk(); }
    Bulk(const Bulk&) = delete;
    Bulk& operator=(const Bulk&) = delete;

private:
    platform::ListView& lv_;
};

QString TitleErrorMessage(QStringView procedure, const QString& description, int line, const QString& list,
                          const QString& device, const QString& software)
{
    return core::ErrorMessage(procedure, description, line) + QStringLiteral("\r\rSoftware List: ") + list +
           QStringLiteral("\rDevice Type: ") + device + QStringLiteral("\rSoftware: ") + software;
}

QString HashFileMessage(const QString& path, const QString& error, qsizetype line)
{
    return QStringLiteral("The hash file ") + path +
           (line > 0 ? QStringLiteral(" cannot be read at line ") + QString::number(line) + QStringLiteral(": ")
                     : QStringLiteral(" cannot be read: ")) +
           error + QStringLiteral("\r\rThis machine's software list stays empty until the file is mended or replaced.");
}

}  // namespace

QByteArrayView SoftwareLists::NextRowKey()
{
    // "k.<n>", made in place: tens of thousands of rows are added at a time.
    rowKeyText_[0] = 'k';
    rowKeyText_[1] = '.';
    const auto [end, ec] = std::to_chars(rowKeyText_ + 2, rowKeyText_ + sizeof rowKeyText_, ++rowKey_);
    return QByteArrayView(rowKeyText_, end - rowKeyText_);
}

void SoftwareLists::AddRow(const SoftwareTitle& t)
{
    const std::array<QByteArrayView, soft_col::Count> cells = {t.title, t.year,        t.supported,
                                                               t.publisher, t.parts, t.software,
                                                               t.requirement, t.disks, t.list};
    form().lvMESSSoftware->add(NextRowKey(), cells)
        .setAvailability(t.status == "A" ? platform::Availability::Available : platform::Availability::Unavailable);
}

void SoftwareLists::AddRow(std::span<const QByteArrayView> fields)
{
    // The record after its status, as the row's cells; the status as the row's availability.
    form().lvMESSSoftware->add(NextRowKey(), fields.subspan(1))
        .setAvailability(fields[0] == "A" ? platform::Availability::Available : platform::Availability::Unavailable);
}

void SoftwareLists::ReadHashFiles(const QString& softwareLists)
{
    frmMain& f = form();
    Globals& g = prog_.g;
    const QString machine = f.strOtherMachine;
    const QString hashFolder = g.strPath[Folder::MESSHash];
    const QString filterIni =
        f.strSoftFilterIni.isEmpty() ? g.strDataPath + QStringLiteral("/output/softfilter.ini") : f.strSoftFilterIni;

    clsExtractor extractor;
    extractor.strCutElement = QStringLiteral("software");
    extractor.onElementUtf8 = [this](const XmlDocument& document, QByteArrayView name) {
        PopulateSoftwareFromXML(document, name);
    };
    cache_.clear();
    ownRows_.clear();
    shownRows_ = 0;
    availableView_ = f.optMESSSoftware[0]->isChecked();
    bool complete = true;
    QString damaged;  // a hash file that could not be read, and why
    {
        Bulk bulk(*f.lvMESSSoftware);
        for (const QString& list : softwareLists.split(QLatin1Char(';'))) {
            if (hashFolder.isEmpty() || IsPathLikeName(list)) continue;
            const QFileInfo hashFile(hashFolder + QLatin1Char('/') + list + QStringLiteral(".xml"));
            if (!hashFile.isFile()) continue;
            f.lblPanel[0]->setText(list);
            f.lblPanel[0]->repaint();
            if (hashFile.size() > kLongHashFile) {
                f.lblPanel[1]->setText(QStringLiteral(" *** This Software List Can Take A Long Time To Load ***"));
                f.lblPanel[1]->repaint();
            }
            strSoftwareList = list;
            listUtf8_ = list.toUtf8();
            // Room made once for what the file may give, not grown (and copied)
            // title by title; room never filled is never touched. MAME's hash
            // files hold 340 bytes and more per title, a cache line 100 or so.
            cache_.reserve(cache_.size() + hashFile.size() / 2);
            // The machine's filter for this list; the file does not change while it is read.
            filter_ = CompatibilityFilter(prog_.ini.ReadIni(filterIni, machine, list, QString()));
            // A set can only be found in a software folder that has a folder for this list.
            listFolders_.clear();
            for (const QString& folder : g.arrMESSSoftwarePaths)
                if (!folder.isEmpty() && QFileInfo(folder + QLatin1Char('/') + list).isDir()) listFolders_ << folder;
            try {
                if (!extractor.Parse(hashFile.filePath())) {
                    damaged = HashFileMessage(hashFile.filePath(), extractor.errorText(), extractor.errorLine());
                    complete = false;
                    break;
                }
            } catch (const TitleFailed&) {
                complete = false;
                break;
            }
        }
        try {
            AddRowsFromCache();
        } catch (const TitleFailed&) {
            complete = false;
        }
    }
    // One damaged hash file ends nothing but this list, which stays empty.
    if (!damaged.isEmpty()) {
        f.lvMESSSoftware->clear();
        f.intAvailableSoftware = 0;
        f.intUnavailableSoftware = 0;
        prog_.MsgBox(damaged, platform::Icon::Exclamation);
    }
    // Only a cache of every list stands for the machine's software; after a
    // failed title or a damaged file the next load reads the hash files again.
    if (!complete) return;
    QString error;
    const QString cache = CacheFile(machine);
    QDir().mkpath(QFileInfo(cache).path());
    if (!WriteFileAtomically(cache, cache_, &error)) {
        prog_.MsgBox(TitleErrorMessage(u"PopulateSoftwareFromXML", error, 0, strSoftwareList, QString(), QString()),
                     platform::Icon::Information);
    }
    cache_.clear();
}

void SoftwareLists::AddRowsFromCache()
{
    if (shownRows_ == 0) return;
    platform::ListView& lv = *form().lvMESSSoftware;
    const QByteArrayView shownStatus = availableView_ ? kAvailable : kUnavailable;
    std::vector<QByteArrayView> fields;
    const SoftwareTitle* own = nullptr;
    try {
        lv.rows().store().reserve(qsizetype(shownRows_) * 12, shownRows_, soft_col::Count);
        // The rows keep their cells in the cache text, as when the cache is read back.
        lv.rows().store().adopt(cache_);
        auto nextOwn = ownRows_.cbegin();
        const char* const begin = cache_.constData();
        core::ForEachLine(cache_, [&](QByteArrayView recordLine) {
            if (recordLine.isEmpty()) return;
            const qsizetype at = recordLine.data() - begin;
            core::SplitQuotedRecordLine(recordLine, fields);
            if (fields.size() != kCacheFields) throw std::runtime_error("The software cache being made lost its quotes");
            own = nextOwn != ownRows_.cend() && nextOwn->first == at ? &(nextOwn++)->second : nullptr;
            if (fields[0] != shownStatus) return;
            if (own) AddRow(*own);
            else AddRow(fields);
        });
    } catch (const std::exception& e) {
        // The title whose row could not be added.
        const auto field = [&](const QByteArray SoftwareTitle::*member, size_t i) {
            return QString::fromUtf8(own ? QByteArrayView(own->*member)
                                         : i < fields.size() ? fields[i] : QByteArrayView());
        };
        prog_.MsgBox(TitleErrorMessage(u"PopulateSoftwareFromXML", QString::fromUtf8(e.what()), 40,
                                       field(&SoftwareTitle::list, 9), field(&SoftwareTitle::parts, 5),
                                       field(&SoftwareTitle::software, 6)),
                     platform::Icon::Information);
        throw TitleFailed();
    }
}

void SoftwareLists::PopulateSoftwareFromXML(const XmlDocument& document, QByteArrayView software)
{
    frmMain& f = form();
    // One title after the other in the same fields, which keep their room.
    SoftwareTitle& t = title_;
    int line = 10;
    try {
        line = 20;
        if (!ReadSoftwareElement(document, software, filter_, t)) return;
        t.list = listUtf8_;
        line = 30;
        const bool found = !listFolders_.isEmpty() &&
                           SoftwareSetExists(t.hasDisks, QString::fromUtf8(software), strSoftwareList, listFolders_);
        t.status = found ? kAvailable : kUnavailable;
        line = 40;
        // The row is added once every title is read (AddRowsFromCache).
        const bool shown = found == availableView_;
        if (shown) {
            ++(found ? f.intAvailableSoftware : f.intUnavailableSoftware);
            ++shownRows_;
        }
        line = 50;
        const qsizetype at = cache_.size();
        // A title whose line lost a quote keeps its own cells.
        if (!t.appendCacheLine(cache_) && shown) ownRows_.emplace_back(at, t);
    } catch (const std::exception& e) {
        prog_.MsgBox(TitleErrorMessage(u"PopulateSoftwareFromXML", QString::fromUtf8(e.what()), line,
                                       strSoftwareList, QString::fromUtf8(t.parts), QString::fromUtf8(software)),
                     platform::Icon::Information);
        throw TitleFailed();
    }
}

void SoftwareLists::PopulateSoftwareFromTXT()
{
    frmMain& f = form();
    const QString path = CacheFile(f.strOtherMachine);
    // The text outlives the views into it that the error message may use.
    QByteArray text;
    QByteArrayView device, software;
    int line = 10;
    try {
        QString why;
        std::optional<QByteArray> read = core::ReadWholeFile(path, &why);
        if (!read) throw std::runtime_error(QStringLiteral("Cannot read %1 (%2)").arg(path, why).toStdString());
        text = *std::move(read);
        line = 20;
        platform::ListView& lv = *f.lvMESSSoftware;
        // The rows keep their cells in the text read.
        lv.rows().store().adopt(text);
        const bool availableView = f.optMESSSoftware[0]->isChecked();
        core::InputPump pump;
        std::vector<QByteArrayView> fields;
        int record = 0;
        Bulk bulk(lv);
        core::ForEachLine(text, [&](QByteArrayView recordLine) {
            if (recordLine.isEmpty()) return;
            ++record;
            pump();
            line = 30;
            core::SplitQuotedRecordLine(recordLine, fields);
            device = fields.size() > 5 ? fields[5] : QByteArrayView();
            software = fields.size() > 6 ? fields[6] : QByteArrayView();
            if (fields.size() != kCacheFields)
                throw std::runtime_error(QStringLiteral("Record %1 of %2 has %3 fields where %4 belong")
                                             .arg(record)
                                             .arg(path)
                                             .arg(fields.size())
                                             .arg(kCacheFields)
                                             .toStdString());
            strSoftwareList = QString::fromUtf8(fields[9]);
            line = 40;
            if (fields[0] == "A" && availableView) {
                AddRow(fields);
                ++f.intAvailableSoftware;
            } else if (fields[0] == "U" && !availableView) {
                AddRow(fields);
                ++f.intUnavailableSoftware;
            }
        });
    } catch (const std::exception& e) {
        prog_.MsgBox(TitleErrorMessage(u"PopulateSoftwareFromTXT", QString::fromUtf8(e.what()), line, strSoftwareList,
                                       QString::fromUtf8(device), QString::fromUtf8(software)),
                     platform::Icon::Information);
    }
}

}  // namespace machines
