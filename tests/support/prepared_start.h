// A data folder ready for a whole start of the program over the test fixtures.
#pragma once

#include <QString>
#include <QStringList>

namespace testenv {

// The databases a start builds in output/.
inline const QStringList kDatabaseFiles = {"arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt", "biosfilter.txt",
                                           "arcadebios.txt", "otherbios.txt", "bios.ini", "softfilter.ini"};

// A data folder under `root` (root/appdata/Gallivex) for a whole start:
// options.ini of this release naming a fake MAME (which notes its starts in
// starts.txt) in root/mame, the stored listing, and the databases when
// `databases`. The program's folder is root/app.
void PrepareStart(const QString& root, bool databases);

}  // namespace testenv
