// The return from the report page on a real main window with loaded lists.
#include "app/start_up.h"
#include "loaded_window.h"
#include "machines/list_columns.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// What a report view does to the window before the user returns (as Find,
// the audits, the help pages and the news do).
void OpenReportPage(LoadedWindow& w, const QString& caption)
{
    frmMain& f = w.f;
    w.shell().PanelTextHide();
    f.fraVerify->setTitle(caption);
    f.rtfVerify->setPlainText(QStringLiteral("report text"));
    f.fraVerify->setEnabled(true);
    f.fraVerify->raise();
    f.fraList->setEnabled(false);
    w.g.intPageShown = 1;
    w.shell().DisableFormButtons();
    f.lstInfo->addItem(QStringLiteral("info line"));
    f.lstInfo->show();
    f.lblBLinks[2]->setText(QStringLiteral("Print"));
    f.cmdFind->setText(QStringLiteral("&Print"));
    f.cmdFind->setToolTip(QString());
    f.lblBLinks[3]->setText(QStringLiteral("Cancel"));
    f.cmdExit->setText(QStringLiteral("&Cancel"));
    f.ProgressBar[1]->show();
    f.ProgressBar[1]->setValue(40);
    f.cmdStart->setDefault(false);
    for (QLabel* l : f.lblPanel) l->clear();
}

TEST(ReturnList1, PanelLabelsComeBackUnlessTheReportKeepsThem)
{
    struct Case {
        const char* caption;
        bool keepsPanelHidden;  // the labels keep the colour and tooltips the page gave them
    } cases[] = {
        {"Information", true}, {"MAME.Ini", true}, {"MAME Error Output", true}, {"Audit", true},
        {"audit", false},  // the comparison is exact
        {"Gallivex News", false}, {"Verify ROMs", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        LoadedWindow w;
        frmMain& f = w.f;
        f.show();
        w.lists().ViewAllArcade();
        // A machine that needs no archive: available, so Start and the launch boxes come back.
        for (int i = 0; i < f.lvAll->count(); ++i)
            if (f.lvAll->item(i).subItem(machines::arcade_col::ROM) == "noroms") f.lvAll->setSelectedItem(f.lvAll->item(i));
        ASSERT_EQ(f.lvAll->selectedItem().subItem(machines::arcade_col::ROM), "noroms");
        const QColor back = f.palette().color(QPalette::Window);
        const QColor text = f.lblToggle->palette().color(QPalette::WindowText);
        ASSERT_NE(back, text);
        OpenReportPage(w, c.caption);

        w.startUp().ReturnList1();

        EXPECT_TRUE(w.messages().isEmpty()) << w.messages().join('\n').toStdString();
        EXPECT_EQ(f.fraVerify->title(), "");
        EXPECT_EQ(f.rtfVerify->toPlainText(), "");
        EXPECT_FALSE(f.fraVerify->isEnabled());
        EXPECT_TRUE(f.fraList->isEnabled());
        EXPECT_EQ(w.g.intPageShown, 0);
        EXPECT_TRUE(f.lstInfo->isHidden());
        EXPECT_EQ(f.lstInfo->count(), 0);
        for (QLabel* l : f.lblPanel) {
            SCOPED_TRACE(l->objectName().toStdString());
            EXPECT_EQ(l->palette().color(QPalette::WindowText), c.keepsPanelHidden ? back : text);
        }
        EXPECT_EQ(f.lblPanel[0]->toolTip(), c.keepsPanelHidden ? "" : "Total Number Of Games In This List");
        EXPECT_EQ(f.lblPanel[1]->toolTip(), c.keepsPanelHidden ? "" : "Title");
        EXPECT_EQ(f.lblPanel[6]->toolTip(), c.keepsPanelHidden ? "" : "Settings Used If ROM Available");
        // The panel shows the selected machine again, whatever the caption.
        EXPECT_EQ(f.lblPanel[1]->text(), " Needs Nothing");
        EXPECT_EQ(f.lblPanel[2]->text(), "noroms");
        EXPECT_EQ(f.lblPanel[6]->text(), "Raster Settings");
        // The list page's commands for the All list.
        EXPECT_TRUE(f.cmdMAMESettings->isEnabled());
        EXPECT_TRUE(f.lblBLinks[0]->isEnabled());
        EXPECT_FALSE(f.cmdMESSSettings->isEnabled());
        EXPECT_FALSE(f.lblBLinks[1]->isEnabled());
        for (QCheckBox* b : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(f.cmdStart->isEnabled());
        EXPECT_TRUE(f.cmdStart->isDefault());
        // Enabled again inside the page, which has gone behind the lists disabled.
        EXPECT_FALSE(f.cmdGameList->testAttribute(Qt::WA_ForceDisabled));
        EXPECT_FALSE(f.lblBLinks[11]->testAttribute(Qt::WA_ForceDisabled));
        // The MAME.Ini and Exit commands get their list-page form back.
        EXPECT_EQ(f.lblBLinks[2]->text(), "MAME.Ini");
        EXPECT_EQ(f.cmdFind->text(), "&MAME.Ini");
        EXPECT_EQ(f.cmdFind->toolTip(), "The MAME.Ini File That Will Be Used For The Selected Game");
        EXPECT_TRUE(f.cmdFind->isEnabled());
        EXPECT_TRUE(f.lblBLinks[2]->isEnabled());
        EXPECT_EQ(f.lblBLinks[3]->text(), "Exit");
        EXPECT_EQ(f.cmdExit->text(), "E&xit");
        EXPECT_EQ(f.cmdExit->toolTip(), "Closes Gallivex");
        EXPECT_TRUE(f.ProgressBar[1]->isHidden());
        EXPECT_EQ(f.ProgressBar[1]->value(), 0);
    }
}

}  // namespace
