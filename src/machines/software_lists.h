// The software lists of the other machines: which software the selected
// machine can run, the per-machine caches in output/soft and the mark on the
// machine whose software is shown. Until the lists are built only the cache
// deletion works; the other operations do nothing.
#pragma once

#include <QString>

class Program;

namespace machines {

class SoftwareLists {
public:
    explicit SoftwareLists(Program& prog);
    virtual ~SoftwareLists();

    // Deletes output/soft/<machine>.txt, or with an empty name every cache there.
    virtual void KillSoftsOther(const QString& machine);
    // Empties the software list of the other-machines view.
    virtual void ClearSoftwareStuff() {}
    // Loads the software list of the machine selected in lvMESSMachine.
    virtual void LoadSoftwareLists() {}
    // Marks the selected row of lvMESSMachine as the machine whose software is shown.
    virtual void MESSMachineSetIcon() {}

protected:
    Program& prog_;
};

}  // namespace machines
