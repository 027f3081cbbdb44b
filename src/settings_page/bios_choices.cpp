// The BIOS lists and the BIOS choices of the settings page.
#include "core/program.h"
#include "core/text_lines.h"
#include "core/whole_file.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"

#include <QFile>
#include <QGroupBox>

namespace settings_page {

namespace {

// The lines of a text file; none when it cannot be read.
QStringList readLines(const QString& path)
{
    const std::optional<QByteArray> bytes = core::ReadWholeFile(path);
    if (!bytes) return {};
    return core::SplitLines(QString::fromUtf8(*bytes));
}

}  // namespace

void SettingsPage::LoadBiosLists()
{
    const QString out = prog_.g.strDataPath + QStringLiteral("/output/");
    arcadeBios_ = readLines(out + QStringLiteral("arcadebios.txt"));
    otherBios_ = readLines(out + QStringLiteral("otherbios.txt"));
    biosListsRead_ = true;
}

const QStringList& SettingsPage::arcadeBiosList()
{
    if (!biosListsRead_) LoadBiosLists();
    return arcadeBios_;
}

const QStringList& SettingsPage::otherBiosList()
{
    if (!biosListsRead_) LoadBiosLists();
    return otherBios_;
}

void SettingsPage::LoadcboBIOS()
{
    if (!controls()) return;
    // Class settings serve many machines: only MAME's own choice.
    const bool custom = controls()->form.fraDefaults->title() == QLatin1String("Custom Settings");
    fillBiosList(custom ? prog_.g.recMachine.ROM : QString());
}

void SettingsPage::fillBiosList(const QString& machine)
{
    if (!controls()) return;
    ListBox* bios = controls()->cboBIOS;
    const QSignalBlocker quiet(bios);  // the BIOS list's change handler does nothing
    bios->clear();
    const QString def = QStringLiteral("Default");
    if (machine.isEmpty()) {
        bios->addItem(def);
        bios->setCurrentIndex(-1);
        return;
    }
    const QString value = prog_.ini.ReadIni(prog_.g.strDataPath + QStringLiteral("/output/bios.ini"),
                                            QStringLiteral("BIOS"), machine, def);
    if (value != def) bios->addItem(def);
    bios->addItems(value.split(QStringLiteral(";;")));
    bios->setCurrentIndex(-1);
}

}  // namespace settings_page
