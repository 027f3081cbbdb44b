// The MAME settings model: the settings class of an arcade machine, the
// mame.ini the program starts MAME with, and the comparison of a machine's own
// settings file with its class file.
//
// What these procedures read of the main window (the detail panel, the list
// page's boxes, the software list) is handed in as plain values, so the model
// works the same with or without a window; the no-argument forms read them
// from the main window (nothing without one).
#pragma once

#include "settings/mame_data_folders.h"

#include <QString>
#include <optional>

namespace core { class Program; }

namespace settings {

// The selected arcade machine as the settings class sees it.
struct SettingsTypeInput {
    QString Images;       // recMachine.Images: first six characters of the display types
    QString ROM;          // recMachine.ROM: short name, for the monochrome test
    QString Orientation;  // caption of lblPanel(4): "H", "V", or "N" without a display
};

// What the core part of mame.ini takes from the main window.
struct CoreIniInput {
    bool chkAutoSave = false;
    bool chkPlayback = false;
    bool chkRecord = false;
    QString ShortName;  // caption of lblPanel(2)
    // lvMESSSoftware: its number of rows and the parts column of its selected
    // row (part names separated by ";"); nothing when no row is selected.
    int SoftwareRows = 0;
    std::optional<QString> SelectedSoftwareParts;
};

class SettingsModel {
public:
    explicit SettingsModel(core::Program& prog);
    virtual ~SettingsModel();

    // Sets strSettingsType, the lower-case class of the machine (raster, vector-mh,
    // lcd, ...), from its display kind, intSettingsLevel, the monochrome list and
    // its orientation.
    void SetSettingsType(const SettingsTypeInput& machine, QString& strSettingsType);

    // Rewrites <strINIPath>/mame.ini with its core part. On failure: a message,
    // blnFatalError and the end of the run.
    void CreateMAMEIni(const CoreIniInput& in);
    virtual void CreateMAMEIni() { CreateMAMEIni(CurrentCoreInput()); }
    // The same at start-up, without starting MAME to learn its own data
    // folders: every run rewrites the core part first and asks MAME then, so a
    // start does not wait for a MAME start of its own.
    void CreateMAMEIniAtStart();

    // Appends the 38 option blocks read from strSettingsFile (creating the core
    // part first when mame.ini is missing) and sets strCommandLine. On failure:
    // a message, blnFatalError and the end of the run.
    void BuildIni(const CoreIniInput& in);
    void BuildIni() { BuildIni(CurrentCoreInput()); }

    // Compares strMachineSettingsFile with strGroupSettingsFile setting by
    // setting; when all 210 agree, deletes the machine's file and gives the
    // status label (lblPanel(6), passed as panelStatus) the class family's caption.
    void CompareSettings(const QString& images, QString& panelStatus);

    // The launch boxes, the short name shown and the software list of the main window.
    CoreIniInput CurrentCoreInput() const;

    QString mameIniPath() const;

private:
    void fatal(const QString& text);

    core::Program& prog_;
    MameDataFolders dataFolders_;
};

}  // namespace settings
