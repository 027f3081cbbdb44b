// The About box: the program's version, on request the version of the MAME
// executable in use, the installed extras (artwork, icons, the cheat archive,
// support files, samples) with a count, and a link to the web site. The ticker
// rests while it is open. Every opening builds it afresh.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

namespace core { class Program; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace options {

// The files of one folder matching a pattern ("*.zip;*.7z": any part), in name
// order without regard to case; nothing when the folder does not exist.
std::optional<QStringList> ExtrasFiles(const QString& folder, const QString& pattern);

class frmAbout : public QDialog {
public:
    frmAbout(core::Program& prog, QWidget* parent = nullptr);

    QLabel* imgTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdVersion = nullptr;
    QLabel* lblMAMEVersion = nullptr;
    QLabel* lblCredits = nullptr;
    QPushButton* cmdClose = nullptr;
    QCheckBox* chkOther = nullptr;
    QGroupBox* fraOther = nullptr;
    QRadioButton* optArtwork = nullptr;
    QRadioButton* optIcons = nullptr;
    QRadioButton* optCheats = nullptr;
    QRadioButton* optOthersApp = nullptr;
    QRadioButton* optSamples = nullptr;
    QListWidget* flbExtras = nullptr;  // the file list
    QLabel* Label1 = nullptr;          // "Total Files:"
    QLabel* lblTotal = nullptr;
    QLabel* lblURL = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblRights = nullptr;
    QLabel* imgCabinet = nullptr;
    QLabel* imgMachine = nullptr;
    QLabel* imgMe = nullptr;

    // The web site the link opens.
    QString strWebSite;

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cmdVersion_Click();
    void cmdClose_Click();
    void chkOther_Click();
    void optArtwork_Click();
    void optIcons_Click();
    void optCheats_Click();
    void optOthersApp_Click();
    void optSamples_Click();
    void flbExtras_Click();
    void lblURL_Click();
    void lblURL_MouseMove();
    // Moving over the form, the version, author, copyright and rights labels
    // and the two pictures takes the underline off the link.
    void ClearLinkLook();

    // The folder of the list shown now (the last one set).
    const QString& listedFolder() const { return folder_; }

    // Escape and the window's close button end like Close.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Lists one kind of extra; false (after the kind's message) when a folder fails.
    bool listExtras(const QStringList& folders, const QString& pattern, const QString& failure,
                    const QString& title);

    core::Program& prog_;
    QString folder_;
    bool closed_ = false;
};

}  // namespace options
