// Stand-ins for neighbouring subsystems that several tests script, and the way
// a test puts one in the program's place (before the main window is built).
#pragma once

#include "core/program.h"
#include "options/options_dialog.h"
#include "core/operations.h"
#include "operation_switch.h"

#include <functional>
#include <memory>
#include <vector>

namespace standin {

// Puts a T (built on the program) in its subsystem's place and returns it.
template <class T>
T& Install(core::Program& prog)
{
    auto standIn = std::make_unique<T>(prog);
    T& installed = *standIn;
    prog.Replace(std::move(standIn));
    return installed;
}

// The Options dialog: runs `dialog` (what the user does there) instead of
// showing frmOptions.
class OptionsDialog : public options::OptionsDialog {
public:
    using options::OptionsDialog::OptionsDialog;
    void frmOptionsShow() override
    {
        if (dialog) dialog();
    }
    std::function<void()> dialog;
};

// The operations: records each call instead of running it; `onRun` sees it first.
class Operations : public OperationSwitch {
public:
    using OperationSwitch::OperationSwitch;
    void Run(const core::OpCall& call) override
    {
        if (onRun) onRun(call);
        calls.push_back(call);
    }
    std::vector<core::Op> ops() const
    {
        std::vector<core::Op> out;
        for (const core::OpCall& c : calls) out.push_back(c.op);
        return out;
    }
    std::vector<core::OpCall> calls;
    std::function<void(const core::OpCall&)> onRun;
};

}  // namespace standin
