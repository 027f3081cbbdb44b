// The software lists of the other machines: which software the machine
// selected in lvMESSMachine can run, shown in lvMESSSoftware (the titles found
// in the software folders, or those not found); one cache per machine in
// output/soft, read instead of the hash files after the first load; the mark
// on the machine whose software is shown; and the view options and the
// "Don't Start Software" box that go with the list.
#pragma once

#include "machines/software_rows.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <span>
#include <utility>
#include <vector>

namespace core { class Program; }
class frmMain;

namespace machines {

class SoftwareLists {
public:
    explicit SoftwareLists(core::Program& prog);
    virtual ~SoftwareLists();

    // Designs the software list's columns, adds the marking icons to the
    // window's picture list and connects the view options. Once, when the main
    // window has its controls.
    void Attach(frmMain& f);

    // Deletes output/soft/<machine>.txt and loads that machine's list afresh
    // from the hash files; with an empty name deletes every cache there and
    // leaves the list shown alone.
    virtual void KillSoftsOther(const QString& machine);
    // Empties the software list of the other-machines view.
    virtual void ClearSoftwareStuff();
    // Loads the software list of the machine selected in lvMESSMachine: from
    // its cache when there is one, else from its hash files, writing the cache.
    virtual void LoadSoftwareLists();
    // Marks the selected row of lvMESSMachine as the machine whose software is shown.
    virtual void MESSMachineSetIcon();

    // Either view option chosen: the list again, for that view.
    void optMESSSoftware_Click();

    // One title cut out of a hash file: its cache line, and its row when the
    // view admits it.
    void PopulateSoftwareFromXML(const XmlDocument& document, QByteArrayView software);
    // The machine's cache (output/soft/<strOtherMachine>.txt) into the list.
    void PopulateSoftwareFromTXT();

    // The software list being read.
    QString strSoftwareList;

    // The machine's cache file; empty for a name that cannot name one file.
    QString CacheFile(const QString& machine) const;

private:
    void SetSoftwareOptions();
    // The load itself; LoadSoftwareLists guards against a load inside a load.
    void Load();
    void ReadHashFiles(const QString& softwareLists);
    // The rows of the titles read, their cells kept in the cache text.
    void AddRowsFromCache();
    QByteArrayView NextRowKey();
    void AddRow(const SoftwareTitle& t);
    void AddRow(std::span<const QByteArrayView> fields);
    frmMain& form();

    core::Program& prog_;
    QPointer<frmMain> attached_;
    bool loading_ = false;
    bool reloadAsked_ = false;
    // While the hash files are read: the cache being made and the compatibility
    // filter of the list being read.
    QByteArray cache_;
    SoftwareTitle title_;      // the title being read
    QByteArray listUtf8_;      // strSoftwareList
    bool availableView_ = false;
    int shownRows_ = 0;        // titles read that the view shows
    // Titles the view shows whose cache line lost a double quote, by where the line begins.
    std::vector<std::pair<qsizetype, SoftwareTitle>> ownRows_;
    QStringList filter_;
    QStringList listFolders_;  // the software folders that hold a folder of the list being read
    qint64 rowKey_ = 0;
    char rowKeyText_[24] = {};
    // The row that carries the mark, however the list was sorted since.
    int markedId_ = -1;
};

}  // namespace machines
