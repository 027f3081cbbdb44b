// The media argument of an other machine's start: which of the machine's
// devices the selected software title goes into, and the words that hand it
// to MAME ("-cart pitfall", "scharger -cass 3dticta", ...), with the texts the
// start shows about it.
#pragma once

#include <QString>
#include <QStringList>

namespace launch {

struct MediaInput {
    QString briefNames;   // the machine's device brief names, ";" between ("Brief Name(s)")
    QString parts;        // the title's part names, ";" between ("Device(s)")
    QString software;     // the title's short name
    QString requirement;  // a title it needs, or "N/A"
    QString disk;         // "N/A" when the title has no disk
    bool commandLineEdit = false;
};

struct MediaChoice {
    int partCount = 0;
    QString device;              // empty when none was found
    bool deviceUnknown = false;  // no brief name matched the first part
    QString media;               // as the Command Line Edit box shows it
    QStringList arguments;       // what MAME is given: each name one argument, lower case
};

// A title with a disk goes into "cdrm"; otherwise the first brief name that
// holds the first part's name (or that name less its last letter) in lower
// case is the device. Throws when the title names no part to look for.
MediaChoice ChooseMedia(const MediaInput& in);

// The names a hash file gives (the title's short name and the software it
// requires) reach MAME as single arguments; one that begins with "-" or holds
// a blank or a path separator would be read as an option, as several
// arguments or as a file. The message refusing the first such name; empty
// when both can go to MAME.
QString UnsafeNameMessage(const MediaInput& in);

QString PartsMessage(int partCount, const QString& parts);
QString UnknownDeviceMessage();
// The prompt of the Command Line Edit box (CR LF line breaks).
QString CommandLineEditPrompt(bool deviceUnknown, const QString& executable, const QString& machine,
                              const QString& media);

}  // namespace launch
