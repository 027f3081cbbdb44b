// A main window with filled value lists and a few machines in the lists, for
// the flows that open, save and close the settings page.
#pragma once

#include "settings_page_env.h"
#include "test_env.h"

#include "machines/list_columns.h"
#include "settings/settings_table.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

struct PageFlowEnv : SettingsPageEnv {
    PageFlowEnv()
    {
        // The tests start in the All Arcade Machines view; other() clears this name and switches
        // to the other-machines view instead.
        prog.g.strListView = QStringLiteral("All Arcade Machines");
        prog.g.blnNoScroll = true;
        // Columns are designed only for lists that have none yet, so a base environment that
        // already built them does not get a second set.
        for (ListViewControl* lv : {frm->lvAll, frm->lvAvailable, frm->lvUnavailable})
            if (lv->columnCount() == 0) machines::DesignArcadeColumns(*lv);
        if (frm->lvMESSMachine->columnCount() == 0) machines::DesignOtherMachineColumns(*frm->lvMESSMachine);
        // The output folder holds the files that tests place there, such as bios.ini, and the
        // rebuild report that tests read back.
        QDir(dir.path()).mkpath(QStringLiteral("output"));
    }

    // An arcade machine in the All and Available lists, selected in both.
    void arcade(const QString& rom, const QString& images, const QString& orientation = QStringLiteral("H"))
    {
        for (ListViewControl* lv : {frm->lvAll, frm->lvAvailable}) {
            // The row key is "k." plus the ROM and the row text is the upper-cased ROM, so "pong"
            // gives key "k.pong" and text "PONG". The Images column holds the class, such as
            // Raster, Vector or LCD.
            platform::ListItem row = lv->add(QStringLiteral("k.") + rom, rom.toUpper());
            row.setSubItem(machines::arcade_col::Images, images);
            row.setSubItem(machines::arcade_col::ROM, rom);
            lv->setSelectedItem(row);
        }
        // Panel labels 2, 4 and 6 carry the ROM, the orientation (by default "H") and the class
        // page's caption.
        frm->lblPanel[2]->setText(rom);
        frm->lblPanel[4]->setText(orientation);
        frm->lblPanel[6]->setText(QStringLiteral("Raster Settings"));
    }
    // An other machine, selected, with the other-machines view shown.
    void other(const QString& rom)
    {
        platform::ListItem row = frm->lvMESSMachine->add(QStringLiteral("k.") + rom, rom.toUpper());
        row.setSubItem(machines::other_col::ROM, rom);
        frm->lvMESSMachine->setSelectedItem(row);
        // Clearing the list view name and setting blnMESSView together make the other-machines
        // view the current one.
        prog.g.strListView.clear();
        prog.g.blnMESSView = true;
    }

    // A stem maps to <data folder>/settings/<stem>.cfg, so "raster" gives .../settings/raster.cfg.
    // Class pages and machines share this naming.
    QString settingsFile(const QString& stem) const { return dir.path() + QStringLiteral("/settings/") + stem + ".cfg"; }
    void writeSettings(const QString& stem, const QByteArray& text) const { testenv::writeAll(settingsFile(stem), text); }
    bool exists(const QString& stem) const { return QFile::exists(settingsFile(stem)); }
    // One value of a settings file as the INI reader sees it.
    QString stored(const QString& stem, const char* section, const char* key)
    {
        prog.ini.Forget(settingsFile(stem));
        return prog.ini.ReadIni(settingsFile(stem), QString::fromLatin1(section), QString::fromLatin1(key),
                                QStringLiteral("<none>"));
    }
    // Finds the setting whose Control name matches and returns its control's text. An unknown name
    // gives "<no control>" instead of failing.
    QString value(const char* control)
    {
        for (const settings::Setting* s : settings::SettingsLoadOrder())
            if (qstrcmp(s->Control, control) == 0) return c().control(*s).text();
        return QStringLiteral("<no control>");
    }
    // Returns what the control's setText reports, or false when no setting has that control name.
    bool setValue(const char* control, const QString& v)
    {
        for (const settings::Setting* s : settings::SettingsLoadOrder())
            if (qstrcmp(s->Control, control) == 0) return c().control(*s).setText(v);
        return false;
    }
    QString caption() const { return frm->fraDefaults->title(); }
    // The page counts as open only when the defaults frame is enabled and page 1 is the one shown.
    bool pageOpen() const { return frm->fraDefaults->isEnabled() && prog.g.intPageShown == 1; }
    // The tests take frames 6 and 26 both being enabled to mean that the vector group is on.
    bool vectorGroup() const { return frm->Frame.at(6)->isEnabled() && frm->Frame.at(26)->isEnabled(); }
};
