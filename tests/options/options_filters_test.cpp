// Tools, Options... on a real main window with loaded lists: the real dialog,
// one hide box ticked, OK; the filters mark follows.
#include "loaded_window.h"
#include "options/frm_options.h"
#include "options/options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using core::Folder;
using core::Globals;

namespace {

TEST(OptionsFilters, OkWithOneHideBoxTickedMarksTheListAsFiltered)
{
    // "none" ticks no box and expects no filter mark. Each other entry pairs a trace name with an
    // accessor that finds its box once the dialog exists.
    const std::vector<std::pair<const char*, std::function<QCheckBox*(frmOptions&)>>> boxes = {
        {"none", nullptr},
        {"Hide Clone Arcade Machines", [](frmOptions& o) { return o.chkHideClonesArcade; }},
        {"Hide Clone Other Machines", [](frmOptions& o) { return o.chkHideClonesOther; }},
        {"Hide Preliminary Arcade Machines", [](frmOptions& o) { return o.chkHidePrelim; }},
        {"Hide \"Vs.\" Arcade Machines", [](frmOptions& o) { return o.chkHideVS; }},
        {"Hide Arcade Machines After", [](frmOptions& o) { return o.chkHideYear; }},
        {"Hide Bootleg Arcade Machines", [](frmOptions& o) { return o.chkHideBoot; }},
        {"Hide ... Hard Disk (.chd) Images", [](frmOptions& o) { return o.chkHideCHD; }},
        {"Hide Imperfect Arcade Machines", [](frmOptions& o) { return o.chkHideImperfect; }},
    };
    for (const auto& [name, box] : boxes) {
        SCOPED_TRACE(name);
        // A fresh window per case, so a tick or stored setting from one case cannot leak into the
        // next.
        LoadedWindow w;
        Globals& g = w.g;
        const QString d = w.env.dir.path();
        // No messages are expected after OK, so the folders named below are created first. The cfg
        // and cheat folders get paths but are not created.
        for (const char* sub : {"mame/samples", "mame/artwork", "mame/ctrlr", "mame/plugins", "mame/language", "temp"})
            QDir(d).mkpath(sub);
        g.strPath[Folder::MAME] = "/usr/games";
        g.strExecutable = "mame";
        g.strPath[Folder::Sam] = d + "/mame/samples";
        g.strPath[Folder::Artwork] = d + "/mame/artwork";
        g.strPath[Folder::Ctrlr] = d + "/mame/ctrlr";
        g.strPath[Folder::Plugins] = d + "/mame/plugins";
        g.strPath[Folder::Language] = d + "/mame/language";
        g.strPath[Folder::Cfg] = d + "/mame/cfg";
        g.strPath[Folder::Cheat] = d + "/mame/cheat";
        g.strINIPath = d + "/temp";
        // Starting unfiltered means the mark can only come from the ticked box.
        g.blnFilters = false;
        w.f.show();
        w.lists().ViewAllArcade();
        ASSERT_EQ(w.f.fraList->title(), "All Arcade Machines");

        // The user's part, once the dialog is up.
        bool answered = false;
        QTimer user;
        int tries = 0;
        // Options() does not return while the dialog is up, so the user's clicks come from this
        // timer firing meanwhile.
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<frmOptions*>(top);
                if (!dialog || !dialog->isVisible()) continue;
                user.stop();
                answered = true;
                if (box) box(*dialog)->setChecked(true);
                dialog->cmdOK->click();
                if (dialog->isVisible()) dialog->reject();  // an OK that failed must not hang the test
                return;
            }
            // Gives up after 200 ticks of 25 ms, about five seconds; answered then stays false and
            // the test fails below.
            if (++tries > 200) user.stop();
        });
        user.start(25);
        w.env.prog.options().Options();

        ASSERT_TRUE(answered) << "the Options dialog did not open";
        // Any ticked box counts as a filter, and only the "none" case expects the unmarked title
        // and stored "False".
        const bool filtered = box != nullptr;
        EXPECT_TRUE(w.messages().isEmpty()) << w.messages().join('\n').toStdString();
        EXPECT_EQ(g.blnFilters, filtered);
        EXPECT_EQ(w.f.fraList->title(), filtered ? "All Arcade Machines *" : "All Arcade Machines");
        // The choice is also written to the options INI as "True" or "False" under View, Filters.
        EXPECT_EQ(w.env.prog.ini.ReadIni(g.strOptionsIni, "View", "Filters"), filtered ? "True" : "False");
    }
}

}  // namespace
