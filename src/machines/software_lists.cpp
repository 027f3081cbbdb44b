// When and how the software list of the selected other machine is loaded, the
// caches deleted, the list emptied and the machine marked.
#include "machines/software_lists.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "machines/list_sorting.h"
#include "machines/machine_lists.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <stdexcept>

using core::FileExists;
using core::Globals;
using core::IsPathLikeName;
using core::Program;

namespace machines {

namespace {

// The leading space is part of the text shown in the panel.
const QString kLongLoad = QStringLiteral(" *** This Software List Can Take A Long Time To Load ***");
// A cache larger than this many bytes shows the long-load warning before it is read. For example,
// 1,000,000 bytes warns, while exactly 900,000 does not, because the test is strictly greater.
constexpr qint64 kLongCache = 900000;

// The mark on the machine whose software is shown: a small console with its
// joystick; and the blank that keeps every other row's text in line with it.
QPixmap MarkPicture(bool console)
{
    // Both pictures are 16 by 16 pixels; the blank one keeps the text of unmarked rows aligned
    // with the marked row.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    if (!console) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(90, 60, 30));
    p.drawRoundedRect(QRectF(1.5, 8.5, 13, 6), 1.5, 1.5);
    p.setBrush(QColor(20, 20, 20));
    p.drawRect(QRectF(7, 3, 2, 6));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QRectF(5.5, 0.5, 5, 5));
    p.drawEllipse(QRectF(10.5, 9.5, 3, 3));
    return pm;
}

}  // namespace

SoftwareLists::SoftwareLists(Program& prog) : prog_(prog) {}

SoftwareLists::~SoftwareLists() = default;

frmMain& SoftwareLists::form()
{
    // With no main window there is nothing to act on, so the call throws.
    if (!prog_.mainWindow) throw std::runtime_error("Object variable or With block variable not set");
    // Attach runs on first use of each window. attached_ is a QPointer, so it becomes null if the
    // window is destroyed, and a new window gets attached.
    if (attached_ != prog_.mainWindow) Attach(*prog_.mainWindow);
    return prog_.form();
}

void SoftwareLists::Attach(frmMain& f)
{
    // The guard keeps columns, icons and connections from being added twice to one window.
    if (attached_ == &f) return;
    attached_ = &f;
    DesignSoftwareColumns(*f.lvMESSSoftware);
    f.imgList[0].insert(QStringLiteral("VCS"), MarkPicture(true));
    f.imgList[0].insert(QStringLiteral("Transparent"), MarkPicture(false));
    for (QRadioButton* option : f.optMESSSoftware) {
        // Toggling fires for both the option losing its check and the one gaining it. Only the
        // chosen option reloads, so each switch loads once.
        QObject::connect(option, &QRadioButton::toggled, option,
                         core::Handler(prog_, "optMESSSoftware_Click", [this](bool chosen) {
                             if (chosen) optMESSSoftware_Click();
                         }));
    }
}

QString SoftwareLists::CacheFile(const QString& machine) const
{
    // An empty result means no cache: names flagged by IsPathLikeName get none. Example: "a2600"
    // with data path D gives D/output/soft/a2600.txt.
    if (IsPathLikeName(machine) || prog_.g.strDataPath.isEmpty()) return {};
    return prog_.g.strDataPath + QStringLiteral("/output/soft/") + machine + QStringLiteral(".txt");
}

