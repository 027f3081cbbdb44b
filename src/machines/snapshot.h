// Which snapshot file shows a machine (or a machine's software): MAME's
// snapshot folder holds <name>.png, the numbered pictures <name>/0000.png ..,
// and software pictures <machine>/<software>.png.
#pragma once

#include <QString>

namespace machines {

// The name the pictures are looked up under: the parent's for a clone while
// Clone Shots is on, else the machine's own. `setType` is "Parent" or "Clone of <parent>".
QString SnapshotName(const QString& own, const QString& setType, bool blnCloneShots);

// The first existing candidate: <snap>/<name>/<software>.png (with a software),
// <snap>/<name>/0009.png down to 0000.png, then <snap>/<name>.png; empty when none.
QString FindSnapshot(const QString& snapPath, const QString& name, const QString& software);

}  // namespace machines
