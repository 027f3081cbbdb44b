// The fixed table from an operation to the subsystem that owns it.
#include "core/operations.h"

#include "core/program.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "settings/settings_model.h"
#include "settings_page/settings_page.h"

#include "program_env.h"
#include "stand_ins.h"

#include <gtest/gtest.h>

using core::Globals;
using core::Op;
using core::OpCall;
using core::Program;

namespace {

// Each stand-in writes what reached it into the test's log.
class Settings : public settings_page::SettingsPage {
public:
    // Keeps the program's globals so the four flags can be read at the moment of the call.
    explicit Settings(Program& p) : SettingsPage(p), g_(p.g) {}
    // Notes the flags as digits, HLSL first, and does not run the page's own defaults.
    void SetDefaults() override
    {
        *log << QStringLiteral("SetDefaults %1%2%3%4")
                    .arg(g_.blnHLSLDefaults)
                    .arg(g_.blnYIQDefaults)
                    .arg(g_.blnVectorPostDefaults)
                    .arg(g_.blnBloomPostDefaults);
    }
    QStringList* log = nullptr;

private:
    const Globals& g_;
};

class Software : public machines::SoftwareLists {
public:
    using SoftwareLists::SoftwareLists;
    // Only notes the machine, so no software is removed.
    void KillSoftsOther(const QString& machine) override { *log << "KillSoftsOther(" + machine + ")"; }
    QStringList* log = nullptr;
};

class Lists : public machines::MachineLists {
public:
    using MachineLists::MachineLists;
    // Each list job only notes its name.
    void RefreshListsArcade() override { *log << "RefreshListsArcade"; }
    void RefreshListsOther() override { *log << "RefreshListsOther"; }
    void FixAllHidden() override { *log << "FixAllHidden"; }
    QStringList* log = nullptr;
};

TEST(Operations, EachOperationReachesItsSubsystem)
{
    ProgramEnv env;
    QStringList log;
    // The neighbours are installed into a program that has no main window.
    standin::Install<Settings>(env.prog).log = &log;
    standin::Install<Software>(env.prog).log = &log;
    standin::Install<Lists>(env.prog).log = &log;
    auto& options = standin::Install<standin::OptionsDialog>(env.prog);
    // Notes the dialog and cancels it through blnCancel.
    options.dialog = [&log, &env] {
        log << "frmOptionsShow";
        env.prog.g.blnCancel = true;
    };
    struct Case {
        OpCall call;
        QString reached;
    };
    // Each operation paired with the one entry that must reach its neighbour.
    const Case cases[] = {
        {{Op::SetDefaults, {}, -1}, "SetDefaults 0000"},
        // The four Defaults links hold their group's flag for the length of the call.
        {{Op::SetDefaultsHLSL, {}, -1}, "SetDefaults 1000"},
        {{Op::SetDefaultsYIQ, {}, -1}, "SetDefaults 0100"},
        {{Op::SetDefaultsVectorPost, {}, -1}, "SetDefaults 0010"},
        {{Op::SetDefaultsBloomPost, {}, -1}, "SetDefaults 0001"},
        {{Op::KillSoftsOther, "coco", -1}, "KillSoftsOther(coco)"},
        {{Op::RefreshListsArcade, {}, -1}, "RefreshListsArcade"},
        {{Op::RefreshListsOther, {}, -1}, "RefreshListsOther"},
        {{Op::FixAllHidden, {}, -1}, "FixAllHidden"},
        {{Op::Options, {}, -1}, "frmOptionsShow"},
    };
    for (const Case& c : cases) {
        log.clear();
        env.prog.operations().Run(c.call);
        // The log must hold that single entry; the operation's name labels a failure.
        EXPECT_EQ(log, QStringList{c.reached}) << core::OpName(c.call.op);
        const Globals& g = env.prog.g;
        // After every call all four flags are clear again, the SetDefaults rows included.
        EXPECT_FALSE(g.blnHLSLDefaults || g.blnYIQDefaults || g.blnVectorPostDefaults || g.blnBloomPostDefaults);
    }
    // The settings page's OK and pickers need the page's controls, which this
    // program without a main window lacks: they do nothing, and say nothing.
    log.clear();
    // Number 3 is passed so that GLSLShader has a shader box to name.
    for (Op op : {Op::OK, Op::GLSLShader, Op::None})
        env.prog.operations().Run({op, QString(), 3});
    // No neighbour was reached and no message was shown.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
}

}  // namespace