void SoftwareLists::KillSoftsOther(const QString& machine)
{
    if (prog_.g.strDataPath.isEmpty()) return;
    if (!machine.isEmpty()) {
        const QString cache = CacheFile(machine);
        // For a name with no cache path, nothing is deleted and nothing is reloaded.
        if (cache.isEmpty()) return;
        // A cache that stays would be read again as if it were new.
        if (FileExists(cache) && !QFile::remove(cache))
            throw std::runtime_error(QStringLiteral("Cannot delete %1").arg(cache).toStdString());
        // Without a main window only the file is deleted.
        if (!prog_.mainWindow) return;
        // Clearing the loaded machine and emptying the list before the load makes it read the hash
        // files, since the cache is now gone.
        form().strLoadedSoftwareMachine.clear();
        MESSMachineSetIcon();
        ClearSoftwareStuff();
        LoadSoftwareLists();
        return;
    }
    const QDir dir(prog_.g.strDataPath + QStringLiteral("/output/soft"));
    QStringList kept;
    // Files that cannot be deleted are gathered and reported once, as information, instead of
    // thrown as in the single-machine case.
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files))
        if (!QFile::remove(dir.filePath(name))) kept << dir.filePath(name);
    if (!kept.isEmpty()) {
        prog_.MsgBox(core::ErrorMessage(u"KillSoftsOther", QStringLiteral("Cannot delete ") + kept.join(u", ")),
                     platform::Icon::Information);
    }
}

void SoftwareLists::MESSMachineSetIcon()
{
    frmMain& f = form();
    platform::ListView& lv = *f.lvMESSMachine;
    const QString blank = QStringLiteral("Transparent");
    // lngIconIndex is one-based, and 0 means no row is marked.
    if (f.lngIconIndex >= 1) lv.item(f.lngIconIndex - 1).setSmallIcon(blank);
    // The row marked last, wherever a sort has moved it since.
    platform::ListItem(&lv.rows(), markedId_).setSmallIcon(blank);
    const platform::ListItem selected = lv.selectedItem();
    if (selected.isNull()) return;
    // Both the position and the id are stored, so the mark can be removed even after a sort moves
    // the row.
    f.lngIconIndex = selected.index() + 1;
    markedId_ = selected.id();
    platform::ListItem(selected).setSmallIcon(QStringLiteral("VCS"));
}

void SoftwareLists::ClearSoftwareStuff()
{
    // A load that is running finishes first; the list is then loaded again.
    if (loading_) {
        reloadAsked_ = true;
        return;
    }
    frmMain& f = form();
    f.lvMESSSoftware->clear();
    prog_.lists().LoadSnapshot();
    f.intAvailableSoftware = 0;
    f.intUnavailableSoftware = 0;
    f.lblPanel[1]->clear();
    f.lblPanel[1]->repaint();
    f.fraList->setTitle(QString());
    f.lblScroll->clear();
}

void SoftwareLists::optMESSSoftware_Click()
{
    // With no machine selected, the view switch changes nothing.
    if (form().lvMESSMachine->selectedItem().isNull()) return;
    MESSMachineSetIcon();
    ClearSoftwareStuff();
    LoadSoftwareLists();
}

void SoftwareLists::SetSoftwareOptions()
{
    frmMain& f = form();
    const platform::ListItem row = f.lvMESSMachine->selectedItem();
    // "N/A" means the machine has no software lists, so both view options are disabled; starting
    // without software also needs the machine to be available.
    const bool noLists = row.subItem(other_col::SoftwareLists) == QLatin1String("N/A");
    const bool unavailable = row.availability() == platform::Availability::Unavailable;
    f.chkMESSRunNoSoftware->setEnabled(!noLists && !unavailable);
    for (QRadioButton* option : f.optMESSSoftware) option->setEnabled(!noLists);
}

void SoftwareLists::LoadSoftwareLists()
{
    // Loads never nest: a load asked for while one runs (input is let through
    // while a cache is read) follows it, for the machine selected then.
    if (loading_) {
        reloadAsked_ = true;
        return;
    }
    // Each pass resets the flag and runs Load with loading_ set. The rollback restores it even if
    // Load throws. The loop repeats only if a reload was asked during the pass and the program is
    // still running.
    for (;;) {
        reloadAsked_ = false;
        {
            const QScopedValueRollback<bool> running(loading_, true);
            Load();
        }
        if (!reloadAsked_ || prog_.g.blnFatalError || prog_.ended() || !prog_.mainWindow) break;
        ClearSoftwareStuff();
    }
}

