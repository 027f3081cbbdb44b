// The text of an exported machine list: a header, one line per row with the
// short name and the description, and the row count, each line's two fields
// laid out in print zones of 14 characters.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace tools {

// One line: the second field starts at the first zone start (columns 15, 29,
// 43, ...) that leaves at least one blank after the first field.
QString ExportLine(const QString& first, const QString& second);

// The whole file, CR LF line ends, UTF-8. `secondHeader` is "Title" for the
// arcade lists and "Machine" for the other machines; rows are (short name,
// description) in the list's order.
QByteArray ExportListText(const QString& secondHeader, const std::vector<std::pair<QString, QString>>& rows);

// The file an export of the list shown writes, by the list's name.
QString ExportFileName(const QString& listView);

}  // namespace tools
