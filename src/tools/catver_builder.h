// The category-file builder of the developer tools: a new catver.ini from the
// current -listxml output, the previous catver.ini and other.txt, built in
// memory. BIOS sets and devices get their system categories, machines the
// previous file lists keep theirs, and new machines get "Unknown" with what
// can be told about them (other or arcade, clone of what, mechanical).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <functional>

namespace tools {

struct CatverBuildInput {
    QByteArrayView listing;  // listinfo.xml
    QSet<QString> otherNames;  // the machines other.txt names
    // The previous file's [Category] value of a machine, "Unknown" when it has none.
    std::function<QString(const QString& name)> previousCategory;
    // The previous file's [VerAdded] value, or `def` when it has none.
    std::function<QString(const QString& name, const QString& def)> previousVersion;
    QString version;  // of the MAME that wrote the listing ("0.251")
    QString date;     // today, as the header shows it
    std::function<void()> pump;  // called after every line of the listing
};

// The names other.txt lists: every line that is not empty and holds neither
// "[" nor "#". Any line end.
QSet<QString> OtherTxtNames(QByteArrayView otherTxt);

// The new catver.ini, lines ending CR LF: the header line, an empty line,
// [Category] with one "name=category" line per machine, an empty line, and
// [VerAdded] with one "name=version" line per machine, machines in the order
// of their short names. Throws std::runtime_error on a damaged machine line.
QByteArray BuildCatverIni(const CatverBuildInput& in);

}  // namespace tools
