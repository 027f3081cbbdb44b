// The software rows and the software cache: titles read from the hash files
// (written to the cache once every list has been read) or back from the cache.
#include "machines/software_lists.h"

#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/machine_record.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "machines/list_columns.h"
#include "shell/frm_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include <array>
#include <stdexcept>

namespace machines {

namespace {

constexpr int kCacheFields = 10;
constexpr qint64 kLongHashFile = 3000000;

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

}  // namespace

void SoftwareLists::AddRow(const SoftwareTitle& t)
{
    const QByteArray cells[] = {t.title.toUtf8(),    t.year.toUtf8(),     t.supported.toUtf8(),
                                t.publisher.toUtf8(), t.parts.toUtf8(),    t.software.toUtf8(),
                                t.requirement.toUtf8(), t.disks.toUtf8(), t.list.toUtf8()};
    std::array<QByteArrayView, soft_col::Count> views;
    for (size_t i = 0; i < views.size(); ++i) views[i] = cells[i];
    form().lvMESSSoftware->add(QByteArray("k.") + QByteArray::number(++rowKey_), views)
        .setAvailability(t.status == u"A" ? platform::Availability::Available : platform::Availability::Unavailable);
}

void SoftwareLists::AddRow(std::span<const QByteArrayView> fields)
{
    // The record after its status, as the row's cells; the status as the row's availability.
    form().lvMESSSoftware->add(QByteArray("k.") + QByteArray::number(++rowKey_), fields.subspan(1))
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
    extractor.onElement = [this](const XmlNode& document, const QString& name) {
        PopulateSoftwareFromXML(document, name);
    };
    cache_.clear();
    bool complete = true;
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
            // The machine's filter for this list; the file does not change while it is read.
            filter_ = CompatibilityFilter(prog_.ini.ReadIni(filterIni, machine, list, QString()));
            try {
                if (!extractor.Parse(hashFile.filePath())) {
                    prog_.MsgBox(extractor.errorText());
                    throw std::runtime_error(extractor.errorText().toStdString());
                }
            } catch (const TitleFailed&) {
                complete = false;
                break;
            }
        }
    }
    // Only a cache of every list stands for the machine's software; after a
    // failed title the next load reads the hash files again.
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

void SoftwareLists::PopulateSoftwareFromXML(const XmlNode& document, const QString& software)
{
    frmMain& f = form();
    SoftwareTitle t;
    int line = 10;
    try {
        line = 20;
        if (!ReadSoftwareElement(document, software, filter_, t)) return;
        t.list = strSoftwareList;
        line = 30;
        const bool found = SoftwareSetExists(t.hasDisks, software, strSoftwareList, prog_.g.arrMESSSoftwarePaths);
        t.status = found ? QStringLiteral("A") : QStringLiteral("U");
        line = 40;
        const bool availableView = f.optMESSSoftware[0]->isChecked();
        if (found == availableView) {
            AddRow(t);
            ++(found ? f.intAvailableSoftware : f.intUnavailableSoftware);
        }
        line = 50;
        cache_ += t.cacheLine();
    } catch (const std::exception& e) {
        prog_.MsgBox(TitleErrorMessage(u"PopulateSoftwareFromXML", QString::fromUtf8(e.what()), line,
                                       strSoftwareList, t.parts, software),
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
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Cannot read %1 (%2)").arg(path, file.errorString()).toStdString());
        text = file.readAll();
        file.close();
        line = 20;
        platform::ListView& lv = *f.lvMESSSoftware;
        // The rows keep their cells in the text read.
        lv.rows().store().adopt(text);
        const bool availableView = f.optMESSSoftware[0]->isChecked();
        QElapsedTimer pump;
        pump.start();
        std::vector<QByteArrayView> fields;
        int record = 0;
        Bulk bulk(lv);
        core::ForEachLine(text, [&](QByteArrayView recordLine) {
            if (recordLine.isEmpty()) return;
            ++record;
            if (pump.elapsed() >= 50) {
                pump.restart();
                QCoreApplication::processEvents();
            }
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
