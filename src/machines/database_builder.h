// The machine databases in <data>/output: running MAME -listxml, keeping the
// previous listing, building every database file from the listing, and
// refreshing the categories of the info files. These run during start-up and
// report on the splash window through BuildProgress.
#pragma once

#include "machines/build_progress.h"
#include "core/input_pump.h"
#include "platform/wait_cursor.h"
#include "machines/listinfo_xml.h"

#include <QString>
#include <memory>

#include <optional>

namespace core { class Program; }

namespace core { class PendingFile; }

namespace machines {

class DatabaseBuilder {
public:
    explicit DatabaseBuilder(core::Program& prog);
    virtual ~DatabaseBuilder();

    // The splash window while start-up shows it; null: progress goes nowhere.
    void setProgress(BuildProgress* progress) { progress_ = progress; }
    BuildProgress* progress() const { return progress_; }

    // Runs MAME -listxml -nodtd into output/listinfo.xml, building the
    // databases from MAME's output as it arrives. The old file is replaced
    // only when MAME ended with status 0, its output ends with </mame> and
    // lists at least one machine; otherwise it stays, the user is told and
    // blnFatalError is set. The databases themselves are written by
    // CreateSupportFiles, which takes the build made here when the listing
    // and the support files are still those it was made from.
    virtual void CreateListInfoXml();
    // Starts that MAME run ahead, for a start-up that will ask for it: MAME
    // works while the window is built and the options are read. `data` is the
    // data folder, `exe` the executable in `mameFolder`. CreateListInfoXml
    // takes the run when it asks for the same one; nothing is said here when
    // it cannot start.
    void StartListInfoXmlAhead(const QString& data, const QString& mameFolder, const QString& exe);
    // Stops a run started ahead that CreateListInfoXml did not take.
    void DropListInfoXmlAhead();
    // True when output/listinfo.xml ends with </mame>: a listing cut short (a
    // full disk, a killed run) cannot give the databases, only a new one can.
    bool ListInfoXmlComplete() const;
    // Copies output/listinfo.xml to output/listinfolast.xml when it exists.
    virtual void BackupListInfoXml();
    // Builds arcadeinfo.txt, otherinfo.txt, crcinfo.txt, biosfilter.txt,
    // arcadebios.txt, otherbios.txt, bios.ini and softfilter.ini from
    // output/listinfo.xml. Nothing is replaced unless the whole build succeeds
    // (a listing that does not end with </mame> or lists no machine fails);
    // on failure the user is told, blnFatalError is set and the program ends.
    virtual void CreateSupportFiles();
    // Empties every field of recMachine except ROM and Machine.
    void ClearMachineRecord();
    // Re-reads the category of every record of arcadeinfo.txt (and
    // arcadefavs.txt) / otherinfo.txt (and otherfavs.txt) from support/catver.ini
    // (category_refresh.cpp).
    virtual void AddCatverToArcadeInfo();
    virtual void AddCatverToOtherInfo();

    // Puts the support files that come with the program (support/other.txt beside
    // the executable) into <data>/support when they are missing there; a copy the
    // user already has is never replaced. Start-up calls it once the data folder exists.
    void InstallBundledSupportFiles();

    // Lets pending input through, at most every 50 ms.
    void pump();
    // The hourglass while MAME runs and the databases are built.
    void setWaitCursor(bool on);
    // Set when CreateSupportFiles follows each CreateListInfoXml at once (start-up):
    // CreateListInfoXml then writes the databases' new files beside them while
    // the listing goes to the disk, and CreateSupportFiles only puts them in
    // place. Files written for a CreateSupportFiles that does not come are removed.
    void setSupportFilesFollow(bool on) { supportFilesFollow_ = on; }
    // How the listing is cut and read (threads, piece size); tests use small pieces.
    void setBuildOptions(const ListingBuildOptions& options) { options_ = options; }

private:
    void caption(SplashLabel label, const QString& text);
    void visible(SplashLabel label, bool on);
    void repaint();
    QString outputFile(const QString& name) const;
    void failListInfo(const QString& reason, bool oldKept);
    ListingHooks countHooks(bool showLabels);
    void showCount(SplashLabel label, int count);
    struct Inputs;
    Inputs readInputs();
    ListingBuild buildFromFile(const QString& listing, const Inputs& inputs);

    core::Program& prog_;
    BuildProgress* progress_ = nullptr;
    core::InputPump pump_;
    std::optional<platform::WaitCursor> waitCursor_;
    ListingBuildOptions options_;
    qint64 arcadeShownMs_ = -1, otherShownMs_ = -1;
    bool countLabelsShown_ = false;
    bool supportFilesFollow_ = false;
    // The build made while MAME printed the listing, until CreateSupportFiles takes it.
    struct Pending;
    std::unique_ptr<Pending> pending_;
    // The listing file of the MAME run started ahead.
    std::unique_ptr<core::PendingFile> aheadListing_;
};

}  // namespace machines
