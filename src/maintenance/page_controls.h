// The maintenance page's own controls, built into the main window's three
// maintenance sections (Frame 40 "Output Directories", 41 "Reports && Lists",
// 42 "Unneeded ROMs && Files") next to the buttons the window already has.
// The progress bar of the unneeded-file search joins the window's ProgressBar
// array as element 0.
#pragma once

#include <QObject>

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QRadioButton;
class frmMain;

namespace maintenance {

class PageControls : public QObject {
    Q_OBJECT
public:
    explicit PageControls(frmMain& f);

    frmMain& form;

    // Output Directories.
    std::array<QCheckBox*, 4> chkOutputDirectories{};  // Cfg, Inp, Nvram, Snap
    QRadioButton* optAll = nullptr;
    QRadioButton* optCurrent = nullptr;

    // Reports && Lists, in the order the page handles them.
    QCheckBox* chkDeleteROMs = nullptr;
    QCheckBox* chkDeleteSamples = nullptr;
    QCheckBox* chkDeleteRebuilt = nullptr;
    QCheckBox* chkDeleteAll = nullptr;
    QCheckBox* chkDeleteAvailable = nullptr;
    QCheckBox* chkDeleteUnavailable = nullptr;
    QCheckBox* chkDeleteOther = nullptr;
    QCheckBox* chkDeleteArcadeChanges = nullptr;
    QCheckBox* chkDeleteOtherChanges = nullptr;
    QCheckBox* chkDeleteWhatROMsChanged = nullptr;
    std::array<QCheckBox*, 10> reportBoxes() const;

    // Unneeded ROMs && Files.
    QLabel* lblUnneededInfo = nullptr;
    QLabel* lblCompression = nullptr;
    std::array<QRadioButton*, 2> optCompression{};  // 0 "7z", 1 "Zip"
    QCheckBox* chkAllOrphans = nullptr;
    QListWidget* lstOrphan = nullptr;
    QLabel* lblFolder = nullptr;
    QProgressBar* progressBar = nullptr;  // ProgressBar(0) of the window
};

// Unselects an option button (auto-exclusive buttons refuse to be cleared by a plain setChecked).
void ClearOption(QRadioButton* option);

}  // namespace maintenance