void SoftwareLists::Load()
{
    frmMain& f = form();
    Globals& g = prog_.g;
    platform::ListView& machines = *f.lvMESSMachine;
    const platform::ListItem row = machines.selectedItem();
    if (row.isNull()) return;

    // The step number goes into the error message to show where a failure happened.
    int line = 10;
    try {
        platform::WaitCursor wait;
        line = 20;
        g.strListView = row.text();
        line = 30;
        QString caption = row.text() + (g.blnFilters ? QStringLiteral(" *") : QString());
        // Ampersands are doubled so the group box shows them literally instead of as mnemonics.
        f.fraList->setTitle(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        line = 40;
        f.strOtherMachine = row.subItem(other_col::ROM);
        const QString machine = f.strOtherMachine;
        const QString softwareLists = row.subItem(other_col::SoftwareLists);
        line = 50;
        f.picCover->raise();
        f.picCover->show();

        line = 60;
        const QString cache = CacheFile(machine);
        const QFileInfo cacheInfo(cache);
        // The cache is used only when it exists and is over 1 byte; a missing, empty or 1-byte
        // file leads to the hash files.
        if (!cache.isEmpty() && cacheInfo.exists() && cacheInfo.size() > 1) {
            if (cacheInfo.size() > kLongCache) {
                f.lblPanel[1]->setText(kLongLoad);
                f.lblPanel[1]->repaint();
            }
            line = 70;
            PopulateSoftwareFromTXT();
        } else if (!cache.isEmpty() && softwareLists.section(QLatin1Char(';'), 0, 0) != QLatin1String("N/A")) {
            line = 80;
            ReadHashFiles(softwareLists);
        }

        line = 90;
        f.picCover->hide();
        // Input let through while the cache was read may have changed the
        // machine list; what follows is for the machine selected now.
        const platform::ListItem selected = machines.selectedItem();
        if (selected.isNull()) return;
        SetSoftwareOptions();
        machines.setSelectedItem(selected);

        line = 100;
        // Option 0 is the view of available titles; its count and the default Start button follow
        // from it.
        const bool available = f.optMESSSoftware[0]->isChecked();
        prog_.lists().SetStartControlsOther();
        f.cmdStart->setDefault(available);
        f.optMESSSoftware[available ? 0 : 1]->setFocusPolicy(Qt::NoFocus);
        f.optMESSSoftware[available ? 1 : 0]->setFocusPolicy(Qt::StrongFocus);
        const int count = available ? f.intAvailableSoftware : f.intUnavailableSoftware;
        // An empty view shows the machine name in the panel instead of a title; the unavailable
        // view also hides the screenshot label.
        if (count < 1) {
            prog_.lists().ClearMachinePanel();
            f.lblPanel[2]->setText(machine);
            if (!available) f.lblShots->hide();
            f.lblScroll->clear();
        } else {
            platform::ListView& software = *f.lvMESSSoftware;
            SetColumnHeaderIcon(software, software.sortKey(), software.sortOrder(), -1);
            if (!g.blnStartUp) machines.setFocus();
        }
        f.lblPanel[0]->setText(QStringLiteral("Software: ") + QString::number(count));

        line = 110;
        if (selected.availability() == platform::Availability::Unavailable)
            prog_.lists().ShowPanelOtherUnavailable();
        else
            prog_.lists().ShowPanelOther();

        line = 120;
        // The machine is recorded only after the load gets this far; KillSoftsOther clears it to
        // force a fresh load.
        f.strLoadedSoftwareMachine = machine;
        if (!f.lvMESSSoftware->selectedItem().isNull()) {
            f.lvMESSSoftware->setSelectedItem(platform::ListItem());
            f.lblPanel[1]->clear();
            f.lblPanel[1]->repaint();
        }
    } catch (const std::exception& e) {
        f.picCover->hide();
        prog_.MsgBox(core::ErrorMessage(u"LoadSoftwareLists", QString::fromUtf8(e.what()), line) +
                         QStringLiteral("\r\rGallivex will close.  This may self-correct.  Please try again."),
                     platform::Icon::Critical);
        // Any std::exception during a load is fatal: the flag stops the reload loop, and the
        // program ends.
        g.blnFatalError = true;
        prog_.EndProgram();
    }
}

}  // namespace machines
