// The switch that runs each operation of the menus, links, buttons and the
// Enter key in the subsystem that owns it, through the program's accessors: one
// fixed table, nothing registered at run time.
#pragma once

#include "core/operations.h"

namespace core { class Program; struct Globals; }

class OperationSwitch : public core::Operations {
public:
    explicit OperationSwitch(core::Program& prog) : prog_(prog) {}
    void Run(const core::OpCall& call) override;

private:
    void SetDefaultsOf(bool core::Globals::*group);
    // Says so and returns true when the call needs a machine and the list
    // shown has no selected row.
    bool MachineMissing(const core::OpCall& call);

    core::Program& prog_;
};
