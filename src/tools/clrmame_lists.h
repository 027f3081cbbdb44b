// The two list files the developer exports for the set manager ClrMAME:
// machine.txt (the arcade list's short names, then the favourite other
// machines) and software.txt ("<list>#<software>" for every software of the
// lists the favourite other machines name, from MAME's -listsoftware output).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QStringList>
#include <functional>

namespace tools {

struct MachineListResult {
    QByteArray text;             // machine.txt, one short name a line, CR LF
    QSet<QString> wantedLists;   // software lists the favourite other machines name
};

// `arcade`: the short names of the arcade list in its order; `otherFavs`: the
// bytes of otherfavs.txt. Throws std::runtime_error naming the line when a
// favourite line is not an other-machine record.
MachineListResult BuildMachineList(const QStringList& arcade, QByteArrayView otherFavs);

// software.txt from -listsoftware output: the lines after the first line that
// is exactly "<softwarelists>". `pump` is called after every line. Throws
// std::runtime_error when the output has no such line or a damaged line.
QByteArray BuildSoftwareList(QByteArrayView listSoftware, const QSet<QString>& wanted,
                             const std::function<void()>& pump = {});

}  // namespace tools
