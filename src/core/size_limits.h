// How much the program takes in from outside (the web site, MAME's cheat
// archive): far above any real file, so a damaged or hostile one can neither
// freeze the window for minutes nor fill the memory.
#pragma once

#include <QString>
#include <QtGlobal>

namespace core {

// A text read whole and shown: the news, the update page, one cheat file; and
// the longest line of an information source.
inline constexpr qint64 kTextLimitBytes = qint64(64) << 20;
// A file downloaded and saved: an artwork or samples archive.
inline constexpr qint64 kDownloadLimitBytes = qint64(1) << 30;

// "64 MB", "1 GB", "512 KB" or "100 bytes", for messages.
QString SizeText(qint64 bytes);

}  // namespace core
